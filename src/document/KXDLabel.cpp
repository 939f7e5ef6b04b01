/*
 * Holds a text with its look, wraps it through the print engine's LayoutTextBlock, and records,
 * edits and stores it. Most setters change a field, mark the design modified and invalidate; those
 * that affect wrapping also call StripWordWrapText, which only notes the inputs until DisplayLines
 * is read. AdjustBounds and GrowToHoldText lay the text out at once, because they need its size.
 * In-place typing comes back through the Changed callback into SetCaption, and Ended shows the
 * object again. The record functions at the end build labels and memos from stored data, with the
 * box applied before EndRecordRead so that the lines use the final width.
 */
#include "document/KXDLabel.h"

#include "common/KXLanguageResource.h"
#include "document/KXDFileStream.h"
#include "document/KXDInPlaceEditor.h"
#include "document/KXDTextBinding.h"
#include "document/KXDTextDialogs.h"
#include "platform/Units.h"
#include "printengine/KXPPreview.h"
#include "printengine/KXPRichCaption.h"
#include "printengine/KXPTextMetrics.h"

#include <QPainter>

#include <algorithm>

namespace {

// The default texts a new label has had; typing replaces them whole.
bool IsDefaultText(const QString& Text)
{
  // The first is the text the constructors below start with, in the current language; the second
  // is matched whatever the language.
  return Text == LanguageText(14) || Text == QStringLiteral("입력");
}

// Marks of the border's length from each corner of Box inwards along both
// sides, never longer than the side less one pixel.
void PaintTextBorderMarks(QPainter& Painter, const QRect& Box, const TKXTextBorder& Border)
{
  // A length of 999 asks for the whole side. On a box 100 pixels wide, 30 gives strokes of 30,
  // while 100 or 999 gives 99.
  const bool Whole = Border.Length == 999;
  const int H = Whole || Border.Length >= Box.width() ? Box.width() - 1 : Border.Length;
  const int V = Whole || Border.Length >= Box.height() ? Box.height() - 1 : Border.Length;
  // With only one direction at zero or less, the loop still runs and skips that direction's empty
  // strokes.
  if (H <= 0 && V <= 0)
    return;
  const QColor Ink = TColorToQColor(Border.Color);
  const int L = Box.left();
  const int T = Box.top();
  // The last pixel column inside the box, not the one after it. With left 10, width 100 and a
  // stroke of 30, R is 109 and the right-hand stroke covers 80 to 109.
  const int R = Box.left() + Box.width() - 1;
  const int B = Box.top() + Box.height() - 1;
  for (const QRect& Stroke :
       {QRect(L, T, H, 1), QRect(L, T, 1, V), QRect(R - H + 1, T, H, 1), QRect(R, T, 1, V), QRect(L, B, H, 1),
        QRect(L, B - V + 1, 1, V), QRect(R - H + 1, B, H, 1), QRect(R, B - V + 1, 1, V)})
    if (!Stroke.isEmpty())
      Painter.fillRect(Stroke, Ink);
}

} // namespace

int AlignmentIndex(TAlignment Alignment)
{
  switch (Alignment) {
  case taLeftJustify:
    return 0;
  case taCenter:
    return 1;
  case taRightJustify:
    return 2;
  }
  return 0;
}

TAlignment AlignmentOfIndex(int Index)
{
  // An index outside the dialog's range falls back to left, so 0, -1 and 7 all give taLeftJustify.
  switch (Index) {
  case 1:
    return taCenter;
  case 2:
    return taRightJustify;
  default:
    return taLeftJustify;
  }
}

TKXCustomLabel::TKXCustomLabel(TKXDesignSurface& AOwner) : TKXGraphic(AOwner)
{
  SetBrush({Brush().Color, bsClear});
}

