#include "shell/KXStockCommands.h"

#include "common/KXUserDatabase.h"
#include "common/UDataManagement.h"
#include "common/uCommon.h"
#include "common/uCommonMessages.h"
#include "designer/KXDPvLabel.h"
#include "designer/KXDPvSheet.h"
#include "designer/KXDesigner.h"
#include "platform/MessagePresenter.h"
#include "platform/db/DbError.h"
#include "shell/KXDataCommands.h"
#include "shell/KXMergeSet.h"
#include "shell/KXRecentFilesPage.h"
#include "shell/uFindCode.h"
#include "shell/uMain.h"
#include "shell/uModifySheet.h"
#include "shell/uSelectSheet.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr int ShortestCode = 3;

} // namespace

TKXStockCommands::TKXStockCommands(TfrmMain& Main, TMainControls& Controls)
    : QObject(&Main), FMain(Main), FControls(Controls)
{
  TSelectSheetPage* Page = FMain.SelectSheet();
  Page->OnConfirm = [this] { btnOKClick(); };
  Page->OnCancel = [this] { btnCancelClick(); };
  Page->OnEditCatalogue = [this] { btnLabelEditClick(); };
  connect(Page->CodeSearchButton(), &QPushButton::clicked, this, &TKXStockCommands::btnCodeSearchClick);
}

void TKXStockCommands::SelectSheetCreate()
{
  if (!frmDM)
    return;
  FStockPage = FMain.mnCurrDesigner;
  FMain.SelectSheet()->SetAccessWord(FMain.Settings.CatalogueEditorWord);
  FMain.SelectSheet()->SelectSheetCreate(frmDM->connQuorvel, FMain.Settings.KXImageDir,
                                         QApplication::applicationDirPath());
  TDbConnection& UserTables = TKXUserDatabase::Tables();
  if (!UserTables.Connected())
    return;
  QList<QStringList> Rows;
  try {
    TDbDataset Recent(&UserTables);
    Recent.SetSQL(
        QStringLiteral("select LABL_SHET, LABL_USE, LABL_CODE from TA400 where DIVISION = 2 order by ID desc"));
    Recent.Open();
    for (Recent.First(); !Recent.Eof(); Recent.Next())
      Rows << QStringList{Recent.Fields(0).AsString(), Recent.Fields(1).AsString(), Recent.Fields(2).AsString()};
  } catch (const EDatabaseError& Error) {
    TKXUserDatabase::Lost(Error.Message());
  }
  FMain.SelectSheet()->SetRecentLabels(Rows);
}

void TKXStockCommands::btnLabelEditClick()
{
  if (!frmDM || !frmDM->connQuorvel.Connected())
    return;
  const TKXDesigner* Designer = FMain.CurrentDesigner();
  const bool InInches = Designer != nullptr && Designer->RulerUnit() == TRulerUnit::ruInch;
  TfrmModifySheet Editor(&FMain, frmDM->connQuorvel, InInches, FMain.Settings.KXImageDir);
  // What is saved shows at once on the stock page behind the editor.
  Editor.OnCatalogueChanged = [this](const QString& Comp, const QString& Type, const QString& Code) {
    FMain.SelectSheet()->ShowCatalogueAgain(Comp, Type, Code);
  };
  Editor.ShowStock(FMain.SelectSheet()->CurrentCompName(), FMain.SelectSheet()->CurrentTypeName(),
                   FMain.SelectSheet()->CurrentLablName());
  Editor.exec();
  FMain.SelectSheet()->ShowCatalogueAgain(Editor.CurrentCompName(), Editor.CurrentTypeName(),
                                          Editor.CurrentLabelName());
}

void TKXStockCommands::SetSheetToDesign(TKXDesigner* Designer)
{
  if (!FMain.SelectSheet()->HasCurrentStock()) {
    Designer->Sheet().SetVisible(false);
    return;
  }
  TKXPvSheet* Preview = FMain.SelectSheet()->SheetPreview();
  if (!Designer->ApplySheetInfo(Preview->SheetInfo()))
    return;
  // The status bar shows the nominal size the stock page showed.
  FMain.mstrLblWidth = FMain.SelectSheet()->mstrLblWidth;
  FMain.mstrLblHeight = FMain.SelectSheet()->mstrLblHeight;
  Designer->Page().Stock().SheetInfo.FirstLabelPos = QPoint(0, 0);
  Designer->Sheet().SetStyle(Preview->SheetInfo().LabelStyle);
  Designer->Sheet().SetVisible(true);
  TBrush Brush = Designer->Sheet().Brush();
  Brush.Color = Preview->SheetInfo().LabelColor;
  Designer->Sheet().SetBrush(Brush);

  QCheckBox* LandScape = FMain.SelectSheet()->LandScapeBox();
  const bool Mixed = Preview->SheetInfo().MixLBLCnt > 0;
  if (Mixed) {
    Designer->SetMixLblNo(1);
  } else {
    TKXSheetInfo Ordinary = Preview->SheetInfo();
    Ordinary.MixLBLCnt = 0;
    Ordinary.MixLBLInfo = TKXMixLBLInfo();
    Preview->SetSheetInfo(Ordinary);
  }
  LandScape->setEnabled(!Mixed);
  FControls.btnLandScape->setEnabled(!Mixed);
  Designer->Sheet().SetLabelCode(FMain.SelectSheet()->CurrentCompName(), FMain.SelectSheet()->CurrentTypeName(),
                                 FMain.SelectSheet()->CurrentLablName());
  Designer->SetPrinterOrientation(LandScape->isChecked() ? QPageLayout::Landscape : QPageLayout::Portrait);
  FControls.btnLandScape->setChecked(LandScape->isChecked());
}

