/*
 * Shows the designer's settings in three tabs and writes them back on Confirm. Showing the page
 * calls Fill, which loads the controls from the current design page or from FMain.Settings; later
 * edits run through Modified, which raises FMain.isModified and FEditing. FFilling keeps changes
 * made by the program from counting as edits. Confirm runs ValuesToWrite, WriteSettingValues and
 * ApplyWrittenValues in that order and stops at the first failure with the page still open. A new
 * default stock waits in FPendingStock, and a cleared one in FStockCleared, until then.
 */
#include "shell/uEnvironmentPage.h"

#include "common/KXNamed.h"
#include "common/uCommon.h"
#include "common/uCommonMessages.h"
#include "designer/view/KXDSheet.h"
#include "designer/view/KXDesigner.h"
#include "platform/Colors.h"
#include "platform/FileChooser.h"
#include "platform/FormWheel.h"
#include "platform/KXColorBox.h"
#include "platform/Registry.h"
#include "shell/KXHelpCommands.h"
#include "shell/uMain.h"
#include "shell/uMainRibbon.h"
#include "shell/uMainSettings.h"
#include "shell/uSetMargin.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <optional>
#include <utility>

namespace {

// Doubles as the mark for "no default stock": EnableButtons and ValuesToWrite compare the text of
// stDefaultSheet with it, so whatever shows that state must use this constant.
const QString Unspecified = QStringLiteral("Unspecified");
// The data readers are built in, so the engine tab tells of them rather than
// of an engine to download; the button shows what this installation reads.
const QString EngineTabText = QStringLiteral("Data readers");
const QString EngineHeadingText = QStringLiteral("No database engine needs to be installed");
const QString EngineButtonText = QStringLiteral("Show the data files this installation reads");
const QString EngineQuestionText = QStringLiteral("Why is no Microsoft Access Database Engine needed?");
const QString EngineExplanationText =
    QStringLiteral("Vanta Mark9 reads Microsoft Access files and the other data files itself, without ODBC or a "
                   "database engine. The button above names the data files it reads and anything the installation "
                   "lacks.");
constexpr TColor ResetBorderColor = 8553090;
constexpr int ResetBorderLength = 4;
// A mark of this length frames the whole text.
constexpr int FullFrameLength = 999;

// The list only offers sizes: any text can be typed, and NoInsert keeps it out of the list.
// WholeNumber judges the text when the user confirms.
QComboBox* FontSizeBox(const char* Name)
{
  auto* Box = Named(new QComboBox, Name);
  Box->setEditable(true);
  Box->setInsertPolicy(QComboBox::NoInsert);
  for (int Size : TMainRibbon::FontSizes())
    Box->addItem(QString::number(Size));
  return Box;
}

// The range also clamps values set by the program. A stored undo level of 5000 would show as 1000,
// and 1000 is what a later Confirm writes.
QSpinBox* NumberBox(const char* Name, int Minimum, int Maximum)
{
  auto* Box = Named(new QSpinBox, Name);
  Box->setRange(Minimum, Maximum);
  return Box;
}

// The marks the page draws at the corners of a text object, around a sample
// text: at each corner a horizontal and a vertical mark of Length pixels; a
// mark as long as the side, or 999, runs the whole side.
class TBorderPreview : public QWidget {
public:
  // Keeps references to the page's own controls and reads them at each paint, so it has no state
  // to bring up to date. It does need an update() whenever one of them changes; WatchChanges and
  // cbTextBorderClick see to that.
  TBorderPreview(const QCheckBox& Shown, const QSpinBox& Length, const TKXColorBox& Color)
      : FShown(Shown), FLength(Length), FColor(Color)
  {
    setMinimumSize(160, 48);
  }

protected:
  void paintEvent(QPaintEvent*) override
  {
    if (!FShown.isChecked())
      return;
    QPainter Painter(this);
    Painter.setPen(TColorToQColor(FColor.ColorValue()));
    const int L = FLength.value();
    const int Right = width() - 1;
    const int Bottom = height() - 1;
    // On a preview of 160 by 48, a length of 4 draws the top marks from 0 to 4 and from 155 to
    // 159. A length of 100 gives overlapping marks across, 0 to 100 and 59 to 159, while each side
    // is drawn whole, since 100 exceeds the height. The cap at Right and Bottom keeps the far
    // marks from starting at a negative coordinate.
    const int Across = L == FullFrameLength || L >= width() ? Right : L;
    const int Down = L == FullFrameLength || L >= height() ? Bottom : L;
    Painter.drawLine(0, 0, Across, 0);
    Painter.drawLine(Right - Across, 0, Right, 0);
    Painter.drawLine(0, Bottom, Across, Bottom);
    Painter.drawLine(Right - Across, Bottom, Right, Bottom);
    Painter.drawLine(0, 0, 0, Down);
    Painter.drawLine(0, Bottom - Down, 0, Bottom);
    Painter.drawLine(Right, 0, Right, Down);
    Painter.drawLine(Right, Bottom - Down, Right, Bottom);
  }

private:
  const QCheckBox& FShown;
  const QSpinBox& FLength;
  const TKXColorBox& FColor;
};

// The whole number a size box holds, or none.
std::optional<int> WholeNumber(const QComboBox& Box)
{
  bool Number = false;
  const int Value = Box.currentText().trimmed().toInt(&Number);
  // " 12 " gives 12; an empty text, "10.5", "abc", "0" and "-3" give none, since toInt reports
  // failure for the first three and the sign test refuses the others.
  if (!Number || Value <= 0)
    return std::nullopt;
  return Value;
}

} // namespace

