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
#include "shell/KXMergeSet.h"
#include "shell/KXPackageFile.h"
#include "shell/KXRecentFilesPage.h"
#include "shell/KXSampleDesignBrowser.h"
#include "shell/KXStagedPages.h"
#include "shell/KXStockCommands.h"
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
const QString NewDesignTitle = QStringLiteral("New Design");
constexpr qint64 SmallDocumentBytes = 2048000;
constexpr int SignatureCompared = 32;

// The save filter's format (1 package, 2 container, 3 template): the one the
// typed name's extension names, else the one the type box shows.
int SaveFormatIndex(const TFileChoice& Choice)
{
  static const QStringList Suffixes = {QStringLiteral("KVZ"), QStringLiteral("KVF"), QStringLiteral("KVT")};
  const qsizetype Typed = Suffixes.indexOf(QFileInfo(Choice.FileName).suffix().toUpper());
  return Typed >= 0 ? static_cast<int>(Typed) + 1 : std::clamp(Choice.FilterIndex, 1, 3);
}

const QByteArray CurrentSignature = QByteArrayLiteral("Quorvel Vanta Mark 9 Design File");

bool HasContainerSignature(const QString& FileName)
{
  QFile File(FileName);
  if (!File.open(QIODevice::ReadOnly))
    return false;
  const QByteArray Signature = File.read(SignatureCompared);
  return Signature == "Quorvel Vanta Mark 7 Design File" || Signature == CurrentSignature;
}

QString WithKvfExtension(const QString& FileName)
{
  return FileName.left(FileName.size() - 4) + QStringLiteral(".kvf");
}

} // namespace

void TfrmMain::WireFileCommands()
{
  for (QAction* Save : {FControls.btnFileSave, FControls.lbtnSave})
    connect(Save, &QAction::triggered, this, &TfrmMain::btnFileSaveClick);
  connect(FControls.btnFileOpen, &QAction::triggered, this, &TfrmMain::btnFileOpenClick);
  if (QAction* New = Action(QStringLiteral("btnFileNew")))
    connect(New, &QAction::triggered, this, &TfrmMain::btnFileNewClick);
  if (QAction* Sample = Action(QStringLiteral("btnSampleDesign")))
    connect(Sample, &QAction::triggered, this, &TfrmMain::btnSampleDesignClick);
  if (QAction* SaveAs = Action(QStringLiteral("btnSaveAs")))
    connect(SaveAs, &QAction::triggered, this, &TfrmMain::FileSaveAsCmdExecute);
  FRecentFilesPage = new TKXRecentFilesPage(*this, FBackstage, this);
}

// ---------------------------------------------------------------- saving

bool TfrmMain::SaveToQuorvelFile(const QString& FileName)
{
  return SaveDesign(FileName, false);
}

bool TfrmMain::SaveDesign(const QString& FileName, bool Rename)
{
  TKXPageModel* Current = CurrentPage();
  if (Current == nullptr)
    return false;
  mbCreating = true;
  const bool Saved = Rename ? FDocument.SaveAs(FileName, FSaveFailure) : FDocument.Save(FileName, FSaveFailure);
  mbCreating = false;
  if (Saved)
    Current->MarkVantaMark9(true);
  SetFileMenuEnabled();
  return Saved;
}

void TfrmMain::ReportSaveFailure()
{
  if (FSaveFailure.isEmpty())
    ShowCatalogMessage(9, this);
  else
    ErrorBoxOwned(this, CatalogMessageText(9) + QStringLiteral("\n\n") + FSaveFailure);
}

bool TfrmMain::btnFileSaveClick()
{
  TKXPageModel* Current = CurrentPage();
  if (!FDocument.IsOpen() || Current == nullptr)
    return false;
  FDocument.CopyDataLinkTo(*Current, true);
  bool Saved = false;
  if (GetFileTitle(FDocument.FileName()) == NewDesignTitle) {
    Saved = FileSaveAsCmdExecute();
  } else if (GetFileExtWithoutDot(FDocument.FileName()).toUpper() == QLatin1String("KVZ")) {
    Saved = FPackageFile->SavePackageInPlace(FDocument.FileName());
    if (!Saved && !FPackageFile->Stopped())
      ReportSaveFailure();
  } else {
    Saved = SaveToQuorvelFile(FDocument.FileName());
    if (Saved)
      AddRecentDesignFile(FDocument.FileName());
    else
      ReportSaveFailure();
  }
  SetFileMenuEnabled();
  if (TKXPvLabel* Preview = CurrentPrvLabel())
    Preview->update();
  return Saved;
}

bool TfrmMain::FileSaveAsCmdExecute()
{
  for (;;) {
    TKXPageModel* Current = CurrentPage();
    if (!FDocument.IsOpen() || Current == nullptr)
      return false;
    FDocument.CopyDataLinkTo(*Current, false);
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
    const QString Target = Chosen.absolutePath() + QLatin1Char('/') + Base + Extensions[Index - 1];
    if (QFileInfo::exists(Target) && ShowCatalogMessage(13, this, QFileInfo(Target).fileName()) != 1) {
      SetFileMenuEnabled();
      continue;
    }
    Current->SetDesignType(TDesignType::dtKVF);
    const bool Saved = Index == 1 ? FPackageFile->SaveToPackage(Target) : SaveDesign(Target, true);
    if (!Saved) {
      if (Index != 1 || !FPackageFile->Stopped())
        ReportSaveFailure();
      SetFileMenuEnabled();
      return false;
    }
    if (Index == 1)
      NameDocument(Target);
    else
      AddRecentDesignFile(Target);
    return true;
  }
}

