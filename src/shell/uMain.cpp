/*
 * Builds the main window, connects its controls to the command groups and carries it from the
 * first show to the close. The constructor fills the services the pages need, then FormCreate
 * builds widgets, wires commands, creates the first page and only then reads the settings and
 * applies them to it. The first show and the first activation finish the start by opening a file,
 * trying the default stock or showing the backstage. FControls is the shared table of widgets, and
 * FCentre switches between the pages and the backstage. On destruction everything that calls back
 * is detached first.
 */
#include "shell/uMain.h"

#include "common/uCommon.h"
#include "common/uCommonMessages.h"
#include "common/uEnglishCaptions.h"
#include "designer/view/KXDPvLabel.h"
#include "designer/view/KXDesigner.h"
#include "editors/KXPictureDialogWindows.h"
#include "editors/KXShapeDialogs.h"
#include "editors/UBarCode.h"
#include "platform/Attention.h"
#include "platform/Paths.h"
#include "platform/Registry.h"
#include "platform/Ribbon.h"
#include "platform/ScreenFit.h"
#include "shell/FileAssociations.h"
#include "shell/KXDataCommands.h"
#include "shell/KXDrawingTools.h"
#include "shell/KXHelpCommands.h"
#include "shell/KXPackageFile.h"
#include "shell/KXPageCommands.h"
#include "shell/KXPopupMenus.h"
#include "shell/KXRecentFilesPage.h"
#include "shell/KXSampleDesignBrowser.h"
#include "shell/KXStockCommands.h"
#include "shell/KXTempFolder.h"
#include "shell/KXUpdateCommand.h"
#include "shell/KXViewCommands.h"
#include "shell/UsageStatistics.h"
#include "shell/WaitingFilesLine.h"
#include "shell/uMainIcons.h"
#include "shell/uMainPanels.h"
#include "shell/uMainPendingCommands.h"
#include "shell/uMainRibbon.h"
#include "shell/uMainSkins.h"
#include "shell/uMainTitle.h"
#include "shell/uSelectSheet.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QSlider>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>
#include <memory>
#include <utility>

namespace {

// Esc returns from the backstage to the design as it was, as the ribbon's
// File button does when the backstage shows.
void AddWayBack(QTabWidget* Backstage, const std::function<void()>& Back)
{
  auto* Escape = new QShortcut(QKeySequence(Qt::Key_Escape), Backstage);
  // This context limits Esc to the time the focus is in the backstage or one of its children, so
  // Esc keeps its other uses in the design.
  Escape->setContext(Qt::WidgetWithChildrenShortcut);
  QObject::connect(Escape, &QShortcut::activated, Backstage, Back);
}

// The view settings and the ribbon items that show them.
const std::pair<const char*, QAction * TMainControls::*> ViewSettings[] = {
    {"ShowRuler", &TMainControls::lbtnViewRuler},
    {"ShowViewInsert", &TMainControls::lbtnViewInsert},
    {"ShowLabelObjEdit", &TMainControls::lbtnViewLabelObjEdit},
    {"ShowTip", &TMainControls::lbtnNotice}};

// Long enough to be noticed after a box closes, short enough not to stay on.
constexpr int HandOverWordMs = 30000;

} // namespace

// FormCreate comes last because it creates the first page, and the page services should be filled
// by then. FormCreate adds the barcode factory and the shape dialogs itself, also ahead of that
// page.
TfrmMain::TfrmMain(const QStringList& Arguments, QWidget* Parent)
    : QMainWindow(Parent), FPictureDialogs(std::make_unique<TKXPictureDialogWindows>(this))
{
  FPageServices.TextDialogs = &FTextDialogs;
  FPageServices.ConfirmNewerVersion = [this] {
    // The answer is kept as well as returned, so that the window can later tell a refusal by the
    // user from another reason for not opening. FDesigner is read when the question is asked, not
    // when this function is stored.
    FNewerVersionDeclined = !FDesigner->ConfirmNewerVersion();
    return !FNewerVersionDeclined;
  };
  FPageServices.PictureDialogs = FPictureDialogs.get();
  FPageServices.Barcode2DDialogs = &FBarcode2DDialogs;
  FPageServices.TrackListDialog = &FTrackListDialog;
  FPageServices.ZipBarcodeDialogs = &FZipBarcodeDialogs;
  SampleDesignBrowser = [](QWidget*) { return std::make_unique<TKXOnlineSampleDesigns>(); };
  FormCreate(Arguments);
}

