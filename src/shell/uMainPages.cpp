#include "common/KXLanguageResource.h"
#include "common/uCommonMessages.h"
#include "designer/page/KXDesignReading.h"
#include "designer/view/KXDObjectCreation.h"
#include "designer/view/KXDPvLabel.h"
#include "designer/view/KXDRuler.h"
#include "designer/view/KXDesigner.h"
#include "editors/KXPictureInsertionWindows.h"
#include "platform/MessagePresenter.h"
#include "platform/WholeFile.h"
#include "shell/KXDataCommands.h"
#include "shell/KXDrawingTools.h"
#include "shell/KXPageCommands.h"
#include "shell/KXPopupMenus.h"
#include "shell/KXStockCommands.h"
#include "shell/KXViewCommands.h"
#include "shell/uMain.h"
#include "shell/uSelectSheet.h"

#include "shell/uMainTitle.h"
#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QVBoxLayout>

#include <cstdlib>

namespace {

int PageNoOfTab(const QTabBar* Tabs, int Tab)
{
  return Tab >= 0 && Tab < Tabs->count() ? Tabs->tabData(Tab).toInt() : -1;
}

int TabOfPage(const QTabBar* Tabs, int PageNo)
{
  for (int Tab = 0; Tab < Tabs->count(); ++Tab)
    if (Tabs->tabData(Tab).toInt() == PageNo)
      return Tab;
  return -1;
}

} // namespace

TKXDesigner* TfrmMain::CurrentDesigner() const
{
  return FDocument.Page(mnCurrDesigner) != nullptr ? FDesigner : nullptr;
}

TKXPvLabel* TfrmMain::CurrentPrvLabel() const
{
  return FDocument.Page(mnCurrDesigner) != nullptr ? FStrip : nullptr;
}

bool TfrmMain::CurrentPageShowsStock() const
{
  const TKXDesigner* Designer = CurrentDesigner();
  return Designer && Designer->Sheet().Visible();
}

int TfrmMain::LabelFileCount(const TKXPageModel& Page) const
{
  const TKXSheetInfo& S = Page.Stock().SheetInfo;
  return (S.MixLBLCnt >= 1 ? S.MixLBLCnt : S.LabelRows * S.LabelCols) + 1;
}

void TfrmMain::BuildPageView()
{
  auto* Grid = new QGridLayout(FControls.pnDesigner);
  Grid->setContentsMargins(0, 0, 0, 0);
  Grid->setSpacing(0);
  FTopRuler = new TKXRuler(FControls.pnDesigner);
  FTopRuler->SetRulerKind(TRulerKind::rkTop);
  FTopRuler->setFixedHeight(20);
  FLeftRuler = new TKXRuler(FControls.pnDesigner);
  FLeftRuler->SetRulerKind(TRulerKind::rkLeft);
  FLeftRuler->setFixedWidth(22);
  // Until a page is made the surface shows a page of its own, which no command reaches.
  FDesigner = new TKXDesigner(FControls.pnDesigner);
  FDesigner->setObjectName(QStringLiteral("kxDesigner"));
  FDesigner->SetServices(FPageServices);
  FDesigner->Creation().SetPictureInsertion(std::make_unique<TKXPictureInsertionWindows>(this));
  Grid->addWidget(FTopRuler, 0, 0, 1, 2);
  Grid->addWidget(FLeftRuler, 1, 0);
  Grid->addWidget(FDesigner, 1, 1);
  FDesigner->SetTopRuler(FTopRuler);
  FDesigner->SetLeftRuler(FLeftRuler);
  FDesigner->SetShowRuler(FControls.lbtnViewRuler->isChecked());

  FStrip = new TKXPvLabel(FControls.pnPrvLabel);
  FStrip->setObjectName(QStringLiteral("kxPrvLabel"));
  auto* StripColumn = new QVBoxLayout(FControls.pnPrvLabel);
  StripColumn->setContentsMargins(2, 2, 2, 2);
  StripColumn->addWidget(FStrip);
  FStrip->SetAcceptLabelChange(true);
  FStrip->SetDesigner(FDesigner);
  FStrip->SetPopupMenu(FPopupMenus->LabelMenu());
  FStrip->AfterLabelChange = [this](TKXPvLabel* Sender, int LabelNo) { KXPrvLabelAfterLabelChange(Sender, LabelNo); };
  FDesigner->LabelImages().CreateLabelImage = true;
  FDesigner->LabelImages().SetPreviewLabelSheetSize(FStrip->width() - 3, FStrip->height() - 3);

  FDesigner->Events().ChangeModified = [this](TKXDesigner* Sender) { KXDesignerChangeModified(Sender); };
  FDesigner->Events().OnResize = [this](TKXDesigner* Sender) { KXDesignerOnResize(Sender); };
  FDesigner->Events().AfterSelectedChange = [this](TKXDesigner* Sender, const std::vector<TObjectOrGroup>& Objects,
                                                   int Count) {
    KXDesignerAfterSelectedChange(Sender, Objects, Count);
  };
  FDesigner->Events().AfterDrawObjectTypeChange = [this](TKXDesigner* Sender, TObjectType ObjectType) {
    FDrawingTools->KXDesignerAfterDrawObjectTypeChange(Sender, ObjectType);
  };
  FDesigner->Events().ChangeClipboard = [this](TKXDesigner*) { ShowEditCommandState(); };
  FDesigner->Events().AfterUndoInfoChange = [this](TKXDesigner*, const TKXUndoSteps&, int) { ShowEditCommandState(); };
  FDesigner->Clipboard().KXMS = &msBuffer;
  FDesigner->SetPopupObject(FObjectMenu);
  FDesigner->SetPopupDesigner(FDesignerMenu);
  FDesigner->Events().OnZoomWheel = [this](TKXDesigner*, int Steps) {
    QAction* Step = Steps > 0 ? FControls.lbtnViewZin : FControls.lbtnViewZOut;
    for (int i = 0; i < std::abs(Steps) && Step->isEnabled(); ++i)
      Step->trigger();
  };
  FDesigner->DragAcceptFiles(true);
  FControls.pnDesigner->hide();
}

