#include "printengine/KXPCanvas.h"

#include "platform/Rounding.h"
#include "platform/Units.h"
#include "printengine/KXPBarcodeObject.h"
#include "printengine/KXPPreview.h"
#include "printengine/KXPRichCaption.h"
#include "printengine/KXPTextMetrics.h"

#include <QCoreApplication>
#include <QLocale>

namespace {

int ToScreen(int Units)
{
  return HundredthsToPixels(Units, ScreenPixelsPerInch());
}

int FromScreen(long double Pixels)
{
  return PixelsToHundredths(Pixels, ScreenPixelsPerInch());
}

// The number in the float format's common forms: "0.00", "#,##0.0", "0".
QString FormatFloat(const QString& Format, long double Value)
{
  const qsizetype point = Format.indexOf(QLatin1Char('.'));
  int decimals = 0;
  if (point >= 0) {
    for (qsizetype i = point + 1; i < Format.size() && (Format.at(i) == '0' || Format.at(i) == '#'); ++i)
      ++decimals;
  }
  QLocale locale = QLocale::c();
  if (!Format.contains(QLatin1Char(',')))
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
  return locale.toString(static_cast<double>(Value), 'f', decimals);
}

TKXPGraphicType ClippedCopyKind(TKXPGraphicType Format)
{
  switch (Format) {
  case gtIcon:
  case gtMetafile:
  case gtPng:
  case gtGif:
  case gtJpg:
    return Format;
  case gtBitmap:
    break;
  }
  return gtBitmap;
}

TKXPGraphicType UnclippedCopyKind(TKXPGraphicType Format)
{
  return Format == gtIcon || Format == gtMetafile || Format == gtJpg ? Format : gtBitmap;
}

TKXPGraphicType DrawnCopyKind(TKXPGraphicType Format)
{
  return Format == gtIcon || Format == gtMetafile ? Format : gtBitmap;
}

} // namespace

int TKXPCanvas::CurrentPageNum() const
{
  return FPreview.CurrentPage();
}

void TKXPCanvas::Record(std::unique_ptr<TKXPBaseObject> AObject, bool PumpEvents)
{
  FLastObject = AObject.get();
  FPreview.ActivePage().AddObject(std::move(AObject));
  // Long recordings let the window repaint between shapes.
  if (PumpEvents && FPreview.RepaintWhileRecording)
    QCoreApplication::processEvents();
  if (FPreview.OnCanvasChange)
    FPreview.OnCanvasChange(this);
}

void TKXPCanvas::KeepLastObjectToItsLabel(TKXPLabelKeeping Keeping)
{
  if (FLastObject != nullptr)
    FLastObject->SetLabelKeeping(Keeping);
}

TKXPUnits TKXPCanvas::TextHeight(const QString& AText) const
{
  Q_UNUSED(AText);
  return TKXPUnits::FromUnits(FromScreen(TKXPTextMetrics(FFont, ScreenPixelsPerInch()).TextHeight()));
}

TKXPUnits TKXPCanvas::TextWidth(const QString& AText) const
{
  const QString text = FPreview.Tokenize(AText, FPreview.ActivePage());
  return TKXPUnits::FromUnits(FromScreen(TKXPTextMetrics(FFont, ScreenPixelsPerInch()).TextWidth(text)));
}

TKXPUnits TKXPCanvas::GraphicHeight(const TKXPPicture& AGraphic) const
{
  return TKXPUnits::FromUnits(FromScreen(AGraphic.SizeInPixels().width()));
}

TKXPUnits TKXPCanvas::GraphicWidth(const TKXPPicture& AGraphic) const
{
  return TKXPUnits::FromUnits(FromScreen(AGraphic.SizeInPixels().height()));
}

void TKXPCanvas::TextOut(long double X, long double Y, const QString& AText, TKXPMeasurement AUnits)
{
  auto text = std::make_unique<TKXPTextObject>();
  text->SetX(MeasureToUnits(AUnits, X));
  text->SetY(MeasureToUnits(AUnits, Y));
  text->Caption = AText;
  text->Brush = FBrush;
  text->Font = FFont;
  text->SetPage(CurrentPageNum());
  Record(std::move(text));
}