// The buffer is closed and emptied only after DetachFromChildren has freed the pages that share
// it.
TfrmMain::~TfrmMain()
{
  DetachFromChildren();
  msBuffer.close();
  msBuffer.setData(QByteArray());
}

// Cuts the ties that lead back into this window while its members still exist. Qt deletes the
// remaining child widgets in the base class destructor, after those members are gone, and a signal
// or filtered event from a child would then reach a half-destroyed window.
void TfrmMain::DetachFromChildren()
{
  // The pages call back into the window and share its stream: they go first.
  FreeAllPages();
  FDocument.RemoveObserver(FDocumentFollower);
  // The command groups go before the widgets whose signals they take.
  for (QObject* Commands :
       std::initializer_list<QObject*>{FDrawingTools, FPopupMenus, FPackageFile, FViewCommands, FPageCommands,
                                       FDataCommands, FStockCommands, FRecentFilesPage})
    delete Commands;
  qApp->removeEventFilter(this);
  // findChildren searches the whole tree, not just direct children. The disconnect removes each
  // connection that has this window as receiver or context, lambdas included.
  for (QObject* Child : findChildren<QObject*>()) {
    disconnect(Child, nullptr, this, nullptr);
    Child->removeEventFilter(this);
  }
}

void TfrmMain::DrawToolSelected(QObject* Sender)
{
  FDrawingTools->DrawToolSelected(Sender);
}

// Gives null when no action has that object name. WireCommands dereferences the result for
// lbtnSpecialCharacter, so the ribbon must be built before the commands are wired.
QAction* TfrmMain::Action(const QString& Name) const
{
  return findChild<QAction*>(Name);
}

