#include "document/KXDRichLabel.h"

#include "common/KXLanguageResource.h"
#include "document/KXDTextBinding.h"
#include "document/KXDTextDialogs.h"
#include "platform/Units.h"
#include "printengine/KXPPreview.h"
#include "printengine/RtfLabel.h"

namespace {

// The measuring label lays its text out at the reference resolution.
constexpr long double MeasuringPpi = 96;

} // namespace

TKXRichLabel::TKXRichLabel(TKXDesignSurface& AOwner) : TKXCustomLabel(AOwner)
{
  SetObjectType(TObjectType::otRichLabel);
  SetObjectName(LanguageText(169));
}

bool TKXRichLabel::ShowPropertyEditor(int mode)
{
  if (mode == 2)
    EditText();
  else if (mode == 3)
    EnterNewText();
  return true;
}

bool TKXRichLabel::RunCharacterEdit(TKXCharacterEditFields& Fields)
{
  Fields.Caption = LanguageText(169) + LanguageText(15);
  Fields.BothSide = mbBothSide;
  TKXTextDialogs* Dialogs = Designer().TextDialogs();
  const bool Applied = Dialogs != nullptr && Dialogs->ShowCharacterEdit(Fields);
  mbBothSide = Fields.BothSide;
  return Applied;
}

void TKXRichLabel::ApplyEditedText(const TKXCharacterEditFields& Fields)
{
  SetCaption(Fields.Rtf);
  if (Fields.FillTransparent) {
    SetTransparent(true);
    return;
  }
  SetTransparent(false);
  SetColor(Fields.FillColor);
}

// Closing without OK keeps text and fill, yet the design counts as changed.
void TKXRichLabel::EditText()
{
  if (Designer().TextDialogs() == nullptr)
    return;
  TKXCharacterEditFields Fields;
  Fields.Rtf = Caption();
  if (!Transparent()) {
    Fields.FillTransparent = false;
    Fields.FillColor = Color();
  }
  if (RunCharacterEdit(Fields))
    ApplyEditedText(Fields);
  Designer().UpdateSelectedObject(this);
  Designer().SetModified(true);
}

// A new object takes the size its text asks for; cancelled, it stays empty
// and the main window removes it.
void TKXRichLabel::EnterNewText()
{
  if (Designer().TextDialogs() == nullptr)
    return;
  SetVisible(false);
  SetTransparent(true);
  TKXCharacterEditFields Fields;
  Fields.NewText = true;
  const bool Applied = RunCharacterEdit(Fields);
  if (Applied)
    ApplyEditedText(Fields);
  TRtfLabel Measure;
  Measure.SetCaption(Applied ? Fields.Rtf : QString());
  SetObjectBounds(ObjectLeftMM(), ObjectTopMM(), PixelsToMM(Measure.Width(), MeasuringPpi),
                  PixelsToMM(Measure.Height(), MeasuringPpi));
  Designer().SetModified(true);
  SetVisible(true);
  Designer().UpdateSelectedObject(this);
}

void TKXRichLabel::Print(TKXPPreview& Preview, long double OriginLeft, long double OriginTop, long double ClipAdjX,
                         long double ClipAdjY)
{
  TKXGraphic::Print(Preview, OriginLeft, OriginTop, ClipAdjX, ClipAdjY);
  const TPrintPlace B = PrintPlace(OriginLeft, OriginTop, ClipAdjX, ClipAdjY);
  TKXPCanvas& Canvas = Preview.Canvas();
  // The fonts come from the RTF; only the background is the object's.
  Canvas.Brush() = TKXPBrush{Color(), Transparent() ? bsClear : bsSolid};
  const TKXPFontStyle Effect = KXFontStyle() == TKXFontStyle::kxfsOutLine ? kxpfsOutLine : kxpfsNone;
  Canvas.RichTextBox(B.X, B.Y, B.X2, B.Y2, Caption(), Alignment(), Layout(), WordWrap(), true, WordWrapGubun(),
                     WordWrapBase(), RowDist(), KXPMillimeters, B.OuterClip, B.InnerClip, Effect);
}

namespace {

// Version-6 streams stored this kind as plain text records, read as plain texts.
std::unique_ptr<TKXGraphic> ReadOld6AsPlainText(TLittleEndianReader& Reader, TRecordReadContext& Context)
{
  return LabelRecordBinding().ReadOld6(Reader, Context);
}

} // namespace

const TKXRecordBinding& RichLabelRecordBinding()
{
  static const TKXRecordBinding Row{
      TObjectType::otRichLabel,
      ReadTextKindRecord<TKXRichLabel, TTextRecordKind::RichLabel, TStoredAutoSize::OneIsOff>,
      WriteTextKindRecord<TKXRichLabel, TTextRecordKind::RichLabel>,
      ReadOld6AsPlainText,
      {},
      nullptr};
  return Row;
}
