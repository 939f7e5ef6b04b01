#pragma once

#include "document/KXDArcText.h"
#include "printengine/KXPSharedTypes.h"

struct TKXRecordBinding;
struct TWordArtRecord;

// One line of text, straight and turned or laid along a circle, with a drop
// shadow or a stepped 3D shade. Its font, colour and text are a text
// object's; wrapping, spacing and layout play no part.
class TKXWordArt : public TKXArcTextLabel {
public:
  explicit TKXWordArt(TKXDesignSurface& AOwner);

  TWordArtType WordartType() const { return FWordartType; }
  void SetWordartType(TWordArtType Value);
  // Degrees counter-clockwise; a changed value is brought into 0..359.
  int Angle() const { return FAngle; }
  void SetAngle(int Value);
  int RotateAngle() const { return FRotateAngle; }
  void SetRotateAngle(int Value);
  TArcDirection ArcDirection() const { return FArcDirection; }
  void SetArcDirection(TArcDirection Value);
  bool ShowGuide() const { return FShowGuide; }
  void SetShowGuide(bool Value);
  bool ShowShadow() const { return FShowShadow; }
  void SetShowShadow(bool Value);
  TColor ShadowColor() const { return FShadowColor; }
  void SetShadowColor(TColor Value);
  int ShadowAngle() const { return FShadowAngle; }
  void SetShadowAngle(int Value);
  long double ShadowDistance() const { return FShadowDistance; } // mm
  void SetShadowDistance(long double Value);
  bool Shadow3D() const { return FShadow3D; }
  void SetShadow3D(bool Value);
  TColor Shadow3DColor() const { return FShadow3DColor; }
  void SetShadow3DColor(TColor Value);
  int Total3DStep() const { return FTotal3DStep; }
  void SetTotal3DStep(int Value);

  // Mode 1 (a new word art) and mode 2 open the word-art dialog; true on OK.
  bool ShowPropertyEditor(int mode) override;
  // Command 0xFFFF from another word art takes all its word-art settings.
  bool SetProperty(const TKXGraphic* obj, int cmd) override;
  void Print(TKXPPreview& Preview, long double OriginLeft, long double OriginTop, long double ClipAdjX,
             long double ClipAdjY) override;

  // The word-art fields of a record as stored, angles as they are, so a
  // design reopens as it was saved; and the object's into a record.
  void ApplyStoredEffects(const TWordArtRecord& Record);
  void StoreEffects(TWordArtRecord& Record) const;

protected:
  bool IsArc() const override { return FWordartType == wtArc; }
  int TextAngle() const override { return NormalizedDegrees(FAngle); }
  int ArcRotateAngle() const override { return NormalizedDegrees(FRotateAngle); }
  bool GuideShown() const override { return FShowGuide; }

private:
  // Stores Value and records the ink again; the design stays unmodified.
  template <typename T> void Change(T& Field, T Value);

  TWordArtType FWordartType = wtLine;
  int FAngle = 30;
  int FRotateAngle = 0;
  TArcDirection FArcDirection = adCW;
  bool FShowGuide = false;
  bool FShowShadow = false;
  TColor FShadowColor = clSilver;
  int FShadowAngle = 315;
  long double FShadowDistance = 1.0L;
  bool FShadow3D = false;
  TColor FShadow3DColor = clBlack;
  int FTotal3DStep = 100;
};

// How word art is stored, and read from version-6 designs.
const TKXRecordBinding& WordArtRecordBinding();
