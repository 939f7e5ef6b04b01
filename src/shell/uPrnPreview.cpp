/*
 * Runs the modal window that previews the open design's pages and prints them on a printer or into
 * a PDF file. The constructor builds the boxes and one preview per live page; the first show fills
 * the boxes from the settings and records the chosen pages. Later changes go through
 * OptionChanged, which sets what is enabled and has ApplyAllPrnEnvSet record those pages again
 * from PrintOptions. A print draws on the same boxes and hides the window while it runs; exec
 * shows it again if nothing went out. The flags mbShow, FRecording and the two FPosition ones keep
 * boxes set by code from starting this chain again.
 */
#include "shell/uPrnPreview.h"

#include "common/KXNamed.h"
#include "common/uCommonMessages.h"
#include "common/uEnglishCaptions.h"
#include "designer/print/KXDPagePrinting.h"
#include "designer/print/KXDRecordContent.h"
#include "designer/print/KXDRepeatPlan.h"
#include "designer/view/KXDPvSheet.h"
#include "designer/view/KXDesigner.h"
#include "document/KXDFieldDataLink.h"
#include "platform/Exceptions.h"
#include "platform/FlowLayout.h"
#include "platform/KXColorBox.h"
#include "platform/MessagePresenter.h"
#include "platform/Registry.h"
#include "platform/db/DbDataset.h"
#include "printengine/KXPJobFollow.h"
#include "printengine/KXPPageChoice.h"
#include "printengine/KXPPreviewControl.h"
#include "printengine/KXPPrintJob.h"
#include "printengine/KXPPrintQueue.h"
#include "printengine/KXPPrintSystem.h"
#include "printengine/KXPPrinter.h"
#include "printengine/KXPPrinterChoice.h"
#include "printengine/KXPPrinterReadiness.h"
#include "printengine/KXPSheetWriter.h"
#include "shell/KXNumberSettling.h"
#include "shell/KXPrinterSetting.h"
#include "shell/KXSentPrintJobs.h"
#include "shell/UPrintProg.h"
#include "shell/WaitingFilesLine.h"
#include "shell/uMain.h"
#include "shell/uMainSettings.h"
#include "shell/uSelectSheet.h"
#include "shell/uSetMargin.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <stdexcept>
#include <utility>

TfrmPrnPreview* frmPrnPreview = nullptr;

namespace {

// The range goes in before the value, because a spin box forces a value into the range it has at
// that moment. Callers connect the box later, so the starting value sets nothing off.
TKXTypedSpinBox* SpinBox(QWidget* Parent, const char* Name, int Min, int Max, int Value)
{
  auto* Box = Named(new TKXTypedSpinBox(Parent), Name);
  Box->setRange(Min, Max);
  Box->setValue(Value);
  return Box;
}

// What a print stopped by the user left: a PDF file is not written (one of
// the same name from before stays as it was); a printer's queue gets nothing.
QString StoppedPrintMessage(const QString& PdfFile, const QString& PrinterName)
{
  // An empty PdfFile means that the print went to a printer; btnPrintClick fills it only for a
  // device with the PDF output format.
  if (!PdfFile.isEmpty())
    return QStringLiteral("The print was stopped. \"%1\" was not written.").arg(PdfFile);
  return QStringLiteral("The print was stopped. Nothing was sent to \"%1\".").arg(PrinterName);
}

// What a print that failed left: a PDF file's folder keeps the file of that
// name from before as it was; a printer's queue got nothing.
QString FailedPrintMessage(const QString& PdfFile, const QString& PrinterName, const QString& Reason)
{
  if (PdfFile.isEmpty())
    return QStringLiteral("Printing on \"%1\" failed: %2\nNothing was printed.").arg(PrinterName, Reason);
  // The folder is looked at when the message is made, after the print failed. A file found then is
  // reported as the earlier one, which holds only while a failed print leaves nothing of its own
  // under that name.
  return QStringLiteral("Printing to the PDF file \"%1\" failed: %2\n%3")
      .arg(PdfFile, Reason,
           QFileInfo::exists(PdfFile) ? QStringLiteral("The file of that name from before was kept as it was.")
                                      : QStringLiteral("No PDF file was written."));
}

// The print system gave no job list in time: whether a job of this design still waits there is not known.
QString NoJobListMessage(const QString& Printer)
{
  return QStringLiteral("The print system did not say in time which jobs wait on \"%1\", so nothing was sent: a "
                        "job of this design held there would print again. Try again in a moment, or choose another "
                        "printer.")
      .arg(Printer);
}

// Pages typed in the printer setting of Printer, when the print goes to a PDF file instead.
QString PagesNotForPdfMessage(const QString& Pages, const QString& Printer)
{
  return QStringLiteral("The pages \"%1\" chosen in the printer setting are for \"%2\": a PDF file takes every sheet "
                        "of this print. Print every sheet to the PDF file?")
      .arg(Pages, Printer);
}

} // namespace

TfrmPrnPreview::TfrmPrnPreview(TfrmMain& Main, int CurrentPage) : QDialog(&Main), FMain(Main)
{
  setObjectName(QStringLiteral("frmPrnPreview"));
  mnOnlyjPrnPage = CurrentPage;
  MakeLabelSource = [this](TKXPageModel& Page) { return LabelSourceFor(Page); };
  MakeDevice = NewPrintDevice;
  ExecPrinterSetup = [this](QPrinter& Device) {
    // The outer optional is empty when the dialog was cancelled, and the pages chosen before then
    // stay. The inner one is the text of the chosen pages and may be empty on its own, which
    // clears FPagesChosen. The dialog is told of at least one sheet even if the options make none.
    const std::optional<std::optional<QString>> Pages =
        ExecPrinterSetting(*this, Device, std::max(1, LabelPrint().Sheets()));
    if (Pages)
      FPagesChosen = *Pages;
    return Pages.has_value();
  };
  AskPdfFileName = [this] {
    const QString Name =
        FMain.AskSaveFileName(QStringLiteral("Print to PDF file"), QStringLiteral("PDF (*.pdf)|*.pdf"),
                              QStringLiteral("pdf"), FMain.KXMyDocumentsDir(), QStringLiteral("Labels.pdf"));
    // For a file that exists, an answer other than 1 gives back an empty name. ChosenDevice takes
    // that like a cancelled dialog and returns no device, so the print ends with the old file
    // untouched.
    if (!Name.isEmpty() && QFileInfo::exists(Name) && ShowCatalogMessage(18, this, QFileInfo(Name).fileName()) != 1)
      return QString();
    return Name;
  };
  auto* Columns = new QHBoxLayout(this);
  pLeft = Named(new QWidget(this), "pLeft");
  Columns->addWidget(pLeft);
  auto* Right = new QVBoxLayout;
  Columns->addLayout(Right, 1);
  BuildOptions();
  Panel1 = Named(new QWidget(this), "Panel1");
  Right->addWidget(Panel1);
  BuildNavigation();
  pnRightClient = Named(new QStackedWidget(this), "pnRightClient");
  Right->addWidget(pnRightClient, 1);
  // The navigation works on the window's own FPages, still empty here and filled by
  // AddPagePreviews below. Its buttons, cbSinglePage and the page stack are handed over now, so
  // BuildOptions, BuildNavigation and pnRightClient have to come first.
  FNavigation = std::make_unique<TKXPreviewNavigation>(FPages, mnCurrPrv, *pnRightClient,
                                                       TKXPreviewNavigation::TButtons{btnFirstPage, btnPrevPage,
                                                                                      btnNextPage, btnLastPage,
                                                                                      btnZPlus, btnZMinus, btnZToFit},
                                                       *cbSinglePage, [this] { ShowPageStatus(); });
  stBar = Named(new QStatusBar(this), "stBar");
  Right->addWidget(stBar);
  // The window covers the main window: the designs handed over meanwhile are
  // named here too.
  auto* Waiting = new TWaitingFilesLine(stBar);
  stBar->addPermanentWidget(Waiting);
  Waiting->Show(Main.WaitingFiles());
  connect(&Main, &TfrmMain::WaitingFilesChanged, Waiting, &TWaitingFilesLine::Show);
  ApplyEnglishCaptions(this);
  AddPagePreviews();
  resize(1100, 760);
  setWindowState(windowState() | Qt::WindowMaximized);
  frmPrnPreview = this;
}

TfrmPrnPreview::~TfrmPrnPreview()
{
  // A newer window may have put itself into the global meanwhile; the pointer is cleared only
  // while it still names this one.
  if (frmPrnPreview == this)
    frmPrnPreview = nullptr;
  // A page's control unhooks itself from its preview when it goes, so the
  // controls go before the page list takes the previews with it.
  for (const std::unique_ptr<TPrnPage>& Page : FPages)
    delete Page->Control;
}