// Creates the widgets without connecting them to the command groups. The builders fill FControls
// as they go, which is why members such as FPageTabs are copied from it only after the matching
// build call.
void TfrmMain::BuildWindow()
{
  setObjectName(QStringLiteral("frmMain"));
  ShowDesignInTitle(*this);
  MainIcons::UseTheme();

  auto* Top = new QWidget(this);
  auto* TopRow = new QHBoxLayout(Top);
  TopRow->setContentsMargins(0, 0, 0, 0);
  auto* ApplicationButton = new QToolButton(Top);
  ApplicationButton->setObjectName(QStringLiteral("rbApplicationButton"));
  ApplicationButton->setText(QStringLiteral("File"));
  connect(ApplicationButton, &QToolButton::clicked, this, [this] {
    if (BackstageVisible())
      HideBackstage();
    else
      ShowBackstage();
  });
  TopRow->addWidget(ApplicationButton, 0, Qt::AlignTop);
  FRibbon = TMainRibbon::Build(this, FControls);
  TopRow->addWidget(FRibbon, 1);
  setMenuWidget(Top);

  // The pages and the backstage are two layers of one stack, so exactly one of them shows, and
  // BackstageVisible needs only to compare the current widget.
  FCentre = new QStackedWidget(this);
  FPageArea = MainPanels::BuildPageArea(FCentre, FControls);
  FBackstage = MainPanels::BuildBackstage(FCentre, FControls);
  FCentre->addWidget(FPageArea);
  FCentre->addWidget(FBackstage);
  setCentralWidget(FCentre);
  AddWayBack(FBackstage, [this] { HideBackstage(); });
  FPageTabs = FControls.pgDesigner;
  // The stock page scrolls on a low screen, so the window never grows past it.
  auto* SelectColumn = new QVBoxLayout(FControls.bvsSelectSheet);
  auto* StockScroller = new TFittingScrollArea(FControls.bvsSelectSheet);
  FSelectSheet = new TSelectSheetPage(StockScroller);
  StockScroller->setWidget(FSelectSheet);
  SelectColumn->addWidget(StockScroller);

  FInsertPanel = MainPanels::BuildInsertPanel(this, FControls);
  addDockWidget(Qt::LeftDockWidgetArea, FInsertPanel);
  FLabelObjEditPanel = MainPanels::BuildLabelObjEditPanel(this, FControls);
  addDockWidget(Qt::RightDockWidgetArea, FLabelObjEditPanel);
  FPreviewTabs = FControls.pgPrvSheet;

  auto* Bar = new QStatusBar(this);
  Bar->setObjectName(QStringLiteral("stbar"));
  FLabelInfo = new QLabel(Bar);
  FLabelInfo->setObjectName(QStringLiteral("stbarLabelInfo"));
  FLabelInfo->setMinimumWidth(300);
  Bar->addWidget(FLabelInfo, 1);
  FRecordCounter = new QLabel(Bar);
  FRecordCounter->setObjectName(QStringLiteral("stbarRecordCounter"));
  FRecordCounter->setMinimumWidth(300);
  FRecordCounter->hide();
  Bar->addWidget(FRecordCounter);
  FKeyboardState = new QLabel(Bar);
  FKeyboardState->setObjectName(QStringLiteral("stbarKeyboardState"));
  FKeyboardState->setFixedWidth(143);
  Bar->addPermanentWidget(FKeyboardState);
  FWaitingFiles = new TWaitingFilesLine(Bar);
  Bar->addPermanentWidget(FWaitingFiles);
  // The slider is stored in FControls because the command groups receive that table in
  // WireCommands. Its start value of 100 agrees with the mnStateZoom that FormCreate sets.
  FControls.ZoomBar = new QSlider(Qt::Horizontal, Bar);
  FControls.ZoomBar->setObjectName(QStringLiteral("ZoomBar"));
  FControls.ZoomBar->setRange(40, 400);
  FControls.ZoomBar->setValue(100);
  FControls.ZoomBar->setFixedWidth(150);
  Bar->addPermanentWidget(FControls.ZoomBar);
  setStatusBar(Bar);
}