TKXCustomLabel::~TKXCustomLabel()
{
  // The editor's callbacks capture this object, so it has to be closed while the object still
  // exists. Without running editing, the view is not asked at all.
  TKXInPlaceEditor* Editor = Editing ? Designer().InPlaceEditor() : nullptr;
  if (Editor != nullptr)
    Editor->CloseInPlaceEditor();
}

void TKXCustomLabel::SetCaption(const QString& Value)
{
  // The bounds are adjusted before the wrap is noted, since an auto-sized text may change its
  // width there and StripWordWrapText stores the width it finds.
  FCaption = Value;
  AdjustBounds();
  MarkDesignModified();
  StripWordWrapText();
  Invalidate();
}

// Printing lays a text out itself, so a text that changes label by label is
// not wrapped here as well.
void TKXCustomLabel::ShowCaption(const QString& Value)
{
  // Display lines are renewed here only when auto size is on, through AdjustBounds; otherwise
  // DisplayLines keeps those of the last StripWordWrapText.
  FCaption = Value;
  AdjustBounds();
  Invalidate();
}

void TKXCustomLabel::SetColor(TColor Value)
{
  FColor = Value;
  Invalidate();
}

void TKXCustomLabel::SetFontColor(TColor Value)
{
  FFontColor = Value;
  Invalidate();
}

void TKXCustomLabel::SetFontName(const QString& Value)
{
  QFont NewFont = Font();
  NewFont.setFamily(Value);
  SetFont(NewFont);
  StripWordWrapText();
  Designer().UpdateSelectedObject(this);
}

void TKXCustomLabel::SetFontSize(int Value)
{
  QFont NewFont = Font();
  // Qt accepts only point sizes above zero, so 0 or a negative value becomes 1.
  NewFont.setPointSize(std::max(1, Value));
  SetFont(NewFont);
  StripWordWrapText();
  Designer().UpdateSelectedObject(this);
}

TFontStyles TKXCustomLabel::FontStyle() const
{
  return FontStylesOf(Font());
}

void TKXCustomLabel::SetFontStyle(TFontStyles Value)
{
  SetFont(WithFontStyles(Font(), Value));
  StripWordWrapText();
  Designer().UpdateSelectedObject(this);
}

void TKXCustomLabel::TextSettingChanged()
{
  MarkDesignModified();
  Invalidate();
}

void TKXCustomLabel::SetAlignment(TAlignment Value)
{
  if (FAlignment == Value)
    return;
  FAlignment = Value;
  TextSettingChanged();
}

void TKXCustomLabel::SetAutoSize(bool Value)
{
  if (FAutoSize == Value)
    return;
  FAutoSize = Value;
  MarkDesignModified();
  // Does something only when auto size was just turned on; turning it off leaves the box at its
  // present size.
  AdjustBounds();
}

void TKXCustomLabel::SetLayout(TTextLayout Value)
{
  if (FLayout == Value)
    return;
  FLayout = Value;
  TextSettingChanged();
}

void TKXCustomLabel::SetWordWrap(bool Value)
{
  if (FWordWrap == Value)
    return;
  FWordWrap = Value;
  AdjustBounds();
  TextSettingChanged();
}

void TKXCustomLabel::SetTransparent(bool Value)
{
  if (FTransparent == Value)
    return;
  FTransparent = Value;
  TextSettingChanged();
}

void TKXCustomLabel::SetRowDist(long double Value)
{
  if (FRowDist == Value)
    return;
  FRowDist = Value;
  TextSettingChanged();
}

void TKXCustomLabel::SetWordWrapGubun(bool Value)
{
  if (FWordWrapGubun == Value)
    return;
  FWordWrapGubun = Value;
  StripWordWrapText();
  TextSettingChanged();
}

void TKXCustomLabel::SetWordWrapBase(int Value)
{
  if (FWordWrapBase == Value)
    return;
  FWordWrapBase = Value;
  TextSettingChanged();
}

