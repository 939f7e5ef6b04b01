#include "designer/view/KXDPvGeometry.h"

#include "printengine/KXPClipShape.h"

#include "platform/Exceptions.h"
#include "platform/Rounding.h"

#include <QFileInfo>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// A stock's numbers come from a file: a length no preview can show is held to
// a range a pixel count can take before it is cut to a whole number.
long double WithinPx(long double Value)
{
  constexpr long double LimitPx = 1 << 24;
  return std::isnan(Value) ? 0 : std::clamp(Value, -LimitPx, LimitPx);
}

} // namespace

TKXPvGeometry::TKXPvGeometry(const TKXSheetInfo& Info, int W, int H) : FInfo(Info)
{
  if (Info.SheetWidth <= 0 || Info.SheetHeight <= 0)
    return;
  Fsw = static_cast<int>(Trunc(WithinPx((H - 3) * Info.SheetWidth / Info.SheetHeight)));
  if (W - 3 < Fsw) {
    Fsw = W - 3;
    Fsh = static_cast<int>(Trunc(WithinPx((W - 3) * Info.SheetHeight / Info.SheetWidth)));
    FoffY = Fsh < H - 3 ? static_cast<int>(Trunc((H - Fsh - 3) / 2.0L)) : 0;
  } else {
    Fsh = H - 3;
    FoffX = Fsw < W - 3 ? static_cast<int>(Trunc((W - Fsw - 3) / 2.0L)) : 0;
  }
  Fs = Fsw / Info.SheetWidth;
}

double TKXPvGeometry::Ppi() const
{
  return static_cast<double>(PpiOfPixelsPerMM(WithinPx(Fs)));
}

long double TKXPvGeometry::LabelLeft(int j) const
{
  return j * (LabelWidthOf(FInfo) + FInfo.DistRows) + FInfo.LeftMargin;
}

long double TKXPvGeometry::LabelTop(int i) const
{
  return i * (LabelHeightOf(FInfo) + FInfo.DistCols) + FInfo.TopMargin;
}

TKXLabelClips TKXPvGeometry::LabelClips(int j, int i) const
{
  return LabelClipsAt(RegularLabelShape(FInfo), LabelLeft(j), LabelTop(i));
}

TKXLabelClips TKXPvGeometry::MixedClips(int k) const
{
  const TKXMixLBLInfo One = PicturedMixedShape(FInfo.MixLBLInfo, k);
  return LabelClipsAt(MixedLabelShape(One), MixLength(One.Left), MixLength(One.Top));
}

QRect TKXPvGeometry::BoxOf(long double Left, long double Top, long double Width, long double Height) const
{
  const TKXPClipInfo Box{ctRectangle, Left, Top, Left + Width, Top + Height, 0, 0};
  // A drawn outline covers the pixels on the box's far edges too, and a point on them is on the label.
  return ClipShapeBox(Box, Ppi(), Offset()).adjusted(0, 0, 1, 1);
}

QRect TKXPvGeometry::LabelRect(int j, int i) const
{
  return BoxOf(LabelLeft(j), LabelTop(i), LabelWidthOf(FInfo), LabelHeightOf(FInfo));
}

QRect TKXPvGeometry::MixedRect(int k) const
{
  const TKXMixLBLInfo One = PicturedMixedShape(FInfo.MixLBLInfo, k);
  return BoxOf(MixLength(One.Left), MixLength(One.Top), MixLength(One.Width), MixLength(One.Height));
}

bool TKXPvGeometry::OnMixedLabel(int k, QPoint At) const
{
  if (!MixedRect(k).contains(At))
    return false;
  const TKXLabelClips Clips = MixedClips(k);
  // The pixels around the point: touching the outline is on the label, as its
  // drawn edge is; only a point wholly inside the hole is off it.
  const QRectF Around(At.x() - 1, At.y() - 1, 2, 2);
  const bool InOutline =
      Clips.Outer.ClipType == ctNone || ClipShapePath(Clips.Outer, Ppi(), Offset()).intersects(Around);
  const bool InHole = Clips.Inner.ClipType != ctNone && ClipShapePath(Clips.Inner, Ppi(), Offset()).contains(Around);
  return InOutline && !InHole;
}

void TKXPvGeometry::DrawShape(QPainter& Canvas, const TKXPClipInfo& Shape) const
{
  DrawClipShape(Canvas, Shape, Ppi(), Offset());
}

QPoint TKXPvGeometry::LabelCellAt(int X, int Y) const
{
  for (int i = 0; i < FInfo.LabelCols; ++i)
    for (int j = 0; j < FInfo.LabelRows; ++j) {
      const QRect R = LabelRect(j, i);
      if (X >= R.left() && X <= R.right() && Y >= R.top() && Y <= R.bottom())
        return QPoint(j, i);
    }
  return QPoint(-1, -1);
}

void TKXPvGeometry::PaintSheet(QPainter& Canvas) const
{
  Canvas.setPen(TColorToQColor(FInfo.ShadowColor));
  Canvas.setBrush(TColorToQColor(FInfo.ShadowColor));
  Canvas.drawRect(QRect(QPoint(FoffX + 3, FoffY + 3), QPoint(FoffX + Fsw + 2, FoffY + Fsh + 2)));
  Canvas.setPen(TColorToQColor(FInfo.SheetColor));
  Canvas.setBrush(TColorToQColor(FInfo.SheetColor));
  Canvas.drawRect(QRect(QPoint(FoffX, FoffY), QPoint(FoffX + Fsw - 1, FoffY + Fsh - 1)));
}

void KeepLabelPicture(QHash<QString, QImage>& Pictures, const QString& File)
{
  if (!File.isEmpty() && !Pictures.contains(File) && QFileInfo::exists(File))
    Pictures.insert(File, QImage(File));
}

TKXPClipInfo SquareCornered(TKXPClipInfo Shape)
{
  Shape.X3 = 0;
  Shape.Y3 = 0;
  return Shape;
}
