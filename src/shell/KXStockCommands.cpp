/*
 * Carries the label stock shown on the stock page into the design: onto one page, onto every page
 * or into a new design. The stock page's buttons arrive here through the handlers set in the
 * constructor, while FMain supplies the document, pages and settings. A stock is read into a
 * TKXStockChoice, the document takes it and answers with an error text, and only an empty text
 * lets the nominal size and the orientation controls follow. FStockPage, set when the stock page
 * is filled, is the page the first Confirm starts on.
 */
#include "shell/KXStockCommands.h"

#include "common/KXUserDatabase.h"
#include "common/UDataManagement.h"
#include "common/uCommon.h"
#include "common/uCommonMessages.h"
#include "designer/page/KXDPageModel.h"
#include "designer/page/KXDesignDocument.h"
#include "designer/view/KXDPvLabel.h"
#include "designer/view/KXDPvSheet.h"
#include "designer/view/KXDesigner.h"
#include "platform/MessagePresenter.h"
#include "platform/db/DbError.h"
#include "shell/KXMergeSet.h"
#include "shell/uFindCode.h"
#include "shell/uMainControls.h"
#include "shell/uMainSettings.h"
#include "shell/uModifySheet.h"
#include "shell/uSelectSheet.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <optional>

namespace {

constexpr int ShortestCode = 3;

const QString NewDesignFileName = QStringLiteral("New Design.kvz");

// The stock preview drops the mixed shapes of a stock that is not mixed;
// whether the stock is mixed.
bool ForgetMixedShapesOfOrdinaryStock(TSelectSheetPage& StockPage)
{
  TKXPvSheet* Preview = StockPage.SheetPreview();
  // The count alone decides. A stock with a count of 0 can still show the shape strings of an
  // earlier mixed one, and these are emptied here.
  const bool Mixed = Preview->SheetInfo().MixLBLCnt > 0;
  if (!Mixed) {
    TKXSheetInfo Ordinary = Preview->SheetInfo();
    Ordinary.MixLBLCnt = 0;
    Ordinary.MixLBLInfo = TKXMixLBLInfo();
    Preview->SetSheetInfo(Ordinary);
  }
  return Mixed;
}

// The orientation commands follow a stock taken: a mixed stock is not turned.
void FollowTakenStock(TSelectSheetPage& StockPage, TMainControls& Controls, bool Mixed)
{
  QCheckBox* LandScape = StockPage.LandScapeBox();
  LandScape->setEnabled(!Mixed);
  Controls.btnLandScape->setEnabled(!Mixed);
  // The button copies the box even when both are disabled, so the two show one orientation.
  Controls.btnLandScape->setChecked(LandScape->isChecked());
}

} // namespace

TKXStockCommands::TKXStockCommands(TKXStockCommandsHost& Main, TMainControls& Controls)
    : QObject(Main.Window()), FMain(Main), FControls(Controls)
{
  // The host must already have its stock page when this object is made, as the handlers are put on
  // it at once.
  TSelectSheetPage* Page = FMain.SelectSheet();
  Page->OnConfirm = [this] { btnOKClick(); };
  Page->OnCancel = [this] { btnCancelClick(); };
  Page->OnEditCatalogue = [this] { btnLabelEditClick(); };
  connect(Page->CodeSearchButton(), &QPushButton::clicked, this, &TKXStockCommands::btnCodeSearchClick);
}

