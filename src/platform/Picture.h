#pragma once

#include <QByteArray>
#include <QImage>
#include <QPicture>
#include <QString>

#include <cstdint>
#include <memory>

// The kinds of stored pictures, numbered as design streams store them.
enum class TPictureFormat : uint8_t { pfNone, pfBitmap, pfIcon, pfMetafile, pfJPEG, pfGIF, pfPNG };

// The most pixels a metafile's drawing is rasterised into: a frame can be
// declared at any size by a few bytes, so its pixels stay bounded whatever
// it says, while its vectors keep every size.
inline constexpr qint64 MaxMetafileImagePixels = 4'000'000;

// The most pixels a raster picture is decoded to: more than a 300 dpi print
// of a whole A4 page needs, so a picture declaring more (a camera's largest,
// or a few hostile bytes claiming a huge size) is decoded smaller and keeps
// the machine's memory.
inline constexpr qint64 MaxDecodedPicturePixels = 24'000'000;

// How a JPEG picture is decoded, kept with it and stored after it.
struct TJPEGOptions {
  int PixelFormat = 0; // 0 24-bit, 1 8-bit (a palette of 256 colours)
  int Scale = 0;       // 0 full size, 1 half, 2 quarter, 3 eighth
  bool Grayscale = false;
  int Performance = 0; // 0 best quality, 1 best speed
  bool ProgressiveDisplay = false;
  bool operator==(const TJPEGOptions&) const = default;
};

// What a picture's bytes decode to, shared by every copy of the picture:
// the image (premultiplied ARGB32), a metafile's drawing as vectors, and the
// size the picture stands for where its image was decoded smaller.
struct TDecodedPicture {
  QImage Image;
  std::shared_ptr<const QPicture> Vector;
  QSize NaturalSize;
};

// A picture as a file or a design stream holds it: its kind, its original
// bytes (written back unchanged while the picture is not edited) and what
// they decode to. A picture whose bytes do not decode keeps them and says why
// in Fault; it has no image and no size.
class TPicture {
public:
  TPicture() = default;
  TPicture(TPictureFormat AFormat, const QByteArray& ABytes, const QImage& AImage);
  TPicture(TPictureFormat AFormat, const QByteArray& ABytes, std::shared_ptr<const TDecodedPicture> ADecoded);

  TPictureFormat Format() const { return FFormat; }
  const QByteArray& Bytes() const { return FBytes; }
  // Premultiplied ARGB32, or null when the bytes did not decode. A raster
  // picture declaring more pixels than MaxDecodedPicturePixels is decoded
  // smaller, the natural size staying its own.
  const QImage& Image() const;
  bool IsEmpty() const { return FFormat == TPictureFormat::pfNone; }
  bool IsDecoded() const { return !Image().isNull(); }
  // A metafile's drawing as vectors, its bounding rectangle the natural size;
  // null for raster kinds. Image() holds the same drawing in pixels, at the
  // natural size or, for a large frame, reduced to MaxMetafileImagePixels.
  const std::shared_ptr<const QPicture>& Vector() const;
  // The decoding every copy of this picture shares; null when there is none.
  const std::shared_ptr<const TDecodedPicture>& Decoded() const { return FDecoded; }
  // The natural size in pixels as decoded (a JPEG at its decoder scale, a
  // metafile at its frame's size, whatever the size of its Image()).
  QSize NaturalSize() const;
  int Width() const { return NaturalSize().width(); }
  int Height() const { return NaturalSize().height(); }

  const QString& Fault() const { return FFault; }
  void SetFault(const QString& Value) { FFault = Value; }

  // How a JPEG picture's image was decoded, and whether its file is
  // progressively encoded; the loader sets them with the image.
  const TJPEGOptions& JPEGOptions() const { return FJPEGOptions; }
  bool ProgressiveEncoding() const { return FProgressiveEncoding; }
  void SetJPEGDecoding(const TJPEGOptions& Options, bool Progressive);

  bool operator==(const TPicture& Other) const
  {
    return FFormat == Other.FFormat && FBytes == Other.FBytes && FJPEGOptions == Other.FJPEGOptions;
  }

private:
  TPictureFormat FFormat = TPictureFormat::pfNone;
  QByteArray FBytes;
  std::shared_ptr<const TDecodedPicture> FDecoded;
  QString FFault;
  TJPEGOptions FJPEGOptions;
  bool FProgressiveEncoding = false;
};

class QPainter;

// Draws a recorded vector picture stretched into Box. A recorded picture
// plays itself larger on a device of more dots per inch than it was recorded
// at; here the box alone decides its size, wherever its frame starts.
void DrawVectorsInto(QPainter& Painter, const QRectF& Box, const QPicture& Vectors);
