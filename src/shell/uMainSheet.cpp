#include "common/KXUserDatabase.h"
#include "common/UDataManagement.h"
#include "common/uCommonMessages.h"
#include "designer/KXDPvLabel.h"
#include "designer/KXDPvSheet.h"
#include "designer/KXDesigner.h"
#include "platform/MessagePresenter.h"
#include "shell/uMain.h"
#include "shell/uModifySheet.h"
#include "shell/uSelectSheet.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>

void TfrmMain::SelectSheetCreate()
{
  if (!frmDM)
    return;
  mnCurrCnt = mnCurrDesigner;
  FSelectSheet->SetAccessWord(Settings.CatalogueEditorWord);
  FSelectSheet->SelectSheetCreate(frmDM->connQuorvel, Settings.KXImageDir, QApplication::applicationDirPath());
  TDbConnection& UserTables = TKXUserDatabase::Tables();
  if (!UserTables.Connected())
    return;
  TDbDataset Recent(&UserTables);
  Recent.SetSQL(QStringLiteral("select LABL_SHET, LABL_USE, LABL_CODE from TA400 where DIVISION = 2 order by ID desc"));
  Recent.Open();
  QList<QStringList> Rows;
  for (Recent.First(); !Recent.Eof(); Recent.Next())
    Rows << QStringList{Recent.Fields(0).AsString(), Recent.Fields(1).AsString(), Recent.Fields(2).AsString()};
  FSelectSheet->SetRecentLabels(Rows);
}

void TfrmMain::btnLabelEditClick()
{
  if (!frmDM || !frmDM->connQuorvel.Connected())
    return;
  const TKXDesigner* Designer = CurrentDesigner();
  const bool InInches = Designer != nullptr && Designer->RulerUnit() == TRulerUnit::ruInch;
  TfrmModifySheet Editor(this, frmDM->connQuorvel, InInches, Settings.KXImageDir);
  // What is saved shows at once on the stock page behind the editor.
  Editor.OnCatalogueChanged = [this](const QString& Comp, const QString& Type, const QString& Code) {
    FSelectSheet->ShowCatalogueAgain(Comp, Type, Code);
  };
  Editor.ShowStock(FSelectSheet->CurrentCompName(), FSelectSheet->CurrentTypeName(), FSelectSheet->CurrentLablName());
  Editor.exec();
  FSelectSheet->ShowCatalogueAgain(Editor.CurrentCompName(), Editor.CurrentTypeName(), Editor.CurrentLabelName());
}

void TfrmMain::DispCurrentDesingfile()
{
  const QString Shown = mstrCurrentKVFFile.isEmpty() ? QString() : QFileInfo(mstrRealFileName).fileName();
  FControls.lbTitle->setText(Shown.isEmpty() ? QString() : QLatin1Char('[') + Shown + QLatin1Char(']'));
  if (TKXDesigner* Current = CurrentDesigner())
    Current->Page().mstrCurOpenFileVT9 = Shown;
}

bool TfrmMain::LocateSheet(const QString& lbComp, const QString& lbType, const QString& lbCode)
{
  return FSelectSheet->LocateSheet(lbComp, lbType, lbCode);
}

void TfrmMain::SetSheetToDesign(TKXDesigner* Designer)
{
  if (!FSelectSheet->HasCurrentStock()) {
    Designer->Sheet().SetVisible(false);
    return;
  }
  TKXPvSheet* Preview = FSelectSheet->SheetPreview();
  if (!Designer->ApplySheetInfo(Preview->SheetInfo()))
    return;
  // The status bar shows the nominal size the stock page showed.
  mstrLblWidth = FSelectSheet->mstrLblWidth;
  mstrLblHeight = FSelectSheet->mstrLblHeight;
  Designer->Page().Stock().SheetInfo.FirstLabelPos = QPoint(0, 0);
  Designer->Sheet().SetStyle(Preview->SheetInfo().LabelStyle);
  Designer->Sheet().SetVisible(true);
  TBrush Brush = Designer->Sheet().Brush();
  Brush.Color = Preview->SheetInfo().LabelColor;
  Designer->Sheet().SetBrush(Brush);

  QCheckBox* LandScape = FSelectSheet->LandScapeBox();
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
  Designer->Sheet().SetLabelCode(FSelectSheet->CurrentCompName(), FSelectSheet->CurrentTypeName(),
                                 FSelectSheet->CurrentLablName());
  Designer->SetPrinterOrientation(LandScape->isChecked() ? QPageLayout::Landscape : QPageLayout::Portrait);
  FControls.btnLandScape->setChecked(LandScape->isChecked());
}

void TfrmMain::SetSheetToDesign(TKXDesigner* Designer, const QString& lbComp, const QString& lbType,
                                const QString& lbCode)
{
  if (!LocateSheet(lbComp, lbType, lbCode)) {
    Designer->Sheet().SetLabelCode(QString(), QString(), QString());
    Designer->Sheet().SetVisible(false);
    return;
  }
  if (!FSelectSheet->HasCurrentStock()) {
    Designer->Sheet().SetVisible(false);
    return;
  }
  const TKXSheetInfo& Stock = FSelectSheet->SheetInfo();
  if (!Designer->ApplySheetInfo(Stock))
    return;
  mstrLblWidth = FSelectSheet->mstrLblWidth;
  mstrLblHeight = FSelectSheet->mstrLblHeight;
  Designer->Page().Stock().SheetInfo.FirstLabelPos = QPoint(0, 0);
  Designer->Sheet().SetStyle(Stock.LabelStyle);
  Designer->Sheet().SetVisible(true);
  TBrush Brush = Designer->Sheet().Brush();
  Brush.Color = Stock.LabelColor;
  Designer->Sheet().SetBrush(Brush);
  Designer->SetPrinterOrientation(FSelectSheet->LandScapeBox()->isChecked() ? QPageLayout::Landscape
                                                                            : QPageLayout::Portrait);
  Designer->Sheet().SetLabelCode(FSelectSheet->CurrentCompName(), FSelectSheet->CurrentTypeName(),
                                 FSelectSheet->CurrentLablName());
}