void TKXPCanvas::TextOutRight(long double X, long double Y, const QString& AText, TKXPMeasurement AUnits)
{
  TextOut(MeasureToUnits(AUnits, X) - TextWidth(AText).AsUnits, MeasureToUnits(AUnits, Y), AText, KXPUnits);
}

void TKXPCanvas::FloatOut(long double X, long double Y, long double AValue, const QString& Format,
                          TKXPMeasurement AUnits)
{
  auto text = std::make_unique<TKXPTextObject>();
  text->Caption = FormatFloat(Format, AValue);
  text->SetX(MeasureToUnits(AUnits, X) - TextWidth(text->Caption).AsUnits);
  text->SetY(MeasureToUnits(AUnits, Y));
  text->Brush = FBrush;
  text->Font = FFont;
  Record(std::move(text));
}

std::unique_ptr<TKXPTextBoxObject> TKXPCanvas::NewTextBox(long double X, long double Y, long double X2, long double Y2,
                                                          const QString& AText, TKXPMeasurement AUnits) const
{
  auto box = std::make_unique<TKXPTextBoxObject>();
  box->SetX(MeasureToUnits(AUnits, X));
  box->SetY(MeasureToUnits(AUnits, Y));
  box->X2 = MeasureToUnits(AUnits, X2);
  box->Caption = AText.isEmpty() ? QStringLiteral(" ") : AText;
  if (AText.isEmpty())
    box->Y2 = box->Y();
  if (Y2 > 0)
    box->Y2 = MeasureToUnits(AUnits, Y2);
  box->Brush = FBrush;
  box->SetPage(CurrentPageNum());
  return box;
}

long double TKXPCanvas::FinishTextBox(std::unique_ptr<TKXPTextBoxObject> Box, long double Y2, int MeasuredBottomPx,
                                      bool Draw, TKXPMeasurement AUnits)
{
  const int measured = FromScreen(MeasuredBottomPx);
  if (Y2 == 0)
    Box->Y2 = measured;
  const int top = Box->Y();
  if (Draw) {
    Box->ShapeKeptLines(FPreview.DrawnAtPpi);
    Record(std::move(Box));
  }
  switch (AUnits) {
  case KXPMillimeters:
    return HundredthsToMM(measured) - HundredthsToMM(top);
  case KXPCentimeters:
    return measured / 1000.0L - top / 1000.0L;
  case KXPInches:
    return HundredthsToInches(measured) - HundredthsToInches(top);
  case KXPUnits:
    break;
  }
  return measured - top;
}

long double TKXPCanvas::TextBox(long double X, long double Y, long double X2, long double Y2, const QString& AText,
                                TAlignment Alignment, bool Draw, TKXPMeasurement AUnits)
{
  auto box = NewTextBox(X, Y, X2, Y2, AText, AUnits);
  box->Alignment = Alignment;
  box->Font = FFont;
  box->Pen = FPen;
  box->WordBreak = true;
  // The box breaks its lines at spaces, as its word-break flag says, when it
  // is drawn as well as when it is measured.
  box->WordWrapGubun = true;
  const QString text = FPreview.Tokenize(box->Caption, FPreview.ActivePage());
  const TKXPTextBlock block =
      LayoutTextBlock(text, FFont, true, box->X(), box->X2, 0, 0, ScreenPixelsPerInch(), FPreview.DrawnAtPpi);
  box->KeepLines(text, block.Lines);
  const int bottom = ToScreen(box->Y()) + block.Height();
  return FinishTextBox(std::move(box), Y2, bottom, Draw, AUnits);
}