void TfrmPrnPreview::BuildOptions()
{
  auto* Column = new QVBoxLayout(pLeft);
  auto* Tabs = Named(new QTabWidget(pLeft), "pgPrint");
  Column->addWidget(Tabs);
  // The print settings scroll rather than squeeze on a low screen.
  auto* Scroller = Named(new QScrollArea(Tabs), "cxTabSheet1");
  Scroller->setWidgetResizable(true);
  Scroller->setFrameShape(QFrame::NoFrame);
  auto* Settings = Named(new QWidget(Scroller), "pnPrintSettings");
  Scroller->setWidget(Settings);
  Tabs->addTab(Scroller, QStringLiteral("Print settings"));
  auto* Grid = new QGridLayout(Settings);
  // The group makes the four print modes exclude each other. The other sets of radio buttons in
  // this window have no group and rely on Qt's rule that radio buttons with the same parent are
  // exclusive, so each set needs a parent widget of its own.
  auto* Modes = new QButtonGroup(this);
  rbLabels = Named(new QRadioButton(Settings), "rbLabels");
  // Zero is the minimum, and Qt shows the special text in place of the minimum, so a box at 0
  // looks blank. SetPrintRange later puts in at least 1.
  seLabels = SpinBox(Settings, "seLabels", 0, 99999, 1);
  seLabels->setSpecialValueText(QStringLiteral(" "));
  lbCnvLabels = Named(new QLabel(Settings), "lbCnvLabels");
  rbSheets = Named(new QRadioButton(Settings), "rbSheets");
  rbData = Named(new QRadioButton(Settings), "rbData");
  rbData->setEnabled(false);
  rbPage = Named(new QRadioButton(Settings), "rbPage");
  rbPage->setEnabled(false);
  for (QRadioButton* Mode : {rbLabels, rbSheets, rbData, rbPage})
    Modes->addButton(Mode);
  Grid->addWidget(rbLabels, 0, 0);
  Grid->addWidget(seLabels, 0, 1);
  Grid->addWidget(Named(new QLabel(Settings), "lbLabels"), 0, 2);
  Grid->addWidget(lbCnvLabels, 1, 1, 1, 2);
  Grid->addWidget(rbSheets, 2, 0);

  Panel3 = Named(new QWidget(Settings), "Panel3");
  auto* Pages = new QGridLayout(Panel3);
  radSheetPrint1 = Named(new QRadioButton(Panel3), "radSheetPrint1");
  radSheetPrint2 = Named(new QRadioButton(Panel3), "radSheetPrint2");
  radSheetPrint3 = Named(new QRadioButton(Panel3), "radSheetPrint3");
  radSheetPrint1->setChecked(true);
  seSheet = SpinBox(Panel3, "seSheet", 1, 9999, 1);
  grPrnPages = Named(new QGroupBox(Panel3), "grPrnPages");
  btnPrnSelectAll = Named(new QPushButton(Panel3), "btnPrnSelectAll");
  Pages->addWidget(radSheetPrint1, 0, 0, 1, 2);
  Pages->addWidget(radSheetPrint2, 1, 0);
  Pages->addWidget(seSheet, 1, 1);
  Pages->addWidget(radSheetPrint3, 2, 0, 1, 2);
  Pages->addWidget(grPrnPages, 3, 0, 1, 2);
  Pages->addWidget(btnPrnSelectAll, 4, 0);
  Grid->addWidget(Panel3, 3, 0, 1, 3);

  Grid->addWidget(rbData, 4, 0);
  Grid->addWidget(rbPage, 4, 1);
  BuildRecordRanges(Settings);
  Grid->addWidget(Panel2, 5, 0, 1, 3);

  grPrnCount = Named(new QGroupBox(Settings), "grPrnCount");
  auto* Count = new QGridLayout(grPrnCount);
  cbMultiple = Named(new QCheckBox(grPrnCount), "cbMultiple");
  cbMultiple->setVisible(false);
  rbRepeatTrue = Named(new QRadioButton(grPrnCount), "rbRepeatTrue");
  rbRepeatFalse = Named(new QRadioButton(grPrnCount), "rbRepeatFalse");
  rbRepeatTrue->setChecked(true);
  lbMultiple = Named(new QLabel(QStringLiteral("Number of copies:"), grPrnCount), "lbMultiple");
  seMultiple = SpinBox(grPrnCount, "seMultiple", 1, 9999, 1);
  cbMultiEach = Named(new QCheckBox(grPrnCount), "cbMultiEach");
  Count->addWidget(rbRepeatTrue, 0, 0, 1, 2);
  Count->addWidget(rbRepeatFalse, 1, 0, 1, 2);
  Count->addWidget(lbMultiple, 2, 0);
  Count->addWidget(seMultiple, 2, 1);
  Count->addWidget(cbMultiEach, 3, 0, 1, 2);
  Grid->addWidget(grPrnCount, 6, 0, 1, 3);
  Grid->setRowStretch(7, 1);

  auto* Place = Named(new QWidget(Tabs), "cxTabSheet2");
  Tabs->addTab(Place, QStringLiteral("Set the direction and location"));
  auto* PlaceColumn = new QVBoxLayout(Place);
  // The direction the sheet fills in, and the label the print starts on, each
  // in a frame of its own under the captions the user reads.
  auto* Direction = Named(new QGroupBox(Place), "gbPrnDirection");
  auto* DirectionColumn = new QVBoxLayout(Direction);
  radHPrn = Named(new QRadioButton(Direction), "radHPrn");
  radVPrn = Named(new QRadioButton(Direction), "radVPrn");
  radHPrn->setChecked(true);
  DirectionColumn->addWidget(radHPrn);
  DirectionColumn->addWidget(radVPrn);
  auto* FirstStart = Named(new QGroupBox(Place), "gbFirstStart");
  auto* PlaceGrid = new QGridLayout(FirstStart);
  // Both boxes allow just 1 until SetPrintRange knows the stock and widens them.
  seRow = SpinBox(FirstStart, "seRow", 1, 1, 1);
  seCol = SpinBox(FirstStart, "seCol", 1, 1, 1);
  PreviewSheet = Named(new TKXPvSheet(FirstStart), "PreviewSheet");
  PreviewSheet->setMinimumSize(180, 230);
  PlaceGrid->addWidget(Named(new QLabel(FirstStart), "cxLabel7"), 0, 0);
  PlaceGrid->addWidget(seRow, 0, 1);
  PlaceGrid->addWidget(Named(new QLabel(FirstStart), "cxLabel8"), 1, 0);
  PlaceGrid->addWidget(seCol, 1, 1);
  PlaceGrid->addWidget(PreviewSheet, 2, 0, 1, 2);
  PlaceColumn->addWidget(Direction);
  PlaceColumn->addWidget(FirstStart, 1);

  BuildOtherOptions(Tabs);

  cbPrnLine = Named(new QCheckBox(pLeft), "cbPrnLine");
  cbSinglePage = Named(new QCheckBox(pLeft), "cbSinglePage");
  btnDefault = Named(new QPushButton(pLeft), "btnDefault");
  btnApply = Named(new QPushButton(pLeft), "btnApply");
  btnApply->setVisible(false);
  Column->addWidget(cbPrnLine);
  Column->addWidget(cbSinglePage);
  Column->addWidget(btnDefault);
  // Connected last, once the boxes above have their starting values. Otherwise a setChecked or
  // setValue during the build would run OptionChanged while boxes it reads do not exist yet.
  ConnectOptions();
}

void TfrmPrnPreview::BuildRecordRanges(QWidget* Settings)
{
  Panel2 = Named(new QWidget(Settings), "Panel2");
  auto* Column = new QVBoxLayout(Panel2);
  pgPageDate = Named(new QStackedWidget(Panel2), "pgPageDate");
  Column->addWidget(pgPageDate);
  // The pointer members are passed by reference, so the lambda fills in the window's own fields.
  // All and Chosen exclude each other because they share the parent Sheet and are the radio
  // buttons on it.
  auto Range = [this](const char* SheetName, QRadioButton*& All, const char* AllName, QRadioButton*& Chosen,
                      const char* ChosenName, TKXTypedSpinBox*& From, const char* FromName, const char* FromLabel,
                      TKXTypedSpinBox*& To, const char* ToName, const char* ToLabel, int Min) {
    auto* Sheet = Named(new QWidget(pgPageDate), SheetName);
    auto* Grid = new QGridLayout(Sheet);
    All = Named(new QRadioButton(Sheet), AllName);
    Chosen = Named(new QRadioButton(Sheet), ChosenName);
    All->setChecked(true);
    From = SpinBox(Sheet, FromName, Min, 99999, 1);
    To = SpinBox(Sheet, ToName, Min, 99999, 1);
    Grid->addWidget(All, 0, 0, 1, 2);
    Grid->addWidget(Chosen, 1, 0, 1, 2);
    Grid->addWidget(Named(new QLabel(Sheet), FromLabel), 2, 0);
    Grid->addWidget(From, 2, 1);
    Grid->addWidget(Named(new QLabel(Sheet), ToLabel), 3, 0);
    Grid->addWidget(To, 3, 1);
    pgPageDate->addWidget(Sheet);
  };
  // The order of the two calls fixes the page numbers in the stack: records get 0 and sheets get
  // 1. rbLabelsClick switches between them by these numbers.
  Range("tsData", cbAllData, "cbAllData", cbRangeData, "cbRangeData", seStartRecNo, "seStartRecNo", "lbStartRecNo",
        seDataCount, "seDataCount", "lbDataCount", 0);
  Range("tsPage", cbAllPage, "cbAllPage", cbRangePage, "cbRangePage", sePageStartRecNo, "sePageStartRecNo", "cxLabel9",
        sePageCount, "sePageCount", "cxLabel10", 1);
}

