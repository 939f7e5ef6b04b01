/*
 * Carries the design file commands of the main window: saving, opening, closing, starting a new
 * design, recent files and sample designs. Plain saves end in SaveDesign and package saves in
 * FPackageFile, with TKXLostLabelFiles called before and after the write. An open goes from
 * OpenDesignFile through ReplaceDocument, where FDocument calls back into TOpening to let the old
 * document go and to show the pages that were read; AfterLoading then brings the window's controls
 * in line. The steps share flags on the window, such as mbClosedCancel, mbCreating and
 * FMixedStockTakenAgain, so their order matters. A document titled "New Design" counts as not yet
 * saved, which sends a save to the file chooser.
 */
#include "common/KXLanguageResource.h"
#include "common/KXUserDatabase.h"
#include "common/UDataManagement.h"
#include "common/uCommon.h"
#include "common/uCommonMessages.h"
#include "designer/page/KXDesignReading.h"
#include "designer/view/KXDPvLabel.h"
#include "designer/view/KXDPvSheet.h"
#include "designer/view/KXDesigner.h"
#include "platform/FileChooser.h"
#include "shell/KXLostLabelFiles.h"
#include "shell/KXMergeSet.h"
#include "shell/KXPackageFile.h"
#include "shell/KXRecentFilesPage.h"
#include "shell/KXSampleDesignBrowser.h"
#include "shell/KXStockCommands.h"
#include "shell/KXTempFolder.h"
#include "shell/KXViewCommands.h"
#include "shell/uMain.h"
#include "shell/uSelectSheet.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>

namespace {

const QString OpenFilter = QStringLiteral(
    "All Supported Files(*.kvz;*.kvf;*.kvn;*.kvm;*.kvo;*.kvt)|*.kvz;*.kvf;*.kvn;*.kvm;*.kvo;*.kvt|Quorvel Design "
    "File(*.kvz)|*.kvz|Quorvel Design File(*.kvf)|*.kvf|Quorvel Design File(*.kvn)|*.kvn|Quorvel Design "
    "File(*.kvm)|*.kvm|Quorvel Design File(*.kvo)|*.kvo|Quorvel Design Template File(*.kvt)|*.kvt|");
const QString SaveFilter = QStringLiteral("Vanta Mark Integrated version(*.kvz)|*.kvz|Vanta Mark9 Previous "
                                          "version(*.kvf)|*.kvf|Vanta Mark9 Template version(*.kvt)|*.kvt");
// Doubles as a marker: SavedDesignFile and btnFileSaveClick compare the document's title with it
// to tell that no file has been chosen yet.
const QString NewDesignTitle = QStringLiteral("New Design");
// Below this size AfterLoading lets ZoomState set the zoom; from 2048000 bytes upwards it sets
// mnStateZoom to 100 instead.
constexpr qint64 SmallDocumentBytes = 2048000;
// Both accepted signatures are exactly 32 characters long, so the bytes read can be compared
// whole.
constexpr int SignatureCompared = 32;

// The save filter's format (1 package, 2 container, 3 template): the one the
// typed name's extension names, else the one the type box shows.
int SaveFormatIndex(const TFileChoice& Choice)
{
  // The order must match SaveFilter and the Extensions array in FileSaveAsCmdExecute, since
  // position plus one is the format number.
  static const QStringList Suffixes = {QStringLiteral("KVZ"), QStringLiteral("KVF"), QStringLiteral("KVT")};
  const qsizetype Typed = Suffixes.indexOf(QFileInfo(Choice.FileName).suffix().toUpper());
  // "card.kvf" with the type box on 1 gives position 1, so format 2: the typed extension wins.
  // "card" gives -1 and falls back to the box, clamped so that an index of 0 becomes 1 and the
  // result can always index a three-entry array.
  return Typed >= 0 ? static_cast<int>(Typed) + 1 : std::clamp(Choice.FilterIndex, 1, 3);
}

const QByteArray CurrentSignature = QByteArrayLiteral("Quorvel Vanta Mark 9 Design File");

// Tells the two kinds of KVT and KVO file apart by content, as their extension does not settle it.
// A file that cannot be opened, or is shorter than the signature, counts as no container.
bool HasContainerSignature(const QString& FileName)
{
  QFile File(FileName);
  if (!File.open(QIODevice::ReadOnly))
    return false;
  const QByteArray Signature = File.read(SignatureCompared);
  return Signature == "Quorvel Vanta Mark 7 Design File" || Signature == CurrentSignature;
}

} // namespace

