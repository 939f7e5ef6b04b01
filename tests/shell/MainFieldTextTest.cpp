#include "ClientsDataFile.h"
#include "MainWindowPage.h"

#include "datamerge/KXRecordGridView.h"
#include "datamerge/UDataManager.h"
#include "document/KXDData.h"
#include "editors/KXRadioGroup.h"
#include "platform/KXColorBox.h"
#include "shell/KXMergeSet.h"
#include "support/ModalDialogs.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

// A design page linked, through the data manager, to a data file of three
// clients with a name and a phone number each.
class MainFieldText : public TMainWindowPage {
protected:
  void SetUp() override
  {
    TMainWindowPage::SetUp();
    AddPage(AddressStock());
    FFile = Folders.Path("Clients.sqlite");
    WriteClientsFile(FFile, {"Name", "Phone"},
                     {{QString::fromUtf8("김민수"), "010-1111"}, {"Lee", "010-2222"}, {"Park", "010-3333"}});
  }

  void LinkClients() { LinkDataFile(FFile); }

  TKXData* OnlyField()
  {
    EXPECT_EQ(Page()->ObjectCount(), 1);
    return Page()->ObjectCount() == 1 ? dynamic_cast<TKXData*>(Page()->Objects().back().get()) : nullptr;
  }

  QString FFile;
};

} // namespace

// The load-field tools work only while records are linked to the design.
TEST_F(MainFieldText, TheLoadFieldToolNeedsLinkedRecords)
{
  EXPECT_FALSE(Enabled("btnData"));
  EXPECT_FALSE(Enabled("lbtnData"));
  LinkClients();
  EXPECT_TRUE(Enabled("btnData"));
  EXPECT_TRUE(Enabled("lbtnData"));
  Window->Action("lbtnDataClose")->trigger();
  EXPECT_FALSE(Enabled("lbtnData"));
}

// The tool opens the field dialog: Cancel places nothing; OK places a field
// text showing the chosen field of the focused record, which follows the
// record commands and the grid.
TEST_F(MainFieldText, TheToolPlacesAFieldThatFollowsTheRecords)
{
  LinkClients();
  WhenDialogShows(
      [](QDialog& Dialog) { QTest::mouseClick(Dialog.findChild<QPushButton*>("btnCancel"), Qt::LeftButton); });
  Press("lbtnData");
  EXPECT_EQ(Page()->ObjectCount(), 0);

  QStringList Offered;
  WhenDialogShows([&Offered](QDialog& Dialog) {
    EXPECT_EQ(Dialog.windowTitle(), "Field  Registration information");
    auto* Fields = Dialog.findChild<QComboBox*>("cbFields");
    for (int Item = 0; Item < Fields->count(); ++Item)
      Offered << Fields->itemText(Item);
    EXPECT_EQ(Fields->currentIndex(), 0) << "a new field starts from the first";
    Fields->setCurrentText("Phone");
    Dialog.findChild<TKXRadioGroup*>("rgAlignment")->Item(1)->click();
    Dialog.findChild<TKXColorBox*>("cmbBackColor")->ChooseColor(0x00FFFF);
    EXPECT_FALSE(Dialog.findChild<QCheckBox*>("cbTransparency")->isChecked()) << "a chosen colour fills the box";
    QTest::mouseClick(Dialog.findChild<QPushButton*>("btnOk"), Qt::LeftButton);
  });
  Press("btnData");
  EXPECT_EQ(Offered, QStringList({"Name", "Phone"}));
  TKXData* Field = OnlyField();
  ASSERT_NE(Field, nullptr);
  EXPECT_EQ(Field->DataField(), "Phone");
  EXPECT_EQ(Field->Caption(), "010-1111");
  EXPECT_EQ(Field->Alignment(), taCenter);
  EXPECT_FALSE(Field->Transparent());
  EXPECT_EQ(Field->Color(), 0x00FFFF);
  EXPECT_NEAR(static_cast<double>(Field->ObjectWidthMM()), 30, 0.3);

  Window->Action("lbtnDataNext")->trigger();
  EXPECT_EQ(Field->Caption(), "010-2222");
  Window->Action("lbtnDataLast")->trigger();
  EXPECT_EQ(Field->Caption(), "010-3333");
  QTableView* Grid = Window->MergeSet().dgActiveMemberView;
  Grid->setCurrentIndex(Grid->model()->index(0, Grid->currentIndex().column()));
  EXPECT_EQ(Field->Caption(), "010-1111") << "a row chosen in the grid is the current record";

  // Edited again, the dialog starts from the bound field; Name shows Korean.
  WhenDialogShows([](QDialog& Dialog) {
    auto* Fields = Dialog.findChild<QComboBox*>("cbFields");
    EXPECT_EQ(Fields->currentText(), "Phone");
    Fields->setCurrentText("Name");
    QTest::mouseClick(Dialog.findChild<QPushButton*>("btnOk"), Qt::LeftButton);
  });
  EXPECT_TRUE(Field->ShowPropertyEditor(2));
  EXPECT_EQ(Field->Caption(), QString::fromUtf8("김민수"));

  Window->Action("lbtnDataClose")->trigger();
  EXPECT_EQ(Field->Caption(), "[Name]");
}