// ---------------------------------------------------------------- opening

std::unique_ptr<TKXStagedPages> TfrmMain::ReadDesignPages(const QString& FileName, bool& AsContainer,
                                                          const QString& DocumentName)
{
  FNewerVersionDeclined = false;
  TKXDesignReading How;
  How.DocumentName = DocumentName;
  How.AsContainer = AsContainer;
  How.AcceptNewerVersion = [this] { return ShowCatalogMessage(72, this) == 1; };
  TKXStagedDesign Staged = FDocument.Read(FileName, How);
  AsContainer = Staged.Outcome.AsContainer;
  switch (Staged.Outcome.Outcome) {
  case TKXDesignReadOutcome::Read:
    return std::move(Staged.Pages);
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
  case TKXDesignReadOutcome::Declined:
    break;
  case TKXDesignReadOutcome::TempFolderFailed:
    ReportStagingFailure(this, Settings.KXTempDir, Staged.Outcome.Why);
    break;
  }
  return nullptr;
}

bool TfrmMain::TakeReadPages(TKXStagedPages& Staged, bool WholeRecords)
{
  if (FDocument.Numbers() > 0)
    FreeAllPages();
  mbCreating = true;
  if (QString Why; !FDocument.Take(Staged, Why)) {
    mbCreating = false;
    ReportStagingFailure(this, Settings.KXTempDir, Why);
    FDocument.Close();
    ShowEmptyDocument();
    return false;
  }
  ShowAddedPage(FDocument.Numbers() - 1);
  // The window links each page's records, then its data pictures get their
  // copies; no page comes to the surface for it.
  for (TKXPageModel* Page : FDocument.Pages()) {
    FDataCommands->RelinkReadPage(*Page);
    if (WholeRecords)
      FDesigner->MakeImageCopies(*Page);
  }
  mbCreating = false;
  FStrip->SyncFromDesigner();
  FStrip->MultiSelectInitialize();
  return true;
}

void TfrmMain::TakeOnePageFile(const QString& FileName)
{
  SetNewFileVerAutoSave(FDocument.ShownFileName(), GetFileExtWithoutDot(FileName));
  if (TKXDesigner* Page = CurrentDesigner())
    Page->SetModified(true);
  FDocument.SetFileName(WithKvfExtension(FileName));
  FStrip->SyncFromDesigner();
}

QString TfrmMain::SetNewFileVerAutoSave(const QString& FileName, const QString& ExtName)
{
  constexpr qint64 VersionWordAt = 48;
  constexpr uint16_t ConvertedBelow = 430;
  constexpr uint16_t NotReadBack = 420;
  QFile File(FileName);
  if (!File.open(QIODevice::ReadOnly) || !File.seek(VersionWordAt))
    return QString();
  const QByteArray Word = File.read(2);
  if (Word.size() != 2)
    return QString();
  const uint16_t Version = static_cast<uint8_t>(Word[0]) | static_cast<uint16_t>(static_cast<uint8_t>(Word[1]) << 8);
  if (Version >= ConvertedBelow)
    return QString();
  const QString Converted = Settings.KXTempDir + GetFileTitle(FDocument.ShownFileName()) + QLatin1Char('.') + ExtName;
  if (SaveToQuorvelFile(Converted) && Version != NotReadBack) {
    // The converted design is read back, as a design of this version reads.
    bool AsContainer = true;
    if (const std::unique_ptr<TKXStagedPages> Staged = ReadDesignPages(
            Converted, AsContainer, QFileInfo(FDocument.IsOpen() ? FDocument.FileName() : Converted).fileName()))
      TakeReadPages(*Staged, AsContainer);
  }
  return Converted;
}

