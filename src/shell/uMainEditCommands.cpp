/*
 * Carries out the ribbon's clipboard, undo, font, paragraph, colour and shape commands on the
 * current page's selection. For text and highlight commands the first selected object takes the
 * new value, and SetProperty then copies that group of properties to the rest by bit mask. Shape
 * commands instead change each filled shape by itself. Font, colour, alignment and shape changes
 * run inside ChangeProperty with an undo tag, and the viewport is redrawn afterwards. The last
 * picked colours are kept in fields, so a plain click on a colour button applies them again.
 */
#include "designer/page/KXDPageEdits.h"
#include "designer/view/KXDesigner.h"
#include "document/KXDBarcode.h"
#include "document/KXDLabel.h"
#include "editors/uDevCommon.h"
#include "platform/KXColorBox.h"
#include "platform/Ribbon.h"
#include "shell/uMain.h"
#include "shell/uMainIcons.h"
#include "shell/uMainRibbon.h"

#include <QAction>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontComboBox>
#include <QIconEngine>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <initializer_list>

namespace {

using ot = TObjectType;

bool IsOneOf(ot Kind, std::initializer_list<ot> Kinds)
{
  return std::find(Kinds.begin(), Kinds.end(), Kind) != Kinds.end();
}

// The text kinds the font and font-colour commands change.
bool IsFontTextKind(ot Kind)
{
  return IsOneOf(Kind, {ot::otLabel, ot::otData, ot::otWordArt, ot::otFxLabel, ot::otDF, ot::otAutoCD});
}

// The text kinds the paragraph and highlight commands change.
bool IsParagraphTextKind(ot Kind)
{
  // A rich label passes here but not in IsFontTextKind, so the font and font-colour commands leave
  // it alone.
  return IsFontTextKind(Kind) || Kind == ot::otRichLabel;
}

// The first object as a text of the kinds Accepts lets through, else none.
TKXCustomLabel* TextOf(TKXGraphic* First, bool (*Accepts)(ot))
{
  // A null First comes back as null, so callers can pass FirstSelectedObject() straight in and
  // test the result once.
  return First != nullptr && Accepts(First->ObjectType()) ? dynamic_cast<TKXCustomLabel*>(First) : nullptr;
}

// Copies the reference's properties of the group bits to the rest of the selection.
void CopyToOthers(TKXDesigner& Designer, const TKXGraphic* First, int Group)
{
  // What a bit means depends on the kind of First: the font name is 2 for a text but 1 for a
  // barcode. First must already hold the new values.
  for (TKXGraphic* Other : Designer.AllSelectedObjects())
    if (Other != First)
      Other->SetProperty(First, Group);
}

// The text a ribbon box for a font or size item shows.
QString TextOfBox(QAction* Item)
{
  // Takes the first combo box among the item's editors. With none the text is empty, which a size
  // command then rejects as no number.
  if (auto* Editor = qobject_cast<TKXBarEditItem*>(Item))
    for (QWidget* Shown : Editor->Editors())
      if (auto* Box = qobject_cast<QComboBox*>(Shown))
        return Box->currentText();
  return {};
}

// Eases the shape commands past lines and arrows, which may be selected together with filled
// shapes.
bool IsFilledShape(ot Kind)
{
  return Kind == ot::otRect || Kind == ot::otEllipse || Kind == ot::otRoundRect;
}

// The colour a ribbon colour box shows.
TColor ColorOfBox(QAction* Item)
{
  if (auto* Editor = qobject_cast<TKXBarEditItem*>(Item))
    for (QWidget* Shown : Editor->Editors())
      if (auto* Box = qobject_cast<TKXColorBox*>(Shown))
        return Box->ColorValue();
  return clBlack;
}

// The office-style picker in a ribbon item's menu; Chosen hears every colour it reports.
void BuildColorPicker(QAction* Item, TColor DefaultColor, const QString& DefaultCaption,
                      const std::function<void(const TColorPickerController&)>& Chosen)
{
  // The item must already have its menu. Chosen is copied into the connection, so it may outlive
  // this call, and the connection ends with the item.
  QMenu* Menu = Item->menu();
  Menu->setObjectName(Item->objectName());
  auto* Picker = new TColorPickerController(Menu, DefaultColor, DefaultCaption);
  QObject::connect(Picker, &TColorPickerController::OnColorChanged, Item,
                   [Chosen](const TColorPickerController* Sender) { Chosen(*Sender); });
}

// The command's theme picture with a bar of a colour along its foot; it
// keeps the picture's theme name.
class TColorBarIconEngine : public QIconEngine {
public:
  TColorBarIconEngine(const QIcon& Plain, TColor Color) : FPlain(Plain), FColor(Color) {}

