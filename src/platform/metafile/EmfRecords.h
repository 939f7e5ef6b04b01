#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QPointF>
#include <QRectF>

// One record of an enhanced metafile, its eight-byte header included, since
// the offsets records give to their bitmaps and strings count from there.
// Readers ask Has first; a value past the record reads as 0.
struct TEmfRecord {
  quint32 Type = 0;
  QByteArrayView Bytes;

  bool Has(qint64 Offset, qint64 Count) const
  {
    return Offset >= 0 && Count >= 0 && Offset <= Bytes.size() && Count <= Bytes.size() - Offset;
  }
  quint32 UInt32(qint64 Offset) const;
  qint32 Int32(qint64 Offset) const { return static_cast<qint32>(UInt32(Offset)); }
  qint16 Int16(qint64 Offset) const;
  float Float(qint64 Offset) const;
  QPointF Point(qint64 Offset) const { return QPointF(Int32(Offset), Int32(Offset + 4)); }
  // Left, top, right, bottom, as GDI keeps a rectangle.
  QRectF Rect(qint64 Offset) const;
  // Count bytes from Offset, or nothing when they are not all in the record.
  QByteArrayView Slice(qint64 Offset, qint64 Count) const;
};

// Steps through the records after the header. It stops at the end record,
// at a record too small for its own header, and at one that claims more
// bytes than are left, so every record it gives lies inside the file.
class TEmfRecordWalk {
public:
  TEmfRecordWalk(const QByteArray& Bytes, qsizetype Offset) : FBytes(Bytes), FOffset(Offset) {}

  bool Next();
  const TEmfRecord& Current() const { return FCurrent; }

private:
  const QByteArray& FBytes;
  qsizetype FOffset;
  TEmfRecord FCurrent;
};
