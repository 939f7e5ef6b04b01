#include "document/KXDBarcode.h"

#include "common/KXBarcodeService.h"
#include "common/KXLanguageResource.h"
#include "platform/BarcodeEncoder.h"
#include "platform/Rounding.h"
#include "printengine/KXPPreview.h"

namespace {

// The sample a new barcode opens its dialog with.
const QString NewBarcodeText = QStringLiteral("9771210107001");

} // namespace

QString BarcodeSerialText(const QString& Prefix, long double Number, const QString& Suffix, bool PaddingZero, int Width)
{
  QString number = QString::number(static_cast<double>(Number), 'g', 15);
  if (PaddingZero && number.size() < Width)
    number = QString(Width - number.size(), QLatin1Char('0')) + number;
  return Prefix + number + Suffix;
}

TKXBarcode::TKXBarcode(TKXDesignSurface& AOwner) : TKXSymbolGraphic(AOwner), FbcFont(QStringLiteral("Arial"), 16)
{
  SetObjectType(TObjectType::otBarcode);
  SetObjectName(LanguageText(28));
  SetBrush({Brush().Color, bsClear});
}

void TKXBarcode::UpdateBarcode()
{
  TakeEncoding(EncodeLinearBarcode(FbcType, FbcBarCode, {FbcDispBarCode, FbcStartStopLines}));
}

QString TKXBarcode::SerialText(long double Number) const
{
  return BarcodeSerialText(FPrefixStr, Number, FSuffixStr, FPaddingZero, FNumberWidth);
}

void TKXBarcode::InitializeSerial()
{
  if (FDataGubun == TKXDataGubun::dgSerial)
    SetbcBarCode(SerialText(FStartNo));
}

void TKXBarcode::SetCurrentNoForLabel(int Number)
{
  FCurrentNo = FStartNo + (Number - 1) * FStepNo;
}

void TKXBarcode::StartPrint()
{
  FCurrentNo = FStartNo;
}

bool TKXBarcode::SetProperty(const TKXGraphic* obj, int cmd)
{
  const auto* other = dynamic_cast<const TKXBarcode*>(obj);
  if (!other)
    return true;
  QFont font = FbcFont;
  if (cmd & 1)
    font.setFamily(other->FbcFont.family());
  if (cmd & 2)
    font.setPointSizeF(other->FbcFont.pointSizeF());
  if (cmd & 4) {
    font.setBold(other->FbcFont.bold());
    font.setItalic(other->FbcFont.italic());
    font.setUnderline(other->FbcFont.underline());
    font.setStrikeOut(other->FbcFont.strikeOut());
  }
  SetbcFont(font);
  return true;
}

bool TKXBarcode::ShowPropertyEditor(int mode)
{
  TKXBarcodeService* dialog = Designer().fmBarCode();
  if (!dialog) {
    // Without the page's dialog a new barcode takes the dialog's first choice.
    if (mode == 1) {
      FbcDispBarCode = true;
      FbcBackgroundColor = clWhite;
      FbcLinesColor = clBlack;
      SetbcBarCode(NewBarcodeText);
    }
    return true;
  }
  TKXBarcodeDialogFields& fields = dialog->Fields();
  fields.edPrefix = FPrefixStr;
  fields.edSuffix = FSuffixStr;
  fields.seStartNo = FStartNo;
  fields.seEndNo = FEndNo;
  fields.seStepNo = FStepNo;
  fields.cbPaddingZero = FPaddingZero;
  fields.seNumberWidth = FNumberWidth;
  fields.ContentKind = static_cast<int>(FDataGubun);
  fields.cbFields = FDataField;
  TKXBarcodeSymbol& component = dialog->eaBarCode();
  component.BarcodeType = FbcType;
  if (mode == 2) {
    component.Text = FbcBarCode;
    component.ShowLabels = FbcDispBarCode;
    component.Transparent = FbcTransparent;
    component.BackgroundColor = FbcBackgroundColor;
    component.LinesColor = FbcLinesColor;
    component.Angle = FbcAngle;
    component.StartStopLines = FbcStartStopLines;
    component.Font = FbcFont;
  } else {
    component.Text = NewBarcodeText;
  }
  dialog->SetFieldList(TKXDataSetState::None, {}, FDataField, static_cast<int>(FDataGubun));
  if (!dialog->ShowModal())
    return false;
  FbcType = component.BarcodeType;
  FbcDispBarCode = component.ShowLabels;
  FbcTransparent = component.Transparent;
  FbcBackgroundColor = component.BackgroundColor;
  FbcLinesColor = component.LinesColor;
  FbcAngle = component.Angle;
  FbcStartStopLines = component.StartStopLines;
  FbcFont = component.Font;
  FDataGubun = static_cast<TKXDataGubun>(fields.ContentKind);
  if (FDataGubun == TKXDataGubun::dgField)
    FDataField = fields.cbFields;
  if (FDataGubun == TKXDataGubun::dgSerial) {
    FPrefixStr = fields.edPrefix;
    FSuffixStr = fields.edSuffix;
    FStartNo = fields.seStartNo;
    FEndNo = fields.seEndNo;
    FStepNo = fields.seStepNo;
    FPaddingZero = fields.cbPaddingZero;
    FNumberWidth = fields.seNumberWidth;
  }
  SetbcBarCode(component.Text);
  Designer().SetModified(true);
  return true;
}

void TKXBarcode::Print(TKXPPreview& Preview, long double OriginLeft, long double OriginTop, long double ClipAdjX,
                       long double ClipAdjY)
{
  TKXGraphic::Print(Preview, OriginLeft, OriginTop, ClipAdjX, ClipAdjY);
  // The page shows the symbol as it stands; only a print run numbers labels.
  const bool printRun = &Preview != &Designer().InkRecorder();
  const bool serial = printRun && FDataGubun == TKXDataGubun::dgSerial;
  if (serial)
    SetbcBarCode(SerialText(FCurrentNo));
  const TPrintPlace place = PrintPlace(OriginLeft, OriginTop, ClipAdjX, ClipAdjY);
  if (!Symbol() && !printRun) {
    RecordCrossedBox(Preview.Canvas(), place);
    return;
  }
  Preview.Canvas().Barcode(place.X, place.Y, place.X2, place.Y2, Symbol(),
                           {FbcAngle, FbcLinesColor, FbcBackgroundColor, FbcTransparent, FbcFont}, KXPMillimeters,
                           place.OuterClip, place.InnerClip);
  if (serial && FAutoStep)
    StepIt();
}

// What the page shows of content its symbology refuses: a crossed box,
// which paper never gets.
void TKXBarcode::RecordCrossedBox(TKXPCanvas& Canvas, const TPrintPlace& Place)
{
  Canvas.Brush() = TKXPBrush{clWhite, bsClear};
  Canvas.Pen() = TKXPPen{clRed, psSolid, 1};
  Canvas.Rectangle(Place.X, Place.Y, Place.X2, Place.Y2, KXPMillimeters, Place.OuterClip, Place.InnerClip);
  Canvas.Line(Place.X, Place.Y, Place.X2, Place.Y2, KXPMillimeters, Place.OuterClip, Place.InnerClip);
  Canvas.Line(Place.X, Place.Y2, Place.X2, Place.Y, KXPMillimeters, Place.OuterClip, Place.InnerClip);
}