void TKXStockCommands::SetSheetToDesign(TKXDesigner* Designer, const QString& lbComp, const QString& lbType,
                                        const QString& lbCode)
{
  if (!FMain.LocateSheet(lbComp, lbType, lbCode)) {
    Designer->Sheet().SetLabelCode(QString(), QString(), QString());
    Designer->Sheet().SetVisible(false);
    return;
  }
  if (!FMain.SelectSheet()->HasCurrentStock()) {
    Designer->Sheet().SetVisible(false);
    return;
  }
  const TKXSheetInfo& Stock = FMain.SelectSheet()->SheetInfo();
  if (!Designer->ApplySheetInfo(Stock))
    return;
  FMain.mstrLblWidth = FMain.SelectSheet()->mstrLblWidth;
  FMain.mstrLblHeight = FMain.SelectSheet()->mstrLblHeight;
  Designer->Page().Stock().SheetInfo.FirstLabelPos = QPoint(0, 0);
  Designer->Sheet().SetStyle(Stock.LabelStyle);
  Designer->Sheet().SetVisible(true);
  TBrush Brush = Designer->Sheet().Brush();
  Brush.Color = Stock.LabelColor;
  Designer->Sheet().SetBrush(Brush);
  Designer->SetPrinterOrientation(FMain.SelectSheet()->LandScapeBox()->isChecked() ? QPageLayout::Landscape
                                                                                   : QPageLayout::Portrait);
  Designer->Sheet().SetLabelCode(FMain.SelectSheet()->CurrentCompName(), FMain.SelectSheet()->CurrentTypeName(),
                                 FMain.SelectSheet()->CurrentLablName());
}

void TKXStockCommands::RefreshMixImageNames(const QString& LabelName, int Index)
{
  if (LabelName.isEmpty())
    return;
  if (TKXDesigner* Designer = FMain.Pages[static_cast<size_t>(Index)].kxDesigner)
    Designer->Page().Stock().SheetInfo.MixLBLInfo.ImageName = FMain.SelectSheet()->MixImageNames(LabelName);
}

void TKXStockCommands::BeginNewDesign(int Index)
{
  FMain.Document().SetFileName(FMain.Settings.KXDesignDir + QStringLiteral("New Design.kvz"));
  FMain.Document().SetShownFileName(FMain.Document().FileName());
  FMain.DispCurrentDesingfile();
  FMain.SetFileMenuEnabled();
  FMain.Pages[static_cast<size_t>(Index)].kxPrvLabel->SyncFromDesigner();
  FMain.Pages[static_cast<size_t>(Index)].kxPrvLabel->MultiSelectInitialize();
  // The new page has its stock: the data commands follow it.
  FMain.SetDataBtnEnabled();
}

void TKXStockCommands::btnCancelClick()
{
  FMain.SetDataBtnEnabled();
  FMain.HideBackstage();
  // A change of sheet the user walked away from is not carried to the next Confirm.
  FMain.isChangeSheet = false;
}

void TKXStockCommands::ApplyStockToEveryPage()
{
  for (TKXDesignPage& Page : FMain.Pages) {
    if (!Page.kxChkArray || !Page.kxDesigner)
      continue;
    SetSheetToDesign(Page.kxDesigner);
    Page.kxDesigner->SetModified(true);
    if (Page.kxDesigner->Page().Stock().SheetInfo.MixLBLCnt > 0) {
      FMain.SetEnabledWhenDifferent(FControls.lbtnDataManager, false);
    } else {
      FMain.SetDataCommandsForPageCount();
    }
    Page.kxPrvLabel->SyncFromDesigner();
    FMain.CurrentPrvLabel()->MultiSelectInitialize();
  }
  FMain.SetFileMenuEnabled();
  FMain.isChangeSheet = false;
}

