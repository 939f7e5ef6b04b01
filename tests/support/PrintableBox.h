#pragma once

#include "printengine/KXPGraphicObjects.h"
#include "printengine/KXPObjects.h"
#include "printengine/KXPShapeObjects.h"
#include "printengine/KXPTextObjects.h"

#include <ostream>

// The recorded box of a printable in 1/100 mm, for comparing with a table.
struct TBox {
  int X, Y, X2, Y2;
  bool operator==(const TBox&) const = default;
};

inline std::ostream& operator<<(std::ostream& Stream, const TBox& Box)
{
  return Stream << "(" << Box.X << ", " << Box.Y << ")-(" << Box.X2 << ", " << Box.Y2 << ")";
}

// The box of any printable kind; kinds without a second corner give 0 there.
inline TBox BoxOf(const TKXPBaseObject& Object)
{
  if (const auto* line = dynamic_cast<const TKXPLineObject*>(&Object))
    return {line->X(), line->Y(), line->X2, line->Y2};
  if (const auto* shape = dynamic_cast<const TKXPSimpleShape*>(&Object))
    return {shape->X(), shape->Y(), shape->X2, shape->Y2};
  if (const auto* box = dynamic_cast<const TKXPTextBoxObject*>(&Object))
    return {box->X(), box->Y(), box->X2, box->Y2};
  if (const auto* art = dynamic_cast<const TKXPWordArtObject*>(&Object))
    return {art->X(), art->Y(), art->X2, art->Y2};
  if (const auto* picture = dynamic_cast<const TKXPGraphicObject*>(&Object))
    return {picture->X(), picture->Y(), picture->X2, picture->Y2};
  return {Object.X(), Object.Y(), 0, 0};
}