// Most controls are made here without a parent and get one when the Build methods put them in a
// layout. The two folder boxes start as null and are created by BuildFilePathTab through
// FolderBox.
TEnvironmentPage::TEnvironmentPage(QWidget* Parent, TfrmMain& Main)
    : QWidget(Parent), pgEnvironment(Named(new QTabWidget(this), "pgEnvironment")),
      seMaxUndoLevel(NumberBox("seMaxUndoLevel", 1, 1000)),
      seMaxImageUndoLevel(NumberBox("seMaxImageUndoLevel", 1, 1000)),
      cbTextBorder(Named(new QCheckBox(QStringLiteral("String space display")), "cbTextBorder")),
      seBorderLength(NumberBox("seBorderLength", 1, FullFrameLength)),
      BorderColorPanel(Named(new TKXColorBox, "BorderColorPanel")), pbPreviewBorder(nullptr),
      cxLabel27(Named(new QLabel(QStringLiteral("Input string")), "cxLabel27")),
      btnReset(Named(new QPushButton(QStringLiteral("Set as default")), "btnReset")),
      cbMainFont(Named(new QFontComboBox, "cbMainFont")), cbMainFontSize(FontSizeBox("cbMainFontSize")),
      cbUseFont(Named(new QFontComboBox, "cbUseFont")), cbUseFontSize(FontSizeBox("cbUseFontSize")),
      cbClippingScreen(Named(new QCheckBox(QStringLiteral("Clipping (do not show objects outside the label region)")),
                             "cbClippingScreen")),
      cbSetVideoBtns(Named(new QCheckBox(QStringLiteral("Show the help video buttons")), "cbSetVideoBtns")),
      btnConfigPaper(Named(
          new QPushButton(QStringLiteral("Designate the paper that is currently being edited as the basic paper")),
          "btnConfigPaper")),
      stDefaultSheet(Named(new QLabel(Unspecified), "stDefaultSheet")),
      btnClearSheet(Named(new QPushButton(Unspecified), "btnClearSheet")), deDesignPath(nullptr), deDataPath(nullptr),
      btnMyFolderSave(
          Named(new QPushButton(QStringLiteral("Save to My Document folder (default setting)")), "btnMyFolderSave")),
      chkDriveName(Named(new QCheckBox(QStringLiteral("Path maintenance")), "chkDriveName")),
      btnChkPath(Named(new QPushButton(QStringLiteral("Check file path")), "btnChkPath")),
      lblPathInfo(Named(new QLabel(QStringLiteral("Abnormal path is checked.")), "lblPathInfo")),
      btnTestPrint(Named(new QPushButton(QStringLiteral("Print test page")), "btnTestPrint")),
      btnMADEDownLoad(Named(new QPushButton(EngineButtonText), "btnMADEDownLoad")),
      btnEnvOk(Named(new QPushButton(QStringLiteral("Confirm")), "btnEnvOk")),
      btnEnvCancel(Named(new QPushButton(QStringLiteral("Cancel")), "btnEnvCancel")), FMain(Main)
{
  setObjectName(QStringLiteral("pnEnvironment"));
  cbSetVideoBtns->setChecked(true);
  // Built in the body because it binds references to three controls that have to exist by then.
  // BuildEditTab puts it in a row, so it must be ready before that call.
  pbPreviewBorder = Named(new TBorderPreview(*cbTextBorder, *seBorderLength, *BorderColorPanel), "pbPreviewBorder");
  auto* Sample = new QVBoxLayout(pbPreviewBorder);
  cxLabel27->setAlignment(Qt::AlignCenter);
  Sample->addWidget(cxLabel27);

  pgEnvironment->addTab(BuildEditTab(), QStringLiteral("Edit"));
  // The index follows the order of the addTab calls: a tab put in front shifts the numbers used
  // for the three names.
  pgEnvironment->widget(0)->setObjectName(QStringLiteral("tsEnvironmentEdit"));
  pgEnvironment->addTab(BuildFilePathTab(), QStringLiteral("File path"));
  pgEnvironment->widget(1)->setObjectName(QStringLiteral("tsFilePath"));
  pgEnvironment->addTab(BuildEngineTab(), EngineTabText);
  pgEnvironment->widget(2)->setObjectName(QStringLiteral("tsUpdate"));

  auto* Buttons = new QHBoxLayout;
  Buttons->addStretch(1);
  Buttons->addWidget(btnEnvOk);
  Buttons->addWidget(btnEnvCancel);
  // The settings scroll; Confirm and Cancel stay in sight below them on a low screen.
  auto* Settings = Named(new QScrollArea, "sbEnvironment");
  Settings->setWidgetResizable(true);
  Settings->setFrameShape(QFrame::NoFrame);
  Settings->setWidget(pgEnvironment);
  LetTheWheelScrollTheForm(Settings);
  auto* Column = new QVBoxLayout(this);
  Column->addWidget(Named(new QLabel(QStringLiteral("Vanta Mark 9 Environment")), "lbEnvironment"));
  Column->addWidget(Settings, 1);
  Column->addLayout(Buttons);

  connect(btnEnvOk, &QPushButton::clicked, this, &TEnvironmentPage::btnEnvOkClick);
  connect(btnEnvCancel, &QPushButton::clicked, this, &TEnvironmentPage::btnEnvCancelClick);
  connect(btnConfigPaper, &QPushButton::clicked, this, &TEnvironmentPage::btnConfigPaperClick);
  connect(btnClearSheet, &QPushButton::clicked, this, &TEnvironmentPage::btnClearSheetClick);
  connect(btnReset, &QPushButton::clicked, this, &TEnvironmentPage::btnResetClick);
  connect(cbTextBorder, &QCheckBox::toggled, this, &TEnvironmentPage::cbTextBorderClick);
  connect(btnMyFolderSave, &QPushButton::clicked, this, &TEnvironmentPage::btnMyFolderSaveClick);
  connect(btnChkPath, &QPushButton::clicked, this, &TEnvironmentPage::btnChkPathClick);
  connect(btnTestPrint, &QPushButton::clicked, this, &TEnvironmentPage::btnTestPrintClick);
  // The callback is tested at the click, so it may be set after the page is built; until then the
  // button does nothing.
  connect(btnMADEDownLoad, &QPushButton::clicked, this, [this] {
    if (ShowDataReaders)
      ShowDataReaders();
  });
  // Has to come after the tabs are built, because the folder boxes it connects are null before
  // that. Coming last also keeps the starting values set above from reaching Modified and marking
  // the settings as changed.
  WatchChanges();
  // Until the page is filled there is no stock to clear and no folder to reset.
  btnClearSheet->setEnabled(false);
  btnMyFolderSave->setEnabled(false);
}

