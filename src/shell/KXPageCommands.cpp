#include "shell/KXPageCommands.h"

#include "common/KXLanguageResource.h"
#include "common/uCommonMessages.h"
#include "designer/KXDPvLabel.h"
#include "designer/KXDesigner.h"
#include "platform/MessagePresenter.h"
#include "platform/WholeFile.h"
#include "shell/KXDesignPage.h"
#include "shell/KXViewCommands.h"
#include "shell/uMainControls.h"
#include "shell/uMainSettings.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QTabWidget>
#include <QWidget>

#include <algorithm>

namespace {

// The most pages a document has.
constexpr int MaxPages = 10;

} // namespace

TKXPageCommands::TKXPageCommands(TKXPageCommandsHost& Host, TMainControls& Controls)
    : QObject(Host.Window()), FHost(Host), FControls(Controls)
{
  const std::pair<QPushButton*, void (TKXPageCommands::*)()> Buttons[] = {
      {FControls.btnNewPage, &TKXPageCommands::btnNewPageClick},
      {FControls.btnCopyPage, &TKXPageCommands::btnCopyPageClick},
      {FControls.btnPastePage, &TKXPageCommands::btnPastePageClick},
      {FControls.btnNowPaste, &TKXPageCommands::btnNowPasteClick},
      {FControls.btnAllPaste, &TKXPageCommands::btnAllPasteClick}};
  for (const auto& [Button, Handler] : Buttons)
    connect(Button, &QPushButton::clicked, this, Handler);
}

void TKXPageCommands::ForgetCopiedPage()
{
  FPagePastable = false;
  FPageCopied = false;
  FHost.SetEnabledWhenDifferent(FControls.btnPastePage, false);
}

void TKXPageCommands::btnNewPageClick()
{
  if (FHost.DesignPages().empty() || !FHost.CurrentPageShowsStock())
    return;
  if (FHost.PageTabCount() >= MaxPages) {
    ShowCatalogMessage(4, FHost.Window());
    return;
  }
  FControls.pnDClient->setUpdatesEnabled(false);
  FHost.AddDesignPage();
  FControls.pnDClient->setUpdatesEnabled(true);
  FHost.SetDesignToDesign(0, FHost.CurrentPageNo());
  FHost.CurrentPrvLabel()->MultiSelectInitialize();
  FHost.SetDataCommandsForPageCount();
  FHost.CurrentDesigner()->SetModified(true);
  FHost.SetFileMenuEnabled();
  FHost.ViewCommands().ZoomState();
}

QString TKXPageCommands::PageCopyFolder() const
{
  return FHost.MainSettings().KXTempDir + QStringLiteral("PageCopy/");
}

void TKXPageCommands::btnCopyPageClick()
{
  TKXDesigner* Designer = FHost.CurrentDesigner();
  if (!Designer || !FHost.CurrentPageShowsStock())
    return;
  // What the surface shows is stored first, so that it is copied too.
  if (!Designer->Page().LabelFiles().CurrentLabelToTempClipFile())
    return;
  FHost.SetEnabledWhenDifferent(FControls.btnPastePage, true);
  FPageCopied = true;
  FPagePastable = true;
  FCopiedPage = FHost.CurrentPageNo();
  // Copies of the files are kept, so later edits of the copied page do not
  // change what is pasted; the master layer is copied with the labels.
  QDir(PageCopyFolder()).removeRecursively();
  QDir().mkpath(PageCopyFolder());
  const int Count = FHost.LabelFileCount(Designer);
  FPastedLabelFiles.assign(static_cast<size_t>(Count), QString());
  for (int Label = 0; Label < Count; ++Label) {
    const QString LabelFile = Designer->Page().LabelFiles().LabelTempFileName(Label);
    const bool HasContent = Label < static_cast<int>(Designer->Page().Labels.size()) && Designer->Page().Labels[Label];
    if (!HasContent || !QFileInfo::exists(LabelFile))
      continue;
    const QString Snapshot = PageCopyFolder() + QFileInfo(LabelFile).fileName();
    if (!CopyWholeFile(LabelFile, Snapshot)) {
      ReportUnwrittenLabelFile(FHost.Window(), Snapshot);
      FPageCopied = false;
      FHost.SetEnabledWhenDifferent(FControls.btnPastePage, false);
      return;
    }
    FPastedLabelFiles[static_cast<size_t>(Label)] = Snapshot;
  }
}

void TKXPageCommands::btnPastePageClick()
{
  TKXDesigner* Designer = FHost.CurrentDesigner();
  if (!Designer || !FPageCopied || FHost.CurrentPageNo() == FCopiedPage || !FPagePastable)
    return;
  if (PresentMessage(FHost.Window(), LanguageText(3), LanguageText(35), TMessageIcon::Question,
                     TMessageButtons::YesNo) != TMessageAnswer::Yes)
    return;
  const int Count = std::min(FHost.LabelFileCount(Designer), static_cast<int>(FPastedLabelFiles.size()));
  if (static_cast<int>(Designer->Page().Labels.size()) < Count)
    Designer->Page().Labels.resize(static_cast<size_t>(Count), false);
  for (int Label = 0; Label < Count; ++Label) {
    const QString Target = Designer->Page().LabelFiles().LabelTempFileName(Label);
    const QString& Stored = FPastedLabelFiles[static_cast<size_t>(Label)];
    if (!Stored.isEmpty() && !CopyWholeFile(Stored, Target)) {
      ReportUnwrittenLabelFile(FHost.Window(), Target);
      break;
    }
    Designer->Page().Labels[static_cast<size_t>(Label)] = !Stored.isEmpty();
  }
  // The surface shows the pasted label before the strip stores it again.
  Designer->Page().LabelFiles().CurrentLabelFromTempClipFile(true, Designer->Page().IncludeMaster);
  FHost.CurrentPrvLabel()->SelectLabel(1);
  Designer->SetModified(true);
  FHost.SetFileMenuEnabled();
}

