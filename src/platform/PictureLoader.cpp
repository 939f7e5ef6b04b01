#include "platform/PictureLoader.h"

#include "platform/IconImages.h"
#include "platform/Jpeg2000Decoder.h"
#include "platform/JpegDecoder.h"
#include "platform/PngScaledDecoder.h"
#include "platform/metafile/MetafilePlayer.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QMultiHash>
#include <QMutex>
#include <QPainter>
#include <QtEndian>

#include <climits>
#include <cmath>
#include <optional>

namespace {

const char PngSignature[] = "\x89PNG\r\n\x1A\n";
const char PlaceableMetafileKey[] = "\xD7\xCD\xC6\x9A";

bool StartsWith(const QByteArray& Bytes, const char* Signature, qsizetype Length)
{
  return Bytes.startsWith(QByteArrayView(Signature, Length));
}

quint32 UInt32At(const QByteArray& Bytes, qsizetype Offset)
{
  return Bytes.size() >= Offset + 4 ? qFromLittleEndian<quint32>(Bytes.constData() + Offset) : 0;
}

quint16 UInt16At(const QByteArray& Bytes, qsizetype Offset)
{
  return Bytes.size() >= Offset + 2 ? qFromLittleEndian<quint16>(Bytes.constData() + Offset) : 0;
}

// A Windows metafile without the placeable header starts with its own:
// type 1 (memory) or 2 (disk), a header of nine words, version 1 or 3.
bool IsBareWindowsMetafile(const QByteArray& Bytes)
{
  const quint16 Type = UInt16At(Bytes, 0);
  const quint16 Version = UInt16At(Bytes, 4);
  return (Type == 1 || Type == 2) && UInt16At(Bytes, 2) == 9 && (Version == 0x0100 || Version == 0x0300);
}

QString TooLarge(QSize Size)
{
  return QStringLiteral("the picture declares %1 × %2 pixels, more than a label can use")
      .arg(Size.width())
      .arg(Size.height());
}

// The size a file's header declares, read before any decoder sees the file;
// invalid where the kind has no single size in its header.
QSize DeclaredSize(const QByteArray& Bytes, TPictureFormat Format)
{
  switch (Format) {
  case TPictureFormat::pfBitmap: {
    // Core headers (12 bytes) hold 16-bit sizes; the later ones signed 32-bit,
    // a negative height meaning top-down rows.
    if (UInt32At(Bytes, 14) == 12)
      return {UInt16At(Bytes, 18), UInt16At(Bytes, 20)};
    const qint64 BmpWidth = qint32(UInt32At(Bytes, 18));
    const qint64 BmpHeight = qAbs(qint64(qint32(UInt32At(Bytes, 22))));
    return {int(qMin<qint64>(BmpWidth, INT_MAX)), int(qMin<qint64>(BmpHeight, INT_MAX))};
  }
  case TPictureFormat::pfGIF:
    return {UInt16At(Bytes, 6), UInt16At(Bytes, 8)};
  case TPictureFormat::pfPNG:
    if (Bytes.size() < 24)
      return {};
    return {int(qMin<quint32>(qFromBigEndian<quint32>(Bytes.constData() + 16), INT_MAX)),
            int(qMin<quint32>(qFromBigEndian<quint32>(Bytes.constData() + 20), INT_MAX))};
  default:
    return {};
  }
}

bool LargerThanBudget(QSize Size)
{
  return Size.isValid() && qint64(Size.width()) * Size.height() > MaxPicturePixels;
}

// A PNG ends with its IEND chunk; without it the file was cut short, though
// the decoder may still hand back the rows it got.
bool HasPngEnd(const QByteArray& Bytes)
{
  return Bytes.lastIndexOf("IEND") >= 0;
}

const char* QtFormatName(TPictureFormat Format)
{
  switch (Format) {
  case TPictureFormat::pfBitmap:
    return "BMP";
  case TPictureFormat::pfIcon:
    return "ICO";
  case TPictureFormat::pfGIF:
    return "GIF";
  case TPictureFormat::pfPNG:
    return "PNG";
  default:
    return nullptr;
  }
}

// An icon file's directory: a header, then an entry for each image. A header
// claiming more images than the file has room for entries, tens of thousands
// in a few bytes, belongs to a damaged file, which is refused before any of
// them is looked for past its end.
void CheckIconDirectory(const QByteArray& Bytes, const QImageReader& Reader)
{
  constexpr qsizetype HeaderBytes = 6;
  constexpr qsizetype EntryBytes = 16;
  if (HeaderBytes + EntryBytes * qsizetype(Reader.imageCount()) > Bytes.size())
    throw EPictureError(QStringLiteral("the file ends before its list of pictures does"));
}

// An icon file holds pictures of several sizes, some in several colour
// depths: the reader goes to the size nearest the asked one, or the largest,
// in its deepest colours.
void GoToIconImage(QImageReader& Reader, const QByteArray& Bytes, QSize Asked)
{
  QList<TIconImage> Images;
  for (int Index = 0; Index < Reader.imageCount() && Reader.jumpToImage(Index); ++Index) {
    if (LargerThanBudget(Reader.size()))
      throw EPictureError(TooLarge(Reader.size()));
    Images << TIconImage{Reader.size(), IconImageBitsPerPixel(Bytes, Index)};
  }
  const int Chosen = IconImageIndex(Images, Asked);
  if (Chosen >= 0)
    Reader.jumpToImage(Chosen);
}

// The size a raster picture of Natural pixels is decoded to.
QSize DecodedSize(QSize Natural)
{
  const qint64 Pixels = qint64(Natural.width()) * Natural.height();
  if (Pixels <= MaxDecodedPicturePixels)
    return Natural;
  const double Scale = std::sqrt(double(MaxDecodedPicturePixels) / double(Pixels));
  return QSize(int(Natural.width() * Scale), int(Natural.height() * Scale)).expandedTo(QSize(1, 1));
}

// A picture of more pixels than are decoded, made smaller as it is read: Qt
// would decode it whole first, hundreds of megabytes for a few hostile
// bytes. A PNG is averaged down a row at a time; the kinds whose rows cannot
// be read so (an interlaced PNG, a bitmap, a GIF) are refused at that size.
QImage DecodedSmaller(const QByteArray& Bytes, TPictureFormat Format, QSize Natural)
{
  if (Format != TPictureFormat::pfPNG || IsInterlacedPng(Bytes))
    throw EPictureError(TooLarge(Natural));
  QString Fault;
  QImage Image = DecodePngScaled(Bytes, DecodedSize(Natural), Fault);
  if (Image.isNull())
    throw EPictureError(QStringLiteral("the picture data is damaged (%1)").arg(Fault));
  // Its opaque pixels are premultiplied already: said so, they are not
  // copied again.
  Image.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied);
  return Image;
}

