#include "document/KXDClipArt.h"

#include "common/KXLanguageResource.h"

TKXClipArtN::TKXClipArtN(TKXDesignSurface& AOwner) : TKXPictureGraphic(AOwner, 1)
{
  SetObjectType(TObjectType::otClipArtN);
  SetObjectName(LanguageText(9));
}

void TKXClipArtN::SetObjectBounds(const TRect& ARect)
{
  TRect R = NormalizeRect(ARect);
  // Moves and resizes end here too: the box keeps following the picture.
  if (HasPicture() && ImageAlign() == 0)
    R = AtNaturalSize(R);
  else if (HasPicture() && ImageAlign() == 1)
    R = FittedToRatio(R);
  TKXGraphic::SetObjectBounds(R);
}

void TKXClipArtN::SetEqualToLabelSize()
{
  SetImageAlign(2);
  TKXGraphic::SetEqualToLabelSize();
}
