#include "platform/metafile/MetafilePlayer.h"

#include "platform/Units.h"
#include "platform/metafile/PlaybackBudget.h"
#include "platform/metafile/WmfPlayback.h"

#include <QPainter>
#include <QtEndian>

#include <climits>
#include <cmath>

namespace {

constexpr quint32 PlaceableKey = 0x9AC6CDD7;
constexpr qsizetype PlaceableHeaderBytes = 22;
constexpr qsizetype MetaHeaderBytes = 18;
constexpr int ScreenPixelsPerInch = 96;
constexpr double ScreenPixelsPerMM = static_cast<double>(PixelsPerMM(ScreenPixelsPerInch));
// The frame of an enhanced metafile counts hundredths of a millimetre.
constexpr double FrameUnitsPerMM = static_cast<double>(HundredthsPerMM);
constexpr quint32 EnhancedSignature = 0x464D4520; // " EMF"
// The header as the first enhanced metafiles wrote it; later ones add the
// pixel format and the device's size in micrometres.
constexpr qint64 EnhancedHeaderBytes = 88;
constexpr qint64 EnhancedHeaderWithMicrometres = 108;
constexpr quint32 CommentRecord = 70;
constexpr quint32 EmfPlusSignature = 0x2B464D45; // "EMF+"
constexpr quint16 SetMapModeFunction = 0x0103;
constexpr quint16 SetWindowOrgFunction = 0x020B;
constexpr quint16 SetWindowExtFunction = 0x020C;

// Records that put ink on the page: shapes, lines and curves, paths filled
// or stroked, regions painted, bitmaps, text and gradients.
bool IsDrawingRecord(quint32 Type)
{
  return (Type >= 2 && Type <= 8) || (Type >= 41 && Type <= 47) || (Type >= 54 && Type <= 56) ||
         (Type >= 62 && Type <= 64) || (Type >= 71 && Type <= 74) || (Type >= 76 && Type <= 81) ||
         (Type >= 83 && Type <= 92) || Type == 96 || Type == 97 || Type == 108 || Type == 114 || Type == 116 ||
         Type == 118;
}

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

int WholePixels(double Pixels)
{
  return int(qBound(1.0, std::round(std::abs(Pixels)), double(INT_MAX)));
}

QSize PixelsOf(const QSizeF& Logical, double UnitsPerInchValue)
{
  const double Scale = UnitsPerInchValue > 0 ? ScreenPixelsPerInch / UnitsPerInchValue : 1.0;
  return {WholePixels(Logical.width() * Scale), WholePixels(Logical.height() * Scale)};
}

bool IsEnhanced(const QByteArray& Bytes)
{
  return Bytes.size() >= 44 && UInt32At(Bytes, 0) == 1 && UInt32At(Bytes, 40) == EnhancedSignature;
}

QRectF RectAt(const QByteArray& Bytes, qsizetype Offset)
{
  const auto At = [&](qsizetype i) { return double(qint32(UInt32At(Bytes, Offset + 4 * i))); };
  return QRectF(QPointF(At(0), At(1)), QPointF(At(2), At(3)));
}

// Pixels per millimetre of a device Pixels in size that measures Millimetres;
// empty where either is not given.
QSizeF PixelsPerMMOf(const QSizeF& Pixels, const QSizeF& Millimetres)
{
  if (Pixels.width() <= 0 || Pixels.height() <= 0 || Millimetres.width() <= 0 || Millimetres.height() <= 0)
    return {};
  return {Pixels.width() / Millimetres.width(), Pixels.height() / Millimetres.height()};
}

// How far apart two scales are: the logarithms of their ratios on both axes,
// added.
double ScalesApart(const QSizeF& a, const QSizeF& b)
{
  return std::abs(std::log(a.width() / b.width())) + std::abs(std::log(a.height() / b.height()));
}

// Sizes in whole millimetres and in micrometres of one device differ by no
// more than the rounding of a small device; a tenth on each axis (twice the
// logarithm of 1.1) is more.
constexpr double ScalesThatAgree = 0.19;

} // namespace

