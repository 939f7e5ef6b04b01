#pragma once

#include "common/KXShellServices.h"
#include "shell/uMainSettings.h"

#include <QBuffer>
#include <QMainWindow>
#include <QPoint>
#include <QStringList>

#include <cstdint>
#include <vector>

class QAction;
class QDockWidget;
class QLabel;
class QStackedWidget;
class QTabWidget;
class TKXDesigner;
class TKXGraphic;
class TUsageStatistics;
enum class TObjectType : uint8_t;

// The designer's main window: the ribbon, the design pages with their panels,
// the status bar, and the state every other window reaches through it.
class TfrmMain : public QMainWindow, public TKXShellServices {
  Q_OBJECT
public:
  // Creates the window as its create handler does; Arguments are the program's
  // arguments without the program name.
  explicit TfrmMain(const QStringList& Arguments, QWidget* Parent = nullptr);
  ~TfrmMain() override;

  // A later start handed over its file: the window comes forward and opens it.
  void RaiseWithFile(const QString& FileName);

  // Command state.
  void SetFileMenuEnabled();
  void SetEditMenuEnabled(bool bFlag);
  void SetFontAttribMenuEnabled(bool bFlag);
  void SetAlignMenuEnabled(int ObjCount);
  void SetEnabledLabelPaper(bool bFlag);
  void SetObjectPositionEnabled(bool bValue);
  // Left, top, width and height of the selected object in the ruler unit.
  void SetObjectPosition(long double eL, long double eT, long double eW, long double eH);
  void ShowLabelInfo();
  void KXDesignerAfterSelectedChange(TKXDesigner* Sender, const std::vector<TKXGraphic*>& Objects, int Count);

  // Drawing tools: Sender is a tool control carrying its Tag.
  void DrawToolSelected(QObject* Sender);
  void AddNewKXObjects(int X, int Y, int Bottom, int Right);
  void KXDesignerAfterDrawObjectTypeChange(TKXDesigner* Sender, TObjectType ObjectType);

  // Skins, panels, view and zoom.
  void scSkinsSkinChanged(const QString& ASkinName);
  void lbtnViewLabelObjEditClick(QObject* Sender);
  void lbtnViewZinClick(QObject* Sender);
  void ZoomState();
  void dpnInsertEndDocking(Qt::DockWidgetArea Area);

  // The backstage view with the stock-selection page.
  void ShowBackstage();
  void HideBackstage();
  bool BackstageVisible() const;

  // The save command; true when the document was saved.
  bool btnFileSaveClick();
  // The open command; opens mstrCurrentKVFFile without a dialog when mbDirectOpen.
  void btnFileOpenClick();

  QAction* Action(const QString& Name) const;

  // What the data module and the design pages ask of the main window.
  QWidget* Window() override { return this; }
  QString KXBaseDir() const override { return Settings.KXBaseDir; }
  QString KX9Dir() const override { return Settings.KX9Dir; }
  QString KXTempDir() const override { return Settings.KXTempDir; }
  QString KXDataDir() const override { return Settings.KXDataDir; }
  QString KXMyDocumentsDir() const override { return Settings.KXMyDocumentsDir; }
  TKXMergeDataState& MergeData() override { return FMergeData; }
  void OpenActiveMember(int Mode, int GroupID, const QString& ixField, const QString& ConnectStr) override;
  void OpenActiveMember(const QString& TableName) override;
  QString AskSaveFileName(const QString& Title, const QString& Filter, const QString& DefaultExt, const QString& Folder,
                          const QString& Proposed) override;
  bool LoadFromQuorvelFile(const QString& FileName) override;
  void ShowProgressPanel(int Max) override;
  void SetProgressPanelPosition(int Position) override;
  void HideProgressPanel() override;
  std::unique_ptr<TKXPrintProgress> CreatePrintProgress(QWidget* Owner) override;
  std::unique_ptr<TKXImageProgress> CreateImageProgress(QWidget* Owner) override;

  TMainSettings Settings;