std::unique_ptr<TKXPageModel> TfrmMain::NewPageModel(int PageNo) const
{
  std::unique_ptr<TKXPageModel> Page = MakeDesignPage(PageNo, Settings.KXTempDir);
  Page->SetServices(FPageServices);
  Page->SetPixelsPerInch(FDesigner->PixelsPerInch());
  Page->Undo().SetMaxUndoLevel(mnMaxUndoLevel);
  Page->SetTextBorder({Settings.ShowTextBorder, Settings.TextBorderLength, Settings.TextBorderColor});
  Page->UseStockPicturesIn(Settings.KXImageDir);
  const bool Landscape = Page->Stock().Orientation == QPageLayout::Landscape;
  Page->SetPrinterOffsets(Settings.PrinterLeftMargin(Landscape), Settings.PrinterTopMargin(Landscape));
  return Page;
}

void TfrmMain::CreatePage()
{
  FDocument.AddPage();
  ShowAddedPage(FDocument.Numbers() - 1);
}

void TfrmMain::ShowAddedPage(int PageNo)
{
  TKXPageModel* Page = FDocument.Page(PageNo);
  if (Page == nullptr)
    return;
  {
    const QSignalBlocker PageBlocker(FPageTabs);
    const QSignalBlocker PreviewBlocker(FPreviewTabs);
    mnCurrDesigner = PageNo;
    FPageTabs->setCurrentIndex(TabOfPage(FPageTabs, PageNo));
    FPreviewTabs->setCurrentIndex(TabOfPage(FPreviewTabs, PageNo));
  }
  FControls.pnDesigner->show();
  FDesigner->ShowPage(*Page);
  FDesigner->SetZoom(100);
  FStrip->ForgetCutAndCopy();
  FStrip->SyncFromDesigner();
}

void TfrmMain::TDocumentFollower::PageAdded(int PageNo)
{
  const QString Number = QString::number(PageNo + 1);
  const QSignalBlocker PageBlocker(FWindow.FPageTabs);
  const QSignalBlocker PreviewBlocker(FWindow.FPreviewTabs);
  FWindow.FPageTabs->setTabData(FWindow.FPageTabs->addTab(Number + QStringLiteral(" Page")), PageNo);
  FWindow.FPreviewTabs->setTabData(FWindow.FPreviewTabs->addTab(Number + QStringLiteral("P")), PageNo);
}

void TfrmMain::TDocumentFollower::PageRemoved(int PageNo)
{
  {
    const QSignalBlocker PageBlocker(FWindow.FPageTabs);
    const QSignalBlocker PreviewBlocker(FWindow.FPreviewTabs);
    FWindow.FPreviewTabs->removeTab(TabOfPage(FWindow.FPreviewTabs, PageNo));
    FWindow.FPageTabs->removeTab(TabOfPage(FWindow.FPageTabs, PageNo));
    // The first page comes to the front.
    FWindow.FPageTabs->setCurrentIndex(0);
    FWindow.FPreviewTabs->setCurrentIndex(0);
  }
  FWindow.mnCurrDesigner = PageNoOfTab(FWindow.FPageTabs, 0);
  FWindow.ShowPageModel(FWindow.mnCurrDesigner);
  FWindow.FDesigner->ForgetPage(*FWindow.FDocument.Page(PageNo));
}

