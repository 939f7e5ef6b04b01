#include "platform/Jpeg2000Decoder.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include <openjpeg.h>

namespace {

const char Jp2Signature[] = "\x00\x00\x00\x0C\x6A\x50\x20\x20\x0D\x0A\x87\x0A";
const char CodestreamSignature[] = "\xFF\x4F\xFF\x51";

// The file's bytes as OpenJPEG reads them.
struct TMemoryStream {
  const QByteArray* Bytes;
  OPJ_OFF_T Position;
};

OPJ_SIZE_T ReadBytes(void* Buffer, OPJ_SIZE_T Count, void* Data)
{
  auto* Stream = static_cast<TMemoryStream*>(Data);
  const OPJ_OFF_T Left = Stream->Bytes->size() - Stream->Position;
  if (Left <= 0)
    return static_cast<OPJ_SIZE_T>(-1);
  const auto Taken = std::min<OPJ_SIZE_T>(Count, static_cast<OPJ_SIZE_T>(Left));
  std::memcpy(Buffer, Stream->Bytes->constData() + Stream->Position, Taken);
  Stream->Position += static_cast<OPJ_OFF_T>(Taken);
  return Taken;
}

OPJ_OFF_T SkipBytes(OPJ_OFF_T Count, void* Data)
{
  auto* Stream = static_cast<TMemoryStream*>(Data);
  const OPJ_OFF_T Target = std::clamp<OPJ_OFF_T>(Stream->Position + Count, 0, Stream->Bytes->size());
  const OPJ_OFF_T Skipped = Target - Stream->Position;
  Stream->Position = Target;
  return Skipped;
}

OPJ_BOOL SeekTo(OPJ_OFF_T Position, void* Data)
{
  auto* Stream = static_cast<TMemoryStream*>(Data);
  if (Position < 0 || Position > Stream->Bytes->size())
    return OPJ_FALSE;
  Stream->Position = Position;
  return OPJ_TRUE;
}

void KeepMessage(const char* Message, void* Data)
{
  auto* Fault = static_cast<QString*>(Data);
  if (Fault->isEmpty())
    *Fault = QString::fromLatin1(Message).trimmed();
}

struct TCodecDeleter {
  void operator()(opj_codec_t* Codec) const { opj_destroy_codec(Codec); }
};
struct TStreamDeleter {
  void operator()(opj_stream_t* Stream) const { opj_stream_destroy(Stream); }
};
struct TImageDeleter {
  void operator()(opj_image_t* Image) const { opj_image_destroy(Image); }
};

// Every component covers the whole picture, one sample per pixel, in 1 to 16 bits.
bool HasPlainComponents(const opj_image_t& Image)
{
  if (Image.numcomps < 1 || Image.numcomps > 4)
    return false;
  const OPJ_UINT32 Width = Image.x1 - Image.x0;
  const OPJ_UINT32 Height = Image.y1 - Image.y0;
  for (OPJ_UINT32 i = 0; i < Image.numcomps; ++i) {
    const opj_image_comp_t& Component = Image.comps[i];
    if (Component.dx != 1 || Component.dy != 1 || Component.w != Width || Component.h != Height || Component.prec < 1 ||
        Component.prec > 16 || Component.data == nullptr)
      return false;
  }
  return true;
}

int Sample8(const opj_image_comp_t& Component, size_t Index)
{
  int Value = Component.data[Index];
  if (Component.sgnd)
    Value += 1 << (Component.prec - 1);
  const int Max = (1 << Component.prec) - 1;
  return std::clamp(Value, 0, Max) * 255 / Max;
}

QImage ToImage(const opj_image_t& Decoded)
{
  const int Width = int(Decoded.x1 - Decoded.x0);
  const int Height = int(Decoded.y1 - Decoded.y0);
  QImage Image(Width, Height, QImage::Format_ARGB32_Premultiplied);
  if (Image.isNull())
    return Image;
  const OPJ_UINT32 Count = Decoded.numcomps;
  const bool Grey = Count <= 2;
  const bool Alpha = Count == 2 || Count == 4;
  for (int y = 0; y < Height; ++y) {
    auto* Row = reinterpret_cast<QRgb*>(Image.scanLine(y));
    for (int x = 0; x < Width; ++x) {
      const size_t i = size_t(y) * Width + x;
      const int r = Sample8(Decoded.comps[0], i);
      const int g = Grey ? r : Sample8(Decoded.comps[1], i);
      const int b = Grey ? r : Sample8(Decoded.comps[2], i);
      const int a = Alpha ? Sample8(Decoded.comps[Count - 1], i) : 255;
      Row[x] = qPremultiply(qRgba(r, g, b, a));
    }
  }
  return Image;
}

} // namespace