void TKXCustomLabel::SetKXFontStyle(TKXFontStyle Value)
{
  ExFontStyle = Value;
  StripWordWrapText();
  Designer().UpdateSelectedObject(this);
  Invalidate();
}

QString TKXCustomLabel::GetLabelText() const
{
  return FCaption;
}

TKXPFont TKXCustomLabel::PrintFont() const
{
  return TKXPFont{FFontColor, Font().family(), Font().pointSize(), FontStyle()};
}

void TKXCustomLabel::StripWordWrapText()
{
  // Everything the wrap depends on is copied here, so a later change of font or width has no
  // effect on the lines until this runs again. A newer call replaces inputs not yet used, and
  // several settings in a row cost one layout at most.
  FPendingLines = TLineLayout{GetLabelText(), PrintFont(),   FWordWrapGubun,       MMToHundredths(ObjectWidthMM()),
                              FRowDist,       FWordWrapBase, ScreenPixelsPerInch()};
}

const QStringList& TKXCustomLabel::DisplayLines() const
{
  // The first read after a change does the layout and drops the inputs; later reads return the
  // stored lines. The members are mutable so that this can happen in a const method.
  if (FPendingLines) {
    const TLineLayout& In = *FPendingLines;
    FdesStrList =
        LayoutTextBlock(In.Text, In.Font, In.ByWord, 0, In.WidthHundredthsMM, In.RowDistMM, In.WordWrapBase, In.Ppi)
            .Lines;
    FPendingLines.reset();
  }
  return FdesStrList;
}

void TKXCustomLabel::AdjustBounds()
{
  // During a record read the fields are still incomplete, and a size taken from them would be
  // wrong.
  if (!FAutoSize || FReadingRecord)
    return;
  // Measured where the print engine wraps lines, so the box holds what prints.
  const int Ppi = ScreenPixelsPerInch();
  const TKXPFont PFont = PrintFont();
  const TKXPTextBlock Block = LayoutTextBlock(GetLabelText(), PFont, FWordWrapGubun, 0, MMToHundredths(ObjectWidthMM()),
                                              FRowDist, FWordWrapBase, Ppi);
  // This layout already gives the display lines, so any pending one is dropped; kept, it would
  // replace them with lines from older inputs.
  FdesStrList = Block.Lines;
  FPendingLines.reset();
  const TKXPTextMetrics Metrics(PFont, Ppi);
  int WidthPx = 0;
  // A single line is measured without its outer spaces, so typing a blank after a word does not
  // widen the box. Lines of a wrapped text are measured as they are.
  for (const QString& Line : Block.Lines)
    WidthPx = std::max(WidthPx, Metrics.TextWidth(Block.Lines.size() == 1 ? Line.trimmed() : Line));
  // A text with no measurable width keeps the old width, which leaves a box that can still be
  // wrapped in and selected.
  const long double NewWidth = WidthPx > 0 ? PixelsToMM(WidthPx, Ppi) : ObjectWidthMM();
  // Left and centred texts keep their left edge. For a right-aligned one at 10 mm, shrinking from
  // 30 mm to 20 mm moves the left to 20 mm, and the right edge stays at 40 mm.
  long double NewLeft = ObjectLeftMM();
  // Right-aligned text keeps its right edge.
  if (FAlignment == taRightJustify)
    NewLeft += ObjectWidthMM() - NewWidth;
  SetObjectBounds(NewLeft, ObjectTopMM(), NewWidth, PixelsToMM(std::max(0, Block.Height()), Ppi));
}