void TfrmPrnPreview::BuildOtherOptions(QTabWidget* Tabs)
{
  auto* Other = Named(new QWidget(Tabs), "cxTabSheet3");
  Tabs->addTab(Other, QStringLiteral("Other setting"));
  auto* OtherColumn = new QVBoxLayout(Other);
  auto* CutLine = Named(new QGroupBox(Other), "cxGroupBox2");
  auto* CutGrid = new QGridLayout(CutLine);
  seLineWidth = Named(new TKXTypedDoubleSpinBox(CutLine), "seLineWidth");
  seLineWidth->setRange(0, 10);
  seLineWidth->setDecimals(1);
  seLineWidth->setSingleStep(0.1);
  seLineWidth->setValue(0.1);
  LineColor = Named(new TKXColorBox(CutLine), "LineColor");
  CutGrid->addWidget(Named(new QLabel(CutLine), "cxLabel2"), 0, 0);
  CutGrid->addWidget(seLineWidth, 0, 1);
  CutGrid->addWidget(Named(new QLabel(CutLine), "cxLabel3"), 1, 0);
  CutGrid->addWidget(LineColor, 1, 1);
  OtherColumn->addWidget(CutLine);
  auto* Clipping = Named(new QGroupBox(Other), "cxGroupBox3");
  auto* ClipColumn = new QVBoxLayout(Clipping);
  cbClipping = Named(new QCheckBox(Clipping), "cbClipping");
  cbClipInner = Named(new QCheckBox(Clipping), "cbClipInner");
  cbClipOuter = Named(new QCheckBox(Clipping), "cbClipOuter");
  for (QWidget* Box : {cbClipping, cbClipInner, cbClipOuter})
    ClipColumn->addWidget(Box);
  OtherColumn->addWidget(Clipping);
  auto* Pictures = Named(new QGroupBox(Other), "cxGroupBox4");
  auto* PictureColumn = new QVBoxLayout(Pictures);
  rbImageMode1 = Named(new QRadioButton(Pictures), "rbImageMode1");
  rbImageMode2 = Named(new QRadioButton(Pictures), "rbImageMode2");
  rbImageMode2->setChecked(true);
  PictureColumn->addWidget(rbImageMode1);
  PictureColumn->addWidget(rbImageMode2);
  OtherColumn->addWidget(Pictures);
  OtherColumn->addStretch(1);
}

// Ties the boxes to three ways of applying a change. Plain print options go to OptionChanged, the
// options kept in the registry go through btnApplyClick, which writes them and then calls
// OptionChanged, and the start position is first matched between the two boxes and the small
// sheet.
void TfrmPrnPreview::ConnectOptions()
{
  for (QRadioButton* Radio : {rbLabels, rbSheets, rbData, rbPage, radSheetPrint1, radSheetPrint2, radSheetPrint3,
                              cbAllData, cbRangeData, cbAllPage, cbRangePage})
    connect(Radio, &QRadioButton::toggled, this, [this](bool On) {
      // Changing a choice toggles two radio buttons, one off and one on. Answering just the one
      // turned on records the previews once per change.
      if (On)
        OptionChanged();
    });
  connect(cbMultiple, &QCheckBox::toggled, this, &TfrmPrnPreview::OptionChanged);
  // The number boxes report through this helper when the number settles, not at each key, since a
  // report records the previews again. It can ask whether a recording is running, and it can
  // refresh the count of sheets and labels.
  FNumbers = new TKXNumberSettling(
      this, [this] { return FRecording; }, [this] { CalcSheetsAndLabels(); });
  for (TKXTypedSpinBox* Box : {seLabels, seSheet, seMultiple, seStartRecNo, sePageStartRecNo, sePageCount})
    FNumbers->WhenSettles(Box, [this] { OptionChanged(); });
  FNumbers->WhenSettles(seDataCount, [this] {
    const TDbDataset* Data = FPages.empty() ? nullptr : LinkedData(*FPages.front()->Model);
    // More records than there are: the box takes the count, which comes back here.
    if (Data != nullptr && Data->Active() && Data->RecordCount() < seDataCount->value()) {
      // With 250 records and 400 typed, the box is set to 250 and this call ends. The change to
      // 250 brings the handler back, the test 250 < 250 fails, and OptionChanged runs for the
      // corrected number.
      seDataCount->setValue(Data->RecordCount());
      return;
    }
    OptionChanged();
  });
  connect(rbRepeatTrue, &QRadioButton::toggled, this, [this](bool On) {
    if (!On)
      return;
    // With copies taken from the records' field, the copies box goes back to 1. Its signal is
    // blocked so that the single OptionChanged below covers both changes.
    const QSignalBlocker Quiet(seMultiple);
    seMultiple->setValue(1);
    OptionChanged();
  });
  connect(rbRepeatFalse, &QRadioButton::toggled, this, [this](bool On) {
    if (On)
      OptionChanged();
  });
  for (TKXTypedSpinBox* Box : {seRow, seCol})
    FNumbers->WhenSettles(Box, [this] { FirstLabelChanged(); });
  // Answers both directions, since choosing radVPrn turns this button off. A new direction starts
  // again at the first label. The flags stop the echo: while FPositionFromSheet is set
  // FirstLabelChanged returns at once, and while FPositionFromBoxes is set the sheet's callback
  // does. The direction is 1 for radHPrn and 2 for radVPrn, as in PrintOptions.
  connect(radHPrn, &QRadioButton::toggled, this, [this](bool On) {
    FPositionFromSheet = true;
    seRow->setValue(1);
    seCol->setValue(1);
    FPositionFromSheet = false;
    FPositionFromBoxes = true;
    PreviewSheet->SetFirstLabelPos(QPoint(0, 0));
    FPositionFromBoxes = false;
    PreviewSheet->SetSheetPrnDirection(On ? 1 : 2);
    OptionChanged();
  });
  // The sheet counts rows and columns from 0, the boxes from 1: a start at row 2, column 0 shows
  // as 3 and 1. FPositionFromBoxes marks a position that came from the boxes and must not be
  // written back to them.
  PreviewSheet->AfterPrintPositionChange = [this](TKXPvSheet*, int Row, int Col) {
    if (FPositionFromBoxes)
      return;
    FPositionFromSheet = true;
    seRow->setValue(Row + 1);
    seCol->setValue(Col + 1);
    FPositionFromSheet = false;
    CalcSheetsAndLabels();
    OptionChanged();
  };
  // The registry-bound options are written by the next apply.
  auto RegistryOption = [this] {
    // The flag has to be set before the call, because btnApplyClick writes the registry only when
    // it finds it set. Before the first show btnApplyClick returns early, and SetPrintRange clears
    // the flag after filling the boxes.
    isModified = true;
    btnApplyClick();
  };
  connect(cbClipping, &QCheckBox::toggled, this, [this, RegistryOption](bool On) {
    cbClipInner->setEnabled(On);
    cbClipOuter->setEnabled(On);
    RegistryOption();
  });
  for (QCheckBox* Box : {cbClipInner, cbClipOuter})
    connect(Box, &QCheckBox::toggled, this, RegistryOption);
  for (QRadioButton* Radio : {rbImageMode1, rbImageMode2})
    connect(Radio, &QRadioButton::toggled, this, [RegistryOption](bool On) {
      if (On)
        RegistryOption();
    });
  connect(LineColor, &TKXColorBox::ColorChosen, this, RegistryOption);
  FNumbers->WhenSettles(seLineWidth, RegistryOption);
  connect(btnApply, &QPushButton::clicked, this, &TfrmPrnPreview::btnApplyClick);
  connect(btnDefault, &QPushButton::clicked, this, &TfrmPrnPreview::btnDefaultClick);
  for (QCheckBox* Box : {cbMultiEach, cbPrnLine})
    connect(Box, &QCheckBox::toggled, this, &TfrmPrnPreview::OptionChanged);
  connect(cbSinglePage, &QCheckBox::toggled, this, [this](bool On) {
    FMain.Document().PrintChoices().SinglePagePreview = On;
    // Single-page preview shows the first page of the list, so the shown index goes back to 0
    // before the pages are recorded again.
    if (On)
      mnCurrPrv = 0;
    OptionChanged();
  });
  connect(btnPrnSelectAll, &QPushButton::clicked, this, [this] {
    // The caption is the button's state: anything but exactly "Select All" counts as a wish to
    // deselect, so rewording it in one place breaks the toggle. Each box that changes runs
    // OptionChanged by itself. After deselecting, the first box ends up ticked again, because
    // ApplyAllPrnEnvSet does not allow an empty choice.
    const bool Select = btnPrnSelectAll->text() == QStringLiteral("Select All");
    btnPrnSelectAll->setText(Select ? QStringLiteral("Deselect") : QStringLiteral("Select All"));
    for (QCheckBox* Box : cbPrnPage)
      Box->setChecked(Select);
  });
}

