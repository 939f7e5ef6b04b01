/*
 * Reads the headers of a Windows metafile held in memory, works out its frame and pixel size, and
 * replays its records on a QPainter. The constructor does the parsing: a placeable header states
 * the frame, otherwise the records are searched for it, and a problem found on the way leaves its
 * text in FFault. Play then walks the records from FFirstRecord and hands each to a TWmfPlayback.
 */
#include "platform/MetafilePlayer.h"

#include "platform/WmfPlayback.h"

#include <QPainter>
#include <QtEndian>

#include <cmath>

namespace {

constexpr quint32 PlaceableKey = 0x9AC6CDD7;
constexpr qsizetype PlaceableHeaderBytes = 22;
constexpr qsizetype MetaHeaderBytes = 18;
constexpr int ScreenPixelsPerInch = 96;
constexpr int TwipsPerInch = 1440;
constexpr quint16 SetMapModeFunction = 0x0103;
constexpr quint16 SetWindowOrgFunction = 0x020B;
constexpr quint16 SetWindowExtFunction = 0x020C;

quint16 UInt16At(const QByteArray& Bytes, qsizetype Offset)
{
  return qFromLittleEndian<quint16>(Bytes.constData() + Offset);
}

qint16 Int16At(const QByteArray& Bytes, qsizetype Offset)
{
  return qFromLittleEndian<qint16>(Bytes.constData() + Offset);
}

quint32 UInt32At(const QByteArray& Bytes, qsizetype Offset)
{
  return qFromLittleEndian<quint32>(Bytes.constData() + Offset);
}

// Logical units per inch of the fixed mapping modes; 0 where a logical unit
// is a pixel or is set by the window and viewport extents.
int UnitsPerInch(int MapMode)
{
  switch (MapMode) {
  case 2: // tenths of a millimetre
    return 254;
  case 3: // hundredths of a millimetre
    return 2540;
  case 4: // hundredths of an inch
    return 100;
  case 5: // thousandths of an inch
    return 1000;
  case 6: // twips
    return TwipsPerInch;
  default:
    return 0;
  }
}

QSize PixelsOf(const QSizeF& Logical, int UnitsPerInchValue)
{
  // At 2540 units per inch, a width of 5080 gives 192 pixels; with no units per inch, one unit is
  // one pixel. Extents may be negative, so only their magnitude counts, and a tiny picture still
  // gets one pixel each way.
  const double Scale = UnitsPerInchValue > 0 ? double(ScreenPixelsPerInch) / UnitsPerInchValue : 1.0;
  return {qMax(1, int(std::lround(std::abs(Logical.width()) * Scale))),
          qMax(1, int(std::lround(std::abs(Logical.height()) * Scale)))};
}

} // namespace

TMetafile::TMetafile(const QByteArray& Bytes) : FBytes(Bytes)
{
  // The size is tested first because UInt32At does no bounds check of its own.
  if (FBytes.size() >= 4 && UInt32At(FBytes, 0) == PlaceableKey)
    ReadPlaceableHeader();
  else
    ReadMetaHeader(0);
  // A frame taken from the placeable header has no zero side, so it is not null here and the
  // records are left alone.
  if (IsValid() && FFrame.isNull())
    FindFrameInRecords();
}

void TMetafile::ReadPlaceableHeader()
{
  if (FBytes.size() < PlaceableHeaderBytes) {
    FFault = QStringLiteral("the metafile ends inside its header");
    return;
  }
  const qint16 Left = Int16At(FBytes, 6);
  const qint16 Top = Int16At(FBytes, 8);
  const qint16 Right = Int16At(FBytes, 10);
  const qint16 Bottom = Int16At(FBytes, 12);
  const quint16 Inch = UInt16At(FBytes, 14);
  if (Right == Left || Bottom == Top) {
    FFault = QStringLiteral("the metafile's frame is empty");
    return;
  }
  // Right may be less than Left, and the width is then kept negative; PixelsOf takes its
  // magnitude.
  FFrame = QRectF(QPointF(Left, Top), QPointF(Right, Bottom));
  FSizeInPixels = PixelsOf(FFrame.size(), Inch != 0 ? Inch : TwipsPerInch);
  ReadMetaHeader(PlaceableHeaderBytes);
}

void TMetafile::ReadMetaHeader(qsizetype Offset)
{
  if (FBytes.size() < Offset + MetaHeaderBytes) {
    FFault = QStringLiteral("the metafile ends inside its header");
    return;
  }
  const quint16 Type = UInt16At(FBytes, Offset);
  const quint16 HeaderWords = UInt16At(FBytes, Offset + 2);
  if ((Type != 1 && Type != 2) || HeaderWords < MetaHeaderBytes / 2 ||
      Offset + 2 * qsizetype(HeaderWords) > FBytes.size()) {
    FFault = QStringLiteral("the metafile's header is damaged");
    return;
  }
  FObjectCount = UInt16At(FBytes, Offset + 10);
  // The header gives its length in 16-bit words: 9 words after a placeable header put the first
  // record at 22 + 2 * 9 = 40.
  FFirstRecord = Offset + 2 * qsizetype(HeaderWords);
}

// A metafile without the placeable header gives its frame with its first
// window origin and extent, in the units of the mapping mode set before them.
void TMetafile::FindFrameInRecords()
{
  // Without records that set them before the extent, the origin stays at 0, 0 and the mode at 0,
  // for which UnitsPerInch returns 0, so units count as pixels.
  QPointF Origin;
  int MapMode = 0;
  for (TWmfRecordWalk Walk(FBytes, FFirstRecord); Walk.Next();) {
    const TWmfRecord& Record = Walk.Current();
    if (Record.Function == SetMapModeFunction && Record.HasWords(1))
      MapMode = Record.Word(0);
    else if (Record.Function == SetWindowOrgFunction && Record.HasWords(2))
      Origin = QPointF(Record.Int(1), Record.Int(0));
    else if (Record.Function == SetWindowExtFunction && Record.HasWords(2) && Record.Int(0) != 0 &&
             Record.Int(1) != 0) {
      // These records store the vertical value first, so word 1 is x or width and word 0 is y or
      // height. An extent with a zero side does not get here, and the walk goes on to a later one.
      FFrame = QRectF(Origin, QSizeF(Record.Int(1), Record.Int(0)));
      FSizeInPixels = PixelsOf(FFrame.size(), UnitsPerInch(MapMode));
      return;
    }
  }
  FFault = QStringLiteral("the metafile gives no size");
}

void TMetafile::Play(QPainter& Painter, const QRectF& Target) const
{
  // A target with a negative side is empty too, so nothing is drawn for it.
  if (!IsValid() || Target.isEmpty() || !Painter.isActive())
    return;
  TWmfPlayback Playback(Painter, Target, FFrame, FObjectCount);
  for (TWmfRecordWalk Walk(FBytes, FFirstRecord); Walk.Next();)
    Playback.Play(Walk.Current());
}