void TKXCustomLabel::GrowToHoldText()
{
  const QString Text = GetLabelText();
  // Rich text lays itself out; an auto-sized box already follows its text.
  if (FAutoSize || IsRichCaption(Text))
    return;
  const int Ppi = ScreenPixelsPerInch();
  const TKXPTextBlock Block = LayoutTextBlock(Text, PrintFont(), FWordWrapGubun, 0, MMToHundredths(ObjectWidthMM()),
                                              FRowDist, FWordWrapBase, Ppi);
  // Only the height is compared: lines needing 12 mm in a 10 mm box make it 12 mm high, while
  // lines needing 8 mm change nothing. Left, top and width stay, so the wrap just measured remains
  // valid.
  const long double Needed = PixelsToMM(std::max(0, Block.Height()), Ppi);
  if (Needed <= ObjectHeightMM())
    return;
  SetObjectBounds(ObjectLeftMM(), ObjectTopMM(), ObjectWidthMM(), Needed);
  StripWordWrapText();
  Designer().UpdateSelectedObject(this);
}

void TKXCustomLabel::MarkDesignModified()
{
  if (!FReadingRecord)
    Designer().SetModified(true);
}

void TKXCustomLabel::EndRecordRead()
{
  // An auto-sized object is not measured here, so it keeps its stored box until the next
  // AdjustBounds.
  FReadingRecord = false;
  StripWordWrapText();
}

void TKXCustomLabel::PaintScreenMarks(QPainter& Painter) const
{
  const TKXTextBorder Border = Designer().TextBorder();
  if (Border.Show)
    PaintTextBorderMarks(Painter, BoundsRect().ToQRect(), Border);
}

bool TKXCustomLabel::SetProperty(const TKXGraphic* obj, int cmd)
{
  // A source that is not a text has none of these settings; nothing is copied, and the answer is
  // still true.
  const auto* Source = dynamic_cast<const TKXCustomLabel*>(obj);
  if (Source == nullptr)
    return true;
  // Each bit of cmd picks one setting, so 0x06 copies the font name and size and leaves the rest.
  if (cmd & 0x01)
    SetColor(Source->Color());
  if (cmd & 0x02)
    SetFontName(Source->FontName());
  if (cmd & 0x04)
    SetFontSize(Source->FontSize());
  if (cmd & 0x08)
    SetFontStyle(Source->FontStyle());
  if (cmd & 0x10)
    SetFontColor(Source->FontColor());
  if (cmd & 0x20)
    SetAlignment(Source->Alignment());
  if (cmd & 0x40)
    SetLayout(Source->Layout());
  if (cmd & 0x80)
    SetTransparent(Source->Transparent());
  // Follows the font and alignment, so a box that becomes auto-sized here is measured with the
  // copied ones.
  if (cmd & 0x100)
    SetAutoSize(Source->AutoSize());
  if (cmd & 0x200)
    SetWordWrap(Source->WordWrap());
  if (cmd & 0x400)
    SetRowDist(Source->RowDist());
  return true;
}

void TKXCustomLabel::SetHandleBox(const TKXHandleBox& Box, const TKXPixelGrid* Grid)
{
  if (Lock())
    return;
  // The new box comes first because its width is the wrap width. AdjustBounds may then fit an
  // auto-sized text into it, and the lines are noted from the result.
  TKXGraphic::SetHandleBox(Box, Grid);
  AdjustBounds();
  StripWordWrapText();
  Designer().UpdateSelectedObject(this);
}

bool TKXCustomLabel::SizeBy(int X, int Y, const TKXPixelGrid& Grid)
{
  // An auto-sized box follows its text, so stepwise sizing is refused just as for a locked object.
  if (Lock() || FAutoSize)
    return false;
  return TKXGraphic::SizeBy(X, Y, Grid);
}

void TKXCustomLabel::SetEqualToLabelSize()
{
  // Turned off first; otherwise the next AdjustBounds would shrink the box back to its text.
  FAutoSize = false;
  TKXGraphic::SetEqualToLabelSize();
  StripWordWrapText();
}

