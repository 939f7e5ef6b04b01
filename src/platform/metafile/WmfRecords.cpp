/*
 * Decodes little-endian metafile records in place: the walk checks a record's size against the
 * bytes left, then hands out a view of its parameters, which the word and byte readers bound
 * again.
 */
#include "platform/metafile/WmfRecords.h"

#include <QtEndian>

namespace {

constexpr qsizetype RecordHeaderBytes = 6;
constexpr quint16 EndOfFileFunction = 0x0000;

} // namespace

quint16 TWmfRecord::Word(qsizetype Index) const
{
  if (Index < 0 || Index >= WordCount())
    return 0;
  return qFromLittleEndian<quint16>(Params.data() + 2 * Index);
}

QByteArrayView TWmfRecord::BytesFrom(qsizetype Index, qsizetype Count) const
{
  const qsizetype Start = 2 * Index;
  if (Index < 0 || Count < 0 || Start > Params.size())
    return {};
  return Params.sliced(Start, qMin(Count, Params.size() - Start));
}

bool TWmfRecordWalk::Next()
{
  if (FOffset < 0 || FBytes.size() - FOffset < RecordHeaderBytes)
    return false;
  // The size is counted in 16-bit words. It is widened before doubling: 0x80000003 words would
  // wrap to 6 bytes in 32 bits and pass the checks below.
  const qint64 RecordBytes = 2 * qint64(qFromLittleEndian<quint32>(FBytes.constData() + FOffset));
  if (RecordBytes < RecordHeaderBytes || RecordBytes > FBytes.size() - FOffset)
    return false;
  FCurrent.Function = qFromLittleEndian<quint16>(FBytes.constData() + FOffset + 4);
  // FOffset is not advanced here, so later calls stop at the same record again.
  if (FCurrent.Function == EndOfFileFunction)
    return false;
  FCurrent.Params = QByteArrayView(FBytes.constData() + FOffset + RecordHeaderBytes, RecordBytes - RecordHeaderBytes);
  FOffset += RecordBytes;
  return true;
}