bool TfrmMain::OpenDesignFile(const QString& FileName, bool RecordRecent)
{
  // A missing file is not a damaged one: the user is told it is not there.
  if (!QFileInfo(FileName).isFile()) {
    ShowCatalogMessage(21, this);
    return false;
  }
  const QString Kind = GetFileExtWithoutDot(FileName).toUpper();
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

bool TfrmMain::OpenContainerOf(const QString& Container, const QString& DocumentPath, const TBeforeTaking& BeforeTaking)
{
  return ReplaceDocument(Container, DocumentPath, true, BeforeTaking);
}

bool TfrmMain::ReplaceDocument(const QString& FileName, const QString& DocumentPath, bool AsContainer,
                               const TBeforeTaking& BeforeTaking)
{
  const std::unique_ptr<TKXStagedPages> Staged =
      ReadDesignPages(FileName, AsContainer, QFileInfo(DocumentPath).fileName());
  if (!Staged)
    return false;
  if (FDocument.Numbers() > 0) {
    FileCloseCmdExecute();
    if (mbClosedCancel)
      return false;
  }
  if (QString Why; BeforeTaking && !BeforeTaking(Why)) {
    ReportStagingFailure(this, Settings.KXTempDir, Why);
    return false;
  }
  FDataCommands->ForgetDeclinedDataFile();
  if (!AsContainer) {
    FDocument.Name({}, DocumentPath);
    if (!TakeReadPages(*Staged, false))
      return false;
    TakeOnePageFile(FileName);
    return true;
  }
  FDocument.Name(DocumentPath);
  if (!TakeReadPages(*Staged, true)) {
    FDocument.SetFileName({});
    return false;
  }
  SetNewFileVerAutoSave(FileName, GetFileExtWithoutDot(DocumentPath).toUpper());
  return true;
}

void TfrmMain::NameDocument(const QString& FileName)
{
  FDocument.Name(FileName);
  AddRecentDesignFile(FileName);
}

void TfrmMain::AfterLoading(bool RecordRecent)
{
  if (!FDocument.IsOpen()) {
    FileCloseCmdExecute();
    return;
  }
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
  Designer->Page().Undo().ClearUndo();
  if (TKXPvLabel* Preview = CurrentPrvLabel()) {
    Preview->SyncFromDesigner();
    Preview->MultiSelectInitialize();
  }
  SetDataBtnEnabled();
  if (RecordRecent)
    AddRecentDesignFile(FDocument.ShownFileName());
  if (QFileInfo(FDocument.FileName()).size() < SmallDocumentBytes) {
    FViewCommands->ZoomState();
    if (HasPictureShapes(Designer->Page().Stock().SheetInfo.MixLBLInfo) &&
        Designer->Page().Stock().SheetInfo.MixLBLCnt > 0) {
      mbFirstActive = false;
      isChangeSheet = true;
      FStockCommands->btnOKClick();
    }
  } else {
    mnStateZoom = 100;
  }
}

void TfrmMain::btnFileOpenClick()
{
  if (mbDirectOpen) {
    mbDirectOpen = false;
    const QString FileName = FDocument.FileName();
    // The name stays only for a file that is read.
    FDocument.Name({});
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
  FMergeSet->Close();
  CloseAddressBook();
  if (TKXDesigner* Current = CurrentDesigner())
    Current->Page().UseLinkedRecords(false);
  if (FControls.btnLandScape->isChecked()) {
    FControls.btnLandScape->setChecked(false);
    FSelectSheet->LandScapeBox()->setChecked(false);
  }
  FDocument.Close();
  ShowEmptyDocument();
  FTempFolder.Empty();
}

void TfrmMain::EmptySheetPreviewMixedParts()
{
  TKXPvSheet* Preview = FSelectSheet->SheetPreview();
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
  const bool MembersOpen = frmDM->tbMember.Active();
  frmDM->tbMember.Close();
  frmDM->tbGroup.Close();
  if (MembersOpen)
    FDataCounter->hide();
}

void TfrmMain::OnlyFileClose()
{
  FControls.pnPreImg->show();
  FDocument.Close();
  ShowEmptyDocument();
}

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
  if (!FDocument.IsOpen())
    FDocument.Name(Settings.KXDesignDir + NewDesignTitle + QStringLiteral(".kvz"));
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
  mstrRecent = FileName;
  if (FileName.isEmpty())
    return 0;
  if (!QFileInfo::exists(FileName)) {
    ShowCatalogMessage(21, this);
    return 0;
  }
  // The close routine asks its own question, once, when a page is modified.
  OpenDesignFile(FileName);
  return 0;
}

// ---------------------------------------------------------------- sample designs

void TfrmMain::btnSampleDesignClick()
{
  TKXDesigner* Designer = CurrentDesigner();
  if (!SampleDesignBrowser || Designer == nullptr)
    return;
  QString TypeName = Designer->Page().Stock().TypeName;
  if (TypeName.isEmpty()) {
    TypeName = mstrTypeNameBak;
    Designer->Page().NameStock(Designer->Page().Stock().CompName, TypeName, Designer->Page().Stock().CodeName);
  }
  const QString LabelName = Designer->Page().Stock().SheetInfo.LabelName;
  const QAction* Command = Action(QStringLiteral("btnSampleDesign"));
  const QString Caption = (Command ? Command->toolTip() : QString()) + LanguageText(15);
  const std::optional<QString> Chosen = SampleDesignBrowser(this)->ChooseDesign(this, Caption, TypeName, LabelName);
  const QString Suffix = Chosen ? QFileInfo(*Chosen).suffix() : QString();
  const bool Usable = Chosen && (Suffix.compare(QLatin1String("kvf"), Qt::CaseInsensitive) == 0 ||
                                 Suffix.compare(QLatin1String("kvt"), Qt::CaseInsensitive) == 0);
  if (Usable && QFileInfo::exists(*Chosen)) {
    mbFirstActive = true;
    // A cancelled save question or a file that does not read leaves the document.
    if (OpenDesignFile(*Chosen, false)) {
      DrawToolSelected(FControls.btnNoSelectCmd);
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
