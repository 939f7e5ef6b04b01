/*
 * Edits one rich text in a dialog and hands the result back through a fields structure. Load fills
 * the text area before the dialog is shown, showEvent then places the cursor and applies
 * justification, and Save copies out what the OK button stored. Toolbar handlers change the text
 * by merging partial character formats or setting the paragraph alignment, while
 * RichEditSelectionChange works the other way and brings the toolbar in line with the cursor.
 * FUpdate keeps these two directions from feeding each other. RtfIntName marks that
 * btnDesignerDELClick has built the texts Save reads.
 */
#include "editors/UCharacterEdit.h"

#include "common/KXLanguageResource.h"
#include "document/KXDTextDialogs.h"
#include "editors/KXDialogControls.h"
#include "editors/UFillColor.h"
#include "platform/Registry.h"
#include "platform/TextEdits.h"
#include "platform/rtf/RtfReader.h"
#include "platform/rtf/RtfWriter.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFontComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int StartPointSize = 10;
const char* const SettingsKey = "\\Software\\Quorvel\\Vanta Mark9_ENG";

// Gives Arial when the key does not open or the value is empty, so the name is never empty.
QString UserFontName()
{
  TRegistry Registry;
  const QString Name = Registry.OpenKey(QString::fromLatin1(SettingsKey), true)
                           ? Registry.ReadString(QStringLiteral("UseFont"))
                           : QString();
  return Name.isEmpty() ? QStringLiteral("Arial") : Name;
}

} // namespace

// The size list and the first font are set before any signal is connected, so filling the boxes
// here runs no handler.
TfrmCharacterEdit::TfrmCharacterEdit(QWidget* Parent)
    : QDialog(Parent), RichEdit(Named(new TKXTextEdit(this), "RichEdit")),
      CBFontName(Named(new QFontComboBox(this), "CBFontName")), CBFontSize(Named(new QComboBox(this), "CBFontSize")),
      btnBold(NewToolButton("btnBold", 174)), btnItalic(NewToolButton("btnItalic", 175)),
      btnUnderLine(NewToolButton("btnUnderLine", 176)), btnStrikeOut(NewToolButton("btnStrikeOut", 177)),
      btnFontColor(NewToolButton("btnFontColor", 178)), ColorDialog(Named(new QColorDialog(this), "ColorDialog")),
      btnFillColor(NewToolButton("btnFillColor", 179)), btnLeft(NewToolButton("btnLeft", 180)),
      btnCenter(NewToolButton("btnCenter", 181)), btnRight(NewToolButton("btnRight", 182)),
      btnBothSides(NewToolButton("btnBothSides", 183)),
      btnDesignerDEL(Named(new QPushButton(LanguageText(69), this), "btnDesignerDEL"))
{
  setObjectName(QStringLiteral("frmCharacterEdit"));
  setWindowTitle(LanguageText(169) + LanguageText(15));
  ColorDialog->setOption(QColorDialog::DontUseNativeDialog);
  for (int Size : {4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72})
    CBFontSize->addItem(QString::number(Size));
  CBFontSize->setCurrentText(QString::number(StartPointSize));
  for (QToolButton* Button :
       {btnBold, btnItalic, btnUnderLine, btnStrikeOut, btnLeft, btnCenter, btnRight, btnBothSides})
    Button->setCheckable(true);
  // AlignButtonClick picks the alignment by these tags; btnBothSides needs none because it has its
  // own handler.
  btnLeft->setProperty("Tag", 1);
  btnCenter->setProperty("Tag", 2);
  btnRight->setProperty("Tag", 3);
  BuildToolbar();
  SetEditorFont(UserFontName());
  SetEditColor(clWindow);

  // Both signals are needed: a format change at a resting cursor does not move it, and moving to a
  // paragraph that differs only in alignment does not change the character format.
  connect(RichEdit, &QTextEdit::currentCharFormatChanged, this, [this] { RichEditSelectionChange(); });
  connect(RichEdit, &QTextEdit::cursorPositionChanged, this, [this] { RichEditSelectionChange(); });
  // clicked comes from the user and not from setChecked, so the buttons need no FUpdate test; the
  // two font boxes below also signal changes made by code.
  for (QToolButton* Button : {btnBold, btnItalic, btnUnderLine, btnStrikeOut})
    connect(Button, &QToolButton::clicked, this, [this, Button](bool Down) { StyleButtonClick(Button, Down); });
  for (QToolButton* Button : {btnLeft, btnCenter, btnRight})
    connect(Button, &QToolButton::clicked, this, [this, Button] { AlignButtonClick(Button); });
  connect(btnBothSides, &QToolButton::clicked, this, [this] { btnBothSidesClick(); });
  connect(btnFontColor, &QToolButton::clicked, this, [this] { btnFontColorClick(); });
  connect(btnFillColor, &QToolButton::clicked, this, [this] { btnFillColorClick(); });
  connect(btnDesignerDEL, &QPushButton::clicked, this, [this] { btnDesignerDELClick(); });
  connect(CBFontSize, &QComboBox::currentTextChanged, this, [this](const QString& Text) {
    // toInt gives 0 for text that is no number, so such text is dropped along with zero and
    // negative sizes.
    if (FUpdate || Text.toInt() <= 0)
      return;
    QTextCharFormat Format;
    Format.setFontPointSize(Text.toInt());
    MergeFormat(Format);
  });
  connect(CBFontName, &QFontComboBox::currentFontChanged, this, [this](const QFont& Font) {
    if (FUpdate)
      return;
    QTextCharFormat Format;
    Format.setFontFamilies(QStringList{Font.family()});
    MergeFormat(Format);
  });
}