TMetafile::TMetafile(const QByteArray& Bytes) : FBytes(Bytes)
{
  if (IsEnhanced(FBytes)) {
    ReadEnhancedHeader();
    return;
  }
  if (FBytes.size() >= 4 && UInt32At(FBytes, 0) == PlaceableKey)
    ReadPlaceableHeader();
  else
    ReadMetaHeader(0);
  if (IsValid() && FFrame.isNull())
    FindFrameInRecords();
}

// The frame is kept in hundredths of a millimetre; the device's size in
// pixels and millimetres says how many of its pixels that is. Writers get
// these wrong in several ways, and the picture is still placed: a device of
// no size is measured by the bounds against the frame (failing that, it is a
// screen of 96 pixels per inch); a frame that is empty gives way to the
// bounds; and a frame nowhere near the bounds the drawing covers, whose
// device size must be wrong, is placed where the bounds say.
void TMetafile::ReadEnhancedHeader()
{
  FEnhanced = true;
  const qint64 HeaderBytes = UInt32At(FBytes, 4);
  if (HeaderBytes < EnhancedHeaderBytes || HeaderBytes > FBytes.size()) {
    FFault = QStringLiteral("the metafile's header is damaged");
    return;
  }
  QRectF Frame = RectAt(FBytes, 24).normalized();
  const QRectF InclusiveBounds = RectAt(FBytes, 8);
  // Writers that keep no bounds leave them all zero.
  const bool HasBounds =
      InclusiveBounds.width() >= 0 && InclusiveBounds.height() >= 0 && InclusiveBounds != QRectF(0, 0, 0, 0);
  const QRectF Bounds = InclusiveBounds.adjusted(0, 0, 1, 1);
  const bool HasFrame = Frame.width() > 0 && Frame.height() > 0;
  const QSizeF Measured = HasFrame && HasBounds ? QSizeF(Bounds.width() * FrameUnitsPerMM / Frame.width(),
                                                         Bounds.height() * FrameUnitsPerMM / Frame.height())
                                                : QSizeF();
  QSizeF PixelsPerMM = DevicePixelsPerMM(HeaderBytes, Measured);
  if (PixelsPerMM.isEmpty())
    PixelsPerMM = Measured.isEmpty() ? QSizeF(ScreenPixelsPerMM, ScreenPixelsPerMM) : Measured;
  if (!HasFrame && HasBounds)
    Frame = QRectF(Bounds.left() * FrameUnitsPerMM / PixelsPerMM.width(),
                   Bounds.top() * FrameUnitsPerMM / PixelsPerMM.height(),
                   Bounds.width() * FrameUnitsPerMM / PixelsPerMM.width(),
                   Bounds.height() * FrameUnitsPerMM / PixelsPerMM.height());
  if (!(Frame.width() > 0 && Frame.height() > 0)) {
    FFault = QStringLiteral("the metafile gives no size");
    return;
  }
  FEmfFrame.DeviceFrame = QRectF(
      Frame.left() * PixelsPerMM.width() / FrameUnitsPerMM, Frame.top() * PixelsPerMM.height() / FrameUnitsPerMM,
      Frame.width() * PixelsPerMM.width() / FrameUnitsPerMM, Frame.height() * PixelsPerMM.height() / FrameUnitsPerMM);
  if (HasBounds && !FEmfFrame.DeviceFrame.intersects(Bounds))
    FEmfFrame.DeviceFrame = Bounds;
  FEmfFrame.DevicePixelsPerMM = PixelsPerMM;
  const QRectF& Device = FEmfFrame.DeviceFrame;
  if (!(Device.width() > 0 && Device.height() > 0) || !std::isfinite(Device.right()) ||
      !std::isfinite(Device.bottom()) || !std::isfinite(Device.left()) || !std::isfinite(Device.top())) {
    FFault = QStringLiteral("the metafile gives no size");
    return;
  }
  FFrame = Frame;
  FSizeInPixels = PixelsOf(Frame.size(), WholeHundredthsPerInch);
  FFirstRecord = HeaderBytes;
  if (DrawsOnlyInEmfPlus())
    FFault = QStringLiteral("its drawing is in EMF+ records, a form this program does not draw");
}