void TKXStockCommands::ApplyStockAsNewDesign()
{
  FMain.FreeAllPages();
  // The marker stays: the folder is still the program's own.
  for (const QFileInfo& File : QDir(FMain.Settings.KXTempDir).entryInfoList(QDir::Files))
    if (File.fileName() != TempFolderMarker)
      QFile::remove(File.filePath());
  FMain.mnCurrDesigner = 0;
  FMain.mnDesignerCnt = 0;
  FMain.Document().PrintChoices().Labels = 0;
  FMain.CreateKXDesigner(0, 0);
  TKXDesigner* Designer = FMain.CurrentDesigner();
  Designer->SetDesignType(TDesignType::dtKVF);
  Designer->Clear();
  SetSheetToDesign(Designer);
  BeginNewDesign(FMain.mnCurrDesigner);
  // A new design starts without the records the previous one was linked to.
  if (FMain.MergeSet().Active() || !FMain.MergeData().mstrCurrentMDBFile.isEmpty())
    FMain.FDataCommands->lbtnDataCloseClick();
  FMain.KXDesignerRefreshApply(FMain.mnCurrDesigner);
}

void TKXStockCommands::btnOKClick()
{
  if (!FMain.MergeData().mstrCurrentMDBFile.isEmpty() && FMain.SelectSheet()->CurrentStockMixed()) {
    ShowCatalogMessage(16, &FMain);
    return;
  }
  // A stock no page can take is refused here, before the design is touched.
  if (const QString Error = FMain.SelectSheet()->HasCurrentStock()
                                ? SheetInfoError(FMain.SelectSheet()->SheetPreview()->SheetInfo())
                                : QString();
      !Error.isEmpty()) {
    PresentMessage(&FMain, QStringLiteral("Warning"), Error, TMessageIcon::Warning, TMessageButtons::Ok);
    return;
  }
  if (FMain.mbFirstActive && !FMain.Pages.empty()) {
    TKXDesigner* Designer = FMain.Pages[static_cast<size_t>(FStockPage)].kxDesigner;
    Designer->SetDesignType(TDesignType::dtKVF);
    Designer->Clear();
    SetSheetToDesign(Designer);
    BeginNewDesign(FStockPage);
    FMain.mbFirstActive = false;
  }
  if (FMain.isChangeSheet) {
    ApplyStockToEveryPage();
  } else {
    FMain.mbClosedCancel = false;
    const TKXDesigner* Current = FMain.CurrentDesigner();
    if (FMain.Document().IsOpen() && Current && FMain.AnyPageModified()) {
      FMain.mbExcept = FMain.SelectSheet()->CurrentStockMixed();
      FMain.mbClosedCancel = !FMain.AskToSaveBeforeClosing();
    }
    if (FMain.mbClosedCancel) {
      FMain.HideBackstage();
      return;
    }
    ApplyStockAsNewDesign();
  }
  FMain.FRecentFilesPage->AddLabelStock();
  FMain.HideBackstage();
  if (const TKXDesigner* Current = FMain.CurrentDesigner(); Current && Current->Sheet().TypeName.contains("Kelvi"))
    PresentMessage(&FMain, QString::fromUtf8(":: Kelvi 컬러 인쇄 시 유의사항 ::"),
                   QString::fromUtf8("Kelvi 라벨은 종이 위에 색상이 입혀진 제품입니다.\r\n따라서 일부 어두운 컬러의 "
                                     "제품에는 화면에 보이는 컬러와\r\n인쇄된 색상이 다를 수 있으며, 일반적인 "
                                     "프린터에서는\r\n'흰색' 토너나 잉크가 없기 때문에 흰색은 출력이 되지 "
                                     "않습니다."),
                   TMessageIcon::Information, TMessageButtons::Ok);
}
void TKXStockCommands::ApplyDefaultStock()
{
  TKXDesigner* Designer = FMain.CurrentDesigner();
  if (!Designer || Designer->Sheet().Visible() || FMain.Settings.mstrDefaultSheetComp.isEmpty())
    return;
  SetSheetToDesign(Designer, FMain.Settings.mstrDefaultSheetComp, FMain.Settings.mstrDefaultSheetType,
                   FMain.Settings.mstrDefaultSheetCode);
  if (!Designer->Sheet().Visible())
    return;
  BeginNewDesign(FMain.mnCurrDesigner);
  Designer->setFocus();
  FControls.pnPreImg->hide();
}

void TKXStockCommands::btnCodeSearchClick()
{
  QLineEdit* Code = FMain.SelectSheet()->CodeBox();
  if (Code->text().length() < ShortestCode) {
    ShowCatalogMessage(10, &FMain);
    Code->selectAll();
    return;
  }
  if (frmDM == nullptr)
    return;
  TfrmFindCode Find(frmDM->connQuorvel, &FMain);
  if (FMain.Settings.mnDefaultFontSize > 0)
    SetFormFont(&Find, FMain.Settings.mstrDefaultFont, FMain.Settings.mnDefaultFontSize);
  if (!Find.Search(Code->text())) {
    ShowCatalogMessage(11, &FMain);
    Code->selectAll();
    return;
  }
  if (Find.exec() != QDialog::Accepted || Find.Highlighted() == nullptr) {
    Code->selectAll();
    return;
  }
  const TFoundStock Chosen = *Find.Highlighted();
  FMain.SelectSheet()->LocateStock(Find.CompanyOfType(Chosen.TypeNo), Chosen.TypeNo, Chosen.LablNo);
}