// Arranges controls that already exist; the layouts hand them to the group boxes and so to Tab.
// Tab itself has no parent until addTab takes it.
QWidget* TEnvironmentPage::BuildEditTab()
{
  auto* Tab = new QWidget;
  auto* Grid = new QVBoxLayout(Tab);

  auto* Undo = new QGroupBox(QStringLiteral("Maximum undo stage"));
  auto* UndoForm = new QFormLayout(Undo);
  UndoForm->addRow(QStringLiteral("Design editing view :"), seMaxUndoLevel);
  UndoForm->addRow(QStringLiteral("Image editing view :"), seMaxImageUndoLevel);
  Grid->addWidget(Undo);

  auto* Border = new QGroupBox(QStringLiteral("String space display"));
  auto* BorderForm = new QFormLayout(Border);
  BorderForm->addRow(cbTextBorder);
  BorderForm->addRow(QStringLiteral("Size :"), seBorderLength);
  BorderForm->addRow(QStringLiteral("Color :"), BorderColorPanel);
  BorderForm->addRow(QStringLiteral("preview"), pbPreviewBorder);
  BorderForm->addRow(btnReset);
  Grid->addWidget(Border);

  auto* Fonts = new QGroupBox(QStringLiteral("Select environment font"));
  auto* FontForm = new QFormLayout(Fonts);
  FontForm->addRow(QStringLiteral("Font :"), cbMainFont);
  FontForm->addRow(QStringLiteral("Font size :"), cbMainFontSize);
  FontForm->addRow(new QLabel(QStringLiteral("Select font used")));
  FontForm->addRow(QStringLiteral("Font :"), cbUseFont);
  FontForm->addRow(QStringLiteral("Font size :"), cbUseFontSize);
  Grid->addWidget(Fonts);

  auto* Stock = new QGroupBox(QStringLiteral("Default label sheet"));
  auto* StockForm = new QFormLayout(Stock);
  StockForm->addRow(QStringLiteral("Default label :"), stDefaultSheet);
  StockForm->addRow(btnConfigPaper);
  StockForm->addRow(btnClearSheet);
  Grid->addWidget(Stock);

  auto* Other = new QGroupBox(QStringLiteral("Clipping"));
  auto* OtherForm = new QVBoxLayout(Other);
  OtherForm->addWidget(cbClippingScreen);
  OtherForm->addWidget(cbSetVideoBtns);
  OtherForm->addWidget(btnTestPrint);
  Grid->addWidget(Other);
  Grid->addStretch(1);
  return Tab;
}

