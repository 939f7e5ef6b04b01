#include "platform/PdfPackedStream.h"

#include <zlib.h>

QByteArray PdfDeflated(const QByteArray& Data)
{
  uLongf Size = compressBound(uLong(Data.size()));
  QByteArray Packed(qsizetype(Size), Qt::Uninitialized);
  if (compress2(reinterpret_cast<Bytef*>(Packed.data()), &Size, reinterpret_cast<const Bytef*>(Data.constData()),
                uLong(Data.size()), Z_DEFAULT_COMPRESSION) != Z_OK)
    return {};
  Packed.resize(qsizetype(Size));
  return Packed;
}

QByteArray PdfPackedStreamObject(int Number, const QByteArray& Data, const QByteArray& Keys)
{
  const QByteArray Packed = PdfDeflated(Data);
  return QByteArray::number(Number) + " 0 obj\n<<\n" + Keys + "/Filter /FlateDecode\n/Length " +
         QByteArray::number(Packed.size()) + "\n>>\nstream\n" + Packed + "\nendstream\nendobj";
}
