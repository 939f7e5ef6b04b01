#include "designer/KXDPvGeometry.h"

#include "platform/Exceptions.h"
#include "platform/Rounding.h"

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

int PreviewPx(long double Value)
{
  return static_cast<int>(Round(WithinPx(Value)));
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

QRect TKXPvGeometry::Box(long double Left, long double Top, long double Width, long double Height) const
{
  const int L = PreviewPx(Left * Fs) + FoffX;
  const int T = PreviewPx(Top * Fs) + FoffY;
  const int R = PreviewPx((Left + Width) * Fs) + FoffX;
  const int B = PreviewPx((Top + Height) * Fs) + FoffY;
  return QRect(QPoint(L, T), QPoint(R, B));
}

QRect TKXPvGeometry::LabelRect(int j, int i) const
{
  const long double LW = LabelWidthOf(FInfo);
  const long double LH = LabelHeightOf(FInfo);
  return Box(j * LW + FInfo.LeftMargin + j * FInfo.DistRows, i * LH + FInfo.TopMargin + i * FInfo.DistCols, LW, LH);
}

QRect TKXPvGeometry::HoleRect(int j, int i) const
{
  const long double LW = LabelWidthOf(FInfo);
  const long double LH = LabelHeightOf(FInfo);
  return Box(j * LW + FInfo.LeftMargin + j * FInfo.DistRows + FInfo.HoleLeft,
             i * LH + FInfo.TopMargin + i * FInfo.DistCols + FInfo.HoleTop, FInfo.HoleWidth, FInfo.HoleHeight);
}

long double TKXPvGeometry::MixItem(const QString& List, int k) const
{
  const QString Item = MixListItem(List, k);
  if (Item.isEmpty())
    return 0;
  try {
    return MixItemToFloat(Item);
  } catch (const EConvertError&) {
    return 0;
  }
}

QRect TKXPvGeometry::MixedRect(int k) const
{
  const TKXMixLBLInfo& M = FInfo.MixLBLInfo;
  return Box(MixItem(M.Left, k), MixItem(M.Top, k), MixItem(M.Width, k), MixItem(M.Height, k));
}

QRect TKXPvGeometry::MixedHoleRect(int k) const
{
  const TKXMixLBLInfo& M = FInfo.MixLBLInfo;
  return Box(MixItem(M.Left, k) + MixItem(M.HoleLeft, k), MixItem(M.Top, k) + MixItem(M.HoleTop, k),
             MixItem(M.HoleWidth, k), MixItem(M.HoleHeight, k));
}

int TKXPvGeometry::CornerPx(long double RadiusMM) const
{
  return PreviewPx(RadiusMM * 2 * Fs);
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

void TKXPvGeometry::PaintHole(QPainter& Canvas, int j, int i) const
{
  const QRect H = HoleRect(j, i);
  if (FInfo.HoleStyle == TKXHoleStyle::hsRectangle)
    DrawRoundRect(Canvas, H, CornerPx(FInfo.HoleRoundWidth), CornerPx(FInfo.HoleRoundHeight));
  else if (FInfo.HoleStyle == TKXHoleStyle::hsEllipse)
    Canvas.drawEllipse(H);
}

QString MixListItem(const QString& List, int k)
{
  const QStringList Items = List.split('/');
  // The text after the last "/" is no item.
  const qsizetype Count = Items.size() - 1;
  if (Count < 1 || k < 1)
    return QString();
  return Items.at(std::min<qsizetype>(k, Count) - 1).trimmed();
}

void DrawRoundRect(QPainter& Canvas, const QRect& R, int CornerW, int CornerH)
{
  if (CornerW <= 0 || CornerH <= 0)
    Canvas.drawRect(R);
  else
    Canvas.drawRoundedRect(R, CornerW / 2.0, CornerH / 2.0);
}
