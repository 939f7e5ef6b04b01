/*
 * Reads a dBase or FoxPro table into a worksheet and hands that to the workbook importer, which
 * writes it to the target database. ReadHeader checks the file's sizes before shapelib opens it,
 * and its field list gives the offsets by which record bytes are cut up. The code page is settled
 * next, as names, texts and memos are decoded with it; TDbaseRecordReader then converts one field
 * at a time. TextLayout takes the same first steps but returns only where the character fields
 * lie.
 */
#include "platform/db/DbaseImporter.h"

#include "platform/LegacyCodePage.h"
#include "platform/db/DbError.h"
#include "platform/db/DbaseCodePage.h"
#include "platform/db/DbaseMemoFile.h"
#include "platform/db/LeftOutNotice.h"
#include "platform/db/WorkbookImporter.h"
#include "platform/sheet/Workbook.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>

#include <shapefil.h>

#include <algorithm>
#include <bit>
#include <memory>

namespace {

// A header is 32 bytes about the table, 32 for each field and one byte that ends the list.
constexpr qint64 HeaderBytes = 32;
constexpr qint64 FieldBytes = 32;
constexpr char FieldsEnd = 0x0D;

[[noreturn]] void Fail(const QString& File, const QString& Why)
{
  throw EDatabaseError(TDbErrorKind::UnreadableFormat,
                       QStringLiteral("'%1' cannot be read as a dBase table: %2").arg(File, Why));
}

// The low byte comes first: C1 02 gives 0x02C1, which is 705. The casts keep bytes above 7F from
// turning negative. At + 1 must lie within Bytes.
quint16 Word(const QByteArray& Bytes, int At)
{
  return static_cast<quint16>(static_cast<unsigned char>(Bytes[At]) | static_cast<unsigned char>(Bytes[At + 1]) << 8);
}

// One field of the table: where its bytes lie in a record and how to read them.
struct TDbaseField {
  QByteArray Name;
  char Type = 'C';
  qsizetype Offset = 0;
  qsizetype Width = 0;
};

// Filled in only after the checks in ReadHeader, so Records times RecordLength bytes after
// HeaderLength are known to be in the file.
struct TDbaseHeader {
  unsigned char Version = 0;
  qint64 HeaderLength = 0;
  qint64 RecordLength = 0;
  qint64 Records = 0;
  QList<TDbaseField> Fields;
};

// The fields a header lists, one after the other from the record's second
// byte (the first is the deletion mark). A character field may be wider than
// 255 bytes: its decimals byte is then the high byte of its width; in other
// fields that byte counts decimals. Where widths read so overrun the record,
// the decimals bytes are decimals everywhere.
QList<TDbaseField> FieldList(const QByteArray& Descriptors, qint64 RecordLength)
{
  const auto Byte = [&](qint64 At) { return static_cast<qint64>(static_cast<unsigned char>(Descriptors[At])); };
  // A character field with width byte 44 and decimals byte 1 is first read as 44 + 256 = 300 wide.
  // If the fields then overrun the record, the second round takes it as 44.
  for (const bool wideCharacters : {true, false}) {
    QList<TDbaseField> fields;
    qint64 offset = 1;
    for (qint64 at = 0; at + FieldBytes <= Descriptors.size() && Descriptors[at] != FieldsEnd; at += FieldBytes) {
      TDbaseField field;
      field.Name = Descriptors.mid(at, 11);
      // The name has 11 bytes and ends at the first zero byte, or fills them all.
      field.Name.truncate(field.Name.indexOf('\0') < 0 ? field.Name.size() : field.Name.indexOf('\0'));
      field.Type = Descriptors[at + 11];
      field.Width = Byte(at + 16) + (wideCharacters && field.Type == 'C' ? Byte(at + 17) * 256 : 0);
      field.Offset = offset;
      offset += field.Width;
      fields << field;
    }
    // Since offset began at 1 for the deletion mark, it is now the length the fields need. Value
    // and TextsAreUtf8 rely on this when they slice a record without checking again.
    if (offset <= RecordLength)
      return fields;
  }
  return {};
}

// shapelib trusts the sizes a header states; they are checked against the
// file first, so that a damaged header is told instead of read past.
TDbaseHeader ReadHeader(const QString& File)
{
  QFile Stream(File);
  if (!Stream.open(QIODevice::ReadOnly))
    Fail(File, Stream.errorString());
  const qint64 FileBytes = Stream.size();
  const QByteArray Head = Stream.read(HeaderBytes);
  if (Head.size() < HeaderBytes)
    Fail(File, QStringLiteral("the file is too short to hold a table"));
  const qint64 Records = Word(Head, 4) | static_cast<qint64>(Word(Head, 6)) << 16;
  const qint64 HeaderLength = Word(Head, 8);
  const qint64 RecordLength = Word(Head, 10);
  // The least a table can have is one field, so 32 + 32 + 1 header bytes, and a record of the
  // deletion mark and one byte. That also rules out a division by zero below.
  if (HeaderLength < HeaderBytes + FieldBytes + 1 || HeaderLength > FileBytes || RecordLength < 2)
    Fail(File, QStringLiteral("its header is damaged"));
  TDbaseHeader header;
  header.Version = static_cast<unsigned char>(Head.front());
  header.HeaderLength = HeaderLength;
  header.RecordLength = RecordLength;
  header.Records = Records;
  header.Fields = FieldList(Stream.read(HeaderLength - HeaderBytes), RecordLength);
  if (header.Fields.isEmpty())
    Fail(File, QStringLiteral("its field list is damaged"));
  // With a header of 97 bytes, 10 records of 50 need 597 bytes; a file of 400 holds (400 - 97) /
  // 50 = 6 of them.
  if (HeaderLength + Records * RecordLength > FileBytes)
    Fail(File, QStringLiteral("the file was cut short: it names %1 records, of which only %2 are there")
                   .arg(Records)
                   .arg((FileBytes - HeaderLength) / RecordLength));
  return header;
}

// Lets a unique_ptr close the table on each way out, exceptions included; it is not called for a
// null handle.
struct TDbfCloser {
  void operator()(DBFInfo* Handle) const { DBFClose(Handle); }
};

// Decides how a field of type B is read: as a double here, as a memo that is passed over
// elsewhere.
bool IsVisualFoxPro(unsigned char Version)
{
  return Version == 0x30 || Version == 0x31 || Version == 0x32;
}

// Starts at the last byte, the highest one. Four bytes FF come out as 4294967295, so callers
// reading a signed 4-byte number cast to qint32 to get -1; eight bytes carry their sign already.
qint64 LittleEndian(QByteArrayView Bytes)
{
  quint64 value = 0;
  for (qsizetype i = Bytes.size() - 1; i >= 0; --i)
    value = value << 8 | static_cast<unsigned char>(Bytes[i]);
  return static_cast<qint64>(value);
}

// Visual FoxPro keeps a date-time as a Julian day and the milliseconds since
// midnight; day 0 is an empty value.
QVariant FoxProDateTime(QByteArrayView Bytes)
{
  // Needs 8 bytes, which the caller checks by the field's width. Day 2451545 with 43200000
  // milliseconds is 2000-01-01 12:00.
  const auto day = static_cast<qint32>(LittleEndian(Bytes.first(4)));
  const auto milliseconds = static_cast<qint32>(LittleEndian(Bytes.sliced(4, 4)));
  if (day <= 0)
    return {};
  const QDate date = QDate::fromJulianDay(day);
  // A time outside the day is clamped to its nearest end, so that a valid date is not lost with
  // it.
  const QTime time = QTime::fromMSecsSinceStartOfDay(std::clamp(milliseconds, 0, 86'399'999));
  return date.isValid() ? QVariant(QDateTime(date, time)) : QVariant();
}

// Whether the field names and the texts of the character fields of every
// record are UTF-8, and not all ASCII.
bool TextsAreUtf8(DBFInfo* Table, const QList<TDbaseField>& Fields)
{
  bool beyondAscii = false;
  const auto utf8 = [&](QByteArrayView Bytes) {
    // Remembers over all calls whether a byte above 7F was seen, since pure ASCII would pass as
    // UTF-8 without proving anything.
    beyondAscii = beyondAscii || std::any_of(Bytes.begin(), Bytes.end(), [](char Byte) { return Byte & 0x80; });
    return Bytes.isValidUtf8();
  };
  for (const TDbaseField& field : Fields)
    if (!utf8(field.Name))
      return false;
  const int records = DBFGetRecordCount(Table);
  for (int record = 0; record < records; ++record) {
    // The pointer leads into shapelib's own record buffer, so a record is finished with before the
    // next is read. Records marked deleted are tested as well.
    const char* tuple = DBFReadTuple(Table, record);
    if (!tuple)
      return false;
    const QByteArrayView bytes(tuple, Table->nRecordLength);
    for (const TDbaseField& field : Fields)
      if (field.Type == 'C' && !utf8(bytes.sliced(field.Offset, field.Width)))
        return false;
  }
  return beyondAscii;
}

// Keeps a reference to the memo file, which must outlive the reader.
class TDbaseRecordReader {
public:
  TDbaseRecordReader(TDbaseMemoFile& Memos, int CodePage, bool VisualFoxPro)
      : FMemos(Memos), FCodePage(CodePage), FVisualFoxPro(VisualFoxPro)
  {
  }

