/*
 * Checks which data commands the main window enables as the stock, the linked data file and the
 * chosen label change. The fixture reads the enabled commands back as a list of names, so a test
 * compares the whole set at once with one of two expected lists or with an empty one. The tests
 * either drive the window through its actions and label handler, or edit the page's stock directly
 * and then ask for a refresh.
 */
#include "ClientsDataFile.h"
#include "MainWindowPage.h"
#include "designer/PageSupport.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>

namespace {

class DataCommandsStateTest : public TMainWindowPage {
protected:
  // The result follows the order of the names below, and QStringList compares element by element,
  // so the expected lists must keep that order.
  QStringList EnabledDataCommands() const
  {
    QStringList enabled;
    for (const char* name : {"lbtnDataManager", "lbtnDataClose", "lbtnDataWizard", "lbtnDataFirst", "lbtnDataPre",
                             "lbtnDataSearch", "lbtnDataNext", "lbtnDataLast"})
      if (Enabled(name))
        enabled << name;
    return enabled;
  }

  // The page buttons of the label-paper tab, and the sheet picture shown in
  // their place while they are locked.
  bool LabelPaperEnabled() const
  {
    // One disabled button is enough for false, so a false result does not prove that all five are
    // locked.
    for (const char* name : {"btnNewPage", "btnPageDel", "btnCopyPage", "btnNowPaste", "btnAllPaste"})
      if (!Enabled(name))
        return false;
    return true;
  }
  // isHidden reads the label's own state, so the answer does not depend on its parents being on
  // screen, as isVisible would.
  bool SheetPictureShown() const { return !Window->findChild<QLabel*>("pnPreImg")->isHidden(); }

  void ChooseLabelOnPreview() { Window->KXPrvLabelAfterLabelChange(Window->CurrentPrvLabel(), 1); }
};

const QStringList Everything{"lbtnDataManager", "lbtnDataClose",  "lbtnDataWizard", "lbtnDataFirst",
                             "lbtnDataPre",     "lbtnDataSearch", "lbtnDataNext",   "lbtnDataLast"};
const QStringList OnlyManagerAndWizard{"lbtnDataManager", "lbtnDataWizard"};

} // namespace

TEST_F(DataCommandsStateTest, LinkedDataEnablesTheRecordCommandsAndLocksTheLabelPaperUntilClosed)
{
  AddPage(AddressStock());
  ChooseLabelOnPreview();
  EXPECT_EQ(EnabledDataCommands(), OnlyManagerAndWizard);
  EXPECT_TRUE(LabelPaperEnabled());
  EXPECT_FALSE(SheetPictureShown());

  const QString file = Folders.Path("Clients.sqlite");
  WriteClientsFile(file, {"Name"}, {{"Kim"}, {"Lee"}});
  LinkDataFile(file);
  EXPECT_EQ(EnabledDataCommands(), Everything);
  EXPECT_FALSE(LabelPaperEnabled());
  EXPECT_TRUE(SheetPictureShown());
  ChooseLabelOnPreview();
  EXPECT_FALSE(LabelPaperEnabled()) << "choosing a label keeps the stock locked while data is linked";

  Window->Action("lbtnDataClose")->trigger();
  EXPECT_EQ(EnabledDataCommands(), OnlyManagerAndWizard);
  EXPECT_TRUE(LabelPaperEnabled());
  EXPECT_FALSE(SheetPictureShown());
}

TEST_F(DataCommandsStateTest, APageWithoutStockOrWithAMixedSheetHasNoDataCommands)
{
  AddPage(AddressStock());
  ChangeStock(Page()->Page(), [](TKXPageStock& Stock) { Stock.SheetInfo.LabelName.clear(); });
  Window->SetDataBtnEnabled();
  EXPECT_EQ(EnabledDataCommands(), QStringList());

  // The name comes back first, so that the count of 2 alone accounts for the empty list below.
  ChangeStock(Page()->Page(), [&](TKXPageStock& Stock) { Stock.SheetInfo = AddressStock(); });
  ChangeStock(Page()->Page(), [&](TKXPageStock& Stock) { Stock.SheetInfo.MixLBLCnt = 2; });
  Window->SetDataBtnEnabled();
  EXPECT_EQ(EnabledDataCommands(), QStringList());

  ChangeStock(Page()->Page(), [&](TKXPageStock& Stock) { Stock.SheetInfo.MixLBLCnt = 0; });
  Window->SetDataBtnEnabled();
  EXPECT_EQ(EnabledDataCommands(), OnlyManagerAndWizard);
}

// A new design on a stock chosen on the stock page offers data at once, and
// the manager opens from the ribbon.
TEST_F(DataCommandsStateTest, AStockChosenForANewDesignEnablesTheManagerAndTheWizard)
{
  StartOnChosenStock("Avery", "Address Labels", "5160");
  // A fatal assertion inside a helper only returns from that helper, so the test has to stop
  // itself here.
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(EnabledDataCommands(), OnlyManagerAndWizard);
  bool ManagerShown = false;
  Window->ShowDataManager = [&ManagerShown](TfrmDataManager&) { ManagerShown = true; };
  Window->Action("lbtnDataManager")->trigger();
  EXPECT_TRUE(ManagerShown);
}
