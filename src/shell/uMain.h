#pragma once

#include "common/KXShellServices.h"
#include "designer/page/KXDGroups.h"
#include "designer/page/KXDPageServices.h"
#include "designer/page/KXDesignDocument.h"
#include "editors/KX2DBarcodeDialogs.h"
#include "editors/KXTextDialogs.h"
#include "editors/KXZipBarcodeDialogs.h"
#include "editors/UReadMP3.h"
#include "platform/Colors.h"
#include "printengine/KXPSharedTypes.h"
#include "shell/KXDataCommands.h"
#include "shell/KXDrawingTools.h"
#include "shell/KXPackageFile.h"
#include "shell/KXPageCommands.h"
#include "shell/KXPopupMenus.h"
#include "shell/KXRecentFilesPage.h"
#include "shell/KXSentPrintJobs.h"
#include "shell/KXStockCommands.h"
#include "shell/KXTempFolder.h"
#include "shell/KXViewCommands.h"
#include "shell/uMainControls.h"
#include "shell/uMainSettings.h"

#include <QBuffer>
#include <QHash>
#include <QMainWindow>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

class QAction;
class QDockWidget;
class QMenu;
class TKXDesigner;
class TEnvironmentPage;
class TKXDrawingTools;
class TKXHelpCommands;
class TKXRecentFilesPage;
class TKXUpdateCommand;
class TKXPictureGraphic;
class TKXPictureDialogs;
class TKXPvLabel;
class TKXRuler;
class TKXSampleDesignBrowser;
class TSelectSheetPage;
class QLabel;
class QStackedWidget;
class QTabBar;
class QTabWidget;
class TKXGraphic;
class TKXCustomLabel;
class TUsageStatistics;
class TWaitingFilesLine;
class TKXMergeSet;
class TfrmDataManager;
class TfrmDataManagerDialog;
class TfrmSetFieldPos;

// What became of a file a later start handed over.
enum class THandOverResult { Opened, Cancelled, NotOpened };