std::shared_ptr<const TDecodedPicture> DecodeThroughQt(const QByteArray& Bytes, TPictureFormat Format)
{
  QBuffer Buffer;
  Buffer.setData(Bytes);
  Buffer.open(QIODevice::ReadOnly);
  QImageReader Reader(&Buffer, QtFormatName(Format));
  Reader.setDecideFormatFromContent(false);
  if (Format == TPictureFormat::pfIcon)
    CheckIconDirectory(Bytes, Reader);
  for (const QSize Declared : {DeclaredSize(Bytes, Format), Reader.size()})
    if (LargerThanBudget(Declared))
      throw EPictureError(TooLarge(Declared));
  if (Format == TPictureFormat::pfIcon)
    GoToIconImage(Reader, Bytes, {});
  if (Format == TPictureFormat::pfPNG && !HasPngEnd(Bytes))
    throw EPictureError(QStringLiteral("the file ends before the picture does"));
  const QSize Natural = Reader.size();
  QImage Image;
  if (Natural.isValid() && DecodedSize(Natural) != Natural)
    Image = DecodedSmaller(Bytes, Format, Natural);
  else
    Image = Reader.read();
  if (Image.isNull())
    throw EPictureError(QStringLiteral("the picture data is damaged (%1)").arg(Reader.errorString()));
  return std::make_shared<const TDecodedPicture>(TDecodedPicture{
      Image.convertToFormat(QImage::Format_ARGB32_Premultiplied), nullptr, Natural.isValid() ? Natural : Image.size()});
}

TPicture DecodeJpegPicture(const QByteArray& Bytes, const TJPEGOptions& Options)
{
  const TJpegDecoding Decoding = DecodeJpeg(Bytes, Options, MaxPicturePixels);
  if (Decoding.Image.isNull())
    throw EPictureError(Decoding.Fault);
  TPicture Picture(
      TPictureFormat::pfJPEG, Bytes,
      std::make_shared<const TDecodedPicture>(TDecodedPicture{
          Decoding.Image.convertToFormat(QImage::Format_ARGB32_Premultiplied), nullptr, Decoding.NaturalSize}));
  Picture.SetJPEGDecoding(Options, Decoding.Progressive);
  return Picture;
}

