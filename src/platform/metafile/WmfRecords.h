#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <cstdint>

// One record of a Windows metafile: its function number and the parameter
// words after the six-byte record header. Readers ask HasWords first; a word
// past the record reads as 0.
struct TWmfRecord {
  quint16 Function = 0;
  QByteArrayView Params;

  qsizetype WordCount() const { return Params.size() / 2; }
  bool HasWords(qsizetype Count) const { return Count >= 0 && Count <= WordCount(); }
  quint16 Word(qsizetype Index) const;
  qint16 Int(qsizetype Index) const { return static_cast<qint16>(Word(Index)); }
  // Two words, the low one first, as colours and raster operations are kept.
  quint32 DoubleWord(qsizetype Index) const { return Word(Index) | (quint32(Word(Index + 1)) << 16); }
  // The bytes from word Index on, at most Count of them.
  QByteArrayView BytesFrom(qsizetype Index, qsizetype Count) const;
};

// Steps through the records from Offset. It stops at the end record, at a
// record whose size is too small to hold its header, and at one that claims
// more bytes than are left, so every record it gives lies inside the file.
class TWmfRecordWalk {
public:
  TWmfRecordWalk(const QByteArray& Bytes, qsizetype Offset) : FBytes(Bytes), FOffset(Offset) {}

  bool Next();
  const TWmfRecord& Current() const { return FCurrent; }

private:
  const QByteArray& FBytes;
  qsizetype FOffset;
  TWmfRecord FCurrent;
};