  // Record must be a whole record with its deletion mark, as offsets count from there. An invalid
  // QVariant means the field has no value; a binary type whose width is not the expected one gives
  // that too.
  QVariant Value(QByteArrayView Record, const TDbaseField& Field)
  {
    const QByteArrayView raw = Record.sliced(Field.Offset, Field.Width);
    const QByteArray text = raw.toByteArray().trimmed();
    switch (Field.Type) {
    case 'N':
    case 'F': {
      // Blanks, or the stars of a number too wide for its field, are no value.
      if (text.isEmpty() || text.count('*') == text.size())
        return {};
      bool number = false;
      const double value = text.toDouble(&number);
      // Text that is no number is kept as text instead of being dropped.
      return number ? QVariant(value) : QVariant(QString::fromLatin1(text));
    }
    case 'D': {
      // All zeros stand for an empty date, as blanks do. Digits that form no date, such as
      // 20241350, are kept as text below.
      if (text.isEmpty() || text.count('0') == text.size())
        return {};
      const QDate date = QDate::fromString(QString::fromLatin1(text), QStringLiteral("yyyyMMdd"));
      return date.isValid() ? QVariant(date) : QVariant(QString::fromLatin1(text));
    }
    case 'L':
      // Any other mark, a question mark for instance, means neither yes nor no.
      if (text.isEmpty() || !QByteArrayLiteral("TtYyFfNn").contains(text.front()))
        return {};
      return QByteArrayLiteral("TtYy").contains(text.front());
    case 'I':
      // Made a double, as the numbers of N and F fields are.
      return Field.Width == 4 ? QVariant(double(static_cast<qint32>(LittleEndian(raw)))) : QVariant();
    case 'Y':
      // A whole number of ten-thousandths: 123450 reads as 12.345.
      return Field.Width == 8 ? QVariant(double(LittleEndian(raw)) / 10000) : QVariant();
    case 'T':
      return Field.Width == 8 ? FoxProDateTime(raw) : QVariant();
    case 'B':
      if (FVisualFoxPro)
        return Field.Width == 8 ? QVariant(std::bit_cast<double>(static_cast<quint64>(LittleEndian(raw)))) : QVariant();
      return {}; // a binary memo of dBase, which holds no text
    case 'M':
      // Visual FoxPro keeps the block number as a 4-byte number.
      if (Field.Width == 4)
        return FMemos.Text(LittleEndian(raw));
      // At other widths the block number is written out in characters.
      return FMemos.Text(text);
    case 'G':
    case 'P':
    case '0':
      return {}; // OLE objects, pictures and Visual FoxPro's null flags hold no text
    // Character fields land here, and so do types not listed above. Only the padding at the end is
    // cut; leading blanks belong to the text, which is why raw is used and not the trimmed copy.
    default: {
      QByteArray bytes = raw.toByteArray();
      while (!bytes.isEmpty() && (bytes.back() == ' ' || bytes.back() == '\0'))
        bytes.chop(1);
      return DecodeCodePageLeniently(bytes, FCodePage);
    }
    }
  }

private:
  TDbaseMemoFile& FMemos;
  int FCodePage;
  bool FVisualFoxPro;
};

using TDbfTable = std::unique_ptr<DBFInfo, TDbfCloser>;

TDbfTable OpenTable(const QString& DbaseFile, const TDbaseHeader& Header)
{
  TDbfTable table(DBFOpen(QFile::encodeName(DbaseFile).constData(), "rb"));
  // The offsets from ReadHeader are applied to shapelib's records, so both must agree on the
  // record length.
  if (!table || table->nRecordLength != Header.RecordLength)
    Fail(DbaseFile, QStringLiteral("its header is damaged"));
  return table;
}

int CodePageOf(DBFInfo* Table, const TDbaseHeader& Header)
{
  const char* stated = DBFGetCodePage(Table);
  // With no code page stated an empty text is passed, which leaves the choice to the texts.
  return DbaseCodePage(stated ? QString::fromLatin1(stated) : QString(),
                       [&] { return TextsAreUtf8(Table, Header.Fields); });
}

} // namespace

