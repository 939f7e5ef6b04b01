/*
 * Decodes little-endian fields from a record's bytes and walks the file by each record's stated
 * size. Bounds are checked before memory is read, so a damaged offset or size cannot lead outside
 * the buffer.
 */
#include "platform/metafile/EmfRecords.h"

#include <QtEndian>

#include <cstring>

namespace {

constexpr qsizetype RecordHeaderBytes = 8;
constexpr quint32 EndOfFileType = 14;

} // namespace

quint32 TEmfRecord::UInt32(qint64 Offset) const
{
  return Has(Offset, 4) ? qFromLittleEndian<quint32>(Bytes.data() + Offset) : 0;
}

qint16 TEmfRecord::Int16(qint64 Offset) const
{
  return Has(Offset, 2) ? qFromLittleEndian<qint16>(Bytes.data() + Offset) : 0;
}

float TEmfRecord::Float(qint64 Offset) const
{
  // Going through the integer puts the bytes in the host's order before they are taken as a float.
  const quint32 Bits = UInt32(Offset);
  float Value = 0;
  std::memcpy(&Value, &Bits, sizeof Value);
  return Value;
}

QRectF TEmfRecord::Rect(qint64 Offset) const
{
  return QRectF(Point(Offset), Point(Offset + 8)).normalized();
}

QByteArrayView TEmfRecord::Slice(qint64 Offset, qint64 Count) const
{
  return Has(Offset, Count) ? Bytes.sliced(Offset, Count) : QByteArrayView();
}

bool TEmfRecordWalk::Next()
{
  if (FOffset < 0 || FBytes.size() - FOffset < RecordHeaderBytes)
    return false;
  const quint32 Type = qFromLittleEndian<quint32>(FBytes.constData() + FOffset);
  const qint64 RecordBytes = qFromLittleEndian<quint32>(FBytes.constData() + FOffset + 4);
  // The minimum size also keeps the walk moving: a record claiming 0 bytes would otherwise be read
  // again forever.
  if (RecordBytes < RecordHeaderBytes || RecordBytes > FBytes.size() - FOffset || Type == EndOfFileType)
    return false;
  FCurrent.Type = Type;
  // A view into the file's bytes, valid only while they stay unchanged.
  FCurrent.Bytes = QByteArrayView(FBytes.constData() + FOffset, RecordBytes);
  FOffset += RecordBytes;
  return true;
}