  void paint(QPainter* Painter, const QRect& Rect, QIcon::Mode Mode, QIcon::State State) override
  {
    // Goes through pixmap() so that painted and fetched pictures carry the same bar.
    Painter->drawPixmap(Rect, pixmap(Rect.size(), Mode, State));
  }

  QPixmap pixmap(const QSize& Size, QIcon::Mode Mode, QIcon::State State) override
  {
    // The bar's place is given in the pixels of a 16-pixel picture.
    QImage Glyph = FPlain.pixmap(16, 16, Mode, State).toImage();
    // A command without a picture still gets its bar, on a transparent ground.
    if (Glyph.isNull()) {
      Glyph = QImage(16, 16, QImage::Format_ARGB32);
      Glyph.fill(Qt::transparent);
    }
    // The bar is painted before scaling, so it grows with the picture: at 32 by 32 both are
    // doubled. A size of 48 by 32 gives 32 by 32, as the proportions are kept.
    return QPixmap::fromImage(PaintColorBar(Glyph, FColor).scaled(Size, Qt::KeepAspectRatio, Qt::SmoothTransformation));
  }

  // QIcon asks for a copy when it detaches, and the caller owns it.
  QIconEngine* clone() const override { return new TColorBarIconEngine(FPlain, FColor); }
  QString iconName() override { return FPlain.name(); }

private:
  QIcon FPlain;
  TColor FColor;
};

void ShowColorBar(QAction* Item, TColor Color)
{
  // Starts from the theme picture by object name, not from the item's present icon, so a new bar
  // replaces the old one instead of being painted over it. The QIcon takes ownership of the
  // engine.
  Item->setIcon(QIcon(new TColorBarIconEngine(MainIcons::Icon(Item->objectName()), Color)));
}

} // namespace

// Needs FControls filled, and is meant to run once: a second run would connect each command twice
// and carry it out twice per click.
void TfrmMain::WireEditCommands()
{
  const TMainControls& C = FControls;
  connect(C.lbtnPaste, &QAction::triggered, this, &TfrmMain::lbtnPasteClick);
  connect(C.btnCut, &QAction::triggered, this, &TfrmMain::btnCutClick);
  connect(C.btnCopy, &QAction::triggered, this, &TfrmMain::btnCopyClick);
  connect(C.btnDelete, &QAction::triggered, this, &TfrmMain::btnDeleteClick);
  connect(C.btnUndo, &QAction::triggered, this, &TfrmMain::btnUndoClick);
  WireTextCommands();
  WireColorCommands();
}

// The menu items have no handlers of their own. Each triggers its ribbon command, so a change to a
// command's behaviour reaches ribbon and menu together. Both menus must exist before this runs.
void TfrmMain::AddEditMenuItems()
{
  const TMainControls& C = FControls;
  const struct {
    QMenu* Menu;
    const char* Name;
    const char* Caption;
    QAction* Command;
  } Items[] = {{FObjectMenu, "miCut", "Cut", C.btnCut},        {FObjectMenu, "miCopy", "Copy", C.btnCopy},
               {FObjectMenu, "miPaste", "Paste", C.lbtnPaste}, {FObjectMenu, "miClear", "Clear", C.btnDelete},
               {FDesignerMenu, "N2", "Cancel", C.btnUndo},     {FDesignerMenu, "N3", "Paste", C.lbtnPaste}};
  for (const auto& Item : Items) {
    QAction* Action = Item.Menu->addAction(QString::fromLatin1(Item.Caption));
    Action->setObjectName(QString::fromLatin1(Item.Name));
    // Copied out of the row because the lambdas below outlive the Items array.
    QAction* Command = Item.Command;
    connect(Action, &QAction::triggered, Command, &QAction::trigger);
    // Each item is on exactly when its ribbon command is.
    connect(Item.Menu, &QMenu::aboutToShow, Action, [Action, Command] { Action->setEnabled(Command->isEnabled()); });
  }
}

