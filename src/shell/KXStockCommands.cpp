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
#include "shell/KXDesignDocument.h"
#include "shell/KXDesignPage.h"
#include "shell/KXMergeSet.h"
#include "shell/KXTempFolder.h"
#include "shell/uFindCode.h"
#include "shell/uMainControls.h"
#include "shell/uMainSettings.h"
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

TKXStockCommands::TKXStockCommands(TKXStockCommandsHost& Host, TMainControls& Controls)
    : QObject(Host.Window()), FHost(Host), FControls(Controls)
{
  TSelectSheetPage* Page = FHost.SelectSheet();
  Page->OnConfirm = [this] { btnOKClick(); };
  Page->OnCancel = [this] { btnCancelClick(); };
  Page->OnEditCatalogue = [this] { btnLabelEditClick(); };
  connect(Page->CodeSearchButton(), &QPushButton::clicked, this, &TKXStockCommands::btnCodeSearchClick);
}

void TKXStockCommands::SelectSheetCreate()
{
  if (!frmDM)
    return;
  FStockPage = FHost.CurrentPageNo();
  FHost.SelectSheet()->SetAccessWord(FHost.MainSettings().CatalogueEditorWord);
  FHost.SelectSheet()->SelectSheetCreate(frmDM->connQuorvel, FHost.MainSettings().KXImageDir,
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
  FHost.SelectSheet()->SetRecentLabels(Rows);
}

void TKXStockCommands::btnLabelEditClick()
{
  if (!frmDM || !frmDM->connQuorvel.Connected())
    return;
  const TKXDesigner* Designer = FHost.CurrentDesigner();
  const bool InInches = Designer != nullptr && Designer->RulerUnit() == TRulerUnit::ruInch;
  TfrmModifySheet Editor(FHost.Window(), frmDM->connQuorvel, InInches, FHost.MainSettings().KXImageDir);
  // What is saved shows at once on the stock page behind the editor.
  Editor.OnCatalogueChanged = [this](const QString& Comp, const QString& Type, const QString& Code) {
    FHost.SelectSheet()->ShowCatalogueAgain(Comp, Type, Code);
  };
  Editor.ShowStock(FHost.SelectSheet()->CurrentCompName(), FHost.SelectSheet()->CurrentTypeName(),
                   FHost.SelectSheet()->CurrentLablName());
  Editor.exec();
  FHost.SelectSheet()->ShowCatalogueAgain(Editor.CurrentCompName(), Editor.CurrentTypeName(),
                                          Editor.CurrentLabelName());
}

void TKXStockCommands::SetSheetToDesign(TKXDesigner* Designer)
{
  if (!FHost.SelectSheet()->HasCurrentStock()) {
    Designer->Sheet().SetVisible(false);
    return;
  }
  TKXPvSheet* Preview = FHost.SelectSheet()->SheetPreview();
  if (!Designer->ApplySheetInfo(Preview->SheetInfo()))
    return;
  // The status bar shows the nominal size the stock page showed.
  FHost.SetNominalLabelSize(FHost.SelectSheet()->mstrLblWidth, FHost.SelectSheet()->mstrLblHeight);
  Designer->Page().Stock().SheetInfo.FirstLabelPos = QPoint(0, 0);
  Designer->Sheet().SetStyle(Preview->SheetInfo().LabelStyle);
  Designer->Sheet().SetVisible(true);
  TBrush Brush = Designer->Sheet().Brush();
  Brush.Color = Preview->SheetInfo().LabelColor;
  Designer->Sheet().SetBrush(Brush);

  QCheckBox* LandScape = FHost.SelectSheet()->LandScapeBox();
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
  Designer->Sheet().SetLabelCode(FHost.SelectSheet()->CurrentCompName(), FHost.SelectSheet()->CurrentTypeName(),
                                 FHost.SelectSheet()->CurrentLablName());
  Designer->SetPrinterOrientation(LandScape->isChecked() ? QPageLayout::Landscape : QPageLayout::Portrait);
  FControls.btnLandScape->setChecked(LandScape->isChecked());
}

void TKXStockCommands::SetSheetToDesign(TKXDesigner* Designer, const QString& lbComp, const QString& lbType,
                                        const QString& lbCode)
{
  if (!FHost.LocateSheet(lbComp, lbType, lbCode)) {
    Designer->Sheet().SetLabelCode(QString(), QString(), QString());
    Designer->Sheet().SetVisible(false);
    return;
  }
  if (!FHost.SelectSheet()->HasCurrentStock()) {
    Designer->Sheet().SetVisible(false);
    return;
  }
  const TKXSheetInfo& Stock = FHost.SelectSheet()->SheetInfo();
  if (!Designer->ApplySheetInfo(Stock))
    return;
  FHost.SetNominalLabelSize(FHost.SelectSheet()->mstrLblWidth, FHost.SelectSheet()->mstrLblHeight);
  Designer->Page().Stock().SheetInfo.FirstLabelPos = QPoint(0, 0);
  Designer->Sheet().SetStyle(Stock.LabelStyle);
  Designer->Sheet().SetVisible(true);
  TBrush Brush = Designer->Sheet().Brush();
  Brush.Color = Stock.LabelColor;
  Designer->Sheet().SetBrush(Brush);
  Designer->SetPrinterOrientation(FHost.SelectSheet()->LandScapeBox()->isChecked() ? QPageLayout::Landscape
                                                                                   : QPageLayout::Portrait);
  Designer->Sheet().SetLabelCode(FHost.SelectSheet()->CurrentCompName(), FHost.SelectSheet()->CurrentTypeName(),
                                 FHost.SelectSheet()->CurrentLablName());
}

void TKXStockCommands::RefreshMixImageNames(const QString& LabelName, int Index)
{
  if (LabelName.isEmpty())
    return;
  if (TKXDesigner* Designer = FHost.DesignPages()[static_cast<size_t>(Index)].kxDesigner)
    Designer->Page().Stock().SheetInfo.MixLBLInfo.ImageName = FHost.SelectSheet()->MixImageNames(LabelName);
}

void TKXStockCommands::BeginNewDesign(int Index)
{
  FHost.Document().SetFileName(FHost.MainSettings().KXDesignDir + QStringLiteral("New Design.kvz"));
  FHost.Document().SetShownFileName(FHost.Document().FileName());
  FHost.DispCurrentDesingfile();
  FHost.SetFileMenuEnabled();
  FHost.DesignPages()[static_cast<size_t>(Index)].kxPrvLabel->SyncFromDesigner();
  FHost.DesignPages()[static_cast<size_t>(Index)].kxPrvLabel->MultiSelectInitialize();
  // The new page has its stock: the data commands follow it.
  FHost.SetDataBtnEnabled();
}

void TKXStockCommands::btnCancelClick()
{
  FHost.SetDataBtnEnabled();
  FHost.HideBackstage();
  // A change of sheet the user walked away from is not carried to the next Confirm.
  FHost.EndStockChange();
}

void TKXStockCommands::ApplyStockToEveryPage()
{
  for (TKXDesignPage& Page : FHost.DesignPages()) {
    if (!Page.kxChkArray || !Page.kxDesigner)
      continue;
    SetSheetToDesign(Page.kxDesigner);
    Page.kxDesigner->SetModified(true);
    if (Page.kxDesigner->Page().Stock().SheetInfo.MixLBLCnt > 0) {
      FHost.SetEnabledWhenDifferent(FControls.lbtnDataManager, false);
    } else {
      FHost.SetDataCommandsForPageCount();
    }
    Page.kxPrvLabel->SyncFromDesigner();
    FHost.CurrentPrvLabel()->MultiSelectInitialize();
  }
  FHost.SetFileMenuEnabled();
  FHost.EndStockChange();
}

void TKXStockCommands::ApplyStockAsNewDesign()
{
  FHost.FreeAllPages();
  // The marker stays: the folder is still the program's own.
  for (const QFileInfo& File : QDir(FHost.MainSettings().KXTempDir).entryInfoList(QDir::Files))
    if (File.fileName() != TempFolderMarker)
      QFile::remove(File.filePath());
  FHost.Document().PrintChoices().Labels = 0;
  FHost.CreateKXDesigner(0, 0);
  TKXDesigner* Designer = FHost.CurrentDesigner();
  Designer->SetDesignType(TDesignType::dtKVF);
  Designer->Clear();
  SetSheetToDesign(Designer);
  BeginNewDesign(FHost.CurrentPageNo());
  // A new design starts without the records the previous one was linked to.
  if (FHost.MergeSet().Active() || !FHost.Document().DataLink().mstrCurrentMDBFile.isEmpty())
    FHost.CloseLinkedData();
  FHost.KXDesignerRefreshApply(FHost.CurrentPageNo());
}

void TKXStockCommands::btnOKClick()
{
  if (!FHost.Document().DataLink().mstrCurrentMDBFile.isEmpty() && FHost.SelectSheet()->CurrentStockMixed()) {
    ShowCatalogMessage(16, FHost.Window());
    return;
  }
  // A stock no page can take is refused here, before the design is touched.
  if (const QString Error = FHost.SelectSheet()->HasCurrentStock()
                                ? SheetInfoError(FHost.SelectSheet()->SheetPreview()->SheetInfo())
                                : QString();
      !Error.isEmpty()) {
    PresentMessage(FHost.Window(), QStringLiteral("Warning"), Error, TMessageIcon::Warning, TMessageButtons::Ok);
    return;
  }
  if (FHost.FirstActivation() && !FHost.DesignPages().empty()) {
    TKXDesigner* Designer = FHost.DesignPages()[static_cast<size_t>(FStockPage)].kxDesigner;
    Designer->SetDesignType(TDesignType::dtKVF);
    Designer->Clear();
    SetSheetToDesign(Designer);
    BeginNewDesign(FStockPage);
    FHost.EndFirstActivation();
  }
  if (FHost.ChangingStock()) {
    ApplyStockToEveryPage();
  } else {
    bool Cancelled = false;
    const TKXDesigner* Current = FHost.CurrentDesigner();
    if (FHost.Document().IsOpen() && Current && FHost.Document().Modified()) {
      FHost.KeepMixedPartsAtClose(FHost.SelectSheet()->CurrentStockMixed());
      Cancelled = !FHost.AskToSaveBeforeClosing();
    }
    FHost.SetClosedCancel(Cancelled);
    if (Cancelled) {
      FHost.HideBackstage();
      return;
    }
    ApplyStockAsNewDesign();
  }
  FHost.AddRecentLabelStock();
  FHost.HideBackstage();
  if (const TKXDesigner* Current = FHost.CurrentDesigner(); Current && Current->Sheet().TypeName.contains("Kelvi"))
    PresentMessage(FHost.Window(), QString::fromUtf8(":: Kelvi 컬러 인쇄 시 유의사항 ::"),
                   QString::fromUtf8("Kelvi 라벨은 종이 위에 색상이 입혀진 제품입니다.\r\n따라서 일부 어두운 컬러의 "
                                     "제품에는 화면에 보이는 컬러와\r\n인쇄된 색상이 다를 수 있으며, 일반적인 "
                                     "프린터에서는\r\n'흰색' 토너나 잉크가 없기 때문에 흰색은 출력이 되지 "
                                     "않습니다."),
                   TMessageIcon::Information, TMessageButtons::Ok);
}
void TKXStockCommands::ApplyDefaultStock()
{
  TKXDesigner* Designer = FHost.CurrentDesigner();
  if (!Designer || Designer->Sheet().Visible() || FHost.MainSettings().mstrDefaultSheetComp.isEmpty())
    return;
  SetSheetToDesign(Designer, FHost.MainSettings().mstrDefaultSheetComp, FHost.MainSettings().mstrDefaultSheetType,
                   FHost.MainSettings().mstrDefaultSheetCode);
  if (!Designer->Sheet().Visible())
    return;
  BeginNewDesign(FHost.CurrentPageNo());
  Designer->setFocus();
  FControls.pnPreImg->hide();
}

void TKXStockCommands::btnCodeSearchClick()
{
  QLineEdit* Code = FHost.SelectSheet()->CodeBox();
  if (Code->text().length() < ShortestCode) {
    ShowCatalogMessage(10, FHost.Window());
    Code->selectAll();
    return;
  }
  if (frmDM == nullptr)
    return;
  TfrmFindCode Find(frmDM->connQuorvel, FHost.Window());
  if (FHost.MainSettings().mnDefaultFontSize > 0)
    SetFormFont(&Find, FHost.MainSettings().mstrDefaultFont, FHost.MainSettings().mnDefaultFontSize);
  if (!Find.Search(Code->text())) {
    ShowCatalogMessage(11, FHost.Window());
    Code->selectAll();
    return;
  }
  if (Find.exec() != QDialog::Accepted || Find.Highlighted() == nullptr) {
    Code->selectAll();
    return;
  }
  const TFoundStock Chosen = *Find.Highlighted();
  FHost.SelectSheet()->LocateStock(Find.CompanyOfType(Chosen.TypeNo), Chosen.TypeNo, Chosen.LablNo);
}