void TfrmMain::RefreshMixImageNames(const QString& LabelName, int Index)
{
  if (LabelName.isEmpty())
    return;
  if (TKXDesigner* Designer = Pages[static_cast<size_t>(Index)].kxDesigner)
    Designer->Page().Stock().SheetInfo.MixLBLInfo.ImageName = FSelectSheet->MixImageNames(LabelName);
}

void TfrmMain::BeginNewDesign(int Index)
{
  mstrCurrentKVFFile = Settings.KXDesignDir + QStringLiteral("New Design.kvz");
  mstrRealFileName = mstrCurrentKVFFile;
  DispCurrentDesingfile();
  SetFileMenuEnabled();
  Pages[static_cast<size_t>(Index)].kxPrvLabel->SyncFromDesigner();
  Pages[static_cast<size_t>(Index)].kxPrvLabel->MultiSelectInitialize();
  // The new page has its stock: the data commands follow it.
  SetDataBtnEnabled();
}

void TfrmMain::btnCancelClick()
{
  SetDataBtnEnabled();
  HideBackstage();
  mbNewMaking = false;
  // A change of sheet the user walked away from is not carried to the next Confirm.
  isChangeSheet = false;
}

void TfrmMain::ApplyStockToEveryPage()
{
  for (TKXDesignPage& Page : Pages) {
    if (!Page.kxChkArray || !Page.kxDesigner)
      continue;
    SetSheetToDesign(Page.kxDesigner);
    Page.kxDesigner->SetModified(true);
    if (Page.kxDesigner->Page().Stock().SheetInfo.MixLBLCnt > 0) {
      SetEnabledWhenDifferent(FControls.lbtnDataManager, false);
    } else {
      SetDataCommandsForPageCount();
    }
    Page.kxPrvLabel->SyncFromDesigner();
    CurrentPrvLabel()->MultiSelectInitialize();
  }
  SetFileMenuEnabled();
  isChangeSheet = false;
}

void TfrmMain::ApplyStockAsNewDesign()
{
  FreeAllPages();
  // The marker stays: the folder is still the program's own.
  for (const QFileInfo& File : QDir(Settings.KXTempDir).entryInfoList(QDir::Files))
    if (File.fileName() != TempFolderMarker)
      QFile::remove(File.filePath());
  mnCurrDesigner = 0;
  mnDesignerCnt = 0;
  nPrnLabels = 0;
  CreateKXDesigner(0, 0);
  TKXDesigner* Designer = CurrentDesigner();
  Designer->SetDesignType(TDesignType::dtKVF);
  Designer->Clear();
  SetSheetToDesign(Designer);
  BeginNewDesign(mnCurrDesigner);
  mnPrnMode = -1;
  KXDesignerRefreshApply(mnCurrDesigner);
}

void TfrmMain::btnOKClick()
{
  if (!FMergeData.mstrCurrentMDBFile.isEmpty() && FSelectSheet->CurrentStockMixed()) {
    ShowCatalogMessage(16, this);
    return;
  }
  // A stock no page can take is refused here, before the design is touched.
  if (const QString Error =
          FSelectSheet->HasCurrentStock() ? SheetInfoError(FSelectSheet->SheetPreview()->SheetInfo()) : QString();
      !Error.isEmpty()) {
    PresentMessage(this, QStringLiteral("Warning"), Error, TMessageIcon::Warning, TMessageButtons::Ok);
    return;
  }
  if (mbFirstActive && !Pages.empty()) {
    TKXDesigner* Designer = Pages[static_cast<size_t>(mnCurrCnt)].kxDesigner;
    Designer->SetDesignType(TDesignType::dtKVF);
    Designer->Clear();
    SetSheetToDesign(Designer);
    BeginNewDesign(mnCurrCnt);
    mbFirstActive = false;
  }
  if (isChangeSheet) {
    ApplyStockToEveryPage();
  } else {
    mbClosedCancel = false;
    const TKXDesigner* Current = CurrentDesigner();
    if (!mstrCurrentKVFFile.isEmpty() && Current && AnyPageModified()) {
      mbExcept = FSelectSheet->CurrentStockMixed();
      mbClosedCancel = !AskToSaveBeforeClosing();
    }
    if (mbClosedCancel) {
      HideBackstage();
      return;
    }
    ApplyStockAsNewDesign();
  }
  RegLabelName();
  HideBackstage();
  mbNewMaking = true;
  if (const TKXDesigner* Current = CurrentDesigner(); Current && Current->Sheet().TypeName.contains("Kelvi"))
    PresentMessage(this, QString::fromUtf8(":: Kelvi 컬러 인쇄 시 유의사항 ::"),
                   QString::fromUtf8("Kelvi 라벨은 종이 위에 색상이 입혀진 제품입니다.\r\n따라서 일부 어두운 컬러의 "
                                     "제품에는 화면에 보이는 컬러와\r\n인쇄된 색상이 다를 수 있으며, 일반적인 "
                                     "프린터에서는\r\n'흰색' 토너나 잉크가 없기 때문에 흰색은 출력이 되지 "
                                     "않습니다."),
                   TMessageIcon::Information, TMessageButtons::Ok);
}
