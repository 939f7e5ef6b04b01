#pragma once

#include "document/KXDObject.h"
#include "platform/Picture.h"

struct TPictureRecord;
struct TRecordReadContext;

// What the picture kinds share: the picture they show and print, an
// alignment mode whose numbers each kind reads its own way, and sizing that
// keeps the picture's ratio in the modes 0 and 2.
class TKXPictureGraphic : public TKXGraphic {
public:
  // The picture with its kind, original bytes and JPEG settings, as the
  // picture records store them.
  const TPicture& Picture() const { return FPicture; }
  void SetPicture(const TPicture& Value);
  int ImageAlign() const { return FImageAlign; }
  void SetImageAlign(int Value) { FImageAlign = Value; }
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool Value);

  bool isClipBoard = false;
  bool isClipArt = false;
  bool isCClipArt = false;
  QString strSrcName;

  using TKXGraphic::SetObjectBounds;
  void SetObjectBounds2(const TRect& ARect) override;
  bool SizeBy(int X, int Y, const TKXPixelGrid& Grid) override;
  // A stretched picture sizes freely, one keeping its proportions by its
  // corners only, and one at its own size or tiled not at all.
  TKXSizingRule SizingRule() const override;
  void Print(TKXPPreview& Preview, long double OriginLeft, long double OriginTop, long double ClipAdjX,
             long double ClipAdjY) override;
  bool ShowsPlaceholder() const override;
  // Modes 2 (edit) and 3 (a pasted picture) open the picture dialog; mode 4
  // places the picture already given. A new picture (mode 1) is kept only
  // when a dialog chose one.
  bool ShowPropertyEditor(int mode) override;
  // A metafile placed at its own size: loads FileName (EPictureError when it
  // cannot be read) and stretches the picture over the box.
  bool ShowPropertyEditor4(const QString& FileName) override;

protected:
  TKXPictureGraphic(TKXDesignSurface& AOwner, int DefaultAlign);

  bool HasPicture() const { return FPicture.Width() > 0 && FPicture.Height() > 0; }
  bool KeepsRatio() const { return FImageAlign == 0 || FImageAlign == 2; }
  // The largest box of the picture's ratio inside R, at R's top-left corner.
  TRect FittedToRatio(const TRect& R) const { return FittedToRatio(R, FPicture.NaturalSize()); }
  // The same for a picture of Natural's ratio.
  static TRect FittedToRatio(const TRect& R, QSize Natural);
  // The box R takes when the picture is shown at its own pixel size.
  TRect AtNaturalSize(const TRect& R, int AZoom) const;
  // A picture whose box begins left of the page is put onto the label
  // outline before an editor places it.
  void CorrectLeftEdge();
  // Loads FileName as the picture; false, after the standard error box, when
  // it cannot be read.
  bool LoadPictureFromFile(const QString& FileName);
  // The picture dialog: true on OK, and on Cancel only while editing (mode 2).
  bool EditInPictureDialog(int mode);

private:
  // The mouse point of a ratio-keeping resize: the height follows the width.

  TPicture FPicture;
  int FImageAlign;
  bool FTransparent = false;
};

// The picture record of Graphic: the common part, the stored picture as it
// was read or loaded, its alignment and the clip-art flags.
TPictureRecord PictureRecordOf(const TKXPictureGraphic& Graphic);
// Sets a read picture record on Graphic: the bounds before the picture, so
// the stored box is kept whatever the alignment, and the name its flag gives.
void ApplyPictureRecord(TKXPictureGraphic& Graphic, const TPictureRecord& Record, TRecordReadContext& Context);
