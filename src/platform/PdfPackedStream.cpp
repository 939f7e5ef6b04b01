#include "platform/PdfPackedStream.h"

#include <zlib.h>

#include <algorithm>
#include <limits>

namespace {

// A thread's deflater of one level, made once and reset for every stream:
// making one allocates and clears some 270 KB, and a print deflates every
// page it writes. A reset deflater deflates as a new one does, to the byte.
class TDeflater {
public:
  explicit TDeflater(int Level) { FReady = deflateInit(&FStream, Level) == Z_OK; }
  ~TDeflater()
  {
    if (FReady)
      deflateEnd(&FStream);
  }
  TDeflater(const TDeflater&) = delete;
  TDeflater& operator=(const TDeflater&) = delete;

  // Data deflated into Packed, as compress2 deflates it at this level; false when zlib fails.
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

// Page content, operators and numbers written anew for every label, deflates
// at a level that looks for fewer repeats: a third of the time of the
// default level for a seventh more bytes. What is written once (a font, a
// picture) keeps the default level.
constexpr int QuickLevel = 2;

// The thread's deflater for Packing, made when the thread first packs so.
TDeflater& DeflaterFor(TPdfPacking Packing)
{
  if (Packing == TPdfPacking::Quick) {
    thread_local TDeflater Quick(QuickLevel);
    return Quick;
  }
  thread_local TDeflater Small(Z_DEFAULT_COMPRESSION);
  return Small;
}

} // namespace

QByteArray PdfDeflated(const QByteArray& Data, TPdfPacking Packing)
{
  QByteArray Packed(qsizetype(compressBound(uLong(Data.size()))), Qt::Uninitialized);
  if (!DeflaterFor(Packing).Deflate(Data, Packed))
    return {};
  return Packed;
}

QByteArray PdfPackedStreamObject(int Number, const QByteArray& Data, const QByteArray& Keys)
{
  const QByteArray Packed = PdfDeflated(Data);
  return QByteArray::number(Number) + " 0 obj\n<<\n" + Keys + "/Filter /FlateDecode\n/Length " +
         QByteArray::number(Packed.size()) + "\n>>\nstream\n" + Packed + "\nendstream\nendobj";
}
