#pragma once

#include "printengine/KXPBarcodeDrawer.h"
#include "printengine/KXPGraphicObjects.h"
#include "printengine/KXPTableObject.h"
#include "printengine/KXPTextObjects.h"

#include <QVector>

#include <memory>

class TKXPPreview;

// The drawing surface of a preview. It paints nothing: each drawing call
// records one printable in 1/100 mm with the current brush, pen and font on
// the preview's current page. Every call names its own unit.
class TKXPCanvas {
public:
  explicit TKXPCanvas(TKXPPreview& AOwner) : FPreview(AOwner) {}

  TKXPBrush& Brush() { return FBrush; }
  TKXPFont& Font() { return FFont; }
  TKXPPen& Pen() { return FPen; }
  long double PenWidth = 0; // millimetres, recorded by shapes and lines
  // The printable of the latest drawing call; null before the first.
  const TKXPBaseObject* LastObject() const { return FLastObject; }
  // The printable of the latest drawing call keeps to its label as Keeping says.
  void KeepLastObjectToItsLabel(TKXPLabelKeeping Keeping);

  // Measuring, with the current font at the screen's resolution.
  TKXPUnits TextHeight(const QString& AText) const;
  TKXPUnits TextWidth(const QString& AText) const;
  // Width and height crossed, as callers have always received them.
  TKXPUnits GraphicHeight(const TKXPPicture& AGraphic) const;
  TKXPUnits GraphicWidth(const TKXPPicture& AGraphic) const;

  void TextOut(long double X, long double Y, const QString& AText, TKXPMeasurement AUnits);
  void TextOutRight(long double X, long double Y, const QString& AText, TKXPMeasurement AUnits);
  void FloatOut(long double X, long double Y, long double AValue, const QString& Format, TKXPMeasurement AUnits);

  // Record (when Draw) a box of wrapped text and return the height the text
  // needs in AUnits. A Y2 of 0 makes the box as tall as its text.
  long double TextBox(long double X, long double Y, long double X2, long double Y2, const QString& AText,
                      TAlignment Alignment, bool Draw, TKXPMeasurement AUnits);
  long double TextBox(long double X, long double Y, long double X2, long double Y2, const QString& AText,
                      TAlignment Alignment, TTextLayout ALayout, bool isWordBreak, bool Draw, bool AWordWrapGubun,
                      int AWordWrapBase, long double ARowDist, TKXPMeasurement AUnits, const TKXPClipInfo& OuterClip,
                      const TKXPClipInfo& InnerClip, TKXPFontStyle ExPFS);
  long double RichTextBox(long double X, long double Y, long double X2, long double Y2, const QString& AText,
                          TAlignment Alignment, TTextLayout ALayout, bool isWordBreak, bool Draw, bool AWordWrapGubun,
                          int AWordWrapBase, long double ARowDist, TKXPMeasurement AUnits,
                          const TKXPClipInfo& OuterClip, const TKXPClipInfo& InnerClip, TKXPFontStyle ExPFS);

  void WordArt(long double X, long double Y, long double X2, long double Y2, const QString& AText,
               TWordArtType WordArtType, int Angle, int RotateAngle, TArcDirection ArcDirection, bool AShowShadow,
               TColor AShadowColor, int AShadowAngle, long double AShadowDistance, bool AShadow3D,
               TColor AShadow3DColor, int ATotal3DStep, TKXPMeasurement AUnits, const TKXPClipInfo& OuterClip,
               const TKXPClipInfo& InnerClip);