// Creates the edit box and stores it in the caller's member through Box, then returns the row that
// holds it and its browse button. Until this has run, the member is null.
QWidget* TEnvironmentPage::FolderBox(QLineEdit*& Box, const char* Name)
{
  auto* Row = new QWidget;
  auto* Layout = new QHBoxLayout(Row);
  Layout->setContentsMargins(0, 0, 0, 0);
  Box = Named(new QLineEdit, Name);
  // The button is named after its box, as in "deDesignPathBrowse". The joined byte array is a
  // temporary that lasts to the end of this statement, long enough for the call.
  auto* Browse = Named(new QToolButton, (QByteArray(Name) + "Browse").constData());
  Browse->setText(QStringLiteral("..."));
  Layout->addWidget(Box, 1);
  Layout->addWidget(Browse);
  // The handler keeps this pointer by value, so each browse button stays tied to the box made with
  // it, though both share one slot.
  QLineEdit* Edited = Box;
  connect(Browse, &QToolButton::clicked, this, [this, Edited] { deDesignPathPropertiesButtonClick(Edited); });
  return Row;
}

QWidget* TEnvironmentPage::BuildFilePathTab()
{
  auto* Tab = new QWidget;
  auto* Form = new QFormLayout(Tab);
  Form->addRow(btnMyFolderSave);
  Form->addRow(QStringLiteral("Design file(*.kvz, *.kvf...)"), FolderBox(deDesignPath, "deDesignPath"));
  Form->addRow(QStringLiteral("Generic data file(*.mdb, *.xls...)"), FolderBox(deDataPath, "deDataPath"));
  Form->addRow(new QLabel(QStringLiteral("Maintain setting")));
  Form->addRow(chkDriveName);
  Form->addRow(btnChkPath);
  lblPathInfo->setWordWrap(true);
  Form->addRow(lblPathInfo);
  return Tab;
}

QWidget* TEnvironmentPage::BuildEngineTab()
{
  auto* Tab = new QWidget;
  auto* Column = new QVBoxLayout(Tab);
  Column->addWidget(new QLabel(EngineHeadingText));
  Column->addWidget(btnMADEDownLoad);
  Column->addWidget(new QLabel(EngineQuestionText));
  auto* Explanation = new QLabel(EngineExplanationText);
  Explanation->setWordWrap(true);
  Column->addWidget(Explanation);
  Column->addStretch(1);
  return Tab;
}