void TfrmPrnPreview::BuildNavigation()
{
  // The bar wraps rather than push Print and Close off a narrow screen.
  auto* Row = new TFlowLayout(Panel1);
  btnFirstPage = Named(new QPushButton(Panel1), "btnFirstPage");
  btnPrevPage = Named(new QPushButton(Panel1), "btnPrevPage");
  btnNextPage = Named(new QPushButton(Panel1), "btnNextPage");
  btnLastPage = Named(new QPushButton(Panel1), "btnLastPage");
  btnZPlus = Named(new QPushButton(Panel1), "btnZPlus");
  btnZMinus = Named(new QPushButton(Panel1), "btnZMinus");
  btnZToFit = Named(new QPushButton(Panel1), "btnZToFit");
  btnZToFit->setCheckable(true);
  btnZToFit->setChecked(true);
  cbPrinterName = Named(new QComboBox(Panel1), "cbPrinterName");
  cbPrinterName->setMinimumWidth(200);
  lbNoPrinter = Named(new QLabel(Panel1), "lbNoPrinter");
  lbNoPrinter->hide();
  btnPrintSet = Named(new QPushButton(Panel1), "btnPrintSet");
  btnSetMargin = Named(new QPushButton(Panel1), "btnSetMargin");
  btnPrint = Named(new QPushButton(Panel1), "btnPrint");
  btnClose = Named(new QPushButton(Panel1), "btnClose");
  // Shown only to those who know the word: it writes the stock's measurements on the page.
  btnChkLine = Named(new QPushButton(QStringLiteral("칼선규격"), Panel1), "btnChkLine");
  btnChkLine->hide();
  // The panel's own double clicks come through eventFilter, which passes them on to
  // Panel1DblClick.
  Panel1->installEventFilter(this);
  for (QPushButton* Button : {btnFirstPage, btnPrevPage, btnNextPage, btnLastPage}) {
    Row->addWidget(Button);
    connect(Button, &QPushButton::clicked, this, [this, Button] { FNavigation->Navigate(Button); });
  }
  for (QPushButton* Button : {btnZPlus, btnZMinus, btnZToFit}) {
    Row->addWidget(Button);
    connect(Button, &QPushButton::clicked, this, [this, Button] { FNavigation->Zoom(Button); });
  }
  Row->addWidget(Named(new QLabel(Panel1), "cxLabel1"));
  Row->addWidget(cbPrinterName);
  Row->addWidget(lbNoPrinter);
  Row->addWidget(btnPrintSet);
  Row->addWidget(btnSetMargin);
  Row->addWidget(btnChkLine);
  Row->AddWidgetOnTheRight(btnPrint);
  Row->AddWidgetOnTheRight(btnClose);
  connect(btnPrint, &QPushButton::clicked, this, &TfrmPrnPreview::btnPrintClick);
  connect(btnSetMargin, &QPushButton::clicked, this, &TfrmPrnPreview::btnSetMarginClick);
  connect(btnPrintSet, &QPushButton::clicked, this, &TfrmPrnPreview::btnPrintSetClick);
  // A PDF file has no printer to set up.
  connect(cbPrinterName, &QComboBox::currentTextChanged, this,
          [this](const QString& Printer) { btnPrintSet->setEnabled(Printer != PdfFileEntry); });
  connect(btnChkLine, &QPushButton::clicked, this, &TfrmPrnPreview::btnChkLineClick);
  connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
  // Made after the combo box is connected, so that a printer it puts in the box already switches
  // btnPrintSet.
  FPrinterChoice = new TKXPPrinterChoice(*cbPrinterName, *lbNoPrinter);
}

bool TfrmPrnPreview::PrintersKnown() const
{
  return FPrinterChoice->PrintersKnown();
}

void TfrmPrnPreview::AddPagePreviews()
{
  const TKXDesignDocument& Document = FMain.Document();
  for (int j = 0; j < Document.Numbers(); ++j) {
    TKXPageModel* Model = Document.Page(j);
    // Numbers without a page are skipped, so a position in FPages can differ from the page's
    // number in the design. TPrnPage keeps that number in PageIndex.
    if (Model == nullptr)
      continue;
    // The label being edited is stored first, so that whether the labels
    // differ is judged on what the page shows.
    if (!Model->DataLink().UsedDB)
      Model->LabelFiles().CurrentLabelToTempClipFile();
    auto Page = std::make_unique<TPrnPage>();
    Page->PageIndex = j;
    Page->Model = Model;
    Page->Preview = std::make_unique<TKXPPreview>();
    Page->Preview->Header().SetVisible(false);
    Page->Preview->Footer().SetVisible(false);
    Page->Preview->Margins().SetVisible(false);
    ApplyStockPaper(*Page->Preview, *Page->Model);
    Page->Preview->Title =
        QStringLiteral("Quorvel Design File [%1]").arg(QFileInfo(FMain.Document().FileName()).fileName());
    Page->Control = new TKXPPreviewControl(pnRightClient, Page->Preview.get());
    Page->Control->setObjectName(QStringLiteral("kxPreview%1").arg(j));
    Page->Control->MaxZoom = 400;
    Page->Control->MinZoom = 20;
    // The callback keeps a plain pointer to the TPrnPage. It stays good when the unique_ptr moves
    // into FPages below, since the object itself does not move. Turning to a sheet in the preview
    // is what gets that sheet recorded.
    Page->Preview->OnPageChange = [this, Shown = Page.get()](int) {
      RecordShownPage(*Shown);
      ShowPageStatus();
    };
    pnRightClient->addWidget(Page->Control);
    // Turns the design's page number into a position in FPages. If page 1 is missing and page 2
    // was asked for, FPages holds pages 0 and 2, and mnCurrPrv becomes 1.
    if (j == mnOnlyjPrnPage)
      mnCurrPrv = static_cast<int>(FPages.size());
    FPages.push_back(std::move(Page));
  }
  if (FPages.empty())
    return;
  const TKXPageModel& First = *FPages.front()->Model;
  mstrStatus = QStringLiteral("%1 -%2 %3")
                   .arg(First.Stock().SheetInfo.LabelName, First.Stock().SheetInfo.SheetCode,
                        First.Stock().Orientation == QPageLayout::Landscape ? QStringLiteral("Landscape")
                                                                            : QStringLiteral("Portrait"));
}

void TfrmPrnPreview::showEvent(QShowEvent* Event)
{
  QDialog::showEvent(Event);
  // The setup runs once, although exec may show the window again after a print that did not go
  // out. A second SetPrintRange would add another set of page boxes and undo the user's choices.
  // mbShow is set after it, so filling the boxes records nothing and the one ApplyAllPrnEnvSet
  // below does the work.
  if (mbShow || FPages.empty())
    return;
  SetPrintRange();
  mbShow = true;
  ApplyAllPrnEnvSet();
}

void TfrmPrnPreview::keyPressEvent(QKeyEvent* Event)
{
  // Alt+D prints. It goes through click, which Qt ignores on a disabled button, so the key does
  // nothing while the previews are being recorded.
  if (Event->key() == Qt::Key_D && Event->modifiers() == Qt::AltModifier) {
    btnPrint->click();
    return;
  }
  QDialog::keyPressEvent(Event);
}

bool TfrmPrnPreview::eventFilter(QObject* Watched, QEvent* Event)
{
  if (Watched == Panel1 && Event->type() == QEvent::MouseButtonDblClick)
    Panel1DblClick();
  return QDialog::eventFilter(Watched, Event);
}

void TfrmPrnPreview::Panel1DblClick()
{
  const TSelectSheetPage* Stocks = FMain.SelectSheet();
  // The setting is turned to lower case but the text in the stock page's code box is compared as
  // it stands, so it has to be in lower case there. An empty setting switches the button off
  // altogether.
  const QString Word = FMain.Settings.CutLineCheckWord.toLower();
  if (Stocks != nullptr && !Word.isEmpty() && Stocks->CodeBox()->text() == Word)
    btnChkLine->setVisible(!btnChkLine->isVisible());
}

void TfrmPrnPreview::btnChkLineClick()
{
  if (FPages.empty())
    return;
  const TKXSheetInfo& Info = FPages.at(mnCurrPrv)->Model->Stock().SheetInfo;
  TKXPCanvas& Canvas = CurrentPreview().Canvas();
  auto Write = [&Canvas](long double X, long double Y, const QString& Text) {
    Canvas.TextOut(X, Y, Text, KXPMillimeters);
  };
  auto Number = [](long double Value) { return QString::number(static_cast<double>(Value)); };
  Write(2, 148, QStringLiteral("왼쪽마진"));
  Write(2, 153, Number(Info.LeftMargin));
  Write(185, 148, QStringLiteral("오른쪽마진"));
  Write(185, 153, Number(Info.RightMargin));
  Write(105, 2, QStringLiteral("상단마진"));
  Write(105, 7, Number(Info.TopMargin));
  Write(105, 280, QStringLiteral("하단마진"));
  Write(105, 285, Number(Info.BottomMargin));
  Write(50, 70, QStringLiteral("가로마진 : ") + Number(Info.DistRows));
  Write(50, 75, QStringLiteral("세로마진 : ") + Number(Info.DistCols));
  Write(50, 80, QStringLiteral("모서리폭 : ") + Number(Info.RoundWidth));
  Write(50, 85, QStringLiteral("모서리넓이 : ") + Number(Info.RoundHeight));
  // Set after the measurements, which keep the size the canvas had; the description and the date
  // below are written at 20.
  Canvas.Font().Size = 20;
  Write(90, 110, Info.LabelDescription);
  Write(90, 126, QDate::currentDate().toString(QStringLiteral("yyyy.MM.dd")));
  FPages.at(mnCurrPrv)->Control->UpdatePreview();
}