// JPEG 2000 pictures are kept as PNG, the nearest kind a design stream holds.
TPicture DecodeJpeg2000Picture(const QByteArray& Bytes)
{
  QString Fault;
  const QImage Image = DecodeJpeg2000(Bytes, MaxPicturePixels, Fault);
  if (Image.isNull())
    throw EPictureError(Fault);
  QByteArray Png;
  QBuffer Buffer(&Png);
  Buffer.open(QIODevice::WriteOnly);
  Image.save(&Buffer, "PNG");
  return TPicture(TPictureFormat::pfPNG, Png, Image);
}

// A Windows or enhanced metafile keeps its drawing as vectors for pages and paper, and
// in pixels (at its natural size while that stays within the metafile image
// budget) for everything that works on pixels.
TPicture DecodeMetafilePicture(const QByteArray& Bytes)
{
  const TMetafile Metafile(Bytes);
  if (!Metafile.IsValid())
    throw EPictureError(Metafile.Fault());
  const QSize Size = Metafile.SizeInPixels();
  if (LargerThanBudget(Size))
    throw EPictureError(TooLarge(Size));
  const QRectF Frame(QPointF(0, 0), Size);
  auto Vector = std::make_shared<QPicture>();
  {
    QPainter Painter(Vector.get());
    Metafile.Play(Painter, Frame);
  }
  Vector->setBoundingRect(Frame.toRect());
  const qint64 Pixels = qint64(Size.width()) * Size.height();
  const QSize ImageSize =
      Pixels <= MaxMetafileImagePixels
          ? Size
          : Size.scaled(QSize(1, 1) * int(std::sqrt(double(MaxMetafileImagePixels))), Qt::KeepAspectRatio)
                .expandedTo(QSize(1, 1));
  QImage Image(ImageSize, QImage::Format_ARGB32_Premultiplied);
  Image.fill(Qt::transparent);
  {
    QPainter Painter(&Image);
    Painter.setRenderHint(QPainter::Antialiasing);
    Metafile.Play(Painter, QRectF(QPointF(0, 0), ImageSize));
  }
  return TPicture(TPictureFormat::pfMetafile, Bytes,
                  std::make_shared<const TDecodedPicture>(TDecodedPicture{Image, Vector, {}}));
}

TPicture DecodeAnew(const QByteArray& Bytes, const TJPEGOptions& Options)
{
  const TPictureFormat Format = PictureFormatOf(Bytes);
  switch (Format) {
  case TPictureFormat::pfNone:
    throw EPictureError(Bytes.isEmpty() ? QStringLiteral("the file is empty")
                                        : QStringLiteral("the file holds no picture of a known format"));
  case TPictureFormat::pfMetafile:
    return DecodeMetafilePicture(Bytes);
  case TPictureFormat::pfJPEG:
    return DecodeJpegPicture(Bytes, Options);
  case TPictureFormat::pfPNG:
    if (IsJpeg2000(Bytes))
      return DecodeJpeg2000Picture(Bytes);
    break;
  default:
    break;
  }
  return TPicture(Format, Bytes, DecodeThroughQt(Bytes, Format));
}

// The decodings of the pictures in use, by their bytes and JPEG options, so
// that copies of one picture read from copies of its bytes (a pasted object,
// a design holding one logo many times) share one decoding. An entry lasts
// only as long as some picture holds its decoding.
class TSharedDecodings {
public:
  std::optional<TPicture> Find(const QByteArray& Bytes, const TJPEGOptions& Options)
  {
    const QMutexLocker Lock(&FMutex);
    const size_t Key = qHash(Bytes);
    for (auto Entry = FEntries.constFind(Key); Entry != FEntries.cend() && Entry.key() == Key; ++Entry) {
      if (Entry->Bytes != Bytes || !(Entry->Options == Options))
        continue;
      if (auto Decoded = Entry->Decoded.lock()) {
        TPicture Shared(Entry->Kept.Format(), Entry->Kept.Bytes(), std::move(Decoded));
        Shared.SetJPEGDecoding(Entry->Kept.JPEGOptions(), Entry->Kept.ProgressiveEncoding());
        return Shared;
      }
    }
    return std::nullopt;
  }