// Null when there is no page, nothing is selected, or the selection is led by something that is
// not a single object. A result other than null also proves that CurrentDesigner() is not null,
// which the handlers rely on when they use the designer without testing it.
TKXGraphic* TfrmMain::FirstSelectedObject() const
{
  TKXDesigner* Designer = CurrentDesigner();
  if (Designer == nullptr || Designer->SelectedObjects().empty())
    return nullptr;
  return AsObject(Designer->SelectedObjects().front());
}

void TfrmMain::lbtnPasteClick()
{
  TKXDesigner* Designer = CurrentDesigner();
  // While a property is being edited the page's objects are left alone; delete and undo keep the
  // same rule.
  if (Designer == nullptr || Designer->PropertyEditing())
    return;
  Designer->Clipboard().PasteFromClipboard(true);
  Designer->viewport()->update();
}

void TfrmMain::btnCutClick()
{
  if (TKXDesigner* Designer = CurrentDesigner())
    Designer->Clipboard().CutToClipboard();
}

void TfrmMain::btnCopyClick()
{
  if (TKXDesigner* Designer = CurrentDesigner())
    Designer->Clipboard().CopyToClipboard();
}

void TfrmMain::btnDeleteClick()
{
  TKXDesigner* Designer = CurrentDesigner();
  if (Designer != nullptr && !Designer->PropertyEditing())
    Designer->RemoveSelectedObject();
}

void TfrmMain::btnUndoClick()
{
  TKXDesigner* Designer = CurrentDesigner();
  if (Designer == nullptr || Designer->PropertyEditing())
    return;
  Designer->Page().Undo().Undo();
  // What the step took back may be what the commands and boxes show.
  KXDesignerAfterSelectedChange(Designer, Designer->SelectedObjects(),
                                static_cast<int>(Designer->SelectedObjects().size()));
}

void TfrmMain::ShowEditCommandState()
{
  const TKXDesigner* Designer = CurrentDesigner();
  // Paste depends on the shared buffer and not on the page's own contents, while Undo depends on
  // the steps of this page. With no page both go off.
  SetEnabledWhenDifferent(FControls.lbtnPaste, Designer != nullptr && msBuffer.size() > 0);
  SetEnabledWhenDifferent(FControls.btnUndo, Designer != nullptr && Designer->Page().Undo().UndoSteps().Count() > 0);
}

void TfrmMain::WireColorCommands()
{
  const TMainControls& C = FControls;
  // clDefault stands for the automatic choice here and is turned into a real colour when
  // btnFontColorClick applies it.
  BuildColorPicker(C.btnFontColor, clDefault, QStringLiteral("Auto Color"),
                   [this](const TColorPickerController& Picker) {
                     // The field is set first because btnFontColorClick takes no colour and reads
                     // it from there.
                     FFontColor = Picker.Color();
                     ShowColorBar(FControls.btnFontColor, FFontColor);
                     btnFontColorClick();
                   });
  // A click on the button itself, without opening the picker, applies the colour chosen last.
  connect(C.btnFontColor, &QAction::triggered, this, &TfrmMain::btnFontColorClick);
  // As the highlight picker starts: on its default colour, not on its transparent entry.
  FHighlightTransparent = false;
  BuildColorPicker(C.btnBGColor, clWindow, QStringLiteral("background Transparent"),
                   [this](const TColorPickerController& Picker) {
                     // Both fields must be set before the click handler runs, since it looks at
                     // the transparent flag first and at the colour after that.
                     FHighlightTransparent = Picker.IsTrans();
                     FHighlightColor = Picker.Color();
                     ShowColorBar(FControls.btnBGColor, FHighlightColor);
                     btnBGColorClick();
                   });
  connect(C.btnBGColor, &QAction::triggered, this, &TfrmMain::btnBGColorClick);

  for (QAction* Item : {C.eiFigureFillColor, C.eiFigureDrawColor}) {
    // Worked out once per item and captured by value, so each box reports its own kind of change
    // to the shared handler.
    const TShapeColorChange What = Item == C.eiFigureFillColor ? TShapeColorChange::Fill : TShapeColorChange::Line;
    if (auto* Editor = qobject_cast<TKXBarEditItem*>(Item))
      for (QWidget* Shown : Editor->Editors())
        if (auto* Box = qobject_cast<TKXColorBox*>(Shown))
          connect(Box, &TKXColorBox::ColorChosen, this, [this, What] { eiFigureFillColorChange(What); });
  }
  // Uses triggered, which follows a user's click. The handler clears this box itself when a fill
  // is chosen, and setChecked does not send triggered, so that does not start a second change.
  connect(C.cbFigureTransfer, &QAction::triggered, this,
          [this] { eiFigureFillColorChange(TShapeColorChange::Transparency); });
  if (auto* Editor = qobject_cast<TKXBarEditItem*>(C.seFigureDrawWidth))
    for (QWidget* Shown : Editor->Editors())
      if (auto* Box = qobject_cast<QDoubleSpinBox*>(Shown))
        connect(Box, &QDoubleSpinBox::valueChanged, this, [this](double WidthMM) {
          FFigureDrawWidthMM = WidthMM;
          eiFigureFillColorChange(TShapeColorChange::LineWidth);
        });
}