void TfrmPrnPreview::closeEvent(QCloseEvent* Event)
{
  // While a run of the print or set-up button waits for the print system, the close is held back.
  // The waiting method finds it through CloseCame and returns instead of going on.
  if (FWaits.HoldClose(*Event))
    return;
  FMain.Settings.ClippingEnabled = cbClipping->isChecked();
  QDialog::closeEvent(Event);
}

// Fills the boxes from the first page's stock, the settings and the design's print choices, and
// finds out which modes are possible. It needs at least one page and must run once, before mbShow
// is set, so that the signals it causes change what is enabled but record nothing.
void TfrmPrnPreview::SetPrintRange()
{
  const TKXPageModel& Page = *FPages.front()->Model;
  const TKXSheetInfo& Info = Page.Stock().SheetInfo;
  const bool Mixed = Info.MixLBLCnt >= 1;
  const bool OnePage = FPages.size() == 1;
  PreviewSheet->SetSheetInfo(Info);
  // A print by number of labels needs a single page on an unmixed stock, with labels that are
  // alike or fed from a database. The result is kept because rbLabelsClick narrows it again with
  // each change of mode.
  FLabelsAllowed = OnePage && !Mixed && (!HasPerLabelContent(Page) || Page.DataLink().UsedDB);
  rbLabels->setEnabled(FLabelsAllowed);
  seLabels->setEnabled(FLabelsAllowed);
  rbSheets->setEnabled(true);
  // A page standing on open records prints them unless the user chooses otherwise.
  const TDbDataset* Data = LinkedData(Page);
  const bool Records = OnePage && !Mixed && Data != nullptr && Data->Active();
  rbData->setEnabled(Records);
  rbPage->setEnabled(Records && !HasRepeatField());
  grPrnCount->setEnabled(true);
  rbRepeatTrue->setVisible(HasRepeatField());
  rbRepeatFalse->setVisible(HasRepeatField());
  (Records ? rbData : FLabelsAllowed ? rbLabels : rbSheets)->setChecked(true);
  if (FLabelsAllowed && !Page.DataLink().UsedDB)
    radSheetPrint1->setText(QStringLiteral("Print the entire selected label paper"));
  if (Records) {
    // The page range offered at first covers every record.
    const int PerSheet = std::max(1, LabelsPerSheet(Info));
    // Whole-number division drops the last, partly filled sheet, and the added 1 brings it back:
    // 100 records at 24 labels a sheet give 4 + 1 = 5. PerSheet is at least 1, so a stock without
    // labels cannot divide by zero.
    sePageCount->setValue(std::max(1, Data->RecordCount() / PerSheet + 1));
  }
  const bool Positioned = (FLabelsAllowed || Records) && !Mixed;
  // LabelCols limits the row box and LabelRows the column box: LabelCols 8 with LabelRows 3 lets
  // seRow go to 8 and seCol to 3. A box with a single possible value is disabled, and the
  // direction can be chosen just when seCol can.
  seRow->setMaximum(std::max(1, Info.LabelCols));
  seCol->setMaximum(std::max(1, Info.LabelRows));
  seRow->setEnabled(Positioned && Info.LabelCols > 1);
  seCol->setEnabled(Positioned && Info.LabelRows > 1);
  radHPrn->setEnabled(seCol->isEnabled());
  radVPrn->setEnabled(seCol->isEnabled());
  PreviewSheet->setEnabled(seRow->isEnabled() || seCol->isEnabled());
  seLabels->setValue(std::max(1, FMain.Document().PrintChoices().Labels));
  cbClipping->setChecked(FMain.Settings.ClippingEnabled);
  cbClipInner->setChecked(FMain.Settings.ClippingInner);
  cbClipOuter->setChecked(FMain.Settings.ClippingOuter);
  cbClipInner->setEnabled(cbClipping->isChecked());
  cbClipOuter->setEnabled(cbClipping->isChecked());
  (FMain.Settings.ImagePrintMode == 0 ? rbImageMode1 : rbImageMode2)->setChecked(true);
  {
    // The window's own setting is no change of the user's to write.
    const QSignalBlocker Quiet(seLineWidth);
    // A width above 0 in the settings wins; otherwise the box starts with the stock's own outline
    // width.
    seLineWidth->setValue(static_cast<double>(
        FMain.Settings.KXLabelOutlineWidth > 0 ? FMain.Settings.KXLabelOutlineWidth : Page.Stock().OutlineWidth));
  }
  LineColor->SetColorValue(FMain.Settings.KXLabelOutlineColor);
  cbPrnLine->setChecked(FMain.Document().PrintChoices().PrintLabelLayout);
  // Copies counted per record spread over many sheets: all of them are shown.
  cbSinglePage->setChecked(FMain.Document().PrintChoices().SinglePagePreview && !HasRepeatField());
  // One box per live page, five to a row.
  auto* Boxes = new QGridLayout(grPrnPages);
  // The box at position n stands for the page at position n of FPages, and PageChosen relies on
  // this order. The text shows the design's page number counted from 1. With five to a row, n = 6
  // lands in row 1, column 1, both counted from 0.
  for (std::size_t n = 0; n < FPages.size(); ++n) {
    auto* Box = new QCheckBox(QString::number(FPages.at(n)->PageIndex + 1), grPrnPages);
    Box->setObjectName(QStringLiteral("cbPrnPage%1").arg(n));
    Boxes->addWidget(Box, static_cast<int>(n / 5), static_cast<int>(n % 5));
    connect(Box, &QCheckBox::toggled, this, &TfrmPrnPreview::OptionChanged);
    cbPrnPage.push_back(Box);
  }
  SetRbRepeat();
  // Setting the boxes from the settings is no change of the user's.
  isModified = false;
  rbLabelsClick();
  CalcSheetsAndLabels();
}

// Chooses how copies are counted when the records have the repeat field. A print by number of
// labels does not take its copies from the field, so it starts with rbRepeatFalse.
void TfrmPrnPreview::SetRbRepeat()
{
  if (HasRepeatField())
    (rbLabels->isChecked() ? rbRepeatFalse : rbRepeatTrue)->setChecked(true);
}

bool TfrmPrnPreview::SheetsMode() const
{
  return rbSheets->isChecked();
}

bool TfrmPrnPreview::DataMode() const
{
  return rbData->isChecked();
}

bool TfrmPrnPreview::PageMode() const
{
  return rbPage->isChecked();
}

bool TfrmPrnPreview::RecordsMode() const
{
  return DataMode() || PageMode();
}

// Asks the first page's dataset at each call, so the answer changes when the dataset is opened or
// closed. No page, no dataset and a closed dataset all mean no.
bool TfrmPrnPreview::HasRepeatField() const
{
  TDbDataset* Data = FPages.empty() ? nullptr : LinkedData(*FPages.front()->Model);
  return Data != nullptr && Data->Active() && Data->FindField(RepeatFieldName).has_value();
}

// rbRepeatTrue is checked from the start, even when SetPrintRange hides it, so the button alone
// does not prove that there is a field to count by.
bool TfrmPrnPreview::RepeatByField() const
{
  return rbRepeatTrue->isChecked() && HasRepeatField();
}

std::unique_ptr<TKXLabelContentSource> TfrmPrnPreview::LabelSourceFor(TKXPageModel& Page) const
{
  return ::LabelSourceFor(Page, Planner());
}

// Sets what the chosen mode leaves usable, the range page shown and the caption of the copies box.
// It changes no box's value, so it can run after a change without causing another one.
void TfrmPrnPreview::rbLabelsClick()
{
  const bool Labels = rbLabels->isChecked();
  const bool Sheets = SheetsMode();
  const bool Records = RecordsMode();
  const bool RepeatField = HasRepeatField();
  const bool SeveralPages = FMain.PageTabs() != nullptr && FMain.PageTabs()->count() >= 2;
  seLabels->setEnabled(Labels && rbLabels->isEnabled());
  Panel3->setEnabled(Sheets);
  radSheetPrint2->setEnabled(Sheets && SeveralPages);
  radSheetPrint3->setEnabled(Sheets && SeveralPages);
  seSheet->setEnabled(Sheets && radSheetPrint2->isChecked());
  grPrnPages->setEnabled(Sheets && radSheetPrint3->isChecked());
  btnPrnSelectAll->setEnabled(radSheetPrint3->isChecked());
  pgPageDate->setCurrentIndex(PageMode() ? 1 : 0);
  // The record range is also open in sheets mode when the records carry the repeat field, but its
  // From and To boxes stay tied to data mode below.
  Panel2->setEnabled(Records || (Sheets && RepeatField));
  for (QWidget* Range : {static_cast<QWidget*>(cbAllData), static_cast<QWidget*>(cbRangeData)})
    Range->setEnabled(Records || (Sheets && RepeatField));
  for (QWidget* Range :
       {static_cast<QWidget*>(cbAllPage), static_cast<QWidget*>(cbRangePage), static_cast<QWidget*>(cbMultiple)})
    Range->setEnabled(Records && !RepeatField);
  seStartRecNo->setEnabled(DataMode() && cbRangeData->isChecked());
  seDataCount->setEnabled(DataMode() && cbRangeData->isChecked());
  sePageStartRecNo->setEnabled(PageMode() && cbRangePage->isChecked());
  sePageCount->setEnabled(PageMode() && cbRangePage->isChecked());
  rbRepeatTrue->setEnabled(!Labels);
  rbRepeatFalse->setEnabled(!Labels);
  // The copies come from the records' field while it is chosen; the labels mode has none.
  const bool ByField = RepeatField && rbRepeatTrue->isChecked();
  // Starts from the answer SetPrintRange found, not from the button's present state. The button
  // therefore comes back as soon as copies by field or the records mode is left.
  rbLabels->setEnabled(FLabelsAllowed && !(ByField && Records));
  const bool Copies = Sheets || (Records && !ByField);
  seMultiple->setEnabled(Copies);
  cbMultiEach->setEnabled(Copies);
  lbMultiple->setEnabled(!Labels);
  lbMultiple->setText(Records ? QStringLiteral("number of repeated data:") : QStringLiteral("Number of copies:"));
  CalcSheetsAndLabels();
}