// Creates the command groups and joins them to the controls, so it needs the finished widgets of
// BuildWindow. The groups made here are raw pointers that DetachFromChildren deletes.
void TfrmMain::WireCommands()
{
  FDrawingTools = new TKXDrawingTools(*this, FControls, *Action(QStringLiteral("lbtnSpecialCharacter")));
  FPackageFile = new TKXPackageFile(*this);
  FViewCommands = new TKXViewCommands(*this, FControls);
  FControls.scSkins->SetSkinNames(MainSkins::Captions());
  connect(FControls.scSkins, &TKXSkinChooserGalleryItem::SkinChosen, this, &TfrmMain::scSkinsSkinChanged);
  FInsertPanel->installEventFilter(this);
  FLabelObjEditPanel->installEventFilter(this);
  FControls.sbInsert->viewport()->installEventFilter(this);
  // A filter on the application sees the events of all its objects, not just this window's, and so
  // has to be removed again before the window goes.
  qApp->installEventFilter(this);
  WireDataCommands();
  WireArrangeCommands();
  WirePrintCommand();
  WireEditCommands();
  WirePictureCommands();
  connect(FControls.btnChangeSheet, &QAction::triggered, this, [this] {
    // Set before the backstage opens, so that whatever reacts to its showing already finds the
    // change-sheet request.
    isChangeSheet = true;
    ShowBackstage();
  });
  WireFileCommands();
  WireHelpCommands();
  connect(FControls.btnLandScape, &QAction::triggered, this, &TfrmMain::btnLandScapeClick);
  FPageCommands = new TKXPageCommands(*this, FControls);
  connect(FControls.btnPageDel, &QPushButton::clicked, this, &TfrmMain::btnPageDelClick);
  connect(FPageTabs, &QTabBar::currentChanged, this, &TfrmMain::pgDesignerChange);
  // The preview tabs only pass their index on; the actual page change then comes through
  // pgDesignerChange. Setting an index that is already current emits nothing, so the two tab bars
  // cannot keep triggering each other.
  connect(FPreviewTabs, &QTabBar::currentChanged, this, [this](int Index) { FPageTabs->setCurrentIndex(Index); });
  FStockCommands = new TKXStockCommands(*this, FControls);
  connect(FSelectSheet->DataWizardButton(), &QPushButton::clicked, FDataCommands, &TKXDataCommands::btnDataWizardClick);

  // Ctrl with + or - zooms, on the main keyboard as on the numeric pad.
  const auto ZoomShortcut = [this](const QKeySequence& Keys, QAction* Button) {
    auto* Shortcut = new QShortcut(Keys, this);
    // The shortcut triggers the ribbon action instead of zooming itself, so a disabled action
    // stays without effect here too. With the backstage showing there is no design on view to
    // zoom.
    connect(Shortcut, &QShortcut::activated, this, [this, Button] {
      if (!BackstageVisible())
        Button->trigger();
    });
  };
  // Ctrl with = is included because on many keyboards plus is the shifted = key, and users press
  // it without Shift.
  for (const QKeySequence& Keys : {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal),
                                   QKeySequence(Qt::ControlModifier | Qt::KeypadModifier | Qt::Key_Plus)})
    ZoomShortcut(Keys, FControls.lbtnViewZin);
  for (const QKeySequence& Keys :
       {QKeySequence(Qt::CTRL | Qt::Key_Minus), QKeySequence(Qt::ControlModifier | Qt::KeypadModifier | Qt::Key_Minus)})
    ZoomShortcut(Keys, FControls.lbtnViewZOut);
}