// Whether the file carries EMF+ records and no ordinary record that draws:
// a player of ordinary records would show an empty picture.
bool TMetafile::DrawsOnlyInEmfPlus() const
{
  bool EmfPlus = false;
  for (TEmfRecordWalk Walk(FBytes, FFirstRecord); Walk.Next();) {
    const TEmfRecord& Record = Walk.Current();
    if (IsDrawingRecord(Record.Type))
      return false;
    EmfPlus = EmfPlus || (Record.Type == CommentRecord && Record.UInt32(12) == EmfPlusSignature);
  }
  return EmfPlus;
}

// The reference device's pixels per millimetre, from its size in pixels and
// in millimetres or in micrometres, where the header has them; empty when the
// header gives no size. Some writers put a wrong size in micrometres beside
// the right one in millimetres, in the same ratio on both axes or not: where
// the two differ, the one the bounds measured against the frame (Measured)
// agrees with is kept.
QSizeF TMetafile::DevicePixelsPerMM(qint64 HeaderBytes, const QSizeF& Measured) const
{
  const QSizeF Pixels(qint32(UInt32At(FBytes, 72)), qint32(UInt32At(FBytes, 76)));
  const QSizeF FromMillimetres =
      PixelsPerMMOf(Pixels, QSizeF(qint32(UInt32At(FBytes, 80)), qint32(UInt32At(FBytes, 84))));
  if (HeaderBytes < EnhancedHeaderWithMicrometres)
    return FromMillimetres;
  const QSizeF FromMicrometres =
      PixelsPerMMOf(Pixels, QSizeF(qint32(UInt32At(FBytes, 100)) / 1000.0, qint32(UInt32At(FBytes, 104)) / 1000.0));
  if (FromMicrometres.isEmpty())
    return FromMillimetres;
  if (FromMillimetres.isEmpty() || Measured.isEmpty() ||
      ScalesApart(FromMillimetres, FromMicrometres) < ScalesThatAgree)
    return FromMicrometres;
  return ScalesApart(FromMillimetres, Measured) < ScalesApart(FromMicrometres, Measured) ? FromMillimetres
                                                                                         : FromMicrometres;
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
  FFrame = QRectF(QPointF(Left, Top), QPointF(Right, Bottom));
  FFrameUnitsPerInch = Inch != 0 ? Inch : TwipsPerInch;
  FSizeInPixels = PixelsOf(FFrame.size(), FFrameUnitsPerInch);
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
  FFirstRecord = Offset + 2 * qsizetype(HeaderWords);
}

// A metafile without the placeable header gives its frame with its first
// window origin and extent, in the units of the mapping mode set before them.
void TMetafile::FindFrameInRecords()
{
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
      FFrame = QRectF(Origin, QSizeF(Record.Int(1), Record.Int(0)));
      FFrameUnitsPerInch = FixedModeUnitsPerInch(MapMode);
      FSizeInPixels = PixelsOf(FFrame.size(), FFrameUnitsPerInch);
      return;
    }
  }
  FFault = QStringLiteral("the metafile gives no size");
}

void TMetafile::Play(QPainter& Painter, const QRectF& Target) const
{
  if (!IsValid() || Target.isEmpty() || !Painter.isActive())
    return;
  // Past the budget the rest of the records are left out; what they drew
  // before stays.
  TPlaybackBudget Budget(FBytes.size(), FSizeInPixels);
  if (FEnhanced) {
    TEmfPlayback Playback(Painter, Target, FEmfFrame, Budget);
    for (TEmfRecordWalk Walk(FBytes, FFirstRecord); !Budget.IsSpent() && Walk.Next();) {
      Budget.Charge(1, 0);
      Playback.Play(Walk.Current());
    }
    return;
  }
  TWmfPlayback Playback(Painter, Target, {FFrame, FFrameUnitsPerInch}, FObjectCount, Budget);
  for (TWmfRecordWalk Walk(FBytes, FFirstRecord); !Budget.IsSpent() && Walk.Next();) {
    Budget.Charge(1, 0);
    Playback.Play(Walk.Current());
  }
}