// The designer's main window: the ribbon, the design pages with their panels,
// the status bar, and the state every other window reaches through it.
class TfrmMain : public QMainWindow,
                 public TKXShellServices,
                 public TKXViewCommandsHost,
                 public TKXPageCommandsHost,
                 public TKXStockCommandsHost,
                 public TKXDataCommandsHost,
                 public TKXPackageFileHost,
                 public TKXPopupMenusHost,
                 public TKXDrawingToolsHost,
                 public TKXRecentFilesHost {
  Q_OBJECT

public:
  // Creates the window as its create handler does; Arguments are the program's
  // arguments without the program name.
  explicit TfrmMain(const QStringList& Arguments, QWidget* Parent = nullptr);
  ~TfrmMain() override;

  // A later start handed over its file: the window comes forward and opens it.
  THandOverResult RaiseWithFile(const QString& FileName);
  // A later start or the launcher called: the window, restored as it was
  // (maximised or not), and the box it waits on come to the front, and a
  // pop-up menu of the design that was showing closes.
  void BringForward();
  // The handed-over files whose open waits for the open window to close,
  // named in the window's status bar and in that of a window over it.
  void ShowWaitingFiles(const QStringList& Files);
  const QStringList& WaitingFiles() const { return FWaitingFileNames; }
  // A word in the status bar about what became of a handed-over file.
  void TellAboutHandOver(const QString& Text);
  // The close was accepted and the temp folder goes: nothing may open now.
  bool IsClosing() const { return FClosing; }

  // Command state.
  void SetFileMenuEnabled() override;
  void SetEditMenuEnabled(bool bFlag);
  void SetFontAttribMenuEnabled(bool bFlag);
  void SetAlignMenuEnabled(int ObjCount);
  void SetEnabledLabelPaper(bool bFlag);
  void SetObjectPositionEnabled(bool bValue);
  // Left, top, width and height of the selected object in the ruler unit.
  void SetObjectPosition(long double eL, long double eT, long double eW, long double eH);
  void ShowLabelInfo();
  void KXDesignerAfterSelectedChange(TKXDesigner* Sender, const std::vector<TObjectOrGroup>& Objects, int Count);

  // Drawing tools: Sender is a tool control carrying its Tag.
  void DrawToolSelected(QObject* Sender);

  // Skins, panels, view and zoom.
  void scSkinsSkinChanged(const QString& ASkinName);

  // The interface font of the settings on the window, its ribbon and panels.
  void ApplyInterfaceFont();
  // The current page shows a label stock.
  bool CurrentPageShowsStock() const override;
  // The backstage's settings page, and the help and update commands.
  TEnvironmentPage& EnvironmentPage() const { return *FEnvironment; }
  TKXHelpCommands& HelpCommands() const { return *FHelpCommands; }

  // The backstage view with the stock-selection page.
  void ShowBackstage();
  void HideBackstage() override;
  bool BackstageVisible() const override;

  // The save command; true when the document was saved.
  bool btnFileSaveClick();
  // The open command; opens the document's file without a dialog when mbDirectOpen.
  void btnFileOpenClick() override;
  // The print command: opens the print window over every live page.
  void lbtnPrintClick();
  // The file the design was saved to or opened from; empty while it was never saved.
  QString SavedDesignFile() const;
  // The record of the print jobs the design sent.
  TKXSentPrintJobs SentPrintJobs();
  // Save As; true when the document was saved under the chosen name.
  bool FileSaveAsCmdExecute();
  // New: the label-stock page, whose Confirm starts the new document.
  void btnFileNewClick();
  // Closes the document after asking to save it; a cancelled question sets mbClosedCancel.
  void FileCloseCmdExecute();
  // Closes the document without asking, its temp files staying.
  void OnlyFileClose();
  void FileNewFromWizard(int Gubun) override;
  // Writes every used page into FileName, replacing it only when written whole.
  bool SaveToQuorvelFile(const QString& FileName) override;
  // Saves the document to FileName; Rename names it after FileName once saved.
  bool SaveDesign(const QString& FileName, bool Rename);
  // Opens a design file by its kind, replacing the open document only once
  // the file has read whole and the document was closed; false leaves the
  // document as it was.
  bool OpenDesignFile(const QString& FileName, bool RecordRecent = true);
  // Recent design files and label stocks.
  void AddRecentDesignFile(const QString& FileName);
  void LoadRecentLists();
  int RecentOpenQuorvelFile(const QString& FileName) override;
  // The recent design the user opened last.
  QString mstrRecent;
  // The sample-design command and the browser it asks (the online one
  // unless a test gives another); without a browser the command does nothing.
  void btnSampleDesignClick();
  std::function<std::unique_ptr<TKXSampleDesignBrowser>(QWidget* Owner)> SampleDesignBrowser;
  QString mstrTypeNameBak;

  // The ribbon or pop-up command of that name, or none; for the tests, which
  // go by names as a user goes by captions.
  QAction* Action(const QString& Name) const override;

  // Design pages. A new page at the next number comes to the front.
  void CreatePage();
  // An empty page of number PageNo as the document makes its pages.
  std::unique_ptr<TKXPageModel> NewPageModel(int PageNo) const;
  // The page of number PageNo, just added, comes to the front.
  void ShowAddedPage(int PageNo) override;
  void DestroyPage(int PageNo);
  // The surface and the strip show page PageNo, or nothing when it does not live.
  void ShowPageModel(int PageNo);
  void SetDesignToDesign(int nOrg, int nNew) override;
  void btnPageDelClick();
  void btnLandScapeClick();
  void pgDesignerChange();
  void KXDesignerRefreshApply(int nIdx) override;
  void KXDesignerChangeModified(TKXDesigner* Sender);
  void KXDesignerOnResize(TKXDesigner* Sender);
  void KXPrvLabelAfterLabelChange(TKXPvLabel* Sender, int LabelNo) override;
  // The page that commands work on, or none.
  TKXDesigner* CurrentDesigner() const override;
  TKXPvLabel* CurrentPrvLabel() const override;
  // Some page in use is modified.
  bool AnyPageModified() const { return FDocument.Modified(); }
  // Every page of the document is freed and the numbers start again at 0.
  void FreeAllPages();
  // The document: its page models (each page's view shows the model of its
  // number), its file, data link and the print window's last choices.
  const TKXDesignDocument& Document() const { return FDocument; }
  TKXDesignDocument& Document() override { return FDocument; }
  // The model of the page commands work on, else the first page; none without pages.
  TKXPageModel* CurrentPage() const override { return FDocument.PageOrFirst(mnCurrDesigner); }
  // The page tabs under the surface and over the label strip; each tab's data is its page's number.
  QTabBar* PageTabs() const { return FPageTabs; }
  QTabBar* PreviewTabs() const { return FPreviewTabs; }

  // Label stocks.
  TSelectSheetPage* SelectSheet() const override { return FSelectSheet; }
  bool LocateSheet(const QString& lbComp, const QString& lbType, const QString& lbCode) override;

  // What the data module and the design pages ask of the main window.
  QWidget* Window() override { return this; }
  QString KXBaseDir() const override { return Settings.KXBaseDir; }
  QString KX9Dir() const override { return Settings.KX9Dir; }
  QString KXTempDir() const override { return Settings.KXTempDir; }
  QString KXDataDir() const override { return Settings.KXDataDir; }
  QString KXMyDocumentsDir() const override { return Settings.KXMyDocumentsDir; }
  const TKXMergeDataState& MergeData() const override { return FDocument.DataLink(); }
  void LinkDataFile(const QString& File, const QString& Mode) override { FDocument.LinkDataFile(File, Mode); }
  // The data windows' "Close data": the design's records go with the file.
  void ForgetDataFile() override;
  void ChooseDataRows(int Mode, const QString& IndexField) override { FDocument.ChooseDataRows(Mode, IndexField); }
  void UseSimpleData(bool Simple) override { FDocument.UseSimpleData(Simple); }
  void LeaveDataWindows(bool ReopenRecords) override { FDocument.LeaveDataWindows(ReopenRecords); }
  void OpenActiveMember(int Mode, int GroupID, const QString& ixField, const QString& ConnectStr) override;
  void OpenActiveMember(const QString& TableName) override;
  QString AskSaveFileName(const QString& Title, const QString& Filter, const QString& DefaultExt, const QString& Folder,
                          const QString& Proposed) override;
  void ShowProgressPanel(int Max) override;
  void SetProgressPanelPosition(int Position) override;
  void HideProgressPanel() override;
  std::unique_ptr<TKXPrintProgress> CreatePrintProgress(QWidget* Owner) override;
  std::unique_ptr<TKXImageProgress> CreateImageProgress(QWidget* Owner) override;

  TMainSettings Settings;

  // Document.
  bool mbDirectOpen = false;
  bool mbCreating = false;
  bool mbFirstActive = false;
  bool mbClosedCancel = false;
  bool mbExcept = false;
  bool isChangeSheet = false;
  bool mbNowPrinting = false;
  bool isModified = false;
  int mnStateZoom = 0;
  QString mstrLblWidth;
  QString mstrLblHeight;
  QString SkinName;

  // The number of the page in front.
  int mnCurrDesigner = 0;
  // The paste buffer every page shares.
  QBuffer msBuffer;

  // The sort the data manager last handed over with the records.
  QString mstrSortFieldName;
  QString mstrSortOrder;

  // The undo depth the pages accept.
  int mnMaxUndoLevel = 0;

  TUsageStatistics& UsageStatistics() const { return *FUsageStatistics; }

  // Linked records: the merge set, its record counter and the data commands' state.
  void dsActiveMemberDataChange() override;
  void SetDataBtnEnabled() override;
  // The load-field tools: a document open and records linked to it.
  void SetLoadFieldEnabled();
  TKXMergeSet& MergeSet() const override { return *FMergeSet; }
  // How the data manager and the record search are shown; tests answer them.
  std::function<void(TfrmDataManager& Manager)> ShowDataManager;
  std::function<bool(TfrmDataManagerDialog& Prompt)> ShowSearchPrompt;
  // Shows the field placement; true when the records were linked.
  std::function<bool(TfrmSetFieldPos& Placement)> ShowFieldPlacement;

signals:
  // The window's close was accepted.
  void Closed();
  // The handed-over files that wait changed.
  void WaitingFilesChanged(const QStringList& Files);

protected:
  void showEvent(QShowEvent* Event) override;
  void changeEvent(QEvent* Event) override;
  void closeEvent(QCloseEvent* Event) override;

private:
  // The child widgets outlive this window's own parts: only then is a shown
  // window hidden, and its focused box loses the focus and reports its edit.
  // Cut before that, nothing a child signals, filters or calls back on its way
  // out reaches the window.
  void DetachFromChildren();
  void WireDataCommands();
  // The views are freed before it, in DetachFromChildren.
  TKXDesignDocument FDocument;
  // The window's work on the document's notices: the page tabs, the
  // surface and the strip, the title and the file commands.
  class TDocumentFollower : public TKXDocumentObserver {
  public:
    explicit TDocumentFollower(TfrmMain& Window) : FWindow(Window) {}
    void PageAdded(int PageNo) override;
    void PageRemoved(int PageNo) override;
    void PagesCleared() override;
    void DocumentNamed() override;
    void ModifiedChanged() override;
    void StockChanged(int PageNo) override;
    void DataLinkChanged() override;

  private:
    TfrmMain& FWindow;
  };
  TDocumentFollower FDocumentFollower{*this};
  TKXMergeSet* FMergeSet = nullptr;
  QDockWidget* FDataPanel = nullptr;
  QLabel* FDataCounter = nullptr;

  void WireFileCommands();
  // The window's answers and work while the document opens a design: the
  // newer-version question, the open design let go (a package's files made
  // ready after it), the pages taken shown and linked to their records, and
  // the catalogue's stock for a mixed stock taken again.
  class TOpening : public TKXDocumentOpener {
  public:
    TOpening(TfrmMain& Window, const TBeforeTaking& BeforeTaking) : FWindow(Window), FBeforeTaking(BeforeTaking) {}
    bool AcceptNewerVersion() override;
    bool LetGo(QString& Why) override;
    void PagesTaken(bool WholeRecords) override;
    std::optional<TKXStockChoice> CatalogueStock(const TKXPageModel& Page) override;

  private:
    TfrmMain& FWindow;
    const TBeforeTaking& FBeforeTaking;
  };
  // Tells the user why a design did not open, where the user did not choose it.
  void ReportUnopened(const TKXDocumentOpened& Opened);
  // The user declined to read a newer version: the file is not called damaged.
  bool FNewerVersionDeclined = false;
  // The design just opened took its mixed stock again; the commands follow it once it shows.
  bool FMixedStockTakenAgain = false;
  void AfterLoading(bool RecordRecent = true);
  // Reads FileName in place of the open document, which is then named
  // DocumentPath; false when the file did not read or the user kept the document.
  bool ReplaceDocument(const QString& FileName, const QString& DocumentPath, bool AsContainer,
                       const TBeforeTaking& BeforeTaking);
  bool OpenContainerOf(const QString& Container, const QString& DocumentPath,
                       const TBeforeTaking& BeforeTaking) override;
  // The document is now FileName: title, recent list and file commands follow.
  void NameDocument(const QString& FileName) override;
  // The stock preview forgets the mixed stock's parts: none, all texts empty.
  void EmptySheetPreviewMixedParts();
  // Closes the address book's members and groups; the record counter goes with them.
  void CloseAddressBook();
  // Why the last save failed, as the system gave it; empty when unknown.
  QString FSaveFailure;
  // The save-failure message, with the reason when one is known.
  void ReportSaveFailure();
  void ShowEmptyDocument();
  // The title label and the page show the document's name.
  void DispCurrentDesingfile();
  // The Save commands and the window's title follow whether the document is modified.
  void ShowModifiedState();
  void FormCreate(const QStringList& Arguments);
  void FormShow();
  void FormActivate();
  // False when the window must stay open.
  bool FormClose();
  // Asks to save a modified document; false when the user cancelled or the
  // save did not happen.
  bool AskToSaveBeforeClosing() override;

  void BuildWindow();
  // The surface, its rulers and the label strip, made once for every page.
  void BuildPageView();
  void WireCommands();
  void WireHelpCommands();
  void ShowSelectionFont(const TKXGraphic& First);
  // Presses the paragraph buttons that match the text's alignment and layout;
  // none for anything but a text.
  void ShowSelectionParagraph(const TKXGraphic* First);
  // The position boxes: the one selected object's place, else off and empty.
  void ShowSelectionPosition(const TKXDesigner& Designer);
  // X and Y from the label's corner, and the size, in the ruler unit.
  void ShowObjectPosition(const TKXDesigner& Designer, const TKXGraphic& Object);
  // The editing commands: clipboard, delete and undo, fonts, paragraph and
  // colours of the selection. Each command has a handler of its own.
  void WireEditCommands();
  void WireTextCommands();
  void WireColorCommands();
  // The font-colour and highlight buttons show these colours in bars at their foot.
  void PaintColorBars(TColor FontColor, TColor BackColor);
  // The clipboard items of the object menu and the undo and paste items of the page menu.
  void AddEditMenuItems();
  void lbtnPasteClick();
  void btnCutClick();
  void btnCopyClick();
  void btnDeleteClick();
  void btnUndoClick();
  // Paste is on while the clipboard holds objects, Undo while the page has steps.
  void ShowEditCommandState();
  enum class TFontChange { Name, Size, Style };
  void cbFontChange(TFontChange What);
  // Steps the size box to the next (Step 1) or previous (-1) size of its list.
  void btnFontSizeInClick(int Step);
  void btnHArLeftClick(TAlignment Value);
  void btnVArTopClick(TTextLayout Value);
  // Records the undo step, changes the first text, copies the change by Group
  // to the others and shows the text's paragraph on the buttons.
  void ApplyParagraph(int Tag, int Group, const std::function<void(TKXCustomLabel&)>& Change);
  // Adds DeltaMM to the row distance; it goes no lower than 0.
  void btnLineGapClick(long double DeltaMM);
  void btnFontColorClick();
  void btnBGColorClick();
  enum class TShapeColorChange { Fill, Line, Transparency, LineWidth };
  void eiFigureFillColorChange(TShapeColorChange What);
  // The selection's first object when it is a design object, else none.
  TKXGraphic* FirstSelectedObject() const override;
  // The picture commands of the ribbon and the object tab: the picture
  // editor, turn, flip and the picture's property dialog.
  void WirePictureCommands();
  // Turns every selected picture a quarter (MenuTag of the picture editor's
  // one-shot operations); each box keeps its corner and exchanges its sides.
  void btn90CWClick(int MenuTag);
  // Mirrors the first selected object's picture in its box.
  void btnHFlipClick(int MenuTag);
  void btnImageInfoClick() override;
  // Opens the picture editor on the first selected object's picture and takes
  // the result back when the user applies it.
  void btnImageEditClick();
  // The picture editor on Image's picture; UserFont gives it the user's font.
  void EditPicture(TKXDesigner& Designer, TKXPictureGraphic& Image, bool UserFont) override;
  // The object tab's alignment, arrangement and position commands.
  void WireArrangeCommands();
  void WirePrintCommand();
  void btnObjHorzLeftClick(QObject* Sender) override;
  void btnBringToFrontClick(QObject* Sender) override;
  // A position or size box was edited: the one selected object takes the four boxes.
  void sePositionChange();
  // Handles, commands and boxes show the selection after it was arranged.
  void ShowArrangedSelection(TKXDesigner& Designer) override;
  void ShowShapeBoxes(const std::vector<TObjectOrGroup>& Objects, int n);
  // The commands that need a selection start off.
  void DisableSelectionCommands();
  bool eventFilter(QObject* Watched, QEvent* Event) override;
  void WriteViewSettings();
  // Enables or disables a command or a control, leaving one already right alone.
  void SetEnabledWhenDifferent(QObject* Control, bool Enabled) override;
  void SetEnabledWhenDifferent(std::initializer_list<QObject*> Controls, bool Enabled);
  // The label files a page's stock can have, the master layer's included.
  int LabelFileCount(const TKXPageModel& Page) const override;
  void ShowPage(int Index) override;
  void SetDataCommandsForPageCount() override;

  // What the command groups ask of the window beyond its public commands.
  TMainSettings& MainSettings() override { return Settings; }
  QDockWidget* InsertPanel() const override { return FInsertPanel; }
  QDockWidget* ObjectEditPanel() const override { return FLabelObjEditPanel; }
  QDockWidget* DataPanel() const override { return FDataPanel; }
  QLabel* KeyboardState() const override { return FKeyboardState; }
  QLabel* DataCounter() const override { return FDataCounter; }
  TKXDesigner& PageView() const override { return *FDesigner; }
  bool CurrentPageInUse() const override;
  int CurrentPageNo() const override { return mnCurrDesigner; }
  int StateZoom() const override { return mnStateZoom; }
  void SetStateZoom(int Zoom) override { mnStateZoom = Zoom; }
  void MarkSettingsChanged() override { isModified = true; }
  int PageTabCount() const override;
  void AddDesignPage() override { CreatePage(); }
  void SetNominalLabelSize(const QString& Width, const QString& Height) override;
  void CloseLinkedData() override;
  bool ChangingStock() const override { return isChangeSheet; }
  void EndStockChange() override { isChangeSheet = false; }
  bool FirstActivation() const override { return mbFirstActive; }
  void EndFirstActivation() override { mbFirstActive = false; }
  void SetClosedCancel(bool Cancelled) override { mbClosedCancel = Cancelled; }
  void KeepMixedPartsAtClose(bool Keep) override { mbExcept = Keep; }
  void AddRecentLabelStock() override;
  TKXShellServices& ShellServices() override { return *this; }
  QString SortFieldName() const override { return mstrSortFieldName; }
  QString SortOrder() const override { return mstrSortOrder; }
  void SetRecordSort(const QString& FieldName, const QString& Order) override;
  void PresentDataManager(TfrmDataManager& Manager) override { ShowDataManager(Manager); }
  bool PresentFieldPlacement(TfrmSetFieldPos& Placement) override { return ShowFieldPlacement(Placement); }
  bool PresentSearchPrompt(TfrmDataManagerDialog& Prompt) override { return ShowSearchPrompt(Prompt); }
  QString UnpackedDataFile(const QString& LinkedFile) const override;
  void SetSaveFailure(const QString& Reason) override { FSaveFailure = Reason; }
  TKXViewCommands& ViewCommands() override { return *FViewCommands; }
  TKXStockCommands& StockCommands() override { return *FStockCommands; }
  TKXDataCommands& DataCommands() override { return *FDataCommands; }
  TKXDrawingTools& DrawingTools() override { return *FDrawingTools; }
  TKXPageCommands& PageCommands() override { return *FPageCommands; }

  TMainControls FControls;
  QTabWidget* FRibbon = nullptr;
  QStackedWidget* FCentre = nullptr;
  QTabWidget* FBackstage = nullptr;
  QWidget* FPageArea = nullptr;
  QMenu* FObjectMenu = nullptr;
  QMenu* FDesignerMenu = nullptr;
  QDockWidget* FInsertPanel = nullptr;
  QDockWidget* FLabelObjEditPanel = nullptr;
  QLabel* FLabelInfo = nullptr;
  QLabel* FRecordCounter = nullptr;
  QLabel* FKeyboardState = nullptr;
  QTabBar* FPageTabs = nullptr;
  QTabBar* FPreviewTabs = nullptr;
  // The one surface with its rulers, and the one label strip: both show the page in front.
  TKXDesigner* FDesigner = nullptr;
  TKXRuler* FTopRuler = nullptr;
  TKXRuler* FLeftRuler = nullptr;
  TKXPvLabel* FStrip = nullptr;
  TSelectSheetPage* FSelectSheet = nullptr;
  TUsageStatistics* FUsageStatistics = nullptr;
  TEnvironmentPage* FEnvironment = nullptr;
  TKXHelpCommands* FHelpCommands = nullptr;
  TKXDrawingTools* FDrawingTools = nullptr;
  TKXPopupMenus* FPopupMenus = nullptr;
  TKXPackageFile* FPackageFile = nullptr;
  TKXViewCommands* FViewCommands = nullptr;
  TKXPageCommands* FPageCommands = nullptr;
  TKXDataCommands* FDataCommands = nullptr;
  TKXStockCommands* FStockCommands = nullptr;
  TKXRecentFilesPage* FRecentFilesPage = nullptr;
  TKXTempFolder FTempFolder{Settings};
  std::unique_ptr<TKXUpdateCommand> FUpdateCommand;
  std::unique_ptr<TKXShapeDialogs> FShapeDialogs;
  // The picture objects' editors, kept for as long as the pages live.
  std::unique_ptr<TKXPictureDialogs> FPictureDialogs;
  // Given to every page; the object editors fill it as they are built.
  TKXPageServices FPageServices;
  TKXEditorTextDialogs FTextDialogs{this};
  TKXEditor2DBarcodeDialogs FBarcode2DDialogs{this};
  TKXEditorTrackListDialog FTrackListDialog{this};
  TKXEditorZipBarcodeDialogs FZipBarcodeDialogs{this};
  bool FShown = false;
  bool FClosing = false;
  TWaitingFilesLine* FWaitingFiles = nullptr;
  QStringList FWaitingFileNames;
  // The colours last chosen in the font-colour and highlight pickers.
  TColor FFontColor = clBlack;
  // The line width the shape boxes last set, in millimetres.
  long double FFigureDrawWidthMM = 0;
  TColor FHighlightColor = clWindow;
  bool FHighlightTransparent = true;
};