// Ties the controls to Modified, which takes no arguments, so Qt drops the new value each signal
// carries. The signals fire for changes made by the program too; Fill and btnChkPathClick hold
// FFilling meanwhile. A new control that Confirm should notice has to be added here.
void TEnvironmentPage::WatchChanges()
{
  for (QSpinBox* Box : {seMaxUndoLevel, seMaxImageUndoLevel, seBorderLength})
    connect(Box, &QSpinBox::valueChanged, this, &TEnvironmentPage::Modified);
  // The casts give the braced list one element type; a mix of QFontComboBox and QComboBox pointers
  // would not compile.
  for (QComboBox* Box :
       {static_cast<QComboBox*>(cbMainFont), cbMainFontSize, static_cast<QComboBox*>(cbUseFont), cbUseFontSize})
    connect(Box, &QComboBox::currentTextChanged, this, &TEnvironmentPage::Modified);
  for (QCheckBox* Box : {cbTextBorder, cbClippingScreen, cbSetVideoBtns, chkDriveName})
    connect(Box, &QCheckBox::toggled, this, &TEnvironmentPage::Modified);
  for (QLineEdit* Box : {deDesignPath, deDataPath})
    connect(Box, &QLineEdit::textChanged, this, &TEnvironmentPage::Modified);
  // The sample text takes the colour of the marks around it. Modified is called by hand because
  // this handler replaces the plain connection the other controls have.
  connect(BorderColorPanel, &TKXColorBox::ColorChosen, this, [this](TColor Color) {
    QPalette Sample = cxLabel27->palette();
    Sample.setColor(QPalette::WindowText, TColorToQColor(Color));
    cxLabel27->setPalette(Sample);
    Modified();
  });
  // update has several overloads; the empty qOverload picks the one without arguments, which
  // repaints the whole preview.
  connect(seBorderLength, &QSpinBox::valueChanged, pbPreviewBorder, qOverload<>(&QWidget::update));
  connect(BorderColorPanel, &TKXColorBox::ColorChosen, pbPreviewBorder, qOverload<>(&QWidget::update));
}

// FEditing decides whether the page is loaded again. The first edit sets it, and Confirm, Cancel
// and Fill clear it, so after either button the next showing starts from the stored settings.
void TEnvironmentPage::showEvent(QShowEvent* Event)
{
  QWidget::showEvent(Event);
  // A window brought back from the task bar, or the page after a look at
  // another backstage tab, keeps what the user typed.
  if (!Event->spontaneous() && !FEditing)
    Fill();
}

// The buttons follow the text even while the page is being filled; the two flags change only for
// an edit by the user. isModified tells Confirm that there is something to write, FEditing tells
// showEvent to leave the controls alone.
void TEnvironmentPage::Modified()
{
  EnableButtons();
  if (FFilling)
    return;
  FMain.isModified = true;
  FEditing = true;
}

// Joins without a separator, so KXMyDocumentsDir has to end in a slash: "/home/me/Documents/"
// gives "/home/me/Documents/Quorvel/AppData/Data". The result has no slash at its end.
QString TEnvironmentPage::DefaultFolder(const char* Name) const
{
  return FMain.Settings.KXMyDocumentsDir + QStringLiteral("Quorvel/AppData/") + QLatin1String(Name);
}

void TEnvironmentPage::EnableButtons()
{
  btnClearSheet->setEnabled(stDefaultSheet->text() != Unspecified);
  // One folder that differs is enough to offer the reset. The comparison is of plain text, so the
  // default folder typed with a slash at its end counts as different.
  btnMyFolderSave->setEnabled(deDataPath->text() != DefaultFolder("Data") ||
                              deDesignPath->text() != DefaultFolder("Design"));
}