// Does the whole start-up in a fixed order: widgets, commands, page services, first page,
// settings, temp folder, arguments, and last the state of the menus. Moving a step up can make it
// work with widgets, pages or settings that are not there yet.
void TfrmMain::FormCreate(const QStringList& Arguments)
{
  BuildWindow();
  WireCommands();
  FPageServices.BarcodeFactory = [](QWidget* Owner) { return std::make_unique<TfrmBarCode>(Owner); };
  // The menus arrive through a callback, and both members are set before AddEditMenuItems runs so
  // that it can use them.
  FPopupMenus = new TKXPopupMenus(*this, FControls, [this](QMenu* ObjectMenu, QMenu* DesignerMenu) {
    FObjectMenu = ObjectMenu;
    FDesignerMenu = DesignerMenu;
    AddEditMenuItems();
  });
  MainIcons::Apply(this);
  PaintColorBars(FFontColor, FHighlightColor);
  FUsageStatistics = new TUsageStatistics(this);

  msBuffer.open(QIODevice::ReadWrite);
  mbFirstActive = true;
  mnStateZoom = 100;
  FShapeDialogs = std::make_unique<TKXEditorShapeDialogs>(this);
  FPageServices.ShapeDialogs = FShapeDialogs.get();
  FDocument.SetPageMaker([this](int PageNo) { return NewPageModel(PageNo); });
  // The folder is looked up at each call instead of being copied, so a later change of KXTempDir
  // is followed.
  FDocument.SetTempFolder([this] { return Settings.KXTempDir; });
  FDocument.AddObserver(FDocumentFollower);
  BuildPageView();
  CreatePage();

  Settings.KXBaseDir = GetBaseDirectory(QStringLiteral("VantaMark9_ENG"));
  Settings.KXMyDocumentsDir = GetShellFolder(QStringLiteral("Personal")) + QLatin1Char('/');
  GetRegInfo(Settings);
  RegisterDesignFileTypes(UserDataFolder(), QCoreApplication::applicationFilePath());
  SetBrowserEmulation();
  SkinName = Settings.SkinName;
  FViewCommands->ApplyViewSettings();
  // The first page was created before GetRegInfo read the settings, so they are put into it by
  // hand here.
  TKXDesigner* First = CurrentDesigner();
  First->Page().Undo().SetMaxUndoLevel(Settings.MaxUndoLevel);
  // The level is read back from the page rather than taken from Settings, so that the window and
  // the page hold the same number.
  mnMaxUndoLevel = First->Page().Undo().MaxUndoLevel();
  First->Page().LabelFiles().StoreIn(Settings.KXTempDir);
  First->Page().UseStockPicturesIn(Settings.KXImageDir);
  First->Page().SetPrinterOffsets(Settings.PrinterLeftMargin(Settings.ActivePrinterIsSecondSlot()),
                                  Settings.PrinterTopMargin(Settings.ActivePrinterIsSecondSlot()));
  First->SetClipping(Settings.ClippingScreenEnabled);
  First->SetTextBorder(Settings.ShowTextBorder, Settings.TextBorderLength, Settings.TextBorderColor);
  // The pages are pointed at KXTempDir once more after this call, so that they use the folder as
  // it stands when the temp folder has been created.
  FTempFolder.Create();
  for (TKXPageModel* Page : FDocument.Pages())
    Page->LabelFiles().StoreIn(Settings.KXTempDir);
  // The pages keep their label files wherever the temp folder went.
  FTempFolder.Moved = [this](const QString& Folder) {
    for (TKXPageModel* Page : FDocument.Pages())
      Page->LabelFiles().StoreIn(Folder);
  };
  SetDefaultPath(Settings);

  const QString FirstArgument = Arguments.value(0);
  // A first argument other than vez is taken as a file to open. Without arguments, or with vez,
  // the document gets an empty name and FormActivate goes on to the default stock instead.
  mbDirectOpen = !Arguments.isEmpty() && FirstArgument != QStringLiteral("vez");
  FDocument.Name(mbDirectOpen ? FirstArgument : QString());
  First->ImageCopyRun().IsDirectOpen = mbDirectOpen;
  // Stop in the progress panel ends the current page's copy run at its next record.
  if (auto* Stop = findChild<QPushButton*>(QStringLiteral("btnProgAbort")))
    connect(Stop, &QPushButton::clicked, this, [this] {
      // The page is looked up at the click, since another one may be current by then, and there
      // may be none.
      if (TKXDesigner* Page = CurrentDesigner())
        Page->ImageCopyRun().mbProgPanelAbort = true;
    });

  // The marks must be in place before the menu states are set, because SetEnabledWhenDifferent
  // consults them and keeps marked commands disabled.
  PendingCommands::MarkIn(this);
  SetFileMenuEnabled();
  SetEditMenuEnabled(false);
  SetFontAttribMenuEnabled(false);
  DisableSelectionCommands();
  scSkinsSkinChanged(SkinName);
  ApplyInterfaceFont();
  FHelpCommands->ShowVideoHelpButtons(VideoButtonsShown());
  ApplyEnglishCaptions(this);
  resize(1280, 800);
}

void TfrmMain::ApplyInterfaceFont()
{
  QFont Font = font();
  // A stored size of 0 or less leaves the window's current size, as Qt accepts only point sizes
  // above 0.
  Font.setFamily(Settings.mstrDefaultFont);
  if (Settings.mnDefaultFontSize > 0)
    Font.setPointSize(Settings.mnDefaultFontSize);
  setFont(Font);
}

void TfrmMain::showEvent(QShowEvent* Event)
{
  QMainWindow::showEvent(Event);
  // Qt can send a show event more than once, for instance after the window was hidden, while
  // FormShow must run a single time.
  if (!FShown) {
    FShown = true;
    FormShow();
  }
}