QToolButton* TfrmCharacterEdit::NewToolButton(const char* Name, int TextId)
{
  auto* Button = Named(new QToolButton(this), Name);
  Button->setText(LanguageText(TextId));
  Button->setToolTip(LanguageText(TextId));
  return Button;
}

void TfrmCharacterEdit::BuildToolbar()
{
  auto* Toolbar = new QHBoxLayout;
  Toolbar->addWidget(CBFontName);
  Toolbar->addWidget(CBFontSize);
  for (QToolButton* Button : {btnBold, btnItalic, btnUnderLine, btnStrikeOut, btnFontColor, btnFillColor, btnLeft,
                              btnCenter, btnRight, btnBothSides})
    Toolbar->addWidget(Button);
  Toolbar->addStretch();
  Toolbar->addWidget(btnDesignerDEL);
  auto* Column = new QVBoxLayout(this);
  Column->addLayout(Toolbar);
  Column->addWidget(RichEdit, 1);
}

// The default font covers text without a font of its own, the current font what is typed next.
// FUpdate stops the font box from merging the name it is only being shown.
void TfrmCharacterEdit::SetEditorFont(const QString& Name)
{
  const QFont Font(Name, StartPointSize);
  FUpdate = true;
  CBFontName->setCurrentFont(Font);
  FUpdate = false;
  RichEdit->document()->setDefaultFont(Font);
  RichEdit->setCurrentFont(Font);
}

// Call it before showing the dialog, as the justification noted here is applied in showEvent.
// NewText wins over any Rtf passed along; text not recognised as RTF is taken as plain text.
void TfrmCharacterEdit::Load(const TKXCharacterEditFields& Fields)
{
  setWindowTitle(Fields.Caption);
  mbBothSide = Fields.BothSide;
  if (Fields.NewText) {
    RtfFileName.clear();
    RichEdit->clear();
    SetEditorFont(QStringLiteral("Arial"));
  } else if (IsRtfText(Fields.Rtf)) {
    ReadRtf(QStringView(Fields.Rtf), *RichEdit->document());
  } else {
    RichEdit->setPlainText(Fields.Rtf);
  }
  // A transparent fill changes nothing here: a newly built dialog already has clWindow and
  // RtfFillChk set.
  if (!Fields.FillTransparent) {
    SetEditColor(Fields.FillColor);
    RtfFillChk = false;
  }
}

// Only copies what btnDesignerDELClick prepared; it does not read the text area itself.
void TfrmCharacterEdit::Save(TKXCharacterEditFields& Fields) const
{
  Fields.BothSide = mbBothSide;
  if (!RtfIntName)
    return;
  Fields.Rtf = RtfFileName;
  Fields.RealText = rtfRealText;
  Fields.FillTransparent = RtfFillChk;
  Fields.FillColor = FEditColor;
}

void TfrmCharacterEdit::showEvent(QShowEvent* Event)
{
  QDialog::showEvent(Event);
  RichEdit->document()->setModified(false);
  RichEdit->setFocus();
  // The cursor goes to the start before justification is applied, because setAlignment works on
  // the paragraph at the cursor.
  RichEdit->moveCursor(QTextCursor::Start);
  if (mbBothSide) {
    // setChecked emits no clicked signal, so the handler has to be called directly.
    btnBothSides->setChecked(true);
    btnBothSidesClick();
  }
  // Needed even if the cursor was already at the start and no signal came.
  RichEditSelectionChange();
}

void TfrmCharacterEdit::RichEditSelectionChange()
{
  const QTextCharFormat Format = RichEdit->currentCharFormat();
  // The font boxes signal at once when set; without the flag, merely selecting text of mixed fonts
  // would give it all one font and size.
  FUpdate = true;
  // Weights above Bold, such as Black, also show as bold.
  btnBold->setChecked(Format.fontWeight() >= QFont::Bold);
  btnItalic->setChecked(Format.fontItalic());
  btnUnderLine->setChecked(Format.fontUnderline());
  btnStrikeOut->setChecked(Format.fontStrikeOut());
  const QFont Font = Format.font();
  // pointSize is -1 for a font sized in pixels; the box then keeps its entry.
  if (Font.pointSize() > 0)
    CBFontSize->setCurrentText(QString::number(Font.pointSize()));
  CBFontName->setCurrentFont(Font);
  const Qt::Alignment Alignment = RichEdit->alignment();
  btnBothSides->setChecked(Alignment.testFlag(Qt::AlignJustify));
  btnRight->setChecked(Alignment.testFlag(Qt::AlignRight));
  btnCenter->setChecked(Alignment.testFlag(Qt::AlignHCenter));
  btnLeft->setChecked(!btnBothSides->isChecked() && !btnRight->isChecked() && !btnCenter->isChecked());
  FUpdate = false;
}

