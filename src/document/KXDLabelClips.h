#pragma once

#include "document/KXDSurface.h"
#include "printengine/KXPTypes.h"

// A label's outline and hole on the page, in millimetres.
struct TKXLabelClips {
  TKXPClipInfo Outer;
  TKXPClipInfo Inner;
};

// The outer clip (the label's shape, grown by the clip adjustment) and the
// inner clip (its hole, shrunk by it) of a label of Shape whose corner lies at
// OriginLeft, OriginTop on the page, in millimetres.
TKXLabelClips LabelClipsAt(const TKXLabelClipShape& Shape, long double OriginLeft, long double OriginTop,
                           long double ClipAdjX = 0, long double ClipAdjY = 0);
