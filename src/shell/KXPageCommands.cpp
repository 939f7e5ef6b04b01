/*
 * Runs the page commands of the label strip: adding a page, copying one page onto another, and
 * pasting a label on the present page or on the others too. Content travels as files: what the
 * surface shows is stored in the page's temp label files, these are copied on disk, and the
 * receiving page loads its surface from them again. A copied page and a copied label are
 * remembered apart, each with the page number it came from, so that a paste can tell whether
 * another page is in front. The strip's menu enters through mnCutClick, which shares two handlers
 * with the buttons.
 */
#include "shell/KXPageCommands.h"

#include "common/KXLanguageResource.h"
#include "common/uCommonMessages.h"
#include "designer/page/KXDesignDocument.h"
#include "designer/view/KXDPvLabel.h"
#include "designer/view/KXDesigner.h"
#include "platform/MessagePresenter.h"
#include "platform/WholeFile.h"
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

TKXPageCommands::TKXPageCommands(TKXPageCommandsHost& Main, TMainControls& Controls)
    : QObject(Main.Window()), FMain(Main), FControls(Controls)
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

// Clears both flags that btnPastePageClick tests. The snapshot files are not removed here; the
// next page copy clears their folder. A single copied label is kept apart and stays pastable.
void TKXPageCommands::ForgetCopiedPage()
{
  FPagePastable = false;
  FPageCopied = false;
  FMain.SetEnabledWhenDifferent(FControls.btnPastePage, false);
}

void TKXPageCommands::btnNewPageClick()
{
  if (FMain.Document().Count() == 0 || !FMain.CurrentPageShowsStock())
    return;
  // With 10 tabs already open the command ends at the message, before anything is changed.
  if (FMain.PageTabCount() >= MaxPages) {
    ShowCatalogMessage(4, FMain.Window());
    return;
  }
  // The panel is not repainted while the page is being built; updates must be switched on again
  // before this method returns, or the panel stays frozen.
  FControls.pnDClient->setUpdatesEnabled(false);
  FMain.AddDesignPage();
  FControls.pnDClient->setUpdatesEnabled(true);
  // AddDesignPage has brought the new page to the front, so CurrentPageNo already names it here,
  // and page 0 is the one its stock comes from.
  FMain.SetDesignToDesign(0, FMain.CurrentPageNo());
  FMain.CurrentPrvLabel()->MultiSelectInitialize();
  FMain.SetDataCommandsForPageCount();
  // Setting the page up as the first one emptied it anew, which left it unmodified.
  FMain.CurrentDesigner()->SetModified(true);
  FMain.SetFileMenuEnabled();
  FMain.ViewCommands().ZoomState();
}

QString TKXPageCommands::PageCopyFolder() const
{
  // The folder name is appended directly, so KXTempDir has to end with a slash.
  return FMain.MainSettings().KXTempDir + QStringLiteral("PageCopy/");
}

void TKXPageCommands::btnCopyPageClick()
{
  TKXDesigner* Designer = FMain.CurrentDesigner();
  if (!Designer || !FMain.CurrentPageShowsStock())
    return;
  // What the surface shows is stored first, so that it is copied too.
  if (!Designer->Page().LabelFiles().CurrentLabelToTempClipFile())
    return;
  FMain.SetEnabledWhenDifferent(FControls.btnPastePage, true);
  FPageCopied = true;
  FPagePastable = true;
  FCopiedPage = FMain.CurrentPageNo();
  // Copies of the files are kept, so later edits of the copied page do not
  // change what is pasted; the master layer is copied with the labels.
  QDir(PageCopyFolder()).removeRecursively();
  QDir().mkpath(PageCopyFolder());
  const int Count = FMain.LabelFileCount(Designer->Page());
  // Each entry starts as the empty text and gets a path only once its snapshot is written. A count
  // of 13 gives entries 0 to 12, entry 0 being the master layer.
  FPastedLabelFiles.assign(static_cast<size_t>(Count), QString());
  for (int Label = 0; Label < Count; ++Label) {
    const QString LabelFile = Designer->Page().LabelFiles().LabelTempFileName(Label);
    // The slot test comes first, so LabelHasContent is not asked about a number beyond the page's
    // slots. A label marked as filled whose file is absent counts as empty.
    const bool HasContent = Label < Designer->Page().LabelSlots() && Designer->Page().LabelHasContent(Label);
    if (!HasContent || !QFileInfo::exists(LabelFile))
      continue;
    const QString Snapshot = PageCopyFolder() + QFileInfo(LabelFile).fileName();
    if (!CopyWholeFile(LabelFile, Snapshot)) {
      ReportUnwrittenLabelFile(FMain.Window(), Snapshot);
      // One failed snapshot gives up the whole copy: with FPageCopied false, btnPastePageClick
      // returns at once and no half-copied page can be pasted.
      FPageCopied = false;
      FMain.SetEnabledWhenDifferent(FControls.btnPastePage, false);
      return;
    }
    FPastedLabelFiles[static_cast<size_t>(Label)] = Snapshot;
  }
}

