#pragma once

#include "document/KXDPictureGraphic.h"

struct TKXRecordBinding;

// The clip-art object: a fixed picture without data binding. Its ImageAlign
// reads its own way: 0 the picture's own size, 1 the largest box of its
// ratio inside the box given, 2 stretched over the box keeping the ratio on
// resize, 3 the box as drawn.
class TKXClipArtN : public TKXPictureGraphic {
public:
  explicit TKXClipArtN(TKXDesignSurface& AOwner);

  using TKXPictureGraphic::SetObjectBounds;
  void SetPixelBox(const TRect& ARect, const TKXPixelGrid& Grid) override;
  void SetEqualToLabelSize() override;
  // A clip art just drawn (mode 1) takes its picture from the clip-art
  // browser and is kept only when one was chosen and read; the other modes
  // edit it as a fixed picture.
  bool ShowPropertyEditor(int mode) override;
};

// How clip art is stored: the picture record with its JPEG settings always
// at full width; version-6 streams hold the current record.
const TKXRecordBinding& ClipArtRecordBinding();