void TfrmMain::TDocumentFollower::PagesCleared()
{
  const QSignalBlocker PageBlocker(FWindow.FPageTabs);
  const QSignalBlocker PreviewBlocker(FWindow.FPreviewTabs);
  // Cleaning the strip tells the window its label changed, which reads the
  // current page: it is cleaned while the pages still live.
  if (FWindow.FStrip != nullptr && FWindow.FDocument.Count() > 0)
    FWindow.FStrip->SetCleanSheet();
  while (FWindow.FPageTabs->count() > 0)
    FWindow.FPageTabs->removeTab(0);
  while (FWindow.FPreviewTabs->count() > 0)
    FWindow.FPreviewTabs->removeTab(0);
  if (FWindow.FDesigner != nullptr) {
    FWindow.FDesigner->ShowOwnPage();
    FWindow.FControls.pnDesigner->hide();
    for (const TKXPageModel* Page : FWindow.FDocument.Pages())
      FWindow.FDesigner->ForgetPage(*Page);
  }
  FWindow.mnCurrDesigner = 0;
}

void TfrmMain::TDocumentFollower::DocumentNamed()
{
  // The design's print jobs follow it to the name it was saved under.
  FWindow.SentPrintJobs().FollowRename();
  FWindow.DispCurrentDesingfile();
  FWindow.SetFileMenuEnabled();
}

void TfrmMain::TDocumentFollower::ModifiedChanged()
{
  FWindow.ShowModifiedState();
}

void TfrmMain::TDocumentFollower::StockChanged(int PageNo)
{
  if (PageNo != FWindow.mnCurrDesigner || FWindow.CurrentDesigner() == nullptr)
    return;
  // The strip shows the sheet as it will print, the status bar its size.
  FWindow.FStrip->update();
  FWindow.ShowLabelInfo();
}

void TfrmMain::TDocumentFollower::DataLinkChanged()
{
  FWindow.SetDataBtnEnabled();
}

void TfrmMain::ShowModifiedState()
{
  SetEnabledWhenDifferent({FControls.btnFileSave, FControls.lbtnSave}, FDocument.Modified() && FDocument.IsOpen());
  ShowDesignInTitle(*this);
}

void TfrmMain::SetDesignToDesign(int nOrg, int nNew)
{
  const TKXPageModel* Org = FDocument.Page(nOrg);
  if (Org == nullptr || nNew != mnCurrDesigner || CurrentDesigner() == nullptr)
    return;
  TKXDesigner* New = CurrentDesigner();
  New->DeleteAll();
  New->SetDesignType(Org->DesignType());
  New->Page().LabelFiles().StoreIn(Org->LabelFiles().Folder());
  New->Page().UseStockPicturesIn(Org->ImageDir());
  FDocument.StartOnStock(CopiedStockChoice(*Org), nNew);
  New->setFocus();
  FStrip->SyncFromDesigner();
}

void TfrmMain::SetDataCommandsForPageCount()
{
  const bool OnePage = FPreviewTabs->count() == 1;
  SetEnabledWhenDifferent({FControls.lbtnDataManager, FControls.lbtnDataWizard}, OnePage);
}

void TfrmMain::btnPageDelClick()
{
  if (FDocument.Count() == 0 || !CurrentPageShowsStock())
    return;
  if (mnCurrDesigner == 0) {
    ShowCatalogMessage(7, this);
    return;
  }
  if (ShowCatalogMessage(6, this) != 1)
    return;
  DestroyPage(mnCurrDesigner);
  SetDataCommandsForPageCount();
  // The design lost a page its file still holds: closing asks to save it.
  if (TKXDesigner* Current = CurrentDesigner())
    Current->SetModified(true);
  SetFileMenuEnabled();
  if (FPreviewTabs->count() == 1 && CurrentDesigner() && CurrentDesigner()->Page().Stock().SheetInfo.MixLBLCnt < 1)
    SetEnabledWhenDifferent(FControls.btnChangeSheet, true);
  FPageCommands->ForgetCopiedPage();
}

void TfrmMain::DestroyPage(int PageNo)
{
  if (FDocument.Page(PageNo) == nullptr)
    return;
  FDocument.DeletePage(PageNo);
  pgDesignerChange();
  FDocument.PrintChoices().Labels = 0;
}

void TfrmMain::ShowPageModel(int PageNo)
{
  if (TKXPageModel* Page = FDocument.Page(PageNo)) {
    FControls.pnDesigner->show();
    FDesigner->ShowPage(*Page);
    FStrip->ForgetCutAndCopy();
  } else {
    FDesigner->ShowOwnPage();
    FControls.pnDesigner->hide();
  }
}