void TfrmMain::WireFileCommands()
{
  // These actions are used directly, while those found by name below are wired only if the lookup
  // yields one.
  for (QAction* Save : {FControls.btnFileSave, FControls.lbtnSave})
    connect(Save, &QAction::triggered, this, &TfrmMain::btnFileSaveClick);
  connect(FControls.btnFileOpen, &QAction::triggered, this, &TfrmMain::btnFileOpenClick);
  if (QAction* New = Action(QStringLiteral("btnFileNew")))
    connect(New, &QAction::triggered, this, &TfrmMain::btnFileNewClick);
  if (QAction* Sample = Action(QStringLiteral("btnSampleDesign")))
    connect(Sample, &QAction::triggered, this, &TfrmMain::btnSampleDesignClick);
  if (QAction* SaveAs = Action(QStringLiteral("btnSaveAs")))
    connect(SaveAs, &QAction::triggered, this, &TfrmMain::FileSaveAsCmdExecute);
  // AddRecentDesignFile and LoadRecentLists use this page without a check, so wiring has to come
  // before any open, save or list loading.
  FRecentFilesPage = new TKXRecentFilesPage(*this, FBackstage, this);
}

// ---------------------------------------------------------------- saving

bool TfrmMain::SaveToQuorvelFile(const QString& FileName)
{
  return SaveDesign(FileName, false);
}

// Writes the document with SaveAs when Rename is set and with Save otherwise, leaving the reason
// for a failure in FSaveFailure for ReportSaveFailure. Without a current page it returns false and
// leaves FSaveFailure as it was.
bool TfrmMain::SaveDesign(const QString& FileName, bool Rename)
{
  TKXPageModel* Current = CurrentPage();
  if (Current == nullptr)
    return false;
  // Raised only around the write; a return added between these lines would leave the window in its
  // creating state.
  mbCreating = true;
  const bool Saved = Rename ? FDocument.SaveAs(FileName, FSaveFailure) : FDocument.Save(FileName, FSaveFailure);
  mbCreating = false;
  if (Saved)
    Current->MarkVantaMark9(true);
  SetFileMenuEnabled();
  return Saved;
}

// Shows message 9 alone when no reason is known, otherwise the same text, a blank line and the
// reason held in FSaveFailure.
void TfrmMain::ReportSaveFailure()
{
  if (FSaveFailure.isEmpty())
    ShowCatalogMessage(9, this);
  else
    ErrorBoxOwned(this, CatalogMessageText(9) + QStringLiteral("\n\n") + FSaveFailure);
}

// Gives an empty string while the document still carries the placeholder title, so callers do not
// take that path for a file on disk.
QString TfrmMain::SavedDesignFile() const
{
  return GetFileTitle(FDocument.FileName()) == NewDesignTitle ? QString() : FDocument.FileName();
}

