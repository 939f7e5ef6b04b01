#pragma once

#include "document/KXDArcText.h"

struct TKXRecordBinding;
struct TCustomWordRecord;

// The plain sibling of word art: one line of text, straight and turned or
// laid along a circle, without shadow or shade. Designs bring it; no tool
// makes one.
class TKXCustomWord : public TKXArcTextLabel {
public:
  explicit TKXCustomWord(TKXDesignSurface& AOwner);

  TCustomWordType CustomWordType() const { return FCustomWordType; }
  void SetCustomWordType(TCustomWordType Value);
  // Degrees counter-clockwise; a changed value is brought into 0..359.
  int Angle() const { return FAngle; }
  void SetAngle(int Value);
  int RotateAngle() const { return FRotateAngle; }
  void SetRotateAngle(int Value);
  TCWArcDirection CWArcDirection() const { return FCWArcDirection; }
  void SetCWArcDirection(TCWArcDirection Value);
  bool ShowGuide() const { return FShowGuide; }
  void SetShowGuide(bool Value);

  // Mode 1 and mode 2 open the circular-text dialog; true on OK.
  bool ShowPropertyEditor(int mode) override;
  // Command 0xFFFF from another text on a circle takes its five settings.
  bool SetProperty(const TKXGraphic* obj, int cmd) override;
  // A word-art printable with every shadow switch off.
  void Print(TKXPPreview& Preview, long double OriginLeft, long double OriginTop, long double ClipAdjX,
             long double ClipAdjY) override;
  // Besides the guide, short silver brackets at the four corners in place
  // of the page's text-border marks, whatever that setting, so an empty-looking object can be found.
  void PaintScreenMarks(QPainter& Painter) const override;

  // The arc fields of a record as stored, angles as they are; and back.
  void ApplyStoredArc(const TCustomWordRecord& Record);
  void StoreArc(TCustomWordRecord& Record) const;

protected:
  bool IsArc() const override { return FCustomWordType == TCustomWordType::ctArc; }
  int TextAngle() const override { return NormalizedDegrees(FAngle); }
  int ArcRotateAngle() const override { return NormalizedDegrees(FRotateAngle); }
  bool GuideShown() const override { return FShowGuide; }

private:
  template <typename T> void Change(T& Field, T Value);

  TCustomWordType FCustomWordType = TCustomWordType::ctLine;
  int FAngle = 270;
  int FRotateAngle = 270;
  TCWArcDirection FCWArcDirection = TCWArcDirection::cadCW;
  bool FShowGuide = true;
};

// How texts on a circle are stored, and read from version-6 designs.
const TKXRecordBinding& CustomWordRecordBinding();

// Silver brackets 3 pixels long at the four corners of Box (client pixels).
void PaintCornerBrackets(QPainter& Painter, const QRect& Box);