void TKXCustomLabel::PrintText(TKXPPreview& Preview, long double OriginLeft, long double OriginTop,
                               long double ClipAdjX, long double ClipAdjY, const QString& Text)
{
  TKXGraphic::Print(Preview, OriginLeft, OriginTop, ClipAdjX, ClipAdjY);
  const TPrintPlace B = PrintPlace(OriginLeft, OriginTop, ClipAdjX, ClipAdjY);
  TKXPCanvas& Canvas = Preview.Canvas();
  // Brush and font are set on the canvas before TextBox is called. A transparent text keeps its
  // background colour but uses a clear brush.
  Canvas.Brush() = TKXPBrush{FColor, FTransparent ? bsClear : bsSolid};
  Canvas.Font() = PrintFont();
  // A shaded style prints as it shows: plain.
  const TKXPFontStyle Effect = ExFontStyle == TKXFontStyle::kxfsOutLine ? kxpfsOutLine : kxpfsNone;
  Canvas.TextBox(B.X, B.Y, B.X2, B.Y2, Text, FAlignment, FLayout, FWordWrap, true, FWordWrapGubun, FWordWrapBase,
                 FRowDist, KXPMillimeters, B.OuterClip, B.InnerClip, Effect);
}

void TKXCustomLabel::Print(TKXPPreview& Preview, long double OriginLeft, long double OriginTop, long double ClipAdjX,
                           long double ClipAdjY)
{
  PrintText(Preview, OriginLeft, OriginTop, ClipAdjX, ClipAdjY, GetLabelText());
}

TKXLabelDialogFields TKXCustomLabel::LabelDialogFields() const
{
  TKXLabelDialogFields Fields;
  Fields.Caption = ObjectName() + LanguageText(15);
  Fields.Font = Font();
  Fields.FontColor = FFontColor;
  Fields.BackColor = FColor;
  Fields.Alignment = AlignmentIndex(FAlignment);
  Fields.Layout = static_cast<int>(FLayout);
  Fields.Transparency = FTransparent;
  Fields.WordWrapGubun = FWordWrapGubun ? 1 : 0;
  // The dialog counts from 0 and the object from 1: base 2 is shown as 1, and
  // ApplyLabelDialogFields adds the 1 back.
  Fields.WordWrapBase = FWordWrapBase - 1;
  Fields.RowDist = FRowDist;
  return Fields;
}

void TKXCustomLabel::ApplyLabelDialogFields(const TKXLabelDialogFields& Fields)
{
  SetAlignment(AlignmentOfIndex(Fields.Alignment));
  // Clamped before the cast, so an index such as 7 becomes 2 instead of a value outside the
  // enumeration.
  SetLayout(static_cast<TTextLayout>(std::clamp(Fields.Layout, 0, 2)));
  SetTransparent(Fields.Transparency);
  // The dialog fields carry no wrap switch; it follows from auto size, which the dialog leaves
  // alone.
  SetWordWrap(!FAutoSize);
  SetWordWrapGubun(Fields.WordWrapGubun == 1);
  SetWordWrapBase(Fields.WordWrapBase + 1);
  SetRowDist(Fields.RowDist);
  SetColor(Fields.BackColor);
  SetFontColor(Fields.FontColor);
  SetFont(Fields.Font);
  // Measured once more after the font is set, because SetFont comes after the setters that adjust
  // the bounds themselves. The lines are then noted for the final width.
  AdjustBounds();
  StripWordWrapText();
  Invalidate();
  Designer().UpdateSelectedObject(this);
  MarkDesignModified();
}

bool TKXCustomLabel::RunLabelDialog()
{
  TKXTextDialogs* Dialogs = Designer().TextDialogs();
  TKXLabelDialogFields Fields = LabelDialogFields();
  // Without dialogs, or when the user cancels, the object stays untouched: only the local Fields
  // could have changed.
  if (Dialogs == nullptr || !Dialogs->ShowLabelInfo(Fields))
    return false;
  ApplyLabelDialogFields(Fields);
  return true;
}