// Offsets count from the start of a record, so the first field is at 1 and a field of record r
// begins at HeaderLength + r * RecordLength + Offset. Records includes the deleted ones.
TDbaseTextLayout TDbaseImporter::TextLayout(const QString& DbaseFile)
{
  const TDbaseHeader header = ReadHeader(DbaseFile);
  TDbaseTextLayout layout{header.HeaderLength,
                          header.RecordLength,
                          header.Records,
                          {},
                          CodePageOf(OpenTable(DbaseFile, header).get(), header)};
  for (const TDbaseField& field : header.Fields)
    if (field.Type == 'C')
      layout.Fields.append({field.Offset, field.Width});
  return layout;
}

// Row 0 of the sheet takes the field names and the records follow from row 1. Fields without a
// value get no cell.
TDbaseTable TDbaseImporter::ReadTable(const QString& DbaseFile)
{
  const TDbaseHeader header = ReadHeader(DbaseFile);
  const TDbfTable table = OpenTable(DbaseFile, header);
  const int codePage = CodePageOf(table.get(), header);
  TDbaseMemoFile memos(DbaseFile, header.Version, codePage);
  TDbaseRecordReader reader(memos, codePage, IsVisualFoxPro(header.Version));
  const int records = DBFGetRecordCount(table.get());
  QList<TWorksheetCell> cells;
  QList<TDbaseField> fields;
  for (const TDbaseField& field : header.Fields) {
    // Visual FoxPro's null flags are a field of the system, not the user's.
    if (field.Type == '0')
      continue;
    // The column is the field's place among those kept, so a skipped field leaves no gap: of three
    // fields with the second skipped, the third becomes column 1.
    cells.append({0, static_cast<int>(fields.size()), DecodeCodePageLeniently(field.Name, codePage)});
    fields << field;
  }
  // Advances only for records that are not deleted; a kept record without any values still uses up
  // its row.
  int row = 1;
  for (int record = 0; record < records; ++record) {
    if (DBFIsRecordDeleted(table.get(), record))
      continue;
    const char* tuple = DBFReadTuple(table.get(), record);
    if (!tuple)
      Fail(DbaseFile, QStringLiteral("record %1 of %2 cannot be read").arg(record + 1).arg(records));
    const QByteArrayView bytes(tuple, table->nRecordLength);
    for (qsizetype field = 0; field < fields.size(); ++field) {
      const QVariant value = reader.Value(bytes, fields[field]);
      if (value.isValid() && !(value.typeId() == QMetaType::QString && value.toString().isEmpty()))
        cells.append({row, static_cast<int>(field), value});
    }
    ++row;
  }
  QStringList leftOut;
  // Asked after the last record, as the memos are read while the records are converted.
  if (const QString missing = memos.LeftOut(); !missing.isEmpty())
    leftOut << missing;
  return {TWorksheet(QFileInfo(DbaseFile).fileName(), cells), leftOut};
}

void TDbaseImporter::Import(const QString& DbaseFile, QSqlDatabase& Target)
{
  // Read in full before the transaction begins, so a table that cannot be read leaves the target
  // untouched.
  const TDbaseTable Table = ReadTable(DbaseFile);
  Target.transaction();
  try {
    // The table is named after the file up to its first dot: "parts.2024.dbf" becomes "parts".
    TWorkbookImporter::ImportTable(DbaseFile, Table.Sheet,
                                   QFileInfo(DbaseFile).fileName().section(QLatin1Char('.'), 0, 0), Target);
  } catch (...) {
    // Undoes a half-written import and passes the exception on; the notice below is then not
    // given.
    Target.rollback();
    throw;
  }
  Target.commit();
  TellPartsLeftOut(DbaseFile, Table.LeftOut);
}