bool TKXPageCommands::LabelPasteRefused() const
{
  if (FHost.DesignPages().empty() || !FHost.CurrentPageShowsStock())
    return true;
  if (FHost.CurrentPrvLabel()->SheetInfo().MixLBLCnt >= 1) {
    ShowCatalogMessage(5, FHost.Window());
    return true;
  }
  return false;
}

void TKXPageCommands::btnNowPasteClick()
{
  if (!LabelPasteRefused())
    FHost.CurrentPrvLabel()->ApplyAll(true);
}

void TKXPageCommands::btnAllPasteClick()
{
  if (LabelPasteRefused() || ShowCatalogMessage(8, FHost.Window()) != 1)
    return;
  const int V = FHost.CurrentPageNo();
  TKXDesigner* Source = FHost.CurrentDesigner();
  const int P = Source->Page().CurrentLabel;
  FHost.CurrentPrvLabel()->ApplyAll(false);
  const QString S = Source->Page().LabelFiles().LabelTempFileName(P);
  // An empty label gives the other pages nothing: their labels stay.
  if (P < 1 || !Source->Page().Labels[static_cast<size_t>(P)] || !QFileInfo::exists(S))
    return;
  const int N = Source->Page().Stock().SheetInfo.LabelRows * Source->Page().Stock().SheetInfo.LabelCols;
  for (int i = 0; i < static_cast<int>(FHost.DesignPages().size()); ++i) {
    TKXDesignPage& Page = FHost.DesignPages()[static_cast<size_t>(i)];
    if (i == V || !Page.kxChkArray || !Page.kxDesigner)
      continue;
    TKXDesigner* Target = Page.kxDesigner;
    if (static_cast<int>(Target->Page().Labels.size()) < N + 1)
      Target->Page().Labels.resize(static_cast<size_t>(N + 1), false);
    // Labels 1 to N only: every page keeps its own master layer.
    bool Copied = true;
    for (int j = 1; j <= N && Copied; ++j) {
      Copied = CopyWholeFile(S, Target->Page().LabelFiles().LabelTempFileName(j));
      if (Copied)
        Target->Page().Labels[static_cast<size_t>(j)] = true;
      else
        ReportUnwrittenLabelFile(FHost.Window(), Target->Page().LabelFiles().LabelTempFileName(j));
    }
    // The page's surface shows its label's new content.
    Target->Page().LabelFiles().CurrentLabelFromTempClipFile(true, Target->Page().IncludeMaster);
    Target->SetModified(true);
    Page.kxPrvLabel->update();
    if (!Copied)
      break;
  }
  FHost.ShowPage(V);
}

void TKXPageCommands::mnCutClick(int Tag)
{
  TKXPvLabel* Strip = FHost.CurrentPrvLabel();
  TKXDesigner* Designer = FHost.CurrentDesigner();
  if (!Strip || !Designer)
    return;
  switch (Tag) {
  case 1:
    // The latest cut or copy is what a paste brings, never an older copy of another page.
    FLabelCopied = false;
    Strip->Cut();
    break;
  case 2:
    FLabelCopied = false;
    if (!Strip->MultiSelectedCheck()) {
      // The label may be pasted on another page, whose strip knows nothing of this one.
      const QString CopyFile = FHost.MainSettings().KXTempDir + QStringLiteral("k_copy000.$$$");
      if (!Designer->Page().LabelFiles().SaveLayerToClipFile(CopyFile, -2)) {
        ReportUnwrittenLabelFile(FHost.Window(), CopyFile);
        return;
      }
      FLabelCopied = true;
      FCopiedLabelFile = CopyFile;
      FLabelCopyPage = FHost.CurrentPageNo();
    }
    Strip->Copy();
    break;
  case 3:
    Strip->fbJustCopy = FLabelCopied && FHost.CurrentPageNo() != FLabelCopyPage;
    Strip->mnOldPageNo = FLabelCopyPage;
    Strip->mstrLabelCopyPath = Strip->fbJustCopy ? FCopiedLabelFile : QString();
    Strip->Paste();
    break;
  case 4:
    btnNowPasteClick();
    break;
  case 5:
    btnAllPasteClick();
    break;
  case 6:
    Strip->Delete();
    break;
  default:
    break;
  }
}

bool TKXPageCommands::LabelCopiedFromOtherPage() const
{
  return FLabelCopied && FLabelCopyPage != FHost.CurrentPageNo();
}