// Saves under the present name and picks the writer by extension: KVZ goes to the package writer,
// any other to SaveToQuorvelFile. Returns true only if a file was written.
bool TfrmMain::btnFileSaveClick()
{
  TKXPageModel* Current = CurrentPage();
  if (!FDocument.IsOpen() || Current == nullptr)
    return false;
  FDocument.CopyOwnDataLinkTo(*Current, true);
  bool Saved = false;
  TKXLostLabelFiles LostLabelFiles(this, FTempFolder, FDocument);
  if (GetFileTitle(FDocument.FileName()) == NewDesignTitle) {
    Saved = FileSaveAsCmdExecute();
  } else if (const QString Target = FDocument.FileName(); !LostLabelFiles.BeforeSave(Target)) {
    Saved = false;
  } else if (GetFileExtWithoutDot(Target).toUpper() == QLatin1String("KVZ")) {
    Saved = FPackageFile->SavePackageInPlace(Target);
    // A package save that was stopped also returns false, but is not reported as a failure.
    if (!Saved && !FPackageFile->Stopped())
      ReportSaveFailure();
  } else {
    Saved = SaveToQuorvelFile(Target);
    if (Saved)
      AddRecentDesignFile(Target);
    else
      ReportSaveFailure();
  }
  // The name is asked for again because a Save As may just have given the document a different
  // one.
  if (Saved)
    LostLabelFiles.AfterSave(FDocument.FileName());
  SetFileMenuEnabled();
  if (TKXPvLabel* Preview = CurrentPrvLabel())
    Preview->update();
  return Saved;
}

// Asks for a name until a file is written, the chooser is cancelled or a step fails. The loop
// exists for the overwrite question: declining it brings the chooser back, and the page and
// document are checked afresh each round.
bool TfrmMain::FileSaveAsCmdExecute()
{
  for (;;) {
    TKXPageModel* Current = CurrentPage();
    if (!FDocument.IsOpen() || Current == nullptr)
      return false;
    FDocument.CopyOwnDataLinkTo(*Current, false);
    const QFileInfo Old(FDocument.FileName());
    const std::optional<TFileChoice> Choice = FileChooser().Choose({.Owner = this,
                                                                    .Title = QStringLiteral("Save Design File"),
                                                                    .Filter = SaveFilter,
                                                                    .Folder = Old.absolutePath(),
                                                                    .FileName = GetFileTitle(FDocument.FileName()),
                                                                    .Kind = TFileDialogKind::Save});
    if (!Choice)
      return false;
    static const QString Extensions[] = {QStringLiteral(".kvz"), QStringLiteral(".kvf"), QStringLiteral(".kvt")};
    const int Index = SaveFormatIndex(*Choice);
    const QFileInfo Chosen(Choice->FileName);
    const QString Base = Chosen.fileName().section(QLatin1Char('.'), 0, 0);
    // The extension is rebuilt from the format: "card" with the type box on 3 becomes "card.kvt",
    // and "card.kvf" stays so even with the box on 1.
    const QString Target = Chosen.absolutePath() + QLatin1Char('/') + Base + Extensions[Index - 1];
    // The question is asked about the final Target, which can differ from the name the user typed.
    // Any answer other than 1 leaves the existing file alone.
    if (QFileInfo::exists(Target) && ShowCatalogMessage(13, this, QFileInfo(Target).fileName()) != 1) {
      SetFileMenuEnabled();
      continue;
    }
    TKXLostLabelFiles LostLabelFiles(this, FTempFolder, FDocument);
    if (!LostLabelFiles.BeforeSave(Target)) {
      SetFileMenuEnabled();
      return false;
    }
    Current->SetDesignType(TDesignType::dtKVF);
    // A design keeps no link into the temp folder, which goes with the designer.
    if (Index != 1 && !FPackageFile->KeepDataBeside(Target)) {
      ReportSaveFailure();
      SetFileMenuEnabled();
      return false;
    }
    // Formats 2 and 3 share SaveDesign; only format 1 is written as a package.
    const bool Saved = Index == 1 ? FPackageFile->SaveToPackage(Target) : SaveDesign(Target, true);
    // Follows each KeepDataBeside that succeeded, and is told of a failed save as well as a good
    // one.
    if (Index != 1)
      FPackageFile->AfterSavingBeside(Saved, Target);
    if (!Saved) {
      if (Index != 1 || !FPackageFile->Stopped())
        ReportSaveFailure();
      SetFileMenuEnabled();
      return false;
    }
    // SaveDesign was asked to rename, so only the recent list is left to do there; after a package
    // save the document is named here too.
    if (Index == 1)
      NameDocument(Target);
    else
      AddRecentDesignFile(Target);
    LostLabelFiles.AfterSave(Target);
    return true;
  }
}