// Only the properties set in Format change, so making a mixed selection bold keeps its fonts and
// colours. Without a selection the format applies to what is typed next, hence the focus going
// back to the text.
void TfrmCharacterEdit::MergeFormat(const QTextCharFormat& Format)
{
  RichEdit->mergeCurrentCharFormat(Format);
  RichEdit->setFocus();
}

// Down is the state after the click. Just four buttons are connected here, so the last branch is
// btnStrikeOut.
void TfrmCharacterEdit::StyleButtonClick(QToolButton* Button, bool Down)
{
  QTextCharFormat Format;
  if (Button == btnBold)
    Format.setFontWeight(Down ? QFont::Bold : QFont::Normal);
  else if (Button == btnItalic)
    Format.setFontItalic(Down);
  else if (Button == btnUnderLine)
    Format.setFontUnderline(Down);
  else
    Format.setFontStrikeOut(Down);
  MergeFormat(Format);
}

void TfrmCharacterEdit::AlignButtonClick(QToolButton* Button)
{
  btnBothSides->setChecked(false);
  mbBothSide = false;
  // A click on a button already down would release it, so the states are set outright.
  for (QToolButton* Other : {btnLeft, btnCenter, btnRight})
    Other->setChecked(Other == Button);
  // Tags and chkAlign number the sides differently: the right button has Tag 3 but stores 1, the
  // centre button has 2 in both.
  switch (Button->property("Tag").toInt()) {
  case 2:
    RichEdit->setAlignment(Qt::AlignHCenter);
    chkAlign = 2;
    break;
  case 3:
    RichEdit->setAlignment(Qt::AlignRight);
    chkAlign = 1;
    break;
  default:
    RichEdit->setAlignment(Qt::AlignLeft);
    chkAlign = 0;
    break;
  }
  RichEdit->setFocus();
}

// Serves both the button and showEvent. chkAlign keeps its earlier value, and mbBothSide alone
// records the justification.
void TfrmCharacterEdit::btnBothSidesClick()
{
  for (QToolButton* Other : {btnLeft, btnCenter, btnRight})
    Other->setChecked(false);
  // A second click would release the button; pressing it again keeps the paragraph justified until
  // another alignment is chosen.
  btnBothSides->setChecked(true);
  RichEdit->setAlignment(Qt::AlignJustify);
  // Justification stretches wrapped lines, so the text must wrap at the widget's edge.
  RichEdit->setLineWrapMode(QTextEdit::WidgetWidth);
  mbBothSide = true;
  RichEdit->setFocus();
}

void TfrmCharacterEdit::btnFontColorClick()
{
  const QBrush Current = RichEdit->currentCharFormat().foreground();
  // Text without a colour of its own has no brush, so the dialog starts at black.
  ColorDialog->setCurrentColor(Current.style() == Qt::NoBrush ? QColor(Qt::black) : Current.color());
  if (ColorDialog->exec() != QDialog::Accepted)
    return;
  QTextCharFormat Format;
  Format.setForeground(ColorDialog->currentColor());
  MergeFormat(Format);
}

// Cancel in the fill dialog leaves the background as it was.
void TfrmCharacterEdit::btnFillColorClick()
{
  TfrmFillColor Dialog(this);
  Dialog.chkFillBox->setChecked(RtfFillChk);
  if (Dialog.exec() != QDialog::Accepted)
    return;
  const bool Transparent = Dialog.chkFillBox->isChecked();
  // A transparent background is painted in the window colour, and Save then gives that as
  // FillColor.
  if (Transparent) {
    RtfTransparent = true;
    SetEditColor(clWindow);
  } else {
    SetEditColor(Dialog.SelectedColor());
  }
  RtfFillChk = Transparent;
}

void TfrmCharacterEdit::btnDesignerDELClick()
{
  // Stays false until both texts are built, so Save hands over no half-finished result.
  RtfIntName = false;
  if (RichEdit->document()->isEmpty())
    RtfFileName.clear();
  else
    RtfFileName = QString::fromLatin1(WriteRtf(*RichEdit->document()));
  rtfRealText = RichEdit->toPlainText();
  RtfIntName = true;
  accept();
}

// Keeps the TColor itself beside the palette's converted colour, so Save returns the value as it
// was given.
void TfrmCharacterEdit::SetEditColor(TColor Color)
{
  FEditColor = Color;
  QPalette Palette = RichEdit->palette();
  Palette.setColor(QPalette::Base, TColorToQColor(Color));
  RichEdit->setPalette(Palette);
}