void TKXPageCommands::btnPastePageClick()
{
  TKXDesigner* Designer = FMain.CurrentDesigner();
  if (!Designer || !FPageCopied || FMain.CurrentPageNo() == FCopiedPage || !FPagePastable)
    return;
  if (PresentMessage(FMain.Window(), LanguageText(3), LanguageText(35), TMessageIcon::Question,
                     TMessageButtons::YesNo) != TMessageAnswer::Yes)
    return;
  // The smaller count limits the paste. When the copied page has 13 label files and this one 9,
  // labels 0 to 8 are replaced; the other way round, labels 9 to 12 keep what they have.
  const int Count = std::min(FMain.LabelFileCount(Designer->Page()), static_cast<int>(FPastedLabelFiles.size()));
  for (int Label = 0; Label < Count; ++Label) {
    const QString Target = Designer->Page().LabelFiles().LabelTempFileName(Label);
    const QString& Stored = FPastedLabelFiles[static_cast<size_t>(Label)];
    // An empty entry copies no file and only clears the label's content mark below. A failed write
    // ends the loop, but the labels before it are already replaced, so the page is still reloaded
    // and marked modified.
    if (!Stored.isEmpty() && !CopyWholeFile(Stored, Target)) {
      ReportUnwrittenLabelFile(FMain.Window(), Target);
      break;
    }
    Designer->Page().MarkLabelContent(Label, !Stored.isEmpty());
  }
  // The surface shows the pasted label before the strip stores it again.
  Designer->Page().LabelFiles().CurrentLabelFromTempClipFile(true, Designer->Page().IncludeMaster());
  FMain.CurrentPrvLabel()->SelectLabel(1);
  Designer->SetModified(true);
  FMain.SetFileMenuEnabled();
}

bool TKXPageCommands::LabelPasteRefused() const
{
  if (FMain.Document().Count() == 0 || !FMain.CurrentPageShowsStock())
    return true;
  if (FMain.CurrentPrvLabel()->SheetInfo().MixLBLCnt >= 1) {
    ShowCatalogMessage(5, FMain.Window());
    return true;
  }
  return false;
}

void TKXPageCommands::btnNowPasteClick()
{
  if (!LabelPasteRefused())
    FMain.CurrentPrvLabel()->ApplyAll(true);
}

void TKXPageCommands::btnAllPasteClick()
{
  // The refusal test runs first, so the question is not asked when the paste cannot take place.
  if (LabelPasteRefused() || ShowCatalogMessage(8, FMain.Window()) != 1)
    return;
  const int V = FMain.CurrentPageNo();
  TKXDesigner* Source = FMain.CurrentDesigner();
  const int P = Source->Page().CurrentLabel();
  // The present page is handled here, before the checks on the source label, so it is done even
  // when the other pages get nothing.
  FMain.CurrentPrvLabel()->ApplyAll(false);
  const QString S = Source->Page().LabelFiles().LabelTempFileName(P);
  // An empty label gives the other pages nothing: their labels stay.
  if (P < 1 || !Source->Page().LabelHasContent(P) || !QFileInfo::exists(S))
    return;
  // A sheet of 4 rows and 3 columns gives N = 12.
  const int N = Source->Page().Stock().SheetInfo.LabelRows * Source->Page().Stock().SheetInfo.LabelCols;
  for (TKXPageModel* Target : FMain.Document().Pages()) {
    if (Target == &Source->Page())
      continue;
    // Labels 1 to N only: every page keeps its own master layer.
    bool Copied = true;
    // The first failed copy ends this loop. The page is still reloaded and marked modified, since
    // its earlier labels may have changed, and then the loop over the pages stops too.
    for (int j = 1; j <= N && Copied; ++j) {
      Copied = CopyWholeFile(S, Target->LabelFiles().LabelTempFileName(j));
      if (Copied)
        Target->MarkLabelContent(j, true);
      else
        ReportUnwrittenLabelFile(FMain.Window(), Target->LabelFiles().LabelTempFileName(j));
    }
    // The page's objects are its label's new content.
    Target->LabelFiles().CurrentLabelFromTempClipFile(true, Target->IncludeMaster());
    Target->SetModified(true);
    if (!Copied)
      break;
  }
  FMain.ShowPage(V);
}

void TKXPageCommands::mnCutClick(int Tag)
{
  TKXPvLabel* Strip = FMain.CurrentPrvLabel();
  TKXDesigner* Designer = FMain.CurrentDesigner();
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
    // When MultiSelectedCheck holds, no file is written and FLabelCopied stays false, so that copy
    // is not offered on other pages.
    if (!Strip->MultiSelectedCheck()) {
      // The label may be pasted on another page, whose strip knows nothing of this one.
      const QString CopyFile = FMain.MainSettings().KXTempDir + QStringLiteral("k_copy000.$$$");
      if (!Designer->Page().LabelFiles().SaveLayerToClipFile(CopyFile, -2)) {
        ReportUnwrittenLabelFile(FMain.Window(), CopyFile);
        return;
      }
      FLabelCopied = true;
      FCopiedLabelFile = CopyFile;
      FLabelCopyPage = FMain.CurrentPageNo();
    }
    Strip->Copy();
    break;
  case 3:
    // Set anew on each paste. A label copied on page 0 and pasted on page 2 gives the strip the
    // clip file's path; pasted on page 0, the path is empty and the strip uses its own copy.
    Strip->fbJustCopy = FLabelCopied && FMain.CurrentPageNo() != FLabelCopyPage;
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
  // The label menu enables its paste item by this even when the strip in front has nothing to
  // paste itself.
  return FLabelCopied && FLabelCopyPage != FMain.CurrentPageNo();
}