// Fills the stock page from the catalogue, then adds the recent stocks from the user tables.
// Without frmDM nothing happens; without connected user tables the catalogue still shows and the
// recent list is not set.
void TKXStockCommands::SelectSheetCreate()
{
  if (!frmDM)
    return;
  // btnOKClick goes back to this page on the first activation, whichever page is in front by then.
  FStockPage = FMain.CurrentPageNo();
  FMain.SelectSheet()->SetAccessWord(FMain.MainSettings().CatalogueEditorWord);
  FMain.SelectSheet()->SelectSheetCreate(frmDM->connQuorvel, FMain.MainSettings().KXImageDir,
                                         QApplication::applicationDirPath());
  TDbConnection& UserTables = TKXUserDatabase::Tables();
  if (!UserTables.Connected())
    return;
  // Declared outside the try, so a read that fails midway still shows the rows read before it.
  QList<QStringList> Rows;
  try {
    TDbDataset Recent(&UserTables);
    // The highest ID comes first. The fields are read by position, so the column order here is the
    // order SetRecentLabels gets.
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
  // Without a current designer the editor is not set to inches.
  const bool InInches = Designer != nullptr && Designer->RulerUnit() == TRulerUnit::ruInch;
  TfrmModifySheet Editor(FMain.Window(), frmDM->connQuorvel, InInches, FMain.MainSettings().KXImageDir);
  // What is saved shows at once on the stock page behind the editor.
  Editor.OnCatalogueChanged = [this](const QString& Comp, const QString& Type, const QString& Code) {
    FMain.SelectSheet()->ShowCatalogueAgain(Comp, Type, Code);
  };
  Editor.ShowStock(FMain.SelectSheet()->CurrentCompName(), FMain.SelectSheet()->CurrentTypeName(),
                   FMain.SelectSheet()->CurrentLablName());
  Editor.exec();
  // Follows the editor to the stock it showed last, also when nothing was saved.
  FMain.SelectSheet()->ShowCatalogueAgain(Editor.CurrentCompName(), Editor.CurrentTypeName(),
                                          Editor.CurrentLabelName());
}

// Joins Stock with the names and orientation the stock page shows at this moment, so the page must
// still stand on that same stock. FirstMixedShape puts the number 1 into the choice; otherwise
// that member stays empty.
TKXStockChoice TKXStockCommands::ChosenStock(const TKXSheetInfo& Stock, bool FirstMixedShape) const
{
  TSelectSheetPage* Chosen = FMain.SelectSheet();
  return {Stock,
          Chosen->CurrentCompName(),
          Chosen->CurrentTypeName(),
          Chosen->CurrentLablName(),
          Chosen->LandScapeBox()->isChecked() ? QPageLayout::Landscape : QPageLayout::Portrait,
          FirstMixedShape ? std::optional<int>(1) : std::nullopt};
}

// Turns the document's answer into yes or no. A text is shown as a warning and leaves the nominal
// size as it was; an empty one means the stock was taken.
bool TKXStockCommands::StockTaken(const QString& Error)
{
  if (!Error.isEmpty()) {
    PresentMessage(FMain.Window(), QStringLiteral("Warning"), Error, TMessageIcon::Warning, TMessageButtons::Ok);
    return false;
  }
  // The status bar shows the nominal size the stock page showed.
  FMain.SetNominalLabelSize(FMain.SelectSheet()->mstrLblWidth, FMain.SelectSheet()->mstrLblHeight);
  return true;
}

std::optional<TKXStockChoice> TKXStockCommands::ShownStock() const
{
  TSelectSheetPage& StockPage = *FMain.SelectSheet();
  if (!StockPage.HasCurrentStock())
    return std::nullopt;
  return ChosenStock(StockPage.SheetPreview()->SheetInfo(), true);
}

void TKXStockCommands::FollowShownStock(const QString& Error)
{
  TSelectSheetPage& StockPage = *FMain.SelectSheet();
  // A refused stock leaves the preview and the orientation controls alone, as both inner calls
  // come after this test.
  if (StockTaken(Error))
    FollowTakenStock(StockPage, FControls, ForgetMixedShapesOfOrdinaryStock(StockPage));
}

void TKXStockCommands::TakeShownStock(int PageNo)
{
  const std::optional<TKXStockChoice> Stock = ShownStock();
  // The document is called even without a stock, but then its answer is dropped and no control
  // follows.
  const QString Error = FMain.Document().TakeStock(Stock, false, PageNo);
  if (Stock)
    FollowShownStock(Error);
}

void TKXStockCommands::StartOnShownStock(int PageNo)
{
  const std::optional<TKXStockChoice> Stock = ShownStock();
  const QString Error = FMain.Document().StartOnStock(Stock, PageNo);
  if (Stock)
    FollowShownStock(Error);
}

void TKXStockCommands::StartOnDefaultStock(int PageNo)
{
  const TMainSettings& Settings = FMain.MainSettings();
  TSelectSheetPage& StockPage = *FMain.SelectSheet();
  // LocateSheet moves the stock page to the default stock, and ChosenStock below reads the names
  // from there, so this must come first. When the stock is not found, the page starts without one
  // and no warning is shown here.
  if (!FMain.LocateSheet(Settings.mstrDefaultSheetComp, Settings.mstrDefaultSheetType, Settings.mstrDefaultSheetCode) ||
      !StockPage.HasCurrentStock()) {
    FMain.Document().StartOnStock(std::nullopt, PageNo);
    return;
  }
  StockTaken(FMain.Document().StartOnStock(ChosenStock(StockPage.SheetInfo(), false), PageNo));
}

void TKXStockCommands::BeginNewDesign(int Index)
{
  // The two parts are joined as they are, so KXDesignDir must end with a separator.
  FMain.Document().Name(FMain.MainSettings().KXDesignDir + NewDesignFileName);
  FollowNewDesign(Index);
}

void TKXStockCommands::FollowNewDesign(int Index)
{
  FMain.SetFileMenuEnabled();
  // Only the page in front is refreshed: with Index 2 while page 0 is current, the preview is left
  // alone.
  if (Index == FMain.CurrentPageNo() && FMain.CurrentPrvLabel() != nullptr) {
    FMain.CurrentPrvLabel()->SyncFromDesigner();
    FMain.CurrentPrvLabel()->MultiSelectInitialize();
  }
  // The new page has its stock: the data commands follow it.
  FMain.SetDataBtnEnabled();
}

void TKXStockCommands::btnCancelClick()
{
  FMain.SetDataBtnEnabled();
  FMain.HideBackstage();
  // A change of sheet the user walked away from is not carried to the next Confirm.
  FMain.EndStockChange();
}

void TKXStockCommands::ApplyStockToEveryPage()
{
  // Without a current stock the document is still told to take none on every page, and its answer
  // is not shown.
  if (FMain.SelectSheet()->HasCurrentStock())
    TakeChosenStockOnEveryPage();
  else
    FMain.Document().TakeStock(std::nullopt, true);
  FollowStockOnEveryPage();
}

void TKXStockCommands::FollowStockOnEveryPage()
{
  for (const TKXPageModel* Page : FMain.Document().Pages()) {
    if (Page->Stock().SheetInfo.MixLBLCnt > 0) {
      FMain.SetEnabledWhenDifferent(FControls.lbtnDataManager, false);
    } else {
      FMain.SetDataCommandsForPageCount();
    }
  }
  // The strip shows the page in front with its new stock.
  if (FMain.CurrentPrvLabel() != nullptr) {
    FMain.CurrentPrvLabel()->SyncFromDesigner();
    FMain.CurrentPrvLabel()->MultiSelectInitialize();
  }
  FMain.SetFileMenuEnabled();
  // Ends the change of stock, so that the next Confirm starts a new design instead of changing
  // every page again.
  FMain.EndStockChange();
}

void TKXStockCommands::TakeChosenStockOnEveryPage()
{
  // An ordinary stock keeps none of the mixed shapes the preview showed last.
  const bool Mixed = ForgetMixedShapesOfOrdinaryStock(*FMain.SelectSheet());
  // A reference into the preview, read after the mixed shapes were dropped, so the pages get the
  // stock without them.
  const TKXSheetInfo& Stock = FMain.SelectSheet()->SheetPreview()->SheetInfo();
  if (StockTaken(FMain.Document().TakeStock(ChosenStock(Stock, true), true)))
    FollowTakenStock(*FMain.SelectSheet(), FControls, Mixed);
}

bool TKXStockCommands::CloseForNewDesign()
{
  bool Cancelled = false;
  const TKXDesigner* Current = FMain.CurrentDesigner();
  // Only an open, modified design with a current designer raises the question; in other cases the
  // answer is true at once.
  if (FMain.Document().IsOpen() && Current && FMain.Document().Modified()) {
    FMain.KeepMixedPartsAtClose(FMain.SelectSheet()->CurrentStockMixed());
    Cancelled = !FMain.AskToSaveBeforeClosing();
  }
  // Set on both outcomes, so a cancel from an earlier try does not linger.
  FMain.SetClosedCancel(Cancelled);
  return !Cancelled;
}

void TKXStockCommands::ApplyStockAsNewDesign()
{
  const std::optional<TKXStockChoice> Stock = ShownStock();
  const QString Error = FMain.Document().New(Stock, FMain.MainSettings().KXDesignDir + NewDesignFileName);
  // Brings page 0 to the front before FollowNewDesign, which refreshes the preview of the current
  // page.
  FMain.ShowAddedPage(0);
  if (Stock)
    FollowShownStock(Error);
  FollowNewDesign(FMain.CurrentPageNo());
  // A new design starts without the records the previous one was linked to.
  if (FMain.MergeSet().Active() || !FMain.Document().DataLink().mstrCurrentMDBFile.isEmpty())
    FMain.CloseLinkedData();
  FMain.KXDesignerRefreshApply(FMain.CurrentPageNo());
}

// Refuses a mixed stock while the design has linked data, and a stock SheetInfoError objects to,
// each with its own message. No current stock at all is accepted, and the callers deal with that
// case.
bool TKXStockCommands::ShownStockUsable() const
{
  if (!FMain.Document().DataLink().mstrCurrentMDBFile.isEmpty() && FMain.SelectSheet()->CurrentStockMixed()) {
    ShowCatalogMessage(16, FMain.Window());
    return false;
  }
  // A stock no page can take is refused here, before the design is touched.
  if (const QString Error = FMain.SelectSheet()->HasCurrentStock()
                                ? SheetInfoError(FMain.SelectSheet()->SheetPreview()->SheetInfo())
                                : QString();
      !Error.isEmpty()) {
    PresentMessage(FMain.Window(), QStringLiteral("Warning"), Error, TMessageIcon::Warning, TMessageButtons::Ok);
    return false;
  }
  return true;
}

void TKXStockCommands::btnOKClick()
{
  if (!ShownStockUsable())
    return;
  if (FMain.FirstActivation() && FMain.Document().Count() > 0) {
    // Clears the page kept in FStockPage and starts it on the shown stock. This block does not
    // return, so one of the two branches below runs after it as well.
    FMain.ShowPage(FStockPage);
    TKXDesigner* Designer = FMain.CurrentDesigner();
    Designer->SetDesignType(TDesignType::dtKVF);
    Designer->Clear();
    StartOnShownStock(FStockPage);
    // Cleared after the stock is on the page, so that the first undo cannot take the set-up back.
    Designer->Page().Undo().ClearUndo();
    BeginNewDesign(FStockPage);
    FMain.EndFirstActivation();
  }
  if (FMain.ChangingStock()) {
    ApplyStockToEveryPage();
  } else {
    // When the user cancels the save question, the design stays open and the stock does not enter
    // the recent list.
    if (!CloseForNewDesign()) {
      FMain.HideBackstage();
      return;
    }
    ApplyStockAsNewDesign();
  }
  FollowConfirmedStock();
}

void TKXStockCommands::FollowConfirmedStock()
{
  FMain.AddRecentLabelStock();
  FMain.HideBackstage();
  // Reads the stock of the current page and not of the stock page, so it must run after the stock
  // was taken. The word may stand anywhere in the type name, but its case must match.
  if (const TKXDesigner* Current = FMain.CurrentDesigner();
      Current && Current->Page().Stock().TypeName.contains("Kelvi"))
    PresentMessage(FMain.Window(), QString::fromUtf8(":: Kelvi 컬러 인쇄 시 유의사항 ::"),
                   QString::fromUtf8("Kelvi 라벨은 종이 위에 색상이 입혀진 제품입니다.\r\n따라서 일부 어두운 컬러의 "
                                     "제품에는 화면에 보이는 컬러와\r\n인쇄된 색상이 다를 수 있으며, 일반적인 "
                                     "프린터에서는\r\n'흰색' 토너나 잉크가 없기 때문에 흰색은 출력이 되지 "
                                     "않습니다."),
                   TMessageIcon::Information, TMessageButtons::Ok);
}

// Finds a page's own stock in the catalogue again and returns it as a choice, leaving the page
// itself unchanged. The result is none when the stock is not found or ShownStockUsable refuses it,
// and a refusal has already been shown to the user.
std::optional<TKXStockChoice> TKXStockCommands::CatalogueStockOf(const TKXPageModel& Page)
{
  const TKXPageStock& Stock = Page.Stock();
  TSelectSheetPage& StockPage = *FMain.SelectSheet();
  // ChosenStock takes the orientation from this box and not from the page, so the page's own
  // orientation is put there first.
  StockPage.LandScapeBox()->setChecked(Stock.Orientation == QPageLayout::Landscape);
  // A stock the catalogue does not have leaves the design on the stock it
  // read, not on whichever the stock page showed last.
  if (!FMain.LocateSheet(Stock.CompName, Stock.TypeName, Stock.CodeName) || !StockPage.HasCurrentStock() ||
      !ShownStockUsable())
    return std::nullopt;
  ForgetMixedShapesOfOrdinaryStock(StockPage);
  return ChosenStock(StockPage.SheetPreview()->SheetInfo(), true);
}

void TKXStockCommands::FollowStockTakenAgain()
{
  // An empty text stands for a stock already taken: only the nominal size is set and no warning
  // can appear.
  StockTaken(QString());
  TSelectSheetPage& StockPage = *FMain.SelectSheet();
  FollowTakenStock(StockPage, FControls, StockPage.SheetPreview()->SheetInfo().MixLBLCnt > 0);
  FollowStockOnEveryPage();
  FollowConfirmedStock();
}

void TKXStockCommands::ApplyDefaultStock()
{
  TKXDesigner* Designer = FMain.CurrentDesigner();
  // A visible sheet means that the page already has a stock, which the default must not replace.
  if (!Designer || Designer->Sheet().Visible() || FMain.MainSettings().mstrDefaultSheetComp.isEmpty())
    return;
  StartOnDefaultStock(FMain.CurrentPageNo());
  // Still hidden, the page did not get the default stock, so the design is not named and the start
  // picture stays.
  if (!Designer->Sheet().Visible())
    return;
  Designer->Page().Undo().ClearUndo();
  BeginNewDesign(FMain.CurrentPageNo());
  Designer->setFocus();
  FControls.pnPreImg->hide();
}

void TKXStockCommands::btnCodeSearchClick()
{
  QLineEdit* Code = FMain.SelectSheet()->CodeBox();
  // Counts the text as typed, blanks included: two characters are refused, three are searched.
  // Each failed or cancelled search selects the text, so that typing replaces it.
  if (Code->text().length() < ShortestCode) {
    ShowCatalogMessage(10, FMain.Window());
    Code->selectAll();
    return;
  }
  if (frmDM == nullptr)
    return;
  TfrmFindCode Find(frmDM->connQuorvel, FMain.Window());
  if (FMain.MainSettings().mnDefaultFontSize > 0)
    SetFormFont(&Find, FMain.MainSettings().mstrDefaultFont, FMain.MainSettings().mnDefaultFontSize);
  if (!Find.Search(Code->text())) {
    ShowCatalogMessage(11, FMain.Window());
    Code->selectAll();
    return;
  }
  // Accepting is not enough: without a highlighted row there is nothing to copy below.
  if (Find.exec() != QDialog::Accepted || Find.Highlighted() == nullptr) {
    Code->selectAll();
    return;
  }
  const TFoundStock Chosen = *Find.Highlighted();
  // The company is looked up from the type number, as LocateStock needs all three keys.
  FMain.SelectSheet()->LocateStock(Find.CompanyOfType(Chosen.TypeNo), Chosen.TypeNo, Chosen.LablNo);
}