void TfrmMain::ShowPage(int Index)
{
  const int Tab = TabOfPage(FPageTabs, Index);
  if (Tab < 0)
    return;
  FPageTabs->setCurrentIndex(Tab);
  pgDesignerChange();
}

void TfrmMain::pgDesignerChange()
{
  const int Tab = FPageTabs->currentIndex();
  if (Tab < 0)
    return;
  {
    const QSignalBlocker Blocker(FPreviewTabs);
    FPreviewTabs->setCurrentIndex(Tab);
  }
  const int PageNo = PageNoOfTab(FPageTabs, Tab);
  if (FDocument.Page(PageNo) == nullptr)
    return;
  mnCurrDesigner = PageNo;
  ShowPageModel(PageNo);
  TKXDesigner* Designer = CurrentDesigner();
  FStrip->SyncFromDesigner();
  KXDesignerRefreshApply(mnCurrDesigner);
  FStrip->MultiSelectInitialize();
  FViewCommands->ZoomState();
  // The selection commands and boxes show the page now in front, not the one left.
  KXDesignerAfterSelectedChange(Designer, Designer->SelectedObjects(),
                                static_cast<int>(Designer->SelectedObjects().size()));
  ShowSelectionPosition(*Designer);
}

void TfrmMain::ShowSelectionPosition(const TKXDesigner& Designer)
{
  const auto& Selected = Designer.SelectedObjects();
  const TKXGraphic* One = Selected.size() == 1 ? AsObject(Selected.front()) : nullptr;
  SetObjectPositionEnabled(One != nullptr);
  if (One != nullptr)
    ShowObjectPosition(Designer, *One);
  else
    SetObjectPosition(0, 0, 0, 0);
}

void TfrmMain::KXDesignerRefreshApply(int nIdx)
{
  TKXDesigner* Designer = CurrentDesigner();
  if (nIdx != mnCurrDesigner || Designer == nullptr || FStrip->SheetInfo().LabelName.isEmpty())
    return;
  const TKXSheetInfo& Stock = FStrip->SheetInfo();
  if (Stock.LabelRows > 0 && Stock.LabelCols > 0)
    FDocument.StartOnStock(SheetChoiceFor(Designer->Page(), Stock), nIdx);
  if (Stock.MixLBLCnt > 0) {
    if (HasPictureShapes(Stock.MixLBLInfo))
      FDocument.NameMixedPictures(nIdx, FSelectSheet->MixImageNames(Stock.LabelName));
    if (!Designer->Page().Stock().SheetInfo.MixLBLInfo.ImageName.isEmpty())
      FStrip->SetSheetInfo(Designer->Page().Stock().SheetInfo);
  }
}

void TfrmMain::KXDesignerOnResize(TKXDesigner*)
{
  TKXDesigner* Current = CurrentDesigner();
  if (Current == nullptr)
    return;
  Current->horizontalScrollBar()->setValue(0);
  Current->verticalScrollBar()->setValue(0);
  if (!Current->Sheet().Visible() || isChangeSheet)
    return;
  // The outline is centred again in the new size; the objects, measured from
  // its corner, go with it. The page itself stays as it is.
  Current->Sheet().FollowOutline();
}

void TfrmMain::KXDesignerChangeModified(TKXDesigner* Sender)
{
  Q_UNUSED(Sender);
  if (mbCreating)
    return;
  if (const TKXDesigner* Current = CurrentDesigner())
    ShowSelectionPosition(*Current);
  if (TKXPvLabel* Preview = CurrentPrvLabel())
    Preview->update();
}

void TfrmMain::KXPrvLabelAfterLabelChange(TKXPvLabel* Sender, int LabelNo)
{
  Q_UNUSED(LabelNo);
  const TKXDesigner* Designer = CurrentDesigner();
  const bool Enabled =
      Designer && !Designer->Page().DataLink().UsedDB && Sender->Designer() && Sender->Designer()->Sheet().Visible();
  SetEnabledLabelPaper(Enabled);
  if (!FPageCommands->PageCopied())
    SetEnabledWhenDifferent(FControls.btnPastePage, false);
}

void TfrmMain::btnLandScapeClick()
{
  if (FDocument.Count() == 0 || !CurrentPageShowsStock())
    return;
  const bool Landscape = FControls.btnLandScape->isChecked();
  FDocument.Turn(Landscape ? QPageLayout::Landscape : QPageLayout::Portrait, [this](bool Turned) {
    return std::pair(Settings.PrinterLeftMargin(Turned), Settings.PrinterTopMargin(Turned));
  });
  FSelectSheet->LandScapeBox()->setChecked(Landscape);
}

void TfrmMain::FreeAllPages()
{
  FDocument.Clear();
}