long double TKXPCanvas::TextBox(long double X, long double Y, long double X2, long double Y2, const QString& AText,
                                TAlignment Alignment, TTextLayout ALayout, bool isWordBreak, bool Draw,
                                bool AWordWrapGubun, int AWordWrapBase, long double ARowDist, TKXPMeasurement AUnits,
                                const TKXPClipInfo& OuterClip, const TKXPClipInfo& InnerClip, TKXPFontStyle ExPFS)
{
  auto box = NewTextBox(X, Y, X2, Y2, AText, AUnits);
  box->Alignment = Alignment;
  box->Font = FFont;
  box->Pen = FPen;
  box->WordWrapGubun = AWordWrapGubun;
  box->WordWrapBase = AWordWrapBase;
  box->RowDist = ARowDist;
  box->Layout = ALayout;
  box->WordBreak = isWordBreak;
  box->ExPFont = ExPFS;
  box->OuterClip = OuterClip;
  box->InnerClip = InnerClip;
  const QString text = FPreview.Tokenize(box->Caption, FPreview.ActivePage());
  const TKXPTextBlock block = LayoutTextBlock(text, FFont, AWordWrapGubun, box->X(), box->X2, ARowDist, AWordWrapBase,
                                              ScreenPixelsPerInch(), FPreview.DrawnAtPpi);
  box->KeepLines(text, block.Lines);
  const int bottom = ToScreen(box->Y()) + block.Height();
  return FinishTextBox(std::move(box), Y2, bottom, Draw, AUnits);
}

long double TKXPCanvas::RichTextBox(long double X, long double Y, long double X2, long double Y2, const QString& AText,
                                    TAlignment Alignment, TTextLayout ALayout, bool, bool Draw, bool, int,
                                    long double ARowDist, TKXPMeasurement AUnits, const TKXPClipInfo& OuterClip,
                                    const TKXPClipInfo& InnerClip, TKXPFontStyle ExPFS)
{
  auto box = NewTextBox(X, Y, X2, Y2, AText, AUnits);
  box->Alignment = Alignment;
  box->RowDist = ARowDist;
  box->Layout = ALayout;
  box->ExPFont = ExPFS;
  box->OuterClip = OuterClip;
  box->InnerClip = InnerClip;
  FText = AText;
  const QRect screenBox(QPoint(ToScreen(box->X()), ToScreen(box->Y())),
                        QPoint(ToScreen(box->X2) - 1, ToScreen(box->Y2) - 1));
  const int bottom = MeasureRichCaptionBottom(screenBox, AText, Alignment, ALayout, ScreenPixelsPerInch());
  return FinishTextBox(std::move(box), Y2, bottom, Draw, AUnits);
}

void TKXPCanvas::WordArt(long double X, long double Y, long double X2, long double Y2, const QString& AText,
                         TWordArtType WordArtType, int Angle, int RotateAngle, TArcDirection ArcDirection,
                         bool AShowShadow, TColor AShadowColor, int AShadowAngle, long double AShadowDistance,
                         bool AShadow3D, TColor AShadow3DColor, int ATotal3DStep, TKXPMeasurement AUnits,
                         const TKXPClipInfo& OuterClip, const TKXPClipInfo& InnerClip)
{
  auto art = std::make_unique<TKXPWordArtObject>();
  art->SetX(MeasureToUnits(AUnits, X));
  art->SetY(MeasureToUnits(AUnits, Y));
  art->X2 = MeasureToUnits(AUnits, X2);
  if (AText.isEmpty())
    art->Y2 = art->Y();
  if (Y2 > 0)
    art->Y2 = MeasureToUnits(AUnits, Y2);
  art->Caption = AText;
  art->Brush = FBrush;
  art->Font = FFont;
  art->Pen = FPen;
  art->SetPage(CurrentPageNum());
  art->WordartType = WordArtType;
  art->Angle = Angle;
  art->RotateAngle = RotateAngle;
  art->ArcDirection = ArcDirection;
  art->ShowShadow = AShowShadow;
  art->ShadowColor = AShadowColor;
  art->ShadowAngle = AShadowAngle;
  art->ShadowDistance = AShadowDistance;
  art->Shadow3D = AShadow3D;
  art->Shadow3DColor = AShadow3DColor;
  art->Total3DStep = ATotal3DStep;
  art->OuterClip = OuterClip;
  art->InnerClip = InnerClip;
  Record(std::move(art));
}

void TKXPCanvas::Line(long double X, long double Y, long double X2, long double Y2, TKXPMeasurement AUnits)
{
  Line(X, Y, X2, Y2, AUnits, TKXPClipInfo(), TKXPClipInfo());
}