// ---------------------------------------------------------------- opening

bool TfrmMain::TOpening::AcceptNewerVersion()
{
  return ShowCatalogMessage(72, &FWindow) == 1;
}

// Closes the present document, then runs the caller's own step. The order means a cancelled save
// question stops the opening before that step has run. On a cancel Why stays untouched, as there
// is no failure to explain.
bool TfrmMain::TOpening::LetGo(QString& Why)
{
  if (FWindow.FDocument.Numbers() > 0) {
    FWindow.FileCloseCmdExecute();
    // FileCloseCmdExecute returns nothing, so this flag is the only sign that the user chose to
    // keep the document.
    if (FWindow.mbClosedCancel)
      return false;
  }
  // The step is optional: an open from OpenDesignFile passes an empty one, which is skipped.
  if (FBeforeTaking && !FBeforeTaking(Why))
    return false;
  FWindow.FDataCommands->ForgetDeclinedDataFile();
  return true;
}

// Shows the last page read, then relinks every page. Image copies are made only with WholeRecords,
// and after the relinking they depend on. mbCreating stays raised until all pages are done, and
// the strip is synchronised after that.
void TfrmMain::TOpening::PagesTaken(bool WholeRecords)
{
  FWindow.mbCreating = true;
  FWindow.ShowAddedPage(FWindow.FDocument.Numbers() - 1);
  // The window links each page's records, then its data pictures get their
  // copies; no page comes to the surface for it.
  for (TKXPageModel* Page : FWindow.FDocument.Pages()) {
    FWindow.FDataCommands->RelinkReadPage(*Page);
    if (WholeRecords)
      FWindow.FDesigner->MakeImageCopies(*Page);
  }
  FWindow.mbCreating = false;
  FWindow.FStrip->SyncFromDesigner();
  FWindow.FStrip->MultiSelectInitialize();
}

std::optional<TKXStockChoice> TfrmMain::TOpening::CatalogueStock(const TKXPageModel& Page)
{
  return FWindow.FStockCommands->CatalogueStockOf(Page);
}

// Turns the outcome of an open into at most one message. A finished read and a declined one stay
// silent, as does a damaged outcome once the user has turned down a newer version.
void TfrmMain::ReportUnopened(const TKXDocumentOpened& Opened)
{
  switch (Opened.Outcome) {
  case TKXDesignReadOutcome::Read:
  case TKXDesignReadOutcome::Declined:
    break;
  case TKXDesignReadOutcome::NotOpened:
    ShowCatalogMessage(21, this);
    break;
  case TKXDesignReadOutcome::NotDesign:
    ShowCatalogMessage(71, this);
    break;
  case TKXDesignReadOutcome::Damaged:
    if (!FNewerVersionDeclined)
      ShowCatalogMessage(14, this);
    break;
  case TKXDesignReadOutcome::TempFolderFailed:
    ReportStagingFailure(this, Settings.KXTempDir, Opened.Why);
    // A design that could not be taken leaves no document behind it.
    if (FDocument.Numbers() == 0)
      ShowEmptyDocument();
    break;
  }
}

// Returns true only if the new document is open at the end. On failure the window is not refreshed
// here, so a document the user refused to close stays as it was.
bool TfrmMain::OpenDesignFile(const QString& FileName, bool RecordRecent)
{
  // A missing file is not a damaged one: the user is told it is not there.
  if (!QFileInfo(FileName).isFile()) {
    ShowCatalogMessage(21, this);
    return false;
  }
  const QString Kind = GetFileExtWithoutDot(FileName).toUpper();
  // KVF is taken as a container by name alone, KVT and KVO only when the signature agrees. KVN,
  // KVM and other extensions are opened with AsContainer false.
  const bool AsContainer =
      Kind == QLatin1String("KVF") ||
      ((Kind == QLatin1String("KVT") || Kind == QLatin1String("KVO")) && HasContainerSignature(FileName));
  const bool Replaced = Kind == QLatin1String("KVZ") ? FPackageFile->ReadPackageIntoDocument(FileName)
                                                     : ReplaceDocument(FileName, FileName, AsContainer, {});
  if (!Replaced)
    return false;
  HideBackstage();
  AfterLoading(RecordRecent);
  return FDocument.IsOpen();
}

