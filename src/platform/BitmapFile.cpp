#include "platform/BitmapFile.h"

#include "platform/Exceptions.h"
#include "platform/LittleEndianReader.h"

#include <QtEndian>

namespace {

constexpr qint64 BitmapFileHeaderBytes = 14;
constexpr qint64 SmallestBitmapInfoHeaderBytes = 12;

} // namespace

QByteArray ReadBitmapFile(TLittleEndianReader& Reader)
{
  const QByteArray Head = Reader.PeekBytes(BitmapFileHeaderBytes + 4);
  if (!Head.startsWith("BM"))
    throw EReadError(QStringLiteral("The stored bitmap is damaged"));
  const qint64 FileBytes = qFromLittleEndian<uint32_t>(Head.constData() + 2);
  const qint64 InfoHeaderBytes = qFromLittleEndian<uint32_t>(Head.constData() + BitmapFileHeaderBytes);
  if (InfoHeaderBytes < SmallestBitmapInfoHeaderBytes || FileBytes < BitmapFileHeaderBytes + InfoHeaderBytes)
    throw EReadError(QStringLiteral("The stored bitmap is damaged"));
  return Reader.ReadBytes(FileBytes);
}
