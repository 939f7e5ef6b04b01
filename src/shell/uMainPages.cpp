#include "common/KXLanguageResource.h"
#include "common/uCommonMessages.h"
#include "datamerge/KXStockCopy.h"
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

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cstdlib>

namespace {

int TagOf(const QWidget* Tab)
{
  return Tab ? Tab->property("Tag").toInt() : -1;
}

} // namespace

TKXDesigner* TfrmMain::CurrentDesigner() const
{
  if (mnCurrDesigner < 0 || mnCurrDesigner >= static_cast<int>(Pages.size()))
    return nullptr;
  return Pages[static_cast<size_t>(mnCurrDesigner)].kxDesigner;
}

TKXPvLabel* TfrmMain::CurrentPrvLabel() const
{
  if (mnCurrDesigner < 0 || mnCurrDesigner >= static_cast<int>(Pages.size()))
    return nullptr;
  return Pages[static_cast<size_t>(mnCurrDesigner)].kxPrvLabel;
}

bool TfrmMain::CurrentPageShowsStock() const
{
  const TKXDesigner* Designer = CurrentDesigner();
  return Designer && Designer->Sheet().Visible();
}

int TfrmMain::LabelFileCount(const TKXDesigner* Designer) const
{
  const TKXSheetInfo& S = Designer->Page().Stock().SheetInfo;
  return (S.MixLBLCnt >= 1 ? S.MixLBLCnt : S.LabelRows * S.LabelCols) + 1;
}