bool IsJpeg2000(const QByteArray& Bytes)
{
  return Bytes.startsWith(QByteArray(Jp2Signature, sizeof Jp2Signature - 1)) ||
         Bytes.startsWith(QByteArray(CodestreamSignature, sizeof CodestreamSignature - 1));
}

QImage DecodeJpeg2000(const QByteArray& Bytes, qint64 MaxPixels, QString& Fault)
{
  const bool BoxFile = Bytes.startsWith(QByteArray(Jp2Signature, sizeof Jp2Signature - 1));
  std::unique_ptr<opj_codec_t, TCodecDeleter> Codec(opj_create_decompress(BoxFile ? OPJ_CODEC_JP2 : OPJ_CODEC_J2K));
  std::unique_ptr<opj_stream_t, TStreamDeleter> Stream(opj_stream_create(OPJ_J2K_STREAM_CHUNK_SIZE, OPJ_TRUE));
  if (!Codec || !Stream) {
    Fault = QStringLiteral("there is not enough memory for the picture");
    return {};
  }
  TMemoryStream Source{&Bytes, 0};
  opj_stream_set_user_data(Stream.get(), &Source, nullptr);
  opj_stream_set_user_data_length(Stream.get(), static_cast<OPJ_UINT64>(Bytes.size()));
  opj_stream_set_read_function(Stream.get(), ReadBytes);
  opj_stream_set_skip_function(Stream.get(), SkipBytes);
  opj_stream_set_seek_function(Stream.get(), SeekTo);
  QString Message;
  opj_set_error_handler(Codec.get(), KeepMessage, &Message);
  opj_dparameters_t Parameters;
  opj_set_default_decoder_parameters(&Parameters);
  opj_image_t* Header = nullptr;
  const bool HeaderRead =
      opj_setup_decoder(Codec.get(), &Parameters) && opj_read_header(Stream.get(), Codec.get(), &Header);
  std::unique_ptr<opj_image_t, TImageDeleter> Decoded(Header);
  if (!HeaderRead || !Decoded) {
    Fault = Message.isEmpty() ? QStringLiteral("the picture's header is damaged") : Message;
    return {};
  }
  const qint64 Width = qint64(Decoded->x1) - Decoded->x0;
  const qint64 Height = qint64(Decoded->y1) - Decoded->y0;
  // OpenJPEG keeps each component as 32-bit samples while decoding.
  const qint64 Components = std::max<qint64>(Decoded->numcomps, 1);
  if (Width <= 0 || Height <= 0 || Width * Height * Components > MaxPixels) {
    Fault = QStringLiteral("the picture declares %1 × %2 pixels, more than a label can use").arg(Width).arg(Height);
    return {};
  }
  if (!opj_decode(Codec.get(), Stream.get(), Decoded.get()) || !opj_end_decompress(Codec.get(), Stream.get())) {
    Fault = Message.isEmpty() ? QStringLiteral("the picture data is damaged") : Message;
    return {};
  }
  if (!HasPlainComponents(*Decoded)) {
    Fault = QStringLiteral("the picture's colour layout is not supported");
    return {};
  }
  QImage Image = ToImage(*Decoded);
  if (Image.isNull())
    Fault = QStringLiteral("there is not enough memory for the picture");
  return Image;
}