void TKXPCanvas::Line(long double X, long double Y, long double X2, long double Y2, TKXPMeasurement AUnits,
                      const TKXPClipInfo& OuterClip, const TKXPClipInfo& InnerClip)
{
  auto line = std::make_unique<TKXPLineObject>();
  FillLine(*line, X, Y, X2, Y2, AUnits);
  line->OuterClip = OuterClip;
  line->InnerClip = InnerClip;
  Record(std::move(line));
}

void TKXPCanvas::Arrow(long double X, long double Y, long double X2, long double Y2, TKXPMeasurement AUnits,
                       TArrowStyle sStyle, long double sSize, TArrowStyle eStyle, long double eSize, TLineDirection ld,
                       const TKXPClipInfo& OuterClip, const TKXPClipInfo& InnerClip)
{
  auto arrow = std::make_unique<TKXPArrowObject>();
  FillLine(*arrow, X, Y, X2, Y2, AUnits);
  arrow->OuterClip = OuterClip;
  arrow->InnerClip = InnerClip;
  arrow->StartArrowStyle = sStyle;
  arrow->StartArrowSize.SetAsUnits(MeasureToUnits(AUnits, sSize));
  arrow->EndArrowStyle = eStyle;
  arrow->EndArrowSize.SetAsUnits(MeasureToUnits(AUnits, eSize));
  arrow->LineDirection = ld;
  Record(std::move(arrow));
}

void TKXPCanvas::FillLine(TKXPLineObject& Line, long double X, long double Y, long double X2, long double Y2,
                          TKXPMeasurement AUnits) const
{
  Line.SetX(MeasureToUnits(AUnits, X));
  Line.SetY(MeasureToUnits(AUnits, Y));
  Line.X2 = MeasureToUnits(AUnits, X2);
  Line.Y2 = MeasureToUnits(AUnits, Y2);
  Line.Pen = FPen;
  Line.PenWidth = PenWidth;
}

void TKXPCanvas::FillShape(TKXPSimpleShape& Shape, long double X, long double Y, long double X2, long double Y2,
                           TKXPMeasurement AUnits, const TKXPClipInfo& OuterClip, const TKXPClipInfo& InnerClip) const
{
  Shape.OuterClip = OuterClip;
  Shape.InnerClip = InnerClip;
  Shape.SetX(MeasureToUnits(AUnits, X));
  Shape.SetY(MeasureToUnits(AUnits, Y));
  Shape.X2 = MeasureToUnits(AUnits, X2);
  Shape.Y2 = MeasureToUnits(AUnits, Y2);
  Shape.Brush = FBrush;
  Shape.Pen = FPen;
  Shape.PenWidth = PenWidth;
}

void TKXPCanvas::Rectangle(long double X, long double Y, long double X2, long double Y2, TKXPMeasurement AUnits)
{
  Rectangle(X, Y, X2, Y2, AUnits, TKXPClipInfo(), TKXPClipInfo());
}

void TKXPCanvas::Rectangle(long double X, long double Y, long double X2, long double Y2, TKXPMeasurement AUnits,
                           const TKXPClipInfo& OuterClip, const TKXPClipInfo& InnerClip)
{
  auto shape = std::make_unique<TKXPRectangleShape>();
  FillShape(*shape, X, Y, X2, Y2, AUnits, OuterClip, InnerClip);
  Record(std::move(shape), true);
}

void TKXPCanvas::RoundRect(long double X, long double Y, long double X2, long double Y2, long double X3, long double Y3,
                           TKXPMeasurement AUnits, int AShapeType)
{
  RoundRect(X, Y, X2, Y2, X3, Y3, AUnits, TKXPClipInfo(), TKXPClipInfo(), AShapeType);
}