bool TKXCustomLabel::BeginInPlaceEditing(bool CtrlASelectsAll, bool SelectAll)
{
  TKXInPlaceEditor* Editor = Designer().InPlaceEditor();
  // A second start while editing runs is refused, so one object never has two requests open.
  if (Editor == nullptr || Editing)
    return false;
  TKXInPlaceEditRequest Request;
  Request.Object = this;
  Request.Bounds = BoundsRect();
  Request.Text = FCaption;
  Request.Font = Font();
  Request.FontColor = FFontColor;
  Request.SelectAll = SelectAll || IsDefaultText(FCaption);
  Request.CtrlASelectsAll = CtrlASelectsAll;
  Request.Changed = [this](const QString& Text) {
    // Emptied first, so the lines are laid out afresh for the new text.
    FCaption.clear();
    SetCaption(Text);
    // The box grows with the lines typed, so that none is hidden below it.
    GrowToHoldText();
    // Only this copy gets 5 extra pixels at the bottom: an object ending at 40 gives the editor 45
    // and itself still ends at 40.
    TRect Bounds = BoundsRect();
    Bounds.Bottom += 5;
    return Bounds;
  };
  Request.Ended = [this] { EndInPlaceEditing(); };
  // The object is hidden while the editor covers it. Both steps precede the opening, so an Ended
  // arriving during it finds Editing set and shows the object again.
  SetVisible(false);
  Editing = true;
  Editor->OpenInPlaceEditor(Request);
  return true;
}

bool TKXCustomLabel::ShowTextEditor(int mode, bool CtrlASelectsAll)
{
  switch (mode) {
  case 1:
    return true;
  case 2:
    RunLabelDialog();
    break;
  case 3:
    BeginInPlaceEditing(CtrlASelectsAll);
    break;
  case 4:
    // Editing is not cleared here; that happens in EndInPlaceEditing, when the editor reports its
    // end through Ended.
    if (Editing && Designer().InPlaceEditor() != nullptr)
      Designer().InPlaceEditor()->CloseInPlaceEditor();
    break;
  default:
    break;
  }
  return false;
}

void TKXCustomLabel::EndInPlaceEditing()
{
  // A repeated end is ignored, so it cannot show an object that was hidden for another reason in
  // the meantime.
  if (!Editing)
    return;
  Editing = false;
  SetVisible(true);
}

TKXLabel::TKXLabel(TKXDesignSurface& AOwner) : TKXCustomLabel(AOwner)
{
  SetObjectType(TObjectType::otLabel);
  SetObjectName(LanguageText(13));
  // IsDefaultText recognises this text, so the first typing starts with it selected.
  SetInitialCaption(LanguageText(14));
}

bool TKXLabel::ShowPropertyEditor(int mode)
{
  return ShowTextEditor(mode, true);
}

TKXMemo::TKXMemo(TKXDesignSurface& AOwner) : TKXCustomLabel(AOwner)
{
  SetObjectType(TObjectType::otMemo);
  SetObjectName(LanguageText(17));
  SetInitialCaption(LanguageText(14));
}

void TKXMemo::Print(TKXPPreview& Preview, long double OriginLeft, long double OriginTop, long double ClipAdjX,
                    long double ClipAdjY)
{
  // The page's own recorder is what the page and thumbnails show: there the
  // memo's text shows as any text's; on paper it leaves no trace.
  if (&Preview == &Designer().InkRecorder())
    TKXCustomLabel::Print(Preview, OriginLeft, OriginTop, ClipAdjX, ClipAdjY);
}