// Repaints the bars and nothing else: FFontColor and FHighlightColor keep the colours chosen last.
void TfrmMain::PaintColorBars(TColor FontColor, TColor BackColor)
{
  ShowColorBar(FControls.btnFontColor, FontColor);
  ShowColorBar(FControls.btnBGColor, BackColor);
}

void TfrmMain::btnFontColorClick()
{
  TKXDesigner* Designer = CurrentDesigner();
  TKXCustomLabel* Text = TextOf(FirstSelectedObject(), IsFontTextKind);
  if (Text == nullptr)
    return;
  // The change captures locals by reference, so it relies on ChangeProperty running it before
  // returning. The whole selection is handed over, as the copy below touches the other objects
  // too.
  Designer->Page().Edits().ChangeProperty(Designer->AllSelectedObjects(), UndoTag::FontColor, [&] {
    // The automatic colour is the one text has by default.
    Text->SetFontColor(FFontColor == clDefault ? clBlack : FFontColor);
    CopyToOthers(*Designer, Text, 16);
  });
  Designer->viewport()->update();
}

void TfrmMain::btnBGColorClick()
{
  TKXDesigner* Designer = CurrentDesigner();
  TKXGraphic* First = FirstSelectedObject();
  // A selection led by a group has no first object to take the colour.
  if (First == nullptr)
    return;
  // One list serves the undo step and the loop, so both cover the same objects.
  const std::vector<TKXGraphic*> Selected = Designer->AllSelectedObjects();
  Designer->Page().Edits().ChangeProperty(Selected, UndoTag::TextBackground, [&] {
    // The first object alone decides the branch: a text takes the colour as its highlight, another
    // kind takes it as its brush.
    if (TKXCustomLabel* Text = TextOf(First, IsParagraphTextKind)) {
      if (FHighlightTransparent) {
        Text->SetTransparent(true);
      } else {
        Text->SetTransparent(false);
        Text->SetColor(FHighlightColor);
      }
      // 129 joins bits 128 and 1, so one call copies both groups.
      CopyToOthers(*Designer, First, 129);
      return;
    }
    First->SetBrush({FHighlightColor, bsSolid});
    // For objects that match their brush colour, the pen has to follow by hand. The pen is copied,
    // recoloured and set back, which keeps its other settings.
    if (First->MatchBrushColor()) {
      TPen Pen = First->Pen();
      Pen.Color = FHighlightColor;
      First->SetPen(Pen);
    }
    for (TKXGraphic* Other : Selected) {
      if (Other == First)
        continue;
      Other->SetProperty(First, 3);
      // Reads the object's own brush after the copy, not FHighlightColor, so pen and brush agree
      // whatever the object took over.
      if (Other->MatchBrushColor()) {
        TPen Pen = Other->Pen();
        Pen.Color = Other->Brush().Color;
        Other->SetPen(Pen);
      }
    }
  });
  Designer->viewport()->update();
}