// Reads a container at one path for a document that belongs to another, with BeforeTaking run once
// the old document is closed.
bool TfrmMain::OpenContainerOf(const QString& Container, const QString& DocumentPath, const TBeforeTaking& BeforeTaking)
{
  return ReplaceDocument(Container, DocumentPath, true, BeforeTaking);
}

bool TfrmMain::ReplaceDocument(const QString& FileName, const QString& DocumentPath, bool AsContainer,
                               const TBeforeTaking& BeforeTaking)
{
  // Cleared for each open, so that an earlier refusal cannot silence the damaged-file message for
  // this one.
  FNewerVersionDeclined = false;
  TOpening Opening(*this, BeforeTaking);
  const TKXDocumentOpened Opened =
      FDocument.Open({.FileName = FileName, .DocumentPath = DocumentPath, .AsContainer = AsContainer}, Opening);
  // Kept on the window because AfterLoading, which acts on it, runs later and gets no result
  // passed to it.
  FMixedStockTakenAgain = Opened.StockTakenAgain;
  ReportUnopened(Opened);
  return Opened.Opened();
}

void TfrmMain::NameDocument(const QString& FileName)
{
  FDocument.Name(FileName);
  AddRecentDesignFile(FileName);
}

// Brings the window in line with the document just read: first page, orientation, stock size,
// menus, undo, preview, zoom and recent list. With no open document it runs the close command
// instead.
void TfrmMain::AfterLoading(bool RecordRecent)
{
  // Taken and cleared before the early returns, so the flag cannot carry over to a later document.
  const bool StockTakenAgain = std::exchange(FMixedStockTakenAgain, false);
  if (!FDocument.IsOpen()) {
    FileCloseCmdExecute();
    return;
  }
  // PagesTaken left the last page showing; a design with several pages starts on its first.
  if (FPageTabs->count() > 1) {
    FPageTabs->setCurrentIndex(0);
    pgDesignerChange();
  }
  TKXDesigner* Designer = CurrentDesigner();
  if (Designer == nullptr)
    return;
  const bool Landscape = Designer->PrinterOrientation() == QPageLayout::Landscape;
  FSelectSheet->LandScapeBox()->setChecked(Landscape);
  FControls.btnLandScape->setChecked(Landscape);
  // The status bar shows the stock's nominal size, as it did when the stock was chosen.
  const bool StockFound = LocateSheet(Designer->Page().Stock().CompName, Designer->Page().Stock().TypeName,
                                      Designer->Page().Stock().CodeName);
  mstrLblWidth = StockFound ? FSelectSheet->mstrLblWidth : QString();
  mstrLblHeight = StockFound ? FSelectSheet->mstrLblHeight : QString();
  DispCurrentDesingfile();
  SetFileMenuEnabled();
  // Starts the shown page with an empty undo list, so undo cannot reach back into the loading
  // steps.
  Designer->Page().Undo().ClearUndo();
  if (TKXPvLabel* Preview = CurrentPrvLabel()) {
    Preview->SyncFromDesigner();
    Preview->MultiSelectInitialize();
  }
  SetDataBtnEnabled();
  if (RecordRecent)
    AddRecentDesignFile(FDocument.ShownFileName());
  if (QFileInfo(FDocument.FileName()).size() < SmallDocumentBytes)
    FViewCommands->ZoomState();
  else
    mnStateZoom = 100;
  if (StockTakenAgain) {
    mbFirstActive = false;
    FStockCommands->FollowStockTakenAgain();
  }
}

