#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// One BIFF record of an .xls workbook stream with the CONTINUE records after
// it joined to its data. Breaks holds where in Data each CONTINUE began: a
// text running over one starts again with a flags byte there.
struct TBiffRecord {
  quint16 Type = 0;
  qint64 Offset = 0; // of its header in the stream
  QByteArray Data;
  QList<qsizetype> Breaks;
};

// The records of a workbook stream from one place on. Throws EWorkbookError
// with the reason alone when a record runs past the end of the stream.
class TBiffRecordReader {
public:
  TBiffRecordReader(const QByteArray& Stream, qint64 Offset);

  bool AtEnd() const { return FOffset >= FStream.size(); }
  TBiffRecord Next();

private:
  const QByteArray& FStream;
  qint64 FOffset;
};

// Reads the fields of one record in order. Every read past the record's end
// throws EWorkbookError with the reason alone, naming What the record holds.
class TBiffFields {
public:
  TBiffFields(const TBiffRecord& Record, const QString& What, int CodePage);

  // What the record holds, for messages once its fields tell ("the cell B2").
  void Name(const QString& What) { FWhat = What; }

  quint8 U8();
  quint16 U16();
  quint32 U32();
  double Double();
  void Skip(qint64 Bytes);
  qint64 Left() const { return FRecord.Data.size() - FAt; }

  // An Excel 97 text: its length in characters (16 or 8 bits, LengthBytes),
  // a flags byte, then the characters in Latin-1 or UTF-16, which may run
  // over a CONTINUE record; rich-text runs and phonetic data after them are
  // skipped.
  QString UnicodeText(int LengthBytes);
  // An Excel 5 text: its length in bytes (16 or 8 bits), then the bytes in
  // the workbook's code page.
  QString ByteText(int LengthBytes);

private:
  void Need(qint64 Bytes) const;
  qsizetype NextBreak() const;

  const TBiffRecord& FRecord;
  QString FWhat;
  int FCodePage;
  qint64 FAt = 0;
};