// One handler for four controls, with What telling which one spoke. It does not go through the
// first object, so a filled shape anywhere in a mixed selection is changed, even when a group or a
// text leads it.
void TfrmMain::eiFigureFillColorChange(TShapeColorChange What)
{
  TKXDesigner* Designer = CurrentDesigner();
  if (Designer == nullptr || Designer->SelectedObjects().empty())
    return;
  const std::vector<TKXGraphic*> Selected = Designer->AllSelectedObjects();
  // Read up front because two cases need it: a new fill, and the return from transparent to solid.
  const TColor Fill = ColorOfBox(FControls.eiFigureFillColor);
  Designer->Page().Edits().ChangeProperty(Selected, UndoTag::BrushAndPen, [&] {
    for (TKXGraphic* Object : Selected) {
      // Other kinds stay as they are, though they are part of the list given to ChangeProperty.
      if (!IsFilledShape(Object->ObjectType()))
        continue;
      TBrush Brush = Object->Brush();
      TPen Pen = Object->Pen();
      switch (What) {
      case TShapeColorChange::Fill:
        // A new fill shows: the transparency box goes off.
        Brush = {Fill, bsSolid};
        FControls.cbFigureTransfer->setChecked(false);
        break;
      case TShapeColorChange::Line:
        Pen.Color = ColorOfBox(FControls.eiFigureDrawColor);
        break;
      case TShapeColorChange::Transparency:
        // Checked, the brush goes clear and keeps its colour. Unchecked, a clear brush becomes
        // solid in the box's colour, while a brush that is not clear is left alone.
        if (FControls.cbFigureTransfer->isChecked())
          Brush.Style = bsClear;
        else if (Brush.Style == bsClear)
          Brush = {Fill, bsSolid};
        break;
      case TShapeColorChange::LineWidth:
        Object->SetPenWidthMM(FFigureDrawWidthMM);
        break;
      }
      Object->SetBrush(Brush);
      Object->SetPen(Pen);
    }
  });
  Designer->viewport()->update();
}

void TfrmMain::WireTextCommands()
{
  const TMainControls& C = FControls;
  if (auto* Editor = qobject_cast<TKXBarEditItem*>(C.cbFont))
    for (QWidget* Shown : Editor->Editors())
      if (auto* Box = qobject_cast<QComboBox*>(Shown))
        connect(Box, &QComboBox::textActivated, this, [this] { cbFontChange(TFontChange::Name); });
  if (auto* Editor = qobject_cast<TKXBarEditItem*>(C.cbFontSize))
    for (QWidget* Shown : Editor->Editors())
      if (auto* Box = qobject_cast<QComboBox*>(Shown)) {
        // Covers a choice from the list; typed text is caught by the line edit below, so the box
        // has to be editable for lineEdit() to exist.
        connect(Box, &QComboBox::textActivated, this, [this] { cbFontChange(TFontChange::Size); });
        // A typed size counts once the box is left, by Return, Tab or a click elsewhere.
        connect(Box->lineEdit(), &QLineEdit::editingFinished, this, [this, Box] {
          // Return and then leaving the box both send editingFinished. The flag is cleared before
          // the change is made, so the second signal ends here and one typed size is applied once.
          if (!Box->lineEdit()->isModified())
            return;
          Box->lineEdit()->setModified(false);
          cbFontChange(TFontChange::Size);
        });
      }
  for (QAction* Style : {C.btnBold, C.btnItalic, C.btnUnderLine, C.btnStrikeOut})
    connect(Style, &QAction::triggered, this, [this] { cbFontChange(TFontChange::Style); });
  // The number is a direction, not an amount: the next size comes from the ribbon's list.
  connect(C.btnFontSizeIn, &QAction::triggered, this, [this] { btnFontSizeInClick(1); });
  connect(C.btnFontSizeOut, &QAction::triggered, this, [this] { btnFontSizeInClick(-1); });
  connect(C.btnHArLeft, &QAction::triggered, this, [this] { btnHArLeftClick(taLeftJustify); });
  connect(C.btnHArCenter, &QAction::triggered, this, [this] { btnHArLeftClick(taCenter); });
  connect(C.btnHArRight, &QAction::triggered, this, [this] { btnHArLeftClick(taRightJustify); });
  connect(C.btnVArTop, &QAction::triggered, this, [this] { btnVArTopClick(tlTop); });
  connect(C.btnVArCenter, &QAction::triggered, this, [this] { btnVArTopClick(tlCenter); });
  connect(C.btnVArBottom, &QAction::triggered, this, [this] { btnVArTopClick(tlBottom); });
  // Go by the sign and not by the names: btnFontLineGapReduce adds half a millimetre and
  // btnLineGapReduce takes it away.
  connect(C.btnFontLineGapReduce, &QAction::triggered, this, [this] { btnLineGapClick(0.5L); });
  connect(C.btnLineGapReduce, &QAction::triggered, this, [this] { btnLineGapClick(-0.5L); });
}

