#pragma once

#include "document/KXDLabel.h"
#include "document/KXDTextBinding.h"

#include <QPainterPath>

class QPainter;
class QRect;

// Brings an angle in degrees into 0..359 by whole turns.
int NormalizedDegrees(int Degrees);

// The guide of a text on a circle as the page shows it over Box (client
// pixels): the dotted circle inscribed at Box's top-left, the circle the
// letters stand on when LetterHeightPx leaves room for it, and the two
// dash-dotted diameters through RotateAngle and RotateAngle + 90 degrees.
void PaintArcGuide(QPainter& Painter, const QRect& Box, int RotateAngle, int LetterHeightPx);

// What word art and the text on a circle share: one line of text, straight
// and turned by Angle or laid along the circle inscribed at the top-left of
// the object and centred on RotateAngle + 90 degrees. The print engine's
// word-art printable draws it everywhere; this class answers where the text
// lies on the page for hits, rubber bands, outlines and guides.
class TKXArcTextLabel : public TKXCustomLabel {
public:
  explicit TKXArcTextLabel(TKXDesignSurface& AOwner);

  bool CheckOnMouse(QPointF Point, long double Tolerance) const override;
  bool ObjectInRect(const QRectF& Band, long double Reach, bool CrossSelect) const override;
  void DrawObject(const TRect& NewRect) override;
  // Straight text fills the label as a text does; arched text takes the
  // largest square that fits it, 0.3 mm in from its shorter sides.
  void SetEqualToLabelSize() override;
  // Arched text becomes the square of its shorter side, centred on the label.
  void SetPositionToLabelCenter() override;
  void PaintScreenMarks(QPainter& Painter) const override;

protected:
  virtual bool IsArc() const = 0;
  // The angles within one turn: stored ones may lie anywhere, and a full
  // turn more or less lays the text out the same.
  virtual int TextAngle() const = 0;
  virtual int ArcRotateAngle() const = 0;
  virtual bool GuideShown() const = 0;
  // The circle arched text follows, when the object shows it.
  void PaintGuide(QPainter& Painter) const;
  // The width of the text and the height of a line in pixels at the view's zoom.
  int TextWidthPx() const;
  int LetterHeightPx() const;

private:
  // Where the text lies on the page, in millimetres: the region hits and
  // rubber bands test. Its width and line height are measured without the
  // view, at the print engine's resolution.
  QPainterPath HitRegion() const;
};

// The text fields word art and the text on a circle store alike: the text,
// attributes, font and style, with no line wrap. Reading takes the stored
// AutoSize as it is and leaves the bounds to FinishTextObject.
template <class TRecord> void ApplyArcTextFields(TKXCustomLabel& Text, const TRecord& Record)
{
  Text.SetCaption(Record.Text);
  ApplyTextAttributes(Text, Record.Attributes, TStoredAutoSize::AsStored);
  ApplyDesignFont(Text, Record.Font);
  Text.SetKXFontStyle(static_cast<TKXFontStyle>(Record.KXFontStyle));
}

template <class TRecord> void StoreArcTextFields(const TKXCustomLabel& Text, TRecord& Record)
{
  Record.Common = CommonPartOf(Text);
  Record.Text = Text.Caption();
  Record.Attributes = TextAttributesOf(Text);
  Record.Font = DesignFontOf(Text);
  Record.KXFontStyle = static_cast<uint8_t>(Text.KXFontStyle());
}