  void Keep(const QByteArray& Bytes, const TJPEGOptions& Options, const TPicture& Picture)
  {
    const QMutexLocker Lock(&FMutex);
    FEntries.removeIf([](const auto& Entry) { return Entry.value().Decoded.expired(); });
    // The entry keeps what the picture says of itself, not its decoding.
    TPicture Kept(Picture.Format(), Picture.Bytes(), std::shared_ptr<const TDecodedPicture>());
    Kept.SetJPEGDecoding(Picture.JPEGOptions(), Picture.ProgressiveEncoding());
    FEntries.insert(qHash(Bytes), {Bytes, Options, Kept, Picture.Decoded()});
  }

private:
  struct TEntry {
    QByteArray Bytes;
    TJPEGOptions Options;
    TPicture Kept;
    std::weak_ptr<const TDecodedPicture> Decoded;
  };

  QMutex FMutex;
  QMultiHash<size_t, TEntry> FEntries;
};

TSharedDecodings& SharedDecodings()
{
  static TSharedDecodings Decodings;
  return Decodings;
}

} // namespace

bool IsEnhancedMetafile(const QByteArray& Bytes)
{
  return UInt32At(Bytes, 0) == 1 && Bytes.mid(40, 4) == " EMF";
}

TPictureFormat PictureFormatOf(const QByteArray& Bytes)
{
  if (Bytes.startsWith("BM"))
    return TPictureFormat::pfBitmap;
  if (UInt32At(Bytes, 0) == 0x00010000)
    return TPictureFormat::pfIcon;
  if (Bytes.startsWith("GIF87a") || Bytes.startsWith("GIF89a"))
    return TPictureFormat::pfGIF;
  if (StartsWith(Bytes, PngSignature, 8) || IsJpeg2000(Bytes))
    return TPictureFormat::pfPNG;
  if (StartsWith(Bytes, "\xFF\xD8\xFF", 3))
    return TPictureFormat::pfJPEG;
  if (StartsWith(Bytes, PlaceableMetafileKey, 4) || IsBareWindowsMetafile(Bytes) || IsEnhancedMetafile(Bytes))
    return TPictureFormat::pfMetafile;
  return TPictureFormat::pfNone;
}

TPicture DecodePicture(const QByteArray& Bytes, const TJPEGOptions& Options)
{
  if (std::optional<TPicture> Shared = SharedDecodings().Find(Bytes, Options))
    return *Shared;
  TPicture Picture = DecodeAnew(Bytes, Options);
  SharedDecodings().Keep(Bytes, Options, Picture);
  return Picture;
}

TPicture LoadPictureFile(const QString& FileName, const TJPEGOptions& Options)
{
  const QString Shown = QFileInfo(FileName).fileName();
  QFile File(FileName);
  if (!File.open(QIODevice::ReadOnly))
    throw EPictureError(QStringLiteral("Cannot read the picture %1: %2.").arg(Shown, File.errorString()));
  try {
    return DecodePicture(File.readAll(), Options);
  } catch (const EPictureError& Error) {
    throw EPictureError(QStringLiteral("Cannot read the picture %1: %2.").arg(Shown, Error.Message()));
  }
}

TPicture StoredPicture(TPictureFormat Format, const QByteArray& Bytes, const TJPEGOptions& Options)
{
  if (Format == TPictureFormat::pfNone)
    return {};
  TPicture Kept(Format, Bytes, QImage());
  Kept.SetJPEGDecoding(Options, false);
  try {
    const TPicture Decoded = DecodePicture(Bytes, Options);
    if (Decoded.Format() != Format) {
      Kept.SetFault(QStringLiteral("the stored bytes hold another kind of picture"));
      return Kept;
    }
    // The stored bytes stay, even where decoding would have re-encoded them.
    TPicture Picture(Format, Bytes, Decoded.Decoded());
    Picture.SetJPEGDecoding(Options, Decoded.ProgressiveEncoding());
    return Picture;
  } catch (const EPictureError& Error) {
    Kept.SetFault(Error.Message());
  }
  return Kept;
}

TPicture WithJPEGOptions(const TPicture& Picture, const TJPEGOptions& Options)
{
  if (Picture.Format() != TPictureFormat::pfJPEG)
    return Picture;
  return StoredPicture(TPictureFormat::pfJPEG, Picture.Bytes(), Options);
}