// Reads the new value from the ribbon boxes and buttons, so they must show it before the call.
// What says which part of the font to change; the other parts stay. Texts and barcodes are handled
// apart, because a barcode keeps its font in bcFont and numbers its property groups differently.
void TfrmMain::cbFontChange(TFontChange What)
{
  TKXDesigner* Designer = CurrentDesigner();
  TKXGraphic* First = FirstSelectedObject();
  if (First == nullptr)
    return;
  bool SizeOk = false;
  const int Size = TextOfBox(FControls.cbFontSize).trimmed().toInt(&SizeOk);
  // " 12 " counts as 12, while an empty box, "12.5" or "0" ends here. For a name or style change
  // the size box does not matter.
  if (What == TFontChange::Size && (!SizeOk || Size <= 0))
    return;
  const QString Family = TextOfBox(FControls.cbFont);
  // A box reports one choice more than once; a choice the first object already shows changes nothing.
  auto* Code = First->ObjectType() == ot::otBarcode ? dynamic_cast<TKXBarcode*>(First) : nullptr;
  const QFont Shown = Code != nullptr ? Code->bcFont() : First->Font();
  // The comparison looks at the first object alone. A style change is not compared, as its buttons
  // say what is wanted.
  if ((What == TFontChange::Name && Shown.family() == Family) ||
      (What == TFontChange::Size && Shown.pointSize() == Size))
    return;
  // Other kinds have no font these commands change.
  TKXCustomLabel* Text = TextOf(First, IsFontTextKind);
  if (Text == nullptr && Code == nullptr)
    return;
  const TMainControls& C = FControls;
  Designer->Page().Edits().ChangeProperty(Designer->AllSelectedObjects(), UndoTag::Font, [&] {
    // Set beside each change so that the copy carries just the part that changed: choosing a name
    // leaves the sizes of the other objects alone.
    int Group = 0;
    if (Text != nullptr) {
      switch (What) {
      case TFontChange::Name:
        Text->SetFontName(Family);
        Group = 2;
        break;
      case TFontChange::Size:
        Text->SetFontSize(Size);
        Group = 4;
        break;
      case TFontChange::Style: {
        // Built afresh from all four buttons, so it replaces the whole set: with bold and
        // underline checked, a text that was italic becomes bold and underlined and loses the
        // italic.
        TFontStyles Styles;
        const std::pair<QAction*, TFontStyle> Buttons[] = {
            {C.btnBold, fsBold}, {C.btnItalic, fsItalic}, {C.btnUnderLine, fsUnderline}, {C.btnStrikeOut, fsStrikeOut}};
        for (const auto& [Button, Style] : Buttons)
          if (Button->isChecked())
            Styles = Styles.With(Style);
        Text->SetFontStyle(Styles);
        Group = 8;
        break;
      }
      }
    } else {
      // A working copy, so parts not named by What, such as the family during a size change, go
      // back unchanged.
      QFont Font = Code->bcFont();
      switch (What) {
      case TFontChange::Name:
        Font.setFamily(Family);
        Group = 1;
        break;
      case TFontChange::Size:
        Font.setPointSize(Size);
        Group = 2;
        break;
      case TFontChange::Style:
        // A barcode's text keeps its strike-out.
        Font.setBold(C.btnBold->isChecked());
        Font.setItalic(C.btnItalic->isChecked());
        Font.setUnderline(C.btnUnderLine->isChecked());
        Group = 4;
        break;
      }
      Code->SetbcFont(Font);
    }
    // Passes First and not Text, since Text is null when a barcode leads the selection.
    CopyToOthers(*Designer, First, Group);
    // Word art draws its letters to its own frame.
    for (TKXGraphic* Object : Designer->AllSelectedObjects())
      if (TKXCustomLabel* Changed = TextOf(Object, IsFontTextKind); Changed && Object->ObjectType() != ot::otWordArt)
        Changed->GrowToHoldText();
  });
  Designer->viewport()->update();
}