  // Document.
  QString mstrCurrentKVFFile;
  QString mstrRealFileName;
  bool mbModifyFlag = false;
  bool mbDirectOpen = false;
  bool mbODOpend = false;
  bool mbCreating = false;
  bool mbFirstActive = false;
  bool mbClosedCancel = false;
  bool mbExcept = false;
  bool mbNewMaking = false;
  bool mbScapeChange = false;
  bool isChangeSheet = false;
  bool mbPGDel = false;
  bool mbPrvClicked = false;
  bool mbNowPrinting = false;
  bool mbShowSelectSheet = false;
  bool mbChangeDesignerDrawObjectType = false;
  bool isModified = false;
  bool mbRestVdoErrView = false;
  int mnStateZoom = 0;
  QString mstrLblWidth;
  QString mstrLblHeight;
  QString SkinName;

  // Pages and copies. A deleted page keeps its slot with kxChkArray false.
  std::vector<TKXDesigner*> kxDesigner;
  std::vector<bool> kxChkArray;
  // The surface every command works on; none while no page exists.
  TKXDesigner* CurrentDesigner() const;
  int mnDesignerCnt = 0;
  int mnCurrDesigner = 0;
  bool mbCopyChk = false;
  bool mbPGPasteChk = false;
  int mnCopyDesigner = 0;
  std::vector<QString> mstrAryPasteFile;
  QString mstrCopyFile;
  // The paste buffer every page shares.
  QBuffer msBuffer;

  // Data link.
  QString mstrSortFieldName;
  QString mstrSortOrder;
  bool mbisSelDataDB = false;
  int mnDataFindWord = 0;
  int mnMoreFindWord = 0;
  int mnScrPosTmp = 0;
  int mnWheelDelta = 0;
  int mnMouseMsg = 0;
  QPoint mMousePosView;

  // Print state.
  bool mbMaximize = false;
  bool mbSetedPrnRange = false;
  bool mbSheetMultiPrn = false;
  bool mbSheetEachPrn = false;
  bool isSinglePagePreview = false;
  bool isPrintLabelLayout = false;
  int mnSheetRepeatCnt = 0;
  int mnPrnMode = 0;
  int mnRepeatPrnCnt = 0;
  int mnLMMode = 0;
  int mnMaxUndoLevel = 0;

  TUsageStatistics& UsageStatistics() const { return *FUsageStatistics; }

protected:
  void showEvent(QShowEvent* Event) override;
  void changeEvent(QEvent* Event) override;
  void closeEvent(QCloseEvent* Event) override;

private:
  void FormCreate(const QStringList& Arguments);
  void FormShow();
  void FormActivate();
  // False when the window must stay open.
  bool FormClose();

  void BuildWindow();
  void WireCommands();
  void ApplyViewSettings();
  void ApplyInterfaceFont();
  void WireDrawingTools();
  void WireViewCommands();
  // Presses the tool controls of the kind and releases the others.
  void ShowDrawTool(TObjectType Kind);
  bool ObjectKindAvailable(TObjectType Kind) const;
  void ShowZoomButtons(int Zoom);
  void ShowSelectionFont(const TKXGraphic& First);
  void ShowShapeBoxes(const std::vector<TKXGraphic*>& Objects, int n);
  // The commands that need a selection start off.
  void DisableSelectionCommands();
  bool eventFilter(QObject* Watched, QEvent* Event) override;
  void CreateWorkFolders();
  void WriteViewSettings();
  void DeleteTempFolder();
  void SetEnabledWhenDifferent(const QString& Name, bool Enabled);

  QTabWidget* FRibbon = nullptr;
  QStackedWidget* FCentre = nullptr;
  QTabWidget* FBackstage = nullptr;
  QWidget* FPageArea = nullptr;
  QDockWidget* FInsertPanel = nullptr;
  QDockWidget* FLabelObjEditPanel = nullptr;
  QLabel* FLabelInfo = nullptr;
  QLabel* FRecordCounter = nullptr;
  QLabel* FKeyboardState = nullptr;
  TUsageStatistics* FUsageStatistics = nullptr;
  TKXMergeDataState FMergeData;
  bool FShown = false;
};

// The name of the marker file that makes a temp folder the program's own.
extern const QString TempFolderMarker;

// True when Folder may be deleted as the program's temp folder: it carries the
// marker and is none of the places a wrong setting could point at.
bool IsOwnTempFolder(const QString& Folder);