namespace {

std::unique_ptr<TKXGraphic> LabelFromRecord(const TTextRecord& Record, TRecordReadContext& Context)
{
  auto Label = std::make_unique<TKXLabel>(Context.Surface);
  ApplyTextRecord(*Label, Record, TStoredAutoSize::OneIsOff, Context);
  return Label;
}

std::unique_ptr<TKXGraphic> ReadLabelRecord(TLittleEndianReader& Reader, TRecordReadContext& Context)
{
  TTextRecord Record;
  Record.Read(Reader, Context.Stream);
  return LabelFromRecord(Record, Context);
}

std::unique_ptr<TKXGraphic> ReadOld6LabelRecord(TLittleEndianReader& Reader, TRecordReadContext& Context)
{
  // The older layout is read into the same TTextRecord, so both readers share LabelFromRecord from
  // here on.
  TTextRecord Record;
  ReadOld6TextRecord(Reader, Context.Stream, Record);
  return LabelFromRecord(Record, Context);
}

void WriteLabelRecord(TLittleEndianWriter& Writer, const TKXGraphic& Object)
{
  // The cast to a reference throws std::bad_cast for an object of another kind, so no wrong record
  // is written.
  TextRecordOf(dynamic_cast<const TKXLabel&>(Object), TTextRecordKind::Label).Write(Writer, {});
}

// A memo stores its place and look only; its text starts as a new memo's.
std::unique_ptr<TKXGraphic> MemoFromRecord(const TCommonPart& Common, TRecordReadContext& Context)
{
  auto Memo = std::make_unique<TKXMemo>(Context.Surface);
  FinishTextObject(*Memo, Common, Context);
  return Memo;
}

void WriteMemoRecord(TLittleEndianWriter& Writer, const TKXGraphic& Object)
{
  CommonPartOf(dynamic_cast<const TKXMemo&>(Object)).Write(Writer, {});
}

constexpr uint8_t OldTransparentFlag = 0x80;

TAlignment OldAlignment(int32_t Align, TAlignment Default)
{
  // These codes are not the dialog's indexes: here 2 is right and 16 is centre. An unlisted code,
  // such as 1, keeps the alignment passed in.
  switch (Align) {
  case 0:
    return taLeftJustify;
  case 2:
    return taRightJustify;
  case 16:
    return taCenter;
  default:
    return Default;
  }
}

std::vector<std::unique_ptr<TKXGraphic>> MakeOld5Label(TLittleEndianReader& Reader, TOldRecordKind, const TOldBox& Box,
                                                       TKXDesignSurface& Surface)
{
  TOldTextRecord Record;
  Record.Read(Reader);
  auto Label = std::make_unique<TKXLabel>(Surface);
  // Has to precede the setters, which would otherwise mark the design modified one after another.
  Label->BeginRecordRead();
  ApplyDesignFont(*Label, DesignFontOfOld(Record.Font, Record.TextColor, Label->FontStyle()));
  Label->SetColor(static_cast<TColor>(Record.BackColor));
  // Only exactly this value means transparent; any other, even one with further bits set, gives a
  // filled background.
  Label->SetTransparent(Record.Transparent == OldTransparentFlag);
  Label->SetAlignment(OldAlignment(Record.Align, Label->Alignment()));
  Label->SetCaption(Record.Text);
  Label->SetAutoSize(false);
  Label->SetWordWrap(true);
  Label->SetLayout(tlTop);
  // The box is applied before EndRecordRead, which notes the wrap width from it.
  ApplyOldBox(*Label, Box);
  Label->EndRecordRead();
  return OneObject(std::move(Label));
}

} // namespace

const TKXRecordBinding& LabelRecordBinding()
{
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const TKXRecordBinding Row{TObjectType::otLabel, ReadLabelRecord, WriteLabelRecord,
                                    ReadOld6LabelRecord,  {okText},        MakeOld5Label};
  return Row;
}

const TKXRecordBinding& MemoRecordBinding()
{
  // The memo's stored part is a bare TCommonPart, read by the shared templates for both layouts.
  // The null last entry means there is no maker for the oldest records, where a label has
  // MakeOld5Label.
  static const TKXRecordBinding Row{TObjectType::otMemo,
                                    ReadBoundRecord<TCommonPart, MemoFromRecord>,
                                    WriteMemoRecord,
                                    ReadBoundOld6Record<TCommonPart, MemoFromRecord>,
                                    {},
                                    nullptr};
  return Row;
}