void TKXPCanvas::RoundRect(long double X, long double Y, long double X2, long double Y2, long double X3, long double Y3,
                           TKXPMeasurement AUnits, const TKXPClipInfo& OuterClip, const TKXPClipInfo& InnerClip,
                           int AShapeType)
{
  auto shape = std::make_unique<TKXPRoundRectShape>();
  FillShape(*shape, X, Y, X2, Y2, AUnits, OuterClip, InnerClip);
  shape->X3 = MeasureToUnits(AUnits, X3);
  shape->Y3 = MeasureToUnits(AUnits, Y3);
  shape->SetShapeType(AShapeType);
  Record(std::move(shape));
}

void TKXPCanvas::Ellipse(long double X, long double Y, long double X2, long double Y2, TKXPMeasurement AUnits,
                         int AShapeType)
{
  Ellipse(X, Y, X2, Y2, AUnits, TKXPClipInfo(), TKXPClipInfo(), AShapeType);
}

void TKXPCanvas::Ellipse(long double X, long double Y, long double X2, long double Y2, TKXPMeasurement AUnits,
                         const TKXPClipInfo& OuterClip, const TKXPClipInfo& InnerClip, int AShapeType)
{
  auto shape = std::make_unique<TKXPEllipseShape>();
  FillShape(*shape, X, Y, X2, Y2, AUnits, OuterClip, InnerClip);
  shape->SetShapeType(AShapeType);
  Record(std::move(shape));
}

void TKXPCanvas::GradRect(long double X, long double Y, long double X2, long double Y2, TKXPMeasurement AUnits,
                          TColor AStartColor, TColor AEndColor, TGradDirection ADirection, int APrecision,
                          bool AShowFrame, const TKXPClipInfo& OuterClip, const TKXPClipInfo& InnerClip)
{
  auto shape = std::make_unique<TKXPGradRectShape>();
  FillShape(*shape, X, Y, X2, Y2, AUnits, OuterClip, InnerClip);
  shape->StartColor = AStartColor;
  shape->EndColor = AEndColor;
  shape->Direction = ADirection;
  shape->Precision = APrecision;
  shape->ShowFrame = AShowFrame;
  Record(std::move(shape), true);
}

void TKXPCanvas::Table(long double X, long double Y, long double X2, long double Y2, const TKXPTableList& ATableInfo,
                       TKXPMeasurement AUnits, const TKXPClipInfo& OuterClip, const TKXPClipInfo& InnerClip)
{
  auto shape = std::make_unique<TKXPTableShape>();
  FillShape(*shape, X, Y, X2, Y2, AUnits, OuterClip, InnerClip);
  shape->TableInfo() = ATableInfo;
  Record(std::move(shape), true);
}

void TKXPCanvas::ZipBarCode(long double X, long double Y, long double X2, long double Y2, const QString& Zip,
                            TColor ABarColor, TColor ABackColor, bool ATransparent, const TKXPClipInfo& OuterClip,
                            const TKXPClipInfo& InnerClip)
{
  auto barcode = std::make_unique<TKXPZipBarcode>();
  barcode->SetX(MeasureToUnits(KXPMillimeters, X));
  barcode->SetY(MeasureToUnits(KXPMillimeters, Y));
  barcode->X2 = MeasureToUnits(KXPMillimeters, X2);
  barcode->Y2 = MeasureToUnits(KXPMillimeters, Y2);
  barcode->Brush = FBrush;
  barcode->Pen = FPen;
  barcode->ZipCode = Zip;
  barcode->BarColor = ABarColor;
  barcode->BackColor = ABackColor;
  barcode->Transparent = ATransparent;
  barcode->OuterClip = OuterClip;
  barcode->InnerClip = InnerClip;
  Record(std::move(barcode));
}

void TKXPCanvas::Barcode(long double X, long double Y, long double X2, long double Y2, const TBarcodeSymbolPtr& Symbol,
                         const TKXPBarcodeLook& Look, TKXPMeasurement AUnits, const TKXPClipInfo& OuterClip,
                         const TKXPClipInfo& InnerClip)
{
  if (!Symbol)
    return;
  auto barcode = std::make_unique<TKXPBarcodeObject>();
  barcode->SetX(MeasureToUnits(AUnits, X));
  barcode->SetY(MeasureToUnits(AUnits, Y));
  barcode->X2 = MeasureToUnits(AUnits, X2);
  barcode->Y2 = MeasureToUnits(AUnits, Y2);
  barcode->Symbol = Symbol;
  barcode->Look = Look;
  barcode->OuterClip = OuterClip;
  barcode->InnerClip = InnerClip;
  Record(std::move(barcode));
}