void TfrmMain::CreateKXDesigner(int nValue, int nVer)
{
  mnDesignerCnt += 1;
  Pages.resize(static_cast<size_t>(mnDesignerCnt));
  TKXDesignPage& Page = Pages[static_cast<size_t>(nValue)];
  const QString Number = QString::number(nValue + 1);

  Page.tbDesigner = new QWidget;
  Page.tbDesigner->setProperty("Tag", nValue);
  Page.tbPrvLabel = new QWidget;
  Page.tbPrvLabel->setProperty("Tag", nValue);
  auto* Column = new QVBoxLayout(Page.tbDesigner);
  Column->setContentsMargins(0, 0, 0, 0);
  Page.pnDesigner = new QWidget(Page.tbDesigner);
  Column->addWidget(Page.pnDesigner);
  auto* Grid = new QGridLayout(Page.pnDesigner);
  Grid->setContentsMargins(0, 0, 0, 0);
  Grid->setSpacing(0);
  Page.TopRuler = new TKXRuler(Page.pnDesigner);
  Page.TopRuler->SetRulerKind(TRulerKind::rkTop);
  Page.TopRuler->setFixedHeight(20);
  Page.LeftRuler = new TKXRuler(Page.pnDesigner);
  Page.LeftRuler->SetRulerKind(TRulerKind::rkLeft);
  Page.LeftRuler->setFixedWidth(22);

  auto* Designer = new TKXDesigner(FDocument.Add(), Page.pnDesigner);
  Page.kxDesigner = Designer;
  Designer->SetServices(FPageServices);
  Designer->Creation().SetPictureInsertion(std::make_unique<TKXPictureInsertionWindows>(this));
  Grid->addWidget(Page.TopRuler, 0, 0, 1, 2);
  Grid->addWidget(Page.LeftRuler, 1, 0);
  Grid->addWidget(Designer, 1, 1);
  Designer->SetTopRuler(Page.TopRuler);
  Designer->SetLeftRuler(Page.LeftRuler);
  Designer->SetShowRuler(FControls.lbtnViewRuler->isChecked());
  Designer->Sheet().SetVisible(false);
  Designer->Page().LabelFiles().NumberPage(nValue + 1);

  auto* Preview = new TKXPvLabel(Page.tbPrvLabel);
  Page.kxPrvLabel = Preview;
  auto* PreviewColumn = new QVBoxLayout(Page.tbPrvLabel);
  PreviewColumn->setContentsMargins(2, 2, 2, 2);
  PreviewColumn->addWidget(Preview);
  Preview->SetAcceptLabelChange(true);
  Preview->SetDesigner(Designer);
  Preview->SetPopupMenu(FPopupMenus->LabelMenu());
  Preview->AfterLabelChange = [this](TKXPvLabel* Sender, int LabelNo) { KXPrvLabelAfterLabelChange(Sender, LabelNo); };

  const QSignalBlocker PageBlocker(FPageTabs);
  const QSignalBlocker PreviewBlocker(FPreviewTabs);
  FPageTabs->addTab(Page.tbDesigner, Number + QStringLiteral(" Page"));
  FPreviewTabs->addTab(Page.tbPrvLabel, Number + QStringLiteral("P"));
  Designer->LabelImages().CreateLabelImage = true;
  Designer->LabelImages().SetPreviewLabelSheetSize(Preview->width() - 3, Preview->height() - 3);

  Designer->Events().ChangeModified = [this](TKXDesigner* Sender) { KXDesignerChangeModified(Sender); };
  Designer->Events().AfterLoadFromFile = [this](TKXDesigner* Sender) {
    FDataCommands->KXDesignerAfterLoadFromFile(Sender);
  };
  Designer->Events().LoadFromQuorvelFile = [this](const QString& FileName) { return LoadFromQuorvelFile(FileName); };
  Designer->Events().OnResize = [this](TKXDesigner* Sender) { KXDesignerOnResize(Sender); };
  Designer->Events().AfterSelectedChange = [this](TKXDesigner* Sender, const std::vector<TObjectOrGroup>& Objects,
                                                  int Count) { KXDesignerAfterSelectedChange(Sender, Objects, Count); };
  Designer->Events().AfterDrawObjectTypeChange = [this](TKXDesigner* Sender, TObjectType ObjectType) {
    FDrawingTools->KXDesignerAfterDrawObjectTypeChange(Sender, ObjectType);
  };
  Designer->Events().ChangeClipboard = [this](TKXDesigner*) { ShowEditCommandState(); };
  Designer->Events().AfterUndoInfoChange = [this](TKXDesigner*, const TKXUndoSteps&, int) { ShowEditCommandState(); };
  Designer->Clipboard().KXMS = &msBuffer;
  Designer->Page().Undo().SetMaxUndoLevel(mnMaxUndoLevel);
  Designer->SetTextBorder(Settings.ShowTextBorder, Settings.TextBorderLength, Settings.TextBorderColor);
  Designer->SetPopupObject(FObjectMenu);
  Designer->SetPopupDesigner(FDesignerMenu);
  Designer->Events().OnZoomWheel = [this](TKXDesigner*, int Steps) {
    QAction* Step = Steps > 0 ? FControls.lbtnViewZin : FControls.lbtnViewZOut;
    for (int i = 0; i < std::abs(Steps) && Step->isEnabled(); ++i)
      Step->trigger();
  };
  Q_UNUSED(nVer);
  Designer->SetZoom(100);
  Designer->SetDesignType(TDesignType::dtKVF);
  Designer->Page().ReadPagesAs(TDesignType::dtKVF);

  mnCurrDesigner = nValue;
  Designer->DragAcceptFiles(true);
  FPageTabs->setCurrentWidget(Page.tbDesigner);
  FPreviewTabs->setCurrentWidget(Page.tbPrvLabel);
  Designer->Page().LabelFiles().StoreIn(Settings.KXTempDir);
  Designer->Page().UseStockPicturesIn(Settings.KXImageDir);

  Preview->SyncFromDesigner();
  Page.kxChkArray = true;
  Designer->Page().FollowStoredOrientation();

  const bool Landscape = Designer->PrinterOrientation() == QPageLayout::Landscape;
  Designer->Page().SetPrinterOffsets(Settings.PrinterLeftMargin(Landscape), Settings.PrinterTopMargin(Landscape));
}

void TfrmMain::SetDesignToDesign(int nOrg, int nNew)
{
  TKXDesigner* Org = Pages[static_cast<size_t>(nOrg)].kxDesigner;
  TKXDesigner* New = Pages[static_cast<size_t>(nNew)].kxDesigner;
  New->DeleteAll();
  New->SetDesignType(Org->DesignType());
  New->Page().LabelFiles().StoreIn(Org->Page().LabelFiles().Folder());
  New->Page().UseStockPicturesIn(Org->Page().ImageDir());
  CopyStock(*Org, *New);
  if (TKXDesigner* Current = CurrentDesigner())
    Current->setFocus();
  Pages[static_cast<size_t>(nNew)].kxPrvLabel->SyncFromDesigner();
}

