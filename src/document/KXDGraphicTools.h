#pragma once

#include "platform/Colors.h"
#include "printengine/KXPSharedTypes.h"

#include <QBrush>
#include <QPen>
#include <QRect>

#include <cstdint>

// A rectangle by its four edges, right and bottom exclusive, as design
// geometry and hit tests measure it.
struct TRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;

  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
  bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
  QRect ToQRect() const { return QRect(Left, Top, Right - Left, Bottom - Top); }
  static TRect FromQRect(const QRect& R) { return {R.x(), R.y(), R.x() + R.width(), R.y() + R.height()}; }
  bool operator==(const TRect&) const = default;
};

// Swaps the edges of a rectangle drawn from right to left or bottom to top.
TRect NormalizeRect(const TRect& R);

// The intersection, or an all-zero rectangle when the two do not overlap.
TRect IntersectRect(const TRect& A, const TRect& B);

// Stored as one byte in design streams, in this order.
enum class TPenMode : uint8_t {
  pmBlack,
  pmWhite,
  pmNop,
  pmNot,
  pmCopy,
  pmNotCopy,
  pmMergePenNot,
  pmMaskPenNot,
  pmMergeNotPen,
  pmMaskNotPen,
  pmMerge,
  pmNotMerge,
  pmMask,
  pmNotMask,
  pmXor,
  pmNotXor
};

// The pen of a design object; Width is in pixels at the current zoom.
struct TPen {
  TColor Color = clBlack;
  TPenStyle Style = psSolid;
  TPenMode Mode = TPenMode::pmCopy;
  int Width = 1;
  bool operator==(const TPen&) const = default;
};

struct TBrush {
  TColor Color = clWhite;
  TBrushStyle Style = bsSolid;
  bool operator==(const TBrush&) const = default;
};

QPen ToQPen(const TPen& Pen);
QBrush ToQBrush(const TBrush& Brush);