// Opens the file already named in the document when mbDirectOpen is set, and otherwise asks for
// one. The flag is cleared first, so the next click shows the chooser.
void TfrmMain::btnFileOpenClick()
{
  if (mbDirectOpen) {
    mbDirectOpen = false;
    const QString FileName = FDocument.FileName();
    // The name stays only for a file that is read.
    FDocument.Name({});
    // After a failed direct open AfterLoading still runs, to settle the window without a document.
    if (!OpenDesignFile(FileName))
      AfterLoading();
    return;
  }
  const std::optional<TFileChoice> Choice =
      FileChooser().Choose({.Owner = this,
                            .Title = QStringLiteral("Open Design File"),
                            .Filter = OpenFilter,
                            .Folder = QFileInfo(FDocument.FileName()).absolutePath(),
                            .FileName = FDocument.FileName()});
  if (!Choice)
    return;
  if (!QFileInfo::exists(Choice->FileName)) {
    HideBackstage();
    return;
  }
  OpenDesignFile(Choice->FileName);
}

// ---------------------------------------------------------------- closing and new

void TfrmMain::ShowEmptyDocument()
{
  mnCurrDesigner = 0;
  SetObjectPositionEnabled(false);
  SetObjectPosition(0, 0, 0, 0);
  SetAlignMenuEnabled(0);
  SetDataBtnEnabled();
  mbNowPrinting = false;
}

// Closes the document after offering to save it, and reports a refusal through mbClosedCancel.
// With no pages it returns at once, leaving sort, address book and temp folder alone.
void TfrmMain::FileCloseCmdExecute()
{
  mbClosedCancel = false;
  if (FDocument.Numbers() == 0)
    return;
  if (AnyPageModified() && FDocument.IsOpen() && !AskToSaveBeforeClosing()) {
    mbClosedCancel = true;
    return;
  }
  // A mixed stock just chosen for the next design keeps its parts.
  if (mbExcept)
    mbExcept = false;
  else
    EmptySheetPreviewMixedParts();
  // What depends on the document is released first: merge set, sort, address book and linked
  // records go while the page still exists.
  FMergeSet->Close();
  // The sort the user chose for these records would sort the next design's
  // list too, wherever a field of the same name is found there.
  SetRecordSort({}, {});
  CloseAddressBook();
  if (TKXDesigner* Current = CurrentDesigner())
    Current->Page().UseLinkedRecords(false);
  if (FControls.btnLandScape->isChecked()) {
    FControls.btnLandScape->setChecked(false);
    FSelectSheet->LandScapeBox()->setChecked(false);
  }
  FDocument.Close();
  ShowEmptyDocument();
  // Emptied last, when the closed document no longer needs files there.
  FTempFolder.Empty();
}

void TfrmMain::EmptySheetPreviewMixedParts()
{
  TKXPvSheet* Preview = FSelectSheet->SheetPreview();
  // Works on a copy that is handed back with SetSheetInfo, and returns early when there are no
  // mixed parts, which spares the preview a needless update.
  TKXSheetInfo Info = Preview->SheetInfo();
  if (Info.MixLBLCnt == 0 && Info.MixLBLInfo == TKXMixLBLInfo{})
    return;
  Info.MixLBLCnt = 0;
  Info.MixLBLInfo = {};
  Preview->SetSheetInfo(Info);
}

void TfrmMain::CloseAddressBook()
{
  if (frmDM == nullptr)
    return;
  // Read before the tables are closed, since afterwards it would no longer tell whether the
  // counter has to be hidden.
  const bool MembersOpen = frmDM->tbMember.Active();
  frmDM->tbMember.Close();
  frmDM->tbGroup.Close();
  if (MembersOpen)
    FDataCounter->hide();
}

// Closes without the save question and without touching the merge set, sort, address book or temp
// folder; unsaved changes are dropped.
void TfrmMain::OnlyFileClose()
{
  FControls.pnPreImg->show();
  FDocument.Close();
  ShowEmptyDocument();
}

// Only leads to the sheet selection page. The present document stays open and no save question is
// asked here.
void TfrmMain::btnFileNewClick()
{
  EmptySheetPreviewMixedParts();
  FSelectSheet->ShowFirstType();
  ShowBackstage();
  FBackstage->setCurrentWidget(FControls.bvsSelectSheet);
}