void TfrmMain::FormShow()
{
  SetAlignMenuEnabled(0);
  FStockCommands->SelectSheetCreate();
  LoadRecentLists();
  FBackstage->setCurrentWidget(FControls.bvsSelectSheet);
  FRibbon->setCurrentWidget(FControls.rtHome);
}

void TfrmMain::changeEvent(QEvent* Event)
{
  QMainWindow::changeEvent(Event);
  // The event comes both when the window gains and when it loses activation; isActiveWindow picks
  // out the gain.
  if (Event->type() == QEvent::ActivationChange && isActiveWindow())
    FormActivate();
}

// Runs at each activation, but the opening choice inside the first block belongs to the start
// alone. The paste button and the usage statistics are brought up to date every time.
void TfrmMain::FormActivate()
{
  if (mbFirstActive) {
    // The font boxes start on the user's font, also when a file opens first.
    TMainRibbon::ShowInBoxes(FControls.cbFont, Settings.mstrUseFont);
    TMainRibbon::ShowInBoxes(FControls.cbFontSize, QString::number(Settings.mnUseFontSize));
    if (mbDirectOpen) {
      btnFileOpenClick();
    } else {
      // A default stock is tried instead of the selection page, even when it
      // cannot be applied; the page opens only when there is none to try.
      const bool DefaultStockTried = !Settings.mstrDefaultSheetComp.isEmpty() && !CurrentPageShowsStock();
      // DefaultStockTried is worked out before this call, because applying a stock can change what
      // CurrentPageShowsStock answers. With a stored company and a page without stock it is true,
      // and the backstage stays closed whatever comes of the attempt.
      FStockCommands->ApplyDefaultStock();
      if (!DefaultStockTried && Settings.mbShowSelectSheet)
        ShowBackstage();
    }
  }
  mbFirstActive = false;
  if (!FPageCommands->PageCopied())
    SetEnabledWhenDifferent(FControls.btnPastePage, false);
  const TKXDesigner* Current = CurrentDesigner();
  // A page whose sheet is not visible is reported with an empty code name, as is the case of no
  // page at all.
  FUsageStatistics->Activate(Current && Current->Sheet().Visible() ? Current->Page().Stock().CodeName : QString());
}

// Closed is emitted only after the close was accepted, so listeners never hear of a close the user
// called off.
void TfrmMain::closeEvent(QCloseEvent* Event)
{
  if (!FormClose()) {
    Event->ignore();
    return;
  }
  Event->accept();
  emit Closed();
}

// Returns false when the window must stay. The view settings are written first, so they are stored
// even if the user then cancels. The question comes only for an open document with a changed page.
bool TfrmMain::FormClose()
{
  WriteViewSettings();
  if (AnyPageModified() && FDocument.IsOpen() && !AskToSaveBeforeClosing())
    return false;
  // Nothing runs the event loop from here to the close: a click or key
  // taken now would change the design after it was found saved, and be lost.
  // A file handed over from here on would meet a document without its temp
  // folder.
  FClosing = true;
  // Deleted only once the close is certain, because a document that stays open still needs its
  // files there.
  FTempFolder.Delete();
  return true;
}

// True lets the window close. Answer 3 keeps it open, 1 saves first, and any other answer closes
// without saving.
bool TfrmMain::AskToSaveBeforeClosing()
{
  const int Answer = ShowCatalogMessage(1, this);
  if (Answer == 3)
    return false;
  if (Answer != 1)
    return true;
  // A save that did not happen keeps the window and the document.
  return btnFileSaveClick();
}

void TfrmMain::WriteViewSettings()
{
  TRegistry Registry(TRegistryRoot::CurrentUser);
  if (!Registry.OpenKey(DesignerSettingsKey, true))
    return;
  // Each entry pairs a registry value with a pointer to a member of FControls, so a further view
  // setting needs only another line in ViewSettings.
  for (const auto& [Setting, Button] : ViewSettings)
    Registry.WriteBool(QString::fromLatin1(Setting), (FControls.*Button)->isChecked());
  Registry.WriteString(QStringLiteral("SkinName"), SkinName);
  Registry.WriteBool(QStringLiteral("ClippingScreenEnabled"), true);
}