  void Line(long double X, long double Y, long double X2, long double Y2, TKXPMeasurement AUnits);
  void Line(long double X, long double Y, long double X2, long double Y2, TKXPMeasurement AUnits,
            const TKXPClipInfo& OuterClip, const TKXPClipInfo& InnerClip);
  void Arrow(long double X, long double Y, long double X2, long double Y2, TKXPMeasurement AUnits, TArrowStyle sStyle,
             long double sSize, TArrowStyle eStyle, long double eSize, TLineDirection ld, const TKXPClipInfo& OuterClip,
             const TKXPClipInfo& InnerClip);
  void Rectangle(long double X, long double Y, long double X2, long double Y2, TKXPMeasurement AUnits);
  void Rectangle(long double X, long double Y, long double X2, long double Y2, TKXPMeasurement AUnits,
                 const TKXPClipInfo& OuterClip, const TKXPClipInfo& InnerClip);
  void RoundRect(long double X, long double Y, long double X2, long double Y2, long double X3, long double Y3,
                 TKXPMeasurement AUnits, int AShapeType);
  void RoundRect(long double X, long double Y, long double X2, long double Y2, long double X3, long double Y3,
                 TKXPMeasurement AUnits, const TKXPClipInfo& OuterClip, const TKXPClipInfo& InnerClip, int AShapeType);
  void Ellipse(long double X, long double Y, long double X2, long double Y2, TKXPMeasurement AUnits, int AShapeType);
  void Ellipse(long double X, long double Y, long double X2, long double Y2, TKXPMeasurement AUnits,
               const TKXPClipInfo& OuterClip, const TKXPClipInfo& InnerClip, int AShapeType);
  void GradRect(long double X, long double Y, long double X2, long double Y2, TKXPMeasurement AUnits,
                TColor AStartColor, TColor AEndColor, TGradDirection ADirection, int APrecision, bool AShowFrame,
                const TKXPClipInfo& OuterClip, const TKXPClipInfo& InnerClip);
  void Table(long double X, long double Y, long double X2, long double Y2, const TKXPTableList& ATableInfo,
             TKXPMeasurement AUnits, const TKXPClipInfo& OuterClip, const TKXPClipInfo& InnerClip);
  // Always in millimetres.
  void ZipBarCode(long double X, long double Y, long double X2, long double Y2, const QString& Zip, TColor ABarColor,
                  TColor ABackColor, bool ATransparent, const TKXPClipInfo& OuterClip, const TKXPClipInfo& InnerClip);
  // A barcode symbol stretched into the box; a missing symbol records nothing.
  void Barcode(long double X, long double Y, long double X2, long double Y2, const TBarcodeSymbolPtr& Symbol,
               const TKXPBarcodeLook& Look, TKXPMeasurement AUnits, const TKXPClipInfo& OuterClip,
               const TKXPClipInfo& InnerClip);
  void StretchDraw(long double X, long double Y, long double X2, long double Y2, const TKXPPicture& AGraphic,
                   TKXPMeasurement AUnits, int AShapeType);
  void StretchDraw(long double X, long double Y, long double X2, long double Y2, const TKXPPicture& AGraphic,
                   TKXPMeasurement AUnits, const TKXPClipInfo& OuterClip, const TKXPClipInfo& InnerClip,
                   int AShapeType);
  void Draw(double X, double Y, const TKXPPicture& AGraphic, long double Scale, TKXPMeasurement AUnits);
  void Polygon(const QVector<TKXPPoint>& Points, TKXPMeasurement AUnits);
  void PolyLine(const QVector<TKXPPoint>& Points, TKXPMeasurement AUnits);
  void PolyBezier(const QVector<TKXPPoint>& Points, TKXPMeasurement AUnits);

private:
  // Pages being freed take the latest printable with them.
  friend class TKXPPreview;
  void ForgetLastObject() { FLastObject = nullptr; }

  void Record(std::unique_ptr<TKXPBaseObject> AObject, bool PumpEvents = false);
  int CurrentPageNum() const;
  void FillLine(TKXPLineObject& Line, long double X, long double Y, long double X2, long double Y2,
                TKXPMeasurement AUnits) const;
  void FillShape(TKXPSimpleShape& Shape, long double X, long double Y, long double X2, long double Y2,
                 TKXPMeasurement AUnits, const TKXPClipInfo& OuterClip, const TKXPClipInfo& InnerClip) const;
  std::unique_ptr<TKXPTextBoxObject> NewTextBox(long double X, long double Y, long double X2, long double Y2,
                                                const QString& AText, TKXPMeasurement AUnits) const;
  long double FinishTextBox(std::unique_ptr<TKXPTextBoxObject> Box, long double Y2, int MeasuredBottomPx, bool Draw,
                            TKXPMeasurement AUnits);
  std::unique_ptr<TKXPGraphicObject> PictureObject(long double X, long double Y, long double X2, long double Y2,
                                                   const TKXPPicture& AGraphic, TKXPGraphicType Kind,
                                                   TKXPMeasurement AUnits) const;

  TKXPPreview& FPreview;
  TKXPBrush FBrush;
  TKXPFont FFont;
  TKXPPen FPen;
  TKXPBaseObject* FLastObject = nullptr;
  QString FText;
};