// Takes the start label from the boxes to the sheet. The boxes count from 1 and the point from 0,
// with the column as x: row 3 and column 1 become the point (0, 2). The flag keeps the sheet from
// answering with the same position, which would record the previews a second time.
void TfrmPrnPreview::FirstLabelChanged()
{
  if (FPositionFromSheet)
    return;
  FPositionFromBoxes = true;
  PreviewSheet->SetFirstLabelPos(QPoint(seCol->value() - 1, seRow->value() - 1));
  FPositionFromBoxes = false;
  CalcSheetsAndLabels();
  OptionChanged();
}

// The common end of a changed option. Before the first show it just updates what is enabled; while
// a recording runs it starts no second one, which would work on the same previews.
void TfrmPrnPreview::OptionChanged()
{
  rbLabelsClick();
  if (mbShow && !FRecording)
    ApplyAllPrnEnvSet();
}

// Shows how many sheets and labels the options make. The stock is the one the small sheet shows,
// while the records are those of the page in front. An empty answer from the planner leaves the
// earlier text standing.
void TfrmPrnPreview::CalcSheetsAndLabels()
{
  if (FPages.empty())
    return;
  // The sheet view's stock counts the labels: that of the first page.
  const TKXPlannedPage Page{PreviewSheet->SheetInfo(), LinkedData(*FPages.at(mnCurrPrv)->Model)};
  const QString Count = Planner().CalcSheetsAndLabels(Page);
  if (!Count.isEmpty())
    lbCnvLabels->setText(Count);
}

// Outside sheets mode each page counts as chosen; SetPrintRange offers those modes to single-page
// designs. The current page is found by its number in the design, but a ticked page by its
// position in FPages, since cbPrnPage follows that order.
bool TfrmPrnPreview::PageChosen(const TPrnPage& Page) const
{
  if (!SheetsMode())
    return true;
  if (radSheetPrint2->isChecked())
    return Page.PageIndex == mnOnlyjPrnPage;
  if (radSheetPrint3->isChecked()) {
    for (std::size_t n = 0; n < FPages.size(); ++n)
      if (FPages.at(n).get() == &Page)
        return cbPrnPage.at(n)->isChecked();
  }
  return true;
}

// Gathers the boxes into the one description that the planner works from, for the previews, the
// counts and the print. Values of modes that are not chosen are copied too, so Mode has to be read
// along with them. The start label is turned from the boxes' count from 1 to a count from 0.
TKXPrintOptions TfrmPrnPreview::PrintOptions() const
{
  TKXPrintOptions Options;
  Options.Mode = rbLabels->isChecked() ? TKXPrintMode::Labels
                 : SheetsMode()        ? TKXPrintMode::Sheets
                 : DataMode()          ? TKXPrintMode::Data
                 : PageMode()          ? TKXPrintMode::Page
                                       : TKXPrintMode::Labels;
  Options.Labels = seLabels->value();
  Options.Sheets = radSheetPrint2->isChecked()   ? TKXSheetChoice::CurrentPage
                   : radSheetPrint3->isChecked() ? TKXSheetChoice::ChosenPages
                                                 : TKXSheetChoice::AllPages;
  Options.CurrentPageSheets = seSheet->value();
  Options.Copies = seMultiple->value();
  Options.Collated = cbMultiEach->isChecked();
  // Data mode reads the choice of the record range; the other modes, labels and sheets included,
  // carry the state of cbRangePage.
  Options.RecordRangeChosen = DataMode() ? cbRangeData->isChecked() : cbRangePage->isChecked();
  Options.FirstRecordNo = seStartRecNo->value();
  // seDataCount holds the number of the last record, not how many there are: 11 and 20 in the two
  // boxes mean from record 11 up to record 20. sePageCount below is passed on as a number of
  // sheets.
  Options.LastRecordNo = seDataCount->value();
  Options.FirstRecordSheet = sePageStartRecNo->value();
  Options.RecordSheets = sePageCount->value();
  Options.RepeatByField = RepeatByField();
  Options.Direction = radVPrn->isChecked() ? 2 : 1;
  // The options column is disabled while the previews are recorded: the boxes' own state says whether they count.
  Options.Positioned = seRow->isEnabledTo(pLeft) || seCol->isEnabledTo(pLeft);
  Options.FirstLabelRow = seRow->value() - 1;
  Options.FirstLabelCol = seCol->value() - 1;
  Options.SinglePage = cbSinglePage->isChecked();
  return Options;
}

void TfrmPrnPreview::SetPreviewOptions(TKXPPreview& Preview) const
{
  const bool Inner = cbClipInner->isChecked();
  const bool Outer = cbClipOuter->isChecked();
  // Clipping with neither the inner nor the outer part ticked has nothing to clip, so it is passed
  // on as off. LabelPrint hands this same method to the print, which therefore clips and draws
  // lines as the preview does.
  Preview.ClippingEnabled = cbClipping->isChecked() && (Inner || Outer);
  Preview.ClippingInner = Inner;
  Preview.ClippingOuter = Outer;
  Preview.BackgroundPrint = cbPrnLine->isChecked();
  Preview.FGraphicPrintMode = rbImageMode1->isChecked() ? 0 : 1;
}

// Records one page anew with the present options and shows its first sheet. ApplyAllPrnEnvSet
// calls it with FRecording set, so a page change reported on the way does not make RecordShownPage
// record inside this recording.
void TfrmPrnPreview::RecordPage(TPrnPage& Page)
{
  SetPreviewOptions(*Page.Preview);
  TKXPageModel& Model = *Page.Model;
  const TKXPrintPlanner Plans = Planner();
  // Kept with the page because ShowPageStatus takes the number of labels from it. Outside the
  // record modes it is cleared, and the status then counts 0 labels.
  Page.MergeOrder = RecordsMode() ? Plans.MergeOrderFor(PlannedPage(Model)) : std::nullopt;
  // The walk works on this source, so the source is declared first and thus outlives it.
  const std::unique_ptr<TKXLabelContentSource> Source = MakeLabelSource(Model);
  TKXLabelWalk Walk(Model, *Source);
  Page.Preview->SetPreviewState(KXPUpdating);
  // Only the first page is recorded now; the others as the user reaches them.
  Walk.CreatePages(*Page.Preview, Plans.PlanFor(PlannedPage(Model), false));
  Page.Preview->SetPreviewState(KXPIdle);
  Page.Preview->FirstPage();
  Page.Control->FitHeight();
  Page.Control->UpdatePreview();
}

void TfrmPrnPreview::RecordShownPage(TPrnPage& Page)
{
  TKXPPreview& Preview = *Page.Preview;
  // ChkLoadedData holds the numbers of the sheets already recorded, as text, so going back to a
  // sheet costs nothing. While another recording runs the call does nothing.
  if (FRecording || Preview.ChkLoadedData.contains(QString::number(Preview.CurrentPage())))
    return;
  FRecording = true;
  const std::unique_ptr<TKXLabelContentSource> Source = MakeLabelSource(*Page.Model);
  Preview.SetPreviewState(KXPUpdating);
  // The plan is made from the boxes with the same arguments as in RecordPage, so a sheet reached
  // later fits those recorded before it.
  TKXLabelWalk(*Page.Model, *Source)
      .RecordSheet(Preview, Planner().PlanFor(PlannedPage(*Page.Model), false), Preview.CurrentPage());
  Preview.SetPreviewState(KXPIdle);
  FRecording = false;
  Page.Control->UpdatePreview();
}