// Loads the controls and drops any edit not confirmed. The setters below emit the same signals as
// the user's hand, so FFilling is raised first and lowered last.
void TEnvironmentPage::Fill()
{
  FFilling = true;
  const TMainSettings& Settings = FMain.Settings;
  // With a page open, its own border, undo limit and clipping are shown rather than the stored
  // ones. A Confirm after any edit then writes that page's border and undo limit as the settings.
  const TKXDesigner* Page = FMain.CurrentDesigner();
  const TKXTextBorder Border =
      Page ? Page->TextBorder()
           : TKXTextBorder{Settings.ShowTextBorder, Settings.TextBorderLength, Settings.TextBorderColor};
  cbTextBorder->setChecked(Border.Show);
  seBorderLength->setValue(Border.Length);
  BorderColorPanel->SetColorValue(Border.Color);
  // Called directly because toggled is not emitted when the box already had this state, and the
  // length and colour controls would then keep their old enabled state.
  cbTextBorderClick();
  seMaxUndoLevel->setValue(Page ? Page->Page().Undo().MaxUndoLevel() : Settings.MaxUndoLevel);
  seMaxImageUndoLevel->setValue(Settings.mnMaxImageUndoLevel);
  cbClippingScreen->setChecked(Page ? Page->Clipping() : Settings.ClippingScreenEnabled);
  cbSetVideoBtns->setChecked(VideoButtonsShown());
  cbMainFont->setCurrentFont(QFont(Settings.mstrDefaultFont));
  // The box may settle on another family when the stored font is not installed. Remembering what
  // it showed lets ValuesToWrite leave the stored name alone unless the user picks a font.
  FShownDefaultFont = cbMainFont->currentFont().family();
  cbMainFontSize->setCurrentText(QString::number(Settings.mnDefaultFontSize));
  cbUseFont->setCurrentFont(QFont(Settings.mstrUseFont));
  FShownUseFont = cbUseFont->currentFont().family();
  cbUseFontSize->setCurrentText(QString::number(Settings.mnUseFontSize));
  deDataPath->setText(Settings.KXDataDir2);
  deDesignPath->setText(Settings.KXDesignDir2);
  chkDriveName->setChecked(Settings.DriveNameChk);
  stDefaultSheet->setText(Settings.DefaultSheetText.isEmpty() ? Unspecified : Settings.DefaultSheetText);
  // A stock chosen or cleared earlier but never confirmed is forgotten here, in step with the
  // label text just restored.
  FPendingStock.reset();
  FStockCleared = false;
  EnableButtons();
  FMain.isModified = false;
  FEditing = false;
  FFilling = false;
}

void TEnvironmentPage::cbTextBorderClick()
{
  const bool Shown = cbTextBorder->isChecked();
  seBorderLength->setEnabled(Shown);
  BorderColorPanel->setEnabled(Shown);
  pbPreviewBorder->update();
}

void TEnvironmentPage::btnResetClick()
{
  BorderColorPanel->ChooseColor(ResetBorderColor);
  // Black is set after the colour is chosen, because a ColorChosen signal makes the handler in
  // WatchChanges paint the sample text in the border colour.
  QPalette Sample = cxLabel27->palette();
  Sample.setColor(QPalette::WindowText, Qt::black);
  cxLabel27->setPalette(Sample);
  seBorderLength->setValue(ResetBorderLength);
  // Needed even when the length was 4 already: the spin box then emits nothing. The tick box for
  // the border is left as the user had it.
  Modified();
}

// Only notes the current page's stock as the new default; the settings keep the old one until
// Confirm. Without a page that shows a stock there is nothing to take, and the earlier choice
// stays.
void TEnvironmentPage::btnConfigPaperClick()
{
  const TKXDesigner* Page = FMain.CurrentDesigner();
  if (Page == nullptr || !FMain.CurrentPageShowsStock()) {
    ShowCatalogMessage(19, &FMain);
    return;
  }
  const TKXPageStock& Sheet = Page->Page().Stock();
  FPendingStock = TDefaultStock{Sheet.CompName, Sheet.TypeName, Sheet.CodeName};
  FStockCleared = false;
  // The same form as DefaultSheetText in ApplyWrittenValues, so the label reads alike before and
  // after Confirm: type "Card" with code "C10" gives "Card (C10 )".
  stDefaultSheet->setText(Sheet.TypeName + " (" + Sheet.CodeName + " )");
  // A label has no change signal, so this is called by hand, and after the text is set, because
  // EnableButtons reads that text.
  Modified();
}

// The label text is what makes ValuesToWrite store an empty stock. FStockCleared serves
// ApplyWrittenValues, which has to know that the default was cleared in this edit and not empty
// from the start.
void TEnvironmentPage::btnClearSheetClick()
{
  stDefaultSheet->setText(Unspecified);
  FPendingStock.reset();
  FStockCleared = true;
  Modified();
}

// Fills the boxes only; their textChanged signals report the edit, and the folders are stored on
// Confirm.
void TEnvironmentPage::btnMyFolderSaveClick()
{
  deDataPath->setText(DefaultFolder("Data"));
  deDesignPath->setText(DefaultFolder("Design"));
}

