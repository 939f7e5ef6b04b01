#include "document/KXDGraphicTools.h"

#include "printengine/KXPObjects.h"

#include <algorithm>
#include <utility>

TRect NormalizeRect(const TRect& R)
{
  TRect Result = R;
  if (Result.Right < Result.Left)
    std::swap(Result.Left, Result.Right);
  if (Result.Bottom < Result.Top)
    std::swap(Result.Top, Result.Bottom);
  return Result;
}

TRect IntersectRect(const TRect& A, const TRect& B)
{
  const TRect Result{std::max(A.Left, B.Left), std::max(A.Top, B.Top), std::min(A.Right, B.Right),
                     std::min(A.Bottom, B.Bottom)};
  return Result.IsEmpty() ? TRect{} : Result;
}

QPen ToQPen(const TPen& Pen)
{
  QPen Result(TColorToQColor(Pen.Color));
  Result.setStyle(ToQtPenStyle(Pen.Style));
  // Windows draws a pen of width 0 or 1 one pixel wide; Qt's cosmetic pen does the same.
  Result.setWidth(Pen.Width <= 1 ? 0 : Pen.Width);
  Result.setJoinStyle(Qt::MiterJoin);
  return Result;
}

QBrush ToQBrush(const TBrush& Brush)
{
  return QBrush(TColorToQColor(Brush.Color), ToQtBrushStyle(Brush.Style));
}