void TfrmMain::btnFontSizeInClick(int Step)
{
  const std::vector<int>& Sizes = TMainRibbon::FontSizes();
  bool Ok = false;
  const int Shown = TextOfBox(FControls.cbFontSize).trimmed().toInt(&Ok);
  // Used when the box holds no number: stepping up starts at the smallest size, stepping down at
  // the largest.
  int Next = Step > 0 ? Sizes.front() : Sizes.back();
  if (Ok) {
    // A size between two of the list steps to the neighbour on that side.
    if (Step > 0) {
      // Relies on the list being in ascending order. If it held 10, 12 and 14, a shown 12 would
      // step to 14 or 10, and a shown 13 to 14 or 12. At or past an end the result is that end.
      const auto Above = std::upper_bound(Sizes.begin(), Sizes.end(), Shown);
      Next = Above != Sizes.end() ? *Above : Sizes.back();
    } else {
      const auto Below = std::lower_bound(Sizes.begin(), Sizes.end(), Shown);
      Next = Below != Sizes.begin() ? *(Below - 1) : Sizes.front();
    }
  }
  // Must come before cbFontChange, which reads the size from the box. At the end of the list the
  // size does not change, and cbFontChange then returns without an undo step if the first object
  // already has it.
  TMainRibbon::ShowInBoxes(FControls.cbFontSize, QString::number(Next));
  cbFontChange(TFontChange::Size);
}

void TfrmMain::btnHArLeftClick(TAlignment Value)
{
  ApplyParagraph(UndoTag::Alignment, 32, [Value](TKXCustomLabel& Text) { Text.SetAlignment(Value); });
}

void TfrmMain::btnVArTopClick(TTextLayout Value)
{
  ApplyParagraph(UndoTag::Layout, 64, [Value](TKXCustomLabel& Text) { Text.SetLayout(Value); });
}

// Shared by horizontal and vertical alignment. Change is applied to the first object, and Group
// must name the same property, or the rest of the selection would not follow.
void TfrmMain::ApplyParagraph(int Tag, int Group, const std::function<void(TKXCustomLabel&)>& Change)
{
  TKXDesigner* Designer = CurrentDesigner();
  TKXGraphic* First = FirstSelectedObject();
  if (First == nullptr)
    return;
  // When the first object is no such text nothing changes, but the buttons below are still set
  // back to what it shows.
  if (TKXCustomLabel* Text = TextOf(First, IsParagraphTextKind)) {
    Designer->Page().Edits().ChangeProperty(Designer->AllSelectedObjects(), Tag, [&] {
      Change(*Text);
      CopyToOthers(*Designer, First, Group);
    });
    Designer->viewport()->update();
  }
  // A click toggles its button; the buttons show the text's paragraph again.
  ShowSelectionParagraph(First);
}

void TfrmMain::btnLineGapClick(long double DeltaMM)
{
  TKXDesigner* Designer = CurrentDesigner();
  TKXCustomLabel* Text = TextOf(FirstSelectedObject(), IsParagraphTextKind);
  if (Text == nullptr)
    return;
  // The gap stops at zero: 0.3 less 0.5 gives 0, not -0.2. The others take the first text's
  // resulting gap and not the step, so differing gaps become equal.
  Text->SetRowDist(std::max<long double>(0, Text->RowDist() + DeltaMM));
  CopyToOthers(*Designer, Text, 1024);
  Designer->viewport()->update();
}
