#include "document/KXDLabelClips.h"

TKXLabelClips LabelClipsAt(const TKXLabelClipShape& Shape, long double OriginLeft, long double OriginTop,
                           long double ClipAdjX, long double ClipAdjY)
{
  TKXLabelClips Clips;
  Clips.Outer.ClipType = Shape.OuterType;
  if (Clips.Outer.ClipType != ctNone) {
    Clips.Outer.X1 = OriginLeft - ClipAdjX;
    Clips.Outer.Y1 = OriginTop - ClipAdjY;
    Clips.Outer.X2 = OriginLeft + Shape.Width + ClipAdjX;
    Clips.Outer.Y2 = OriginTop + Shape.Height + ClipAdjY;
    Clips.Outer.X3 = Shape.RoundWidth;
    Clips.Outer.Y3 = Shape.RoundHeight;
  }
  Clips.Inner.ClipType = Shape.InnerType;
  if (Clips.Inner.ClipType != ctNone) {
    Clips.Inner.X1 = OriginLeft + Shape.HoleLeft + ClipAdjX;
    Clips.Inner.Y1 = OriginTop + Shape.HoleTop + ClipAdjY;
    Clips.Inner.X2 = OriginLeft + Shape.HoleLeft + Shape.HoleWidth - ClipAdjX;
    Clips.Inner.Y2 = OriginTop + Shape.HoleTop + Shape.HoleHeight - ClipAdjY;
    Clips.Inner.X3 = Shape.HoleRoundWidth;
    Clips.Inner.Y3 = Shape.HoleRoundHeight;
  }
  return Clips;
}