void TEnvironmentPage::deDesignPathPropertiesButtonClick(QLineEdit* Box)
{
  TFileRequest Request;
  Request.Owner = this;
  Request.Title = QStringLiteral("Select folder");
  Request.Folder = Box->text().trimmed();
  Request.Kind = TFileDialogKind::Folder;
  // Without a choice the box keeps its text. A chosen folder goes through textChanged and so
  // counts as an edit.
  if (const std::optional<TFileChoice> Choice = FileChooser().Choose(Request))
    Box->setText(Choice->FileName);
}

// Works on the stored settings, not on what is typed in the boxes. When the repair changed
// something, both boxes are loaded again from the settings, which replaces any folder typed but
// not confirmed.
void TEnvironmentPage::btnChkPathClick()
{
  if (RepairFolderSettings(FMain.Settings)) {
    lblPathInfo->setText(
        QStringLiteral("There is a '//' in the path name of the usage environment. It changes to '/'."));
    // The reloaded folders already match the settings, so they must not count as an edit. The
    // earlier value is put back rather than false, so a fill in progress would stay marked as one.
    const bool WasFilling = std::exchange(FFilling, true);
    deDataPath->setText(FMain.Settings.KXDataDir2);
    deDesignPath->setText(FMain.Settings.KXDesignDir2);
    FFilling = WasFilling;
  } else {
    lblPathInfo->setText(QStringLiteral("There is no '\\\\' in the path name of the use environment."));
  }
}

void TEnvironmentPage::btnTestPrintClick()
{
  const TKXDesigner* Page = FMain.CurrentDesigner();
  if (Page == nullptr || !FMain.CurrentPageShowsStock()) {
    ShowCatalogMessage(19, &FMain);
    return;
  }
  TfrmSetMargin Margins(&FMain, FMain, Page->Page());
  // Uses the stored font, so one picked on this page but not yet confirmed does not show here.
  SetFormFont(&Margins, FMain.Settings.mstrDefaultFont, FMain.Settings.mnDefaultFontSize);
  Margins.exec();
}

// Checks the input and collects the settings to store without changing anything. A refusal is told
// through Problem, which the caller has to test: it stays untouched on success, and the list
// returned with a refusal is empty.
std::vector<TSettingWrite> TEnvironmentPage::ValuesToWrite(QString& Problem) const
{
  const TMainSettings& Settings = FMain.Settings;
  const std::optional<int> MainSize = WholeNumber(*cbMainFontSize);
  const std::optional<int> UseSize = WholeNumber(*cbUseFontSize);
  if (!MainSize || !UseSize) {
    // Names the box at fault; when both sizes are wrong, the main font's is named first.
    Problem = QStringLiteral("'%1' is not a font size. Enter a whole number of points.")
                  .arg((MainSize ? cbUseFontSize : cbMainFontSize)->currentText());
    return {};
  }
  const QString DataPath = deDataPath->text().trimmed();
  const QString DesignPath = deDesignPath->text().trimmed();
  if (DataPath.isEmpty() || DesignPath.isEmpty()) {
    Problem = QStringLiteral("Enter a folder for data files and one for designs.");
    return {};
  }
  // Three cases: a stock picked in this edit wins, the "Unspecified" text stores an empty stock,
  // and otherwise the stored default is written back as it was.
  TDefaultStock Stock{Settings.mstrDefaultSheetComp, Settings.mstrDefaultSheetType, Settings.mstrDefaultSheetCode};
  if (FPendingStock)
    Stock = *FPendingStock;
  else if (stDefaultSheet->text() == Unspecified)
    Stock = {};

  // Written whether changed or not, unlike the fonts and their sizes below. Clipping is not among
  // the values; ApplyWrittenValues passes it to the page's own action.
  std::vector<TSettingWrite> Values = {
      {"MaxUndoLevel", seMaxUndoLevel->value()},
      {"MaxImageUndoLevel", seMaxImageUndoLevel->value()},
      {"ShowTextBorder", cbTextBorder->isChecked()},
      {"TextBorderColor", static_cast<int>(BorderColorPanel->ColorValue())},
      {"TextBorderLength", seBorderLength->value()},
      {"DefaultSheetComp", Stock.Comp},
      {"DefaultSheetType", Stock.Type},
      {"DefaultSheetCode", Stock.Code},
  };
  // Compared with the family the box first showed, not with the setting: a stored font that is not
  // installed would otherwise be overwritten by its substitute on any Confirm.
  if (cbMainFont->currentFont().family() != FShownDefaultFont)
    Values.push_back({"DefaultFont", cbMainFont->currentFont().family()});
  if (*MainSize != Settings.mnDefaultFontSize)
    Values.push_back({"DefaultFontSize", *MainSize});
  Values.push_back({"ShowVideoButtons", cbSetVideoBtns->isChecked()});
  Values.push_back({"DriveNameChk", chkDriveName->isChecked()});
  Values.push_back({"DefaultDataPath", DataPath});
  Values.push_back({"DefaultDesignPath", DesignPath});
  if (cbUseFont->currentFont().family() != FShownUseFont)
    Values.push_back({"UseFont", cbUseFont->currentFont().family()});
  if (*UseSize != Settings.mnUseFontSize)
    Values.push_back({"UseFontSize", *UseSize});
  return Values;
}