// Takes a file name handed to the running program. The window comes forward in any case, and an
// empty name or vez asks for nothing more, which counts as Opened.
THandOverResult TfrmMain::RaiseWithFile(const QString& FileName)
{
  BringForward();
  if (FileName.isEmpty() || FileName == QStringLiteral("vez"))
    return THandOverResult::Opened;
  // Reset first, so that a cancel left over from an earlier close is not reported as the outcome
  // of this file.
  mbClosedCancel = false;
  // The open document stays when the handed-over file does not read.
  if (OpenDesignFile(FileName))
    return THandOverResult::Opened;
  return mbClosedCancel ? THandOverResult::Cancelled : THandOverResult::NotOpened;
}

void TfrmMain::BringForward()
{
  // A window manager may keep the window on another desktop or refuse it the
  // keyboard: the window then asks for the user's attention, which the
  // window manager shows on the desktop the user is on.
  const auto Restore = [](QWidget& Window) {
    // Read before the window is raised, since activateWindow may change the answer. A window that
    // was already active does not ask for attention.
    const bool WasActive = Window.isActiveWindow();
    // Only the minimized bit is taken away, so a window that was maximized before comes back
    // maximized.
    if (Window.isMinimized())
      Window.setWindowState((Window.windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    Window.raise();
    Window.activateWindow();
    if (!WasActive)
      AskForAttention(Window);
  };
  // The modal dialog is restored after the main window, so that it ends up in front of it.
  Restore(*this);
  if (QWidget* Modal = QApplication::activeModalWidget())
    Restore(*Modal);
  // A menu of the design before would act on whatever shows next.
  FPopupMenus->CloseMenus();
}

void TfrmMain::ShowWaitingFiles(const QStringList& Files)
{
  FWaitingFileNames = Files;
  FWaitingFiles->Show(Files);
  emit WaitingFilesChanged(Files);
}

void TfrmMain::TellAboutHandOver(const QString& Text)
{
  statusBar()->showMessage(Text, HandOverWordMs);
}

// Only docked records are hidden; a floating panel takes no room from the backstage. The check on
// lbtnViewData is left alone here, as HideBackstage reads it to decide whether the records return.
void TfrmMain::ShowBackstage()
{
  FSelectSheet->DataWizardButton()->setEnabled(true);
  FCentre->setCurrentWidget(FBackstage);
  // The records docked below would squeeze the backstage's pages until their
  // buttons scroll out of sight; they step aside while it shows.
  if (FDataPanel != nullptr && FDataPanel->isVisible() && !FDataPanel->isFloating())
    FDataPanel->hide();
}

void TfrmMain::HideBackstage()
{
  FCentre->setCurrentWidget(FPageArea);
  // The records come back if the user still has them on view.
  if (FDataPanel != nullptr && FControls.lbtnViewData->isChecked())
    FDataPanel->show();
}

bool TfrmMain::BackstageVisible() const
{
  return FCentre->currentWidget() == FBackstage;
}

// Works for actions and widgets alike by trying both casts. A command marked as pending stays
// disabled even when Enabled is true, and a control already in the wanted state is not touched,
// which spares needless change signals and repaints.
void TfrmMain::SetEnabledWhenDifferent(QObject* Control, bool Enabled)
{
  Enabled = Enabled && !PendingCommands::IsMarked(Control);
  if (auto* Command = qobject_cast<QAction*>(Control); Command && Command->isEnabled() != Enabled)
    Command->setEnabled(Enabled);
  if (auto* Widget = qobject_cast<QWidget*>(Control); Widget && Widget->isEnabled() != Enabled)
    Widget->setEnabled(Enabled);
}

void TfrmMain::SetEnabledWhenDifferent(std::initializer_list<QObject*> Controls, bool Enabled)
{
  for (QObject* Control : Controls)
    SetEnabledWhenDifferent(Control, Enabled);
}