// Records the chosen pages again and brings a chosen one to the front. FRecording is set for the
// whole pass, and the options and the print button are disabled, so that no option changes and no
// print starts halfway. It also puts the label count, the cut lines and the clipping into the
// document's choices and the settings.
void TfrmPrnPreview::ApplyAllPrnEnvSet()
{
  if (FPages.empty())
    return;
  if (radSheetPrint3->isChecked() &&
      std::none_of(cbPrnPage.begin(), cbPrnPage.end(), [](const QCheckBox* Box) { return Box->isChecked(); })) {
    // At least one page has to be chosen, so with nothing ticked the first box is ticked. Its
    // signal is blocked, as it would lead back into this method.
    const QSignalBlocker Quiet(cbPrnPage.front());
    cbPrnPage.front()->setChecked(true);
  }
  FRecording = true;
  // Disabling the column takes the keyboard focus from the box the user is typing in. This object
  // lives to the end of the method, after the column is enabled again, so the focus can go back
  // there.
  const TKXKeptFocus Typing(pLeft);
  pLeft->setEnabled(false);
  btnPrint->setEnabled(false);
  FMain.Document().PrintChoices().Labels = seLabels->value();
  FMain.Document().PrintChoices().PrintLabelLayout = cbPrnLine->isChecked();
  FMain.Settings.ClippingEnabled = cbClipping->isChecked();
  FMain.Settings.ClippingInner = cbClipInner->isChecked();
  FMain.Settings.ClippingOuter = cbClipOuter->isChecked();
  for (const auto& Page : FPages) {
    // The cut lines every page draws are the window's.
    Page->Model->SetOutlinePen(LineColor->ColorValue(), seLineWidth->value());
    Page->Chosen = PageChosen(*Page);
    if (Page->Chosen)
      RecordPage(*Page);
  }
  // A page that is no longer chosen cannot stay in front. With three pages, the third shown and
  // just the second ticked, mnCurrPrv goes from 2 to 1. Single-page preview always goes to 0, as
  // does a choice without pages.
  if (!FPages.at(mnCurrPrv)->Chosen || cbSinglePage->isChecked()) {
    const auto Shown = std::find_if(FPages.begin(), FPages.end(), [](const auto& Page) { return Page->Chosen; });
    mnCurrPrv = Shown == FPages.end() || cbSinglePage->isChecked() ? 0 : static_cast<int>(Shown - FPages.begin());
  }
  FNavigation->BringToFront(mnCurrPrv);
  pLeft->setEnabled(true);
  btnPrint->setEnabled(true);
  FRecording = false;
  FNavigation->Update();
}

void TfrmPrnPreview::ShowPageStatus()
{
  if (FPages.empty())
    return;
  QString Text;
  // A design of several pages shows the page's number among all its numbers, empty ones included.
  // A single page shows the sheet being looked at among the sheets of its preview instead.
  if (FPages.size() > 1)
    Text = QStringLiteral("page: %1 of %2").arg(FPages.at(mnCurrPrv)->PageIndex + 1).arg(FMain.Document().Numbers());
  else
    Text = QStringLiteral("page: %1 of %2").arg(CurrentPreview().CurrentPage()).arg(CurrentPreview().NumPages());
  if (!mstrStatus.isEmpty())
    Text += QStringLiteral(" [%1]").arg(mstrStatus);
  if (RepeatByField()) {
    // Copies counted per record: what the whole run takes.
    const TPrnPage& Shown = *FPages.at(mnCurrPrv);
    const TKXPageModel& Model = *Shown.Model;
    const int Labels = Shown.MergeOrder ? Shown.MergeOrder->LabelCount() : 0;
    const int PerSheet = std::max(1, LabelsPerSheet(Model.Stock().SheetInfo));
    const TKXPrintPlan Plan = Planner().PlanFor(PlannedPage(Model), false);
    // Labels skipped before the start position take up room too, and the sum is rounded up to
    // whole sheets. An offset of 10 with 40 labels at 24 a sheet gives (10 + 40 + 23) / 24 = 3.
    // The result is at least 1, even for no labels.
    const int Sheets =
        std::max(1, (FirstLabelOffset(Model.Stock().SheetInfo, Plan) + Labels + PerSheet - 1) / PerSheet);
    Text += QStringLiteral("       It uses a total of %1 labels and requires %2 sheets of [%3] paper.")
                .arg(Labels)
                .arg(Sheets)
                .arg(mstrStatus);
  }
  stBar->showMessage(Text);
}

// Made afresh for each use, so that it works with the options as the boxes stand now. It works on
// the window's own pages and calls back into the window, so it must not outlive it.
TKXLabelPrint TfrmPrnPreview::LabelPrint() const
{
  return TKXLabelPrint(FPages, Planner(), MakeLabelSource, [this](TKXPPreview& Paper) { SetPreviewOptions(Paper); });
}

// Gives the device to print on, or null when the user gave no file name, closed the window during
// the wait or was told of the printer's refusal. Callers need no message of their own for null.
// With LendSetUp the printer set up by the user may be lent out and has to come back through
// GiveBackDevice.
std::unique_ptr<QPrinter> TfrmPrnPreview::ChosenDevice(const QString& PrinterName, bool LendSetUp)
{
  if (PrinterName == PdfFileEntry) {
    const QString File = AskPdfFileName ? AskPdfFileName() : QString();
    if (File.isEmpty())
      return nullptr;
    std::unique_ptr<QPrinter> Device = MakeDevice();
    Device->setOutputFormat(QPrinter::PdfFormat);
    Device->setOutputFileName(File);
    return Device;
  }
  // The print system is asked before the set-up printer is lent: a refusal leaves it here with its choices.
  const bool SetUp = LendSetUp && FSetUpDevice && FSetUpDevice->printerName() == PrinterName;
  // For the printer already set up only the refusal is asked for, and Device stays null; otherwise
  // a new device comes along with the answer.
  TKXPPointedDevice Pointed =
      SetUp ? TKXPPointedDevice{nullptr, PrinterRefusalWithin(PrinterName)} : DeviceForPrinter(MakeDevice, PrinterName);
  if (FWaits.CloseCame())
    return nullptr;
  if (!Pointed.Refusal.isEmpty()) {
    PresentMessage(this, QStringLiteral("Print"), Pointed.Refusal, TMessageIcon::Warning, TMessageButtons::Ok);
    return nullptr;
  }
  if (!SetUp)
    return std::move(Pointed.Device);
  // From here FSetUpDevice is empty until the device is given back. The flag tells GiveBackDevice
  // that the device it receives is the lent one.
  FSetUpLent = true;
  return std::move(FSetUpDevice);
}

// Puts a lent printer back with its choices. A device that was not lent, such as one for a PDF
// file, is destroyed when the parameter goes, and the printer set up before stays in place. The
// exchange clears the flag, so a second call stores nothing.
void TfrmPrnPreview::GiveBackDevice(std::unique_ptr<QPrinter> Device)
{
  if (std::exchange(FSetUpLent, false))
    FSetUpDevice = std::move(Device);
}

void TfrmPrnPreview::btnPrintSetClick()
{
  // The print button takes the same guard, so set-up and print cannot run into each other while
  // one of them waits for the print system.
  const TKXPWaitGuard::TRun Run(FWaits);
  const QString Chosen = cbPrinterName->currentText();
  if (!Run.Entered() || Chosen == PdfFileEntry || FPages.empty())
    return;
  FNumbers->ApplyTyped();
  // The system's dialog asks the print system on the window's thread: it
  // shows only once the print system answered for the printer.
  const bool SetUp = FSetUpDevice && FSetUpDevice->printerName() == Chosen;
  TKXPPointedDevice Pointed =
      SetUp ? TKXPPointedDevice{nullptr, PrinterRefusalWithin(Chosen)} : DeviceForPrinter(MakeDevice, Chosen);
  if (FWaits.CloseCame())
    return;
  if (!Pointed.Refusal.isEmpty()) {
    PresentMessage(this, QStringLiteral("Print"), Pointed.Refusal, TMessageIcon::Warning, TMessageButtons::Ok);
    return;
  }
  // Choosing another printer replaces the one set up before. The pages typed for the old one are
  // dropped with it, since they belong to that printer's setting.
  if (!SetUp) {
    std::unique_ptr<QPrinter> Device = std::move(Pointed.Device);
    Device->setFullPage(true);
    Device->setPageLayout(SheetPaper(CurrentPreview()));
    FSetUpDevice = std::move(Device);
    FPagesChosen.reset();
  }
  if (!ExecPrinterSetup(*FSetUpDevice))
    return;
  // The dialog can change the printer, and the box then follows it. Otherwise btnPrintClick would
  // find a different name in the box and pass over the device set up here. A printer the box does
  // not list leaves the box as it is.
  const int Found = cbPrinterName->findText(FSetUpDevice->printerName());
  if (Found >= 0)
    cbPrinterName->setCurrentIndex(Found);
}

// Carries the cut line, clipping and picture options into the registry and the settings, then has
// the previews recorded. Before the first show it does nothing, so SetPrintRange can fill the
// boxes without writing back what it just read.
void TfrmPrnPreview::btnApplyClick()
{
  if (!mbShow)
    return;
  if (isModified) {
    TRegistry Registry(TRegistryRoot::CurrentUser);
    if (Registry.OpenKey(DesignerSettingsKey, true)) {
      Registry.WriteBool(QStringLiteral("ClippingEnabled"), cbClipping->isChecked());
      Registry.WriteBool(QStringLiteral("ClippingInner"), cbClipInner->isChecked());
      Registry.WriteBool(QStringLiteral("ClippingOuter"), cbClipOuter->isChecked());
      Registry.WriteInteger(QStringLiteral("ImagePrintMode"), rbImageMode1->isChecked() ? 0 : 1);
      Registry.WriteFloat(QStringLiteral("LabelOutline_Width"), seLineWidth->value());
      Registry.WriteInteger(QStringLiteral("LabelOutline_Color"), static_cast<int>(LineColor->ColorValue()));
    }
  }
  // Set whether or not the registry key could be opened, so that the choice holds at least for
  // this run. The clipping settings follow in ApplyAllPrnEnvSet.
  FMain.Settings.ImagePrintMode = rbImageMode1->isChecked() ? 0 : 1;
  FMain.Settings.KXLabelOutlineWidth = seLineWidth->value();
  FMain.Settings.KXLabelOutlineColor = LineColor->ColorValue();
  OptionChanged();
}

