#include "platform/IconImages.h"

#include <QtEndian>

namespace {

constexpr qsizetype DirectoryHeaderBytes = 6;
constexpr qsizetype EntryBytes = 16;
constexpr qsizetype EntryBitCount = 6;
constexpr qsizetype EntryImageOffset = 12;
constexpr qsizetype InfoHeaderBytes = 40;
constexpr qsizetype InfoBitCount = 14;
constexpr QByteArrayView PngSignature("\x89PNG\r\n\x1A\n", 8);
// The bit depth and colour type in a PNG's header chunk, from the file's start.
constexpr qsizetype PngBitDepth = 24;
constexpr qsizetype PngColourType = 25;

quint16 UInt16At(const QByteArray& Bytes, qsizetype Offset)
{
  return Offset >= 0 && Offset + 2 <= Bytes.size() ? qFromLittleEndian<quint16>(Bytes.constData() + Offset) : 0;
}

quint32 UInt32At(const QByteArray& Bytes, qsizetype Offset)
{
  return Offset >= 0 && Offset + 4 <= Bytes.size() ? qFromLittleEndian<quint32>(Bytes.constData() + Offset) : 0;
}

// A PNG's bits per pixel: its bit depth for each sample its colour type has.
int PngBitsPerPixel(int BitDepth, int ColourType)
{
  switch (ColourType) {
  case 0: // grey
  case 3: // palette
    return BitDepth;
  case 4: // grey and alpha
    return 2 * BitDepth;
  case 2: // red, green, blue
    return 3 * BitDepth;
  case 6: // red, green, blue and alpha
    return 4 * BitDepth;
  default:
    return 0;
  }
}

} // namespace

int IconImageIndex(const QList<TIconImage>& Images, QSize Asked)
{
  const auto Area = [](QSize Size) { return qint64(Size.width()) * Size.height(); };
  const auto Distance = [Asked](QSize Size) {
    return qAbs(qint64(Size.width()) - Asked.width()) + qAbs(qint64(Size.height()) - Asked.height());
  };
  const auto Better = [&](const TIconImage& Image, const TIconImage& Kept) {
    if (Image.Size == Kept.Size)
      return Image.BitsPerPixel > Kept.BitsPerPixel;
    if (!Asked.isValid())
      return Area(Image.Size) > Area(Kept.Size);
    return Distance(Image.Size) < Distance(Kept.Size) ||
           (Distance(Image.Size) == Distance(Kept.Size) && Area(Image.Size) > Area(Kept.Size));
  };
  int Best = -1;
  for (int Index = 0; Index < Images.size(); ++Index)
    if (Best < 0 || Better(Images[Index], Images[Best]))
      Best = Index;
  return Best;
}

// Icon writers leave the list's bit count 0 or get it wrong, while the
// decoder goes by the image's own header, so that header is believed first.
int IconImageBitsPerPixel(const QByteArray& Bytes, int Index)
{
  const qsizetype Entry = DirectoryHeaderBytes + EntryBytes * qsizetype(Index);
  if (Index < 0 || Entry + EntryBytes > Bytes.size())
    return 0;
  const qsizetype Image = UInt32At(Bytes, Entry + EntryImageOffset);
  if (Image + PngColourType < Bytes.size() && QByteArrayView(Bytes).sliced(Image, PngSignature.size()) == PngSignature)
    return PngBitsPerPixel(quint8(Bytes[Image + PngBitDepth]), quint8(Bytes[Image + PngColourType]));
  if (UInt32At(Bytes, Image) >= InfoHeaderBytes && Image + InfoBitCount + 2 <= Bytes.size())
    return UInt16At(Bytes, Image + InfoBitCount);
  return UInt16At(Bytes, Entry + EntryBitCount);
}