std::unique_ptr<TKXPGraphicObject> TKXPCanvas::PictureObject(long double X, long double Y, long double X2,
                                                             long double Y2, const TKXPPicture& AGraphic,
                                                             TKXPGraphicType Kind, TKXPMeasurement AUnits) const
{
  auto picture = std::make_unique<TKXPGraphicObject>();
  picture->SetX(MeasureToUnits(AUnits, X));
  picture->SetY(MeasureToUnits(AUnits, Y));
  picture->X2 = MeasureToUnits(AUnits, X2);
  picture->Y2 = MeasureToUnits(AUnits, Y2);
  picture->AType = Kind;
  if (Kind == gtMetafile)
    picture->Metafile = AGraphic.Metafile;
  else
    picture->Bitmap = AGraphic.Image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  return picture;
}

void TKXPCanvas::StretchDraw(long double X, long double Y, long double X2, long double Y2, const TKXPPicture& AGraphic,
                             TKXPMeasurement AUnits, int AShapeType)
{
  auto picture = PictureObject(X, Y, X2, Y2, AGraphic, UnclippedCopyKind(AGraphic.Format), AUnits);
  picture->SetShapeType(AShapeType);
  Record(std::move(picture));
}

void TKXPCanvas::StretchDraw(long double X, long double Y, long double X2, long double Y2, const TKXPPicture& AGraphic,
                             TKXPMeasurement AUnits, const TKXPClipInfo& OuterClip, const TKXPClipInfo& InnerClip,
                             int AShapeType)
{
  auto picture = PictureObject(X, Y, X2, Y2, AGraphic, ClippedCopyKind(AGraphic.Format), AUnits);
  picture->SetShapeType(AShapeType);
  picture->OuterClip = OuterClip;
  picture->InnerClip = InnerClip;
  Record(std::move(picture));
}

void TKXPCanvas::Draw(double X, double Y, const TKXPPicture& AGraphic, long double Scale, TKXPMeasurement AUnits)
{
  auto picture = PictureObject(X, Y, 0, 0, AGraphic, DrawnCopyKind(AGraphic.Format), AUnits);
  const QSize size = AGraphic.SizeInPixels();
  const int screenPpi = ScreenPixelsPerInch();
  picture->X2 = picture->X() + PixelsToHundredths(Scale * size.width(), screenPpi);
  picture->Y2 = picture->Y() + PixelsToHundredths(Scale * size.height(), screenPpi);
  Record(std::move(picture));
}

namespace {

template <typename T> std::unique_ptr<T> PolyObject(const QVector<TKXPPoint>& Points, TKXPMeasurement AUnits)
{
  auto poly = std::make_unique<T>();
  poly->Points.reserve(Points.size());
  for (const TKXPPoint& point : Points)
    poly->Points.append(QPoint(MeasureToUnits(AUnits, point.x), MeasureToUnits(AUnits, point.y)));
  if (!poly->Points.isEmpty()) {
    poly->SetX(poly->Points.first().x());
    poly->SetY(poly->Points.first().y());
  }
  return poly;
}

} // namespace

void TKXPCanvas::Polygon(const QVector<TKXPPoint>& Points, TKXPMeasurement AUnits)
{
  auto polygon = PolyObject<TKXPPolygonObject>(Points, AUnits);
  polygon->Brush = FBrush;
  polygon->Pen = FPen;
  Record(std::move(polygon));
}

void TKXPCanvas::PolyLine(const QVector<TKXPPoint>& Points, TKXPMeasurement AUnits)
{
  auto polyline = PolyObject<TKXPPolyLineObject>(Points, AUnits);
  polyline->Brush = FBrush;
  polyline->Pen = FPen;
  Record(std::move(polyline));
}

void TKXPCanvas::PolyBezier(const QVector<TKXPPoint>& Points, TKXPMeasurement AUnits)
{
  PolyLine(Points, AUnits);
}