void TEnvironmentPage::btnEnvOkClick()
{
  // Kept in a local because isModified is cleared below, before the closing message asks whether
  // anything changed.
  const bool Changed = FMain.isModified;
  if (Changed) {
    QString Problem;
    const std::vector<TSettingWrite> Values = ValuesToWrite(Problem);
    if (!Problem.isEmpty()) {
      ErrorBoxOwned(&FMain, Problem);
      return;
    }
    QString Why;
    // On failure the method returns with isModified and FEditing still set, so the typed values
    // stay and the user can confirm again.
    if (!WriteSettingValues(FMain.Settings, Values, &Why)) {
      // Both texts are filled in by one call, so a percent mark in the folder's name is not taken
      // for a place to fill. Trimming drops the line break left over when there is no reason to
      // add.
      ErrorBoxOwned(&FMain, QStringLiteral("The settings could not be written to '%1'. Nothing was changed.\n%2")
                                .arg(RegistryFolder(), Why)
                                .trimmed());
      return;
    }
    // Comes only after a successful write, since it reads the new values from FMain.Settings and
    // not from the controls.
    ApplyWrittenValues();
    FMain.isModified = false;
  }
  FEditing = false;
  // Confirming what was shown unchanged says nothing changed, by saying nothing.
  if (Changed)
    ShowCatalogMessage(20, &FMain);
  FMain.HideBackstage();
}

// Carries the stored values into the running window: the current page, the interface font, the
// ribbon's boxes and the video buttons. The stock flags are cleared last because FStockCleared is
// still needed near the end.
void TEnvironmentPage::ApplyWrittenValues()
{
  TMainSettings& Settings = FMain.Settings;
  Settings.DefaultSheetText = Settings.mstrDefaultSheetType.isEmpty()
                                  ? QString()
                                  : Settings.mstrDefaultSheetType + " (" + Settings.mstrDefaultSheetCode + " )";
  if (TKXDesigner* Page = FMain.CurrentDesigner()) {
    Page->Page().Undo().SetMaxUndoLevel(Settings.MaxUndoLevel);
    // Read back from the page's undo list, so the window's copy holds the limit really in force
    // there.
    FMain.mnMaxUndoLevel = Page->Page().Undo().MaxUndoLevel();
    Page->SetTextBorder(Settings.ShowTextBorder, Settings.TextBorderLength, Settings.TextBorderColor);
    // Triggering flips the action, so it is done only when its state differs from the tick box;
    // otherwise Confirm would turn clipping the wrong way.
    if (QAction* Clipping = FMain.Action(QStringLiteral("lbtnClipping"));
        Clipping && Clipping->isEnabled() && Clipping->isChecked() != cbClippingScreen->isChecked())
      Clipping->trigger();
  }
  FMain.ApplyInterfaceFont();
  TMainRibbon::ShowInBoxes(FMain.Action(QStringLiteral("cbFont")), Settings.mstrUseFont);
  TMainRibbon::ShowInBoxes(FMain.Action(QStringLiteral("cbFontSize")), QString::number(Settings.mnUseFontSize));
  if (ShowVideoHelpButtons)
    ShowVideoHelpButtons(cbSetVideoBtns->isChecked());
  // The sample designs still know which kind of stock the page is on after the default is cleared.
  if (const TKXDesigner* Page = FMain.CurrentDesigner(); FStockCleared && Page != nullptr)
    FMain.mstrTypeNameBak = Page->Page().Stock().TypeName;
  FPendingStock.reset();
  FStockCleared = false;
}

// Clearing FEditing is what discards the edit: the controls keep their values for now, and the
// next showing runs Fill, which also resets isModified and the pending stock.
void TEnvironmentPage::btnEnvCancelClick()
{
  FEditing = false;
  FMain.HideBackstage();
}
