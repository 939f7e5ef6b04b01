#include "platform/PdfPackedStream.h"

#include <zlib.h>

#include <algorithm>
#include <limits>

namespace {

// A thread's deflater, made once and reset for every stream: making one
// allocates and clears some 270 KB, and a print deflates every page it
// writes. A reset deflater deflates as a new one does, to the byte.
class TDeflater {
public:
  TDeflater() { FReady = deflateInit(&FStream, Z_DEFAULT_COMPRESSION) == Z_OK; }
  ~TDeflater()
  {
    if (FReady)
      deflateEnd(&FStream);
  }
  TDeflater(const TDeflater&) = delete;
  TDeflater& operator=(const TDeflater&) = delete;

  // Data deflated into Packed, as compress2 deflates it; false when zlib fails.
  bool Deflate(const QByteArray& Data, QByteArray& Packed)
  {
    if (!FReady || deflateReset(&FStream) != Z_OK)
      return false;
    constexpr uLong Most = std::numeric_limits<uInt>::max();
    uLong InLeft = uLong(Data.size());
    uLong OutLeft = uLong(Packed.size());
    // zlib only reads its input, but names it without const.
    FStream.next_in = const_cast<Bytef*>(reinterpret_cast<const Bytef*>(Data.constData()));
    FStream.avail_in = 0;
    FStream.next_out = reinterpret_cast<Bytef*>(Packed.data());
    FStream.avail_out = 0;
    int Result = Z_OK;
    do {
      if (FStream.avail_out == 0) {
        FStream.avail_out = uInt(std::min(OutLeft, Most));
        OutLeft -= FStream.avail_out;
      }
      if (FStream.avail_in == 0) {
        FStream.avail_in = uInt(std::min(InLeft, Most));
        InLeft -= FStream.avail_in;
      }
      Result = deflate(&FStream, InLeft > 0 ? Z_NO_FLUSH : Z_FINISH);
    } while (Result == Z_OK);
    if (Result != Z_STREAM_END)
      return false;
    Packed.resize(qsizetype(FStream.total_out));
    return true;
  }

private:
  z_stream FStream{};
  bool FReady = false;
};

} // namespace

QByteArray PdfDeflated(const QByteArray& Data)
{
  thread_local TDeflater Deflater;
  QByteArray Packed(qsizetype(compressBound(uLong(Data.size()))), Qt::Uninitialized);
  if (!Deflater.Deflate(Data, Packed))
    return {};
  return Packed;
}

QByteArray PdfPackedStreamObject(int Number, const QByteArray& Data, const QByteArray& Keys)
{
  const QByteArray Packed = PdfDeflated(Data);
  return QByteArray::number(Number) + " 0 obj\n<<\n" + Keys + "/Filter /FlateDecode\n/Length " +
         QByteArray::number(Packed.size()) + "\n>>\nstream\n" + Packed + "\nendstream\nendobj";
}