void TfrmMain::SetDataCommandsForPageCount()
{
  const bool OnePage = FPreviewTabs->count() == 1;
  SetEnabledWhenDifferent({FControls.lbtnDataManager, FControls.lbtnDataWizard}, OnePage);
}

void TfrmMain::btnPageDelClick()
{
  if (Pages.empty() || !CurrentPageShowsStock())
    return;
  if (mnCurrDesigner == 0) {
    ShowCatalogMessage(7, this);
    return;
  }
  if (ShowCatalogMessage(6, this) != 1)
    return;
  const int Deleted = TagOf(FPreviewTabs->currentWidget());
  DestroyKXDesigner(mnCurrDesigner, Deleted);
  SetDataCommandsForPageCount();
  if (TKXDesigner* Current = CurrentDesigner())
    Current->SetModified(true);
  SetFileMenuEnabled();
  if (FPreviewTabs->count() == 1 && CurrentDesigner() && CurrentDesigner()->Page().Stock().SheetInfo.MixLBLCnt < 1)
    SetEnabledWhenDifferent(FControls.btnChangeSheet, true);
  FPageCommands->ForgetCopiedPage();
}

void TfrmMain::DestroyKXDesigner(int nValue, int strIdx)
{
  if (strIdx < 0 || strIdx >= static_cast<int>(Pages.size()))
    return;
  TKXDesignPage& Page = Pages[static_cast<size_t>(strIdx)];
  if (Page.kxDesigner) {
    Page.kxPrvLabel->hide();
    Page.kxDesigner->hide();
    QFile::remove(Settings.KXTempDir + QStringLiteral("veztemp_%1.$$$").arg(nValue));
    for (int Label = 0; Label < LabelFileCount(Page.kxDesigner); ++Label)
      QFile::remove(Page.kxDesigner->Page().LabelFiles().LabelTempFileName(Label));
  }
  if (Page.kxChkArray) {
    Page.kxChkArray = false;
    const int Position = FPreviewTabs->indexOf(Page.tbPrvLabel);
    const QSignalBlocker PageBlocker(FPageTabs);
    const QSignalBlocker PreviewBlocker(FPreviewTabs);
    FPreviewTabs->removeTab(Position);
    FPageTabs->removeTab(Position);
    delete Page.tbPrvLabel;
    delete Page.tbDesigner;
    Page = TKXDesignPage();
    FDocument.Remove(strIdx);
  }
  mnCurrDesigner = 0;
  {
    // The first page comes to the front once, whether or not the tabs moved.
    const QSignalBlocker PageBlocker(FPageTabs);
    const QSignalBlocker PreviewBlocker(FPreviewTabs);
    FPageTabs->setCurrentIndex(0);
    FPreviewTabs->setCurrentIndex(0);
  }
  pgDesignerChange();
  FDocument.PrintChoices().Labels = 0;
}

void TfrmMain::ShowPage(int Index)
{
  const TKXDesignPage& Page = Pages[static_cast<size_t>(Index)];
  if (!Page.tbDesigner)
    return;
  FPageTabs->setCurrentWidget(Page.tbDesigner);
  pgDesignerChange();
}