void TfrmPrnPreview::btnDefaultClick()
{
  const TMainSettings& Settings = FMain.Settings;
  seLineWidth->setValue(static_cast<double>(Settings.KXLabelOutlineWidth));
  // Qt's spin and check boxes report nothing when given the value they already have. This test
  // does the same for the colour, so an unchanged one causes no further apply.
  if (LineColor->ColorValue() != Settings.KXLabelOutlineColor)
    LineColor->ChooseColor(Settings.KXLabelOutlineColor);
  cbSinglePage->setChecked(FMain.Document().PrintChoices().SinglePagePreview);
  cbPrnLine->setChecked(FMain.Document().PrintChoices().PrintLabelLayout);
  cbClipping->setChecked(Settings.ClippingEnabled);
  cbClipInner->setChecked(Settings.ClippingInner);
  cbClipOuter->setChecked(Settings.ClippingOuter);
  (Settings.ImagePrintMode == 0 ? rbImageMode1 : rbImageMode2)->setChecked(true);
  seCol->setValue(1);
  seRow->setValue(1);
}

void TfrmPrnPreview::btnSetMarginClick()
{
  TfrmSetMargin Margins(this, FMain, *FPages.front()->Model);
  Margins.ChosenDevice = [this] {
    // The set-up printer stays for the labels' print: the test sheet goes to a device of its own.
    std::unique_ptr<QPrinter> Device = ChosenDevice(cbPrinterName->currentText(), false);
    // The test sheet is one page, whatever pages the labels were to print.
    if (Device)
      ForgetPageRanges(*Device);
    return Device;
  };
  Margins.exec();
}

// Makes the checks first and touches the window last: waiting jobs, the records, the chosen pages,
// the question about a PDF file and then the device. Each return before hide leaves the window
// open with its options as they were. After hide, a print that does not go out has to set
// FShowAgain, or the window stays away.
void TfrmPrnPreview::btnPrintClick()
{
  const TKXPWaitGuard::TRun Run(FWaits);
  // Besides a second press during a wait, a press while the previews are being recorded is
  // ignored, as the pages are then half done.
  if (!Run.Entered() || FPages.empty() || FRecording)
    return;
  // The print is of the number the user typed last, pause or not.
  FNumbers->ApplyTyped();
  // Read once: the printer box fills in when the print system answers, which
  // may be while this print waits on it.
  const QString PrinterName = cbPrinterName->currentText();
  // A job of this design the print system holds on the chosen printer would
  // print as well as a second one once both are released, whichever print
  // window sent it; another printer or a PDF file prints as asked.
  if (PrinterName != PdfFileEntry) {
    const std::optional<TKXPActiveJobs> Jobs = ActiveJobsWithin(PrinterName);
    if (FWaits.CloseCame())
      return;
    // No answer is not the same as an empty list. With an empty list the print goes on; without an
    // answer a held job cannot be ruled out, so nothing is sent.
    if (!Jobs) {
      PresentMessage(this, QStringLiteral("Print"), NoJobListMessage(PrinterName), TMessageIcon::Warning,
                     TMessageButtons::Ok);
      return;
    }
    const TKXPQueueJob Held = FMain.SentPrintJobs().NewestOwn(PrinterName, *Jobs);
    if (Held.Id > 0) {
      PresentMessage(this, QStringLiteral("Print"), StillHeldMessage(Held), TMessageIcon::Warning, TMessageButtons::Ok);
      return;
    }
  }
  for (const auto& Page : FPages) {
    // Pages that will not be printed are not checked, so trouble with their records does not hold
    // up the others.
    const QString Problem = Page->Chosen ? Planner().RecordsProblem(PlannedPage(*Page->Model)) : QString();
    if (!Problem.isEmpty()) {
      PresentMessage(this, QStringLiteral("Print"), Problem, TMessageIcon::Warning, TMessageButtons::Ok);
      return;
    }
  }
  if (FSetUpDevice && FSetUpDevice->printerName() == PrinterName) {
    // The pages are read again against the sheets the options make now: "3-" runs to the last of them.
    const TKXPPageChoice Pages = FPagesChosen ? ReadPageChoice(*FPagesChosen, LabelPrint().Sheets()) : TKXPPageChoice{};
    if (!Pages.Problem.isEmpty()) {
      PresentMessage(this, QStringLiteral("Print"), Pages.Problem, TMessageIcon::Warning, TMessageButtons::Ok);
      return;
    }
    // Set at each print, also when no pages were chosen, so that ranges from an earlier print do
    // not stay on the device.
    SetPageRanges(*FSetUpDevice, Pages.Ranges);
  }
  // Pages chosen for a printer cannot reach a PDF file, which is written whole: the user decides.
  if (PrinterName == PdfFileEntry && FSetUpDevice && FPagesChosen &&
      PresentMessage(this, QStringLiteral("Print"), PagesNotForPdfMessage(*FPagesChosen, FSetUpDevice->printerName()),
                     TMessageIcon::Question, TMessageButtons::YesNo) != TMessageAnswer::Yes)
    return;
  // The device may be the lent one, so no return may be put between this null test and the guard
  // that gives it back; the printer's setting would be lost with the device.
  std::unique_ptr<QPrinter> Device = ChosenDevice(PrinterName);
  if (!Device)
    return;
  // Read before the device moves into the printer object below. An empty name makes the messages
  // speak of the printer instead.
  const QString PdfFile = Device->outputFormat() == QPrinter::PdfFormat ? Device->outputFileName() : QString();
  // Hiding ends the window's modal run; exec shows it again when the print did not go out.
  hide();
  // Belongs to the main window, as do the messages below, because this window is hidden by now.
  TfrmPrintProg Progress(&FMain);
  Progress.Show();
  bool Stopped = false;
  TKXPQueueJob Sent;
  // Declared before the guard below it. Locals go in reverse order, so the guard takes the device
  // back while this object still exists, on a normal end as well as after an error.
  TKXPPrinter Printer(std::move(Device));
  // A print that does not go out leaves the printer setting as it was for the next try.
  const auto GiveBack = qScopeGuard([&] { GiveBackDevice(Printer.TakeDevice()); });
  try {
    TKXPPrintJob Job(Printer, FPages.front()->Preview->Title);
    // Send returns false when the user stopped the print. The job is then ended with Stop instead
    // of Finish, so that nothing is printed or written.
    Stopped = !LabelPrint().Send(Job, Progress);
    if (Stopped)
      Job.Stop();
    else
      Job.Finish();
    // Read once Finish or Stop has run, because the job's number in the print system is not
    // settled before the job has ended.
    Sent = Printer.SentJob();
  } catch (const std::exception& Error) {
    Progress.WorkDone();
    // The program's own errors carry their message as a QString; the text of other exceptions is
    // read in the system's local 8-bit encoding.
    const QString Reason = dynamic_cast<const EKXError*>(&Error) ? static_cast<const EKXError&>(Error).Message()
                                                                 : QString::fromLocal8Bit(Error.what());
    PresentMessage(&FMain, QStringLiteral("Print"), FailedPrintMessage(PdfFile, PrinterName, Reason),
                   TMessageIcon::Warning, TMessageButtons::Ok);
    FShowAgain = true;
    return;
  }
  // Remembered in the main window, not here, so that the check for held jobs above finds this job
  // at the next print, also from another print window.
  FMain.SentPrintJobs().Add(Sent);
  const TKXPJobOutcome Outcome = Sent.Id > 0 ? FollowSentJob(Sent) : TKXPJobOutcome{};
  Progress.WorkDone();
  if (Stopped)
    PresentMessage(&FMain, QStringLiteral("Print"), StoppedPrintMessage(PdfFile, PrinterName),
                   TMessageIcon::Information, TMessageButtons::Ok);
  else if (!Outcome.Message.isEmpty())
    PresentMessage(&FMain, QStringLiteral("Print"), Outcome.Message,
                   Outcome.OnItsWay ? TMessageIcon::Information : TMessageIcon::Warning, TMessageButtons::Ok);
  // Once the job is on its way the window is done with. Otherwise it comes back with its options,
  // ready for another try or another printer.
  if (Outcome.OnItsWay)
    accept();
  else
    FShowAgain = true;
}

// Hiding the window in btnPrintClick ends QDialog::exec as soon as that click is handled. If the
// print did not go out, FShowAgain is set by then and the window runs again with its boxes
// unchanged, since showEvent does its setup just once. The exchange clears the flag, so the next
// ordinary close ends the loop.
int TfrmPrnPreview::exec()
{
  int Result = QDialog::exec();
  while (std::exchange(FShowAgain, false))
    Result = QDialog::exec();
  return Result;
}