void TfrmMain::FileNewFromWizard(int Gubun)
{
  Q_UNUSED(Gubun);
  // The placeholder path makes the first save ask for a name. A document that is already open
  // keeps its own.
  if (!FDocument.IsOpen())
    FDocument.Name(Settings.KXDesignDir + NewDesignTitle + QStringLiteral(".kvz"));
  // The label the fields were placed on shows them in the strip, whatever it
  // showed before and whether or not the page already merges records.
  if (TKXDesigner* Page = CurrentDesigner())
    Page->LabelImages().ReadLabelToLabelImage();
  if (TKXPvLabel* Preview = CurrentPrvLabel())
    Preview->SyncFromDesigner();
  SetFileMenuEnabled();
}

// ---------------------------------------------------------------- recent lists

void TfrmMain::AddRecentDesignFile(const QString& FileName)
{
  FRecentFilesPage->AddDesignFile(FileName);
}

void TfrmMain::LoadRecentLists()
{
  FRecentFilesPage->Load();
}

int TfrmMain::RecentOpenQuorvelFile(const QString& FileName)
{
  // Recorded before the checks, so it holds the requested name even if that is empty or missing on
  // disk.
  mstrRecent = FileName;
  if (FileName.isEmpty())
    return 0;
  if (!QFileInfo::exists(FileName)) {
    ShowCatalogMessage(21, this);
    return 0;
  }
  // The close routine asks its own question, once, when a page is modified.
  OpenDesignFile(FileName);
  // Every path returns 0, so the result does not tell whether the file was opened.
  return 0;
}

// ---------------------------------------------------------------- sample designs

void TfrmMain::btnSampleDesignClick()
{
  TKXDesigner* Designer = CurrentDesigner();
  if (!SampleDesignBrowser || Designer == nullptr)
    return;
  // A stock that lost its type's name takes the one the page was on before.
  if (Designer->Page().Stock().TypeName.isEmpty())
    FDocument.NameStockType(mnCurrDesigner, mstrTypeNameBak);
  // Read after the repair above, so that the browser gets the restored type name.
  const QString TypeName = Designer->Page().Stock().TypeName;
  const QString LabelName = Designer->Page().Stock().SheetInfo.LabelName;
  const QAction* Command = Action(QStringLiteral("btnSampleDesign"));
  const QString Caption = (Command ? Command->toolTip() : QString()) + LanguageText(15);
  const std::optional<QString> Chosen = SampleDesignBrowser(this)->ChooseDesign(this, Caption, TypeName, LabelName);
  const QString Suffix = Chosen ? QFileInfo(*Chosen).suffix() : QString();
  // Cancelling gives an empty suffix, and only KVF and KVT are accepted, in either case:
  // "Card.KVT" passes, "card.kvz" does not.
  const bool Usable = Chosen && (Suffix.compare(QLatin1String("kvf"), Qt::CaseInsensitive) == 0 ||
                                 Suffix.compare(QLatin1String("kvt"), Qt::CaseInsensitive) == 0);
  if (Usable && QFileInfo::exists(*Chosen)) {
    mbFirstActive = true;
    // A cancelled save question or a file that does not read leaves the document.
    if (OpenDesignFile(*Chosen, false)) {
      DrawToolSelected(FControls.btnNoSelectCmd);
      // Renamed so that a later save asks for a file instead of writing over the sample. The
      // modified mark is then cleared, as the user has changed nothing yet.
      FDocument.Name(Settings.KXDesignDir + NewDesignTitle + QStringLiteral(".kvz"));
      FDocument.SetModified(false);
      SetObjectPositionEnabled(false);
      SetObjectPosition(0, 0, 0, 0);
      SetAlignMenuEnabled(0);
      if (TKXPvLabel* Preview = CurrentPrvLabel())
        Preview->SyncFromDesigner();
    }
    mbFirstActive = false;
  }
  FControls.pnPreImg->hide();
  SetDataBtnEnabled();
}