void TfrmMain::pgDesignerChange()
{
  if (!FPageTabs->currentWidget() || !FPreviewTabs->currentWidget())
    return;
  {
    const QSignalBlocker Blocker(FPreviewTabs);
    FPreviewTabs->setCurrentIndex(FPageTabs->currentIndex());
  }
  mnCurrDesigner = TagOf(FPageTabs->currentWidget());
  TKXDesigner* Designer = CurrentDesigner();
  if (!Designer || !CurrentPrvLabel())
    return;
  KXDesignerRefreshApply(mnCurrDesigner);
  CurrentPrvLabel()->MultiSelectInitialize();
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
  const TKXDesignPage& Page = Pages[static_cast<size_t>(nIdx)];
  if (!Page.kxPrvLabel || !Page.kxDesigner || Page.kxPrvLabel->SheetInfo().LabelName.isEmpty())
    return;
  TKXDesigner* Designer = Page.kxDesigner;
  const TKXSheetInfo& Stock = Page.kxPrvLabel->SheetInfo();
  if (Stock.LabelRows > 0 && Stock.LabelCols > 0) {
    Designer->ApplySheetInfo(Stock);
    Designer->Page().StartAtFirstLabel();
    Designer->Sheet().SetStyle(Stock.LabelStyle);
    TBrush Brush = Designer->Sheet().Brush();
    Brush.Color = Stock.LabelColor;
    Designer->Sheet().SetBrush(Brush);
    Designer->Sheet().SetVisible(true);
    if (Stock.MixLBLCnt > 0 && Designer->ObjectCount() == 0)
      Designer->SetMixLblNo(Designer->Page().CurrentLabel);
    Designer->SetPrinterOrientation(Designer->PrinterOrientation());
    Designer->Sheet().SetLabelCode(Designer->Sheet().CompName, Designer->Sheet().TypeName, Designer->Sheet().CodeName);
  }
  if (nIdx == mnCurrDesigner && Stock.MixLBLCnt > 0) {
    if (HasPictureShapes(Stock.MixLBLInfo))
      FStockCommands->RefreshMixImageNames(Stock.LabelName, nIdx);
    if (!Designer->Page().Stock().SheetInfo.MixLBLInfo.ImageName.isEmpty())
      Page.kxPrvLabel->SetSheetInfo(Designer->Page().Stock().SheetInfo);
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
  // its corner, go with it.
  KXDesignerRefreshApply(mnCurrDesigner);
}

void TfrmMain::KXDesignerChangeModified(TKXDesigner* Sender)
{
  Q_UNUSED(Sender);
  if (mbCreating)
    return;
  SetEnabledWhenDifferent({FControls.btnFileSave, FControls.lbtnSave}, FDocument.Modified() && FDocument.IsOpen());
  if (const TKXDesigner* Current = CurrentDesigner();
      Current && Pages[static_cast<size_t>(mnCurrDesigner)].kxChkArray) {
    ShowSelectionPosition(*Current);
  }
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
  if (Pages.empty() || !CurrentPageShowsStock())
    return;
  const bool Landscape = FControls.btnLandScape->isChecked();
  for (int Tab = 0; Tab < FPreviewTabs->count(); ++Tab) {
    const int Index = TagOf(FPreviewTabs->widget(Tab));
    if (TKXDesigner* Designer = Pages[static_cast<size_t>(Index)].kxDesigner) {
      Designer->SetPrinterOrientation(Landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
      Designer->Page().SetPrinterOffsets(Settings.PrinterLeftMargin(Landscape), Settings.PrinterTopMargin(Landscape));
      // The strip shows the sheet turned as it will print.
      Pages[static_cast<size_t>(Index)].kxPrvLabel->update();
    }
  }
  FSelectSheet->LandScapeBox()->setChecked(Landscape);
  CurrentDesigner()->SetModified(true);
}

void TfrmMain::FreeAllPages()
{
  const QSignalBlocker PageBlocker(FPageTabs);
  const QSignalBlocker PreviewBlocker(FPreviewTabs);
  // Cleaning a strip tells the window its label changed, which reads the
  // current page: every strip is cleaned while all pages still live.
  for (TKXDesignPage& Page : Pages)
    if (Page.kxChkArray)
      Page.kxPrvLabel->SetCleanSheet();
  for (TKXDesignPage& Page : Pages) {
    if (!Page.kxChkArray)
      continue;
    FPreviewTabs->removeTab(FPreviewTabs->indexOf(Page.tbPrvLabel));
    FPageTabs->removeTab(FPageTabs->indexOf(Page.tbDesigner));
    delete Page.tbPrvLabel;
    delete Page.tbDesigner;
  }
  Pages.clear();
  FDocument.Clear();
  mnCurrDesigner = 0;
  mnDesignerCnt = 0;
}
