/*
 * Tests the two postal-code commands of the data manager: looking up an address for the focused
 * row, and converting a column of old codes to new ones. The codes come from the catalogue, which
 * is cut down to two rows, while the clients live in a SQLite file made by each test. Results are
 * read back from that file, so they count only once written.
 */
#include "DataManagerFixture.h"

#include "datamerge/KXDataGridModel.h"
#include "datamerge/KXDataGridView.h"
#include "datamerge/uZipCode.h"
#include "platform/NavBar.h"
#include "support/ModalDialogs.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace {

// Both rows carry a new code and the old one it replaces, which serves the lookup and the
// conversion alike.
class PostalCodeTasks : public DataManagerTest {
protected:
  void SetUp() override
  {
    DataManagerTest::SetUp();
    FDM.connQuorvel.Execute("DELETE FROM TAZIP");
    FDM.connQuorvel.Execute("INSERT INTO TAZIP (NEW_ZIPCODE, SI, GU, DONG, BUNJI, HO, ZIPCODE) VALUES "
                            "('06234', '서울', '강남구', '역삼1동', '', '', '135-081'), "
                            "('01805', '서울', '노원구', '공릉1.3동', '', '', '139-241')");
  }

  void TearDown() override
  {
    // An action whose dialog never appeared would otherwise wait on and act on a dialog of the
    // next test.
    ForgetPendingDialogActions();
    DataManagerTest::TearDown();
  }
};

} // namespace

TEST_F(PostalCodeTasks, TheSearchHandsCodeAndAddressToTheFocusedCellAndItsNeighbour)
{
  const QString File =
      MakeDataFile("clients.sqlite", {"CREATE TABLE Clients (Name VARCHAR(20), Code VARCHAR(10), Address VARCHAR(80))",
                                      "INSERT INTO Clients VALUES ('Kim', '', '')"});
  FManager->ChangePage(3, File, "Clients");
  FManager->dgMember->setCurrentIndex(FManager->dsMember->index(0, FManager->dsMember->ColumnOfField("Code")));
  FManager->biSearchPost->setVisible(true);
  // Registered before the trigger, because the dialog is handled while trigger() is still running.
  // An unexpected dialog is rejected so that the test fails instead of hanging.
  WhenDialogShows([](QDialog& Dialog) {
    auto* ZipCode = qobject_cast<TfrmZipCode*>(&Dialog);
    if (!ZipCode) {
      ADD_FAILURE() << "another window opened";
      Dialog.reject();
      return;
    }
    ZipCode->pgc1->setCurrentIndex(0);
    ZipCode->cbGubun->setCurrentIndex(1);
    ZipCode->edKeyword->setText("역삼");
    ZipCode->btnJiSearch->click();
    ZipCode->rbZipAndAddr->setChecked(true);
    ZipCode->btnOK->click();
  });
  FManager->biSearchPost->trigger();
  EXPECT_EQ(ColumnOf(File, "Clients", "Code"), QStringList({"06234"}));
  // The two trailing spaces belong to the expected address; the row's BUNJI and HO are empty.
  EXPECT_EQ(ColumnOf(File, "Clients", "Address"), QStringList({"서울 강남구 역삼1동  "}));
}

TEST_F(PostalCodeTasks, OldCodesAreConvertedAndUnknownOnesLeftEmptyAndCounted)
{
  // Kim's code is known and Lee's is not. Park already has a new code, which must stay 99999
  // although 139-241 would give 01805. Choi's old code reads ' OR '1'='1 and has to be looked up
  // as plain text, matching nothing. The count in the message is therefore 2, for Lee and Choi.
  const QString File =
      MakeDataFile("old.sqlite", {"CREATE TABLE Clients (Name VARCHAR(20), [구 우편] VARCHAR(7), [신 우편] VARCHAR(6))",
                                  "INSERT INTO Clients VALUES ('Kim', '135-081', NULL)",
                                  "INSERT INTO Clients VALUES ('Lee', '999-999', NULL)",
                                  "INSERT INTO Clients VALUES ('Park', '139-241', '99999')",
                                  "INSERT INTO Clients VALUES ('Choi', ''' OR ''1''=''1', NULL)"});
  FManager->ChangePage(3, File, "Clients");
  FManager->biTransZip->setVisible(true);
  FManager->biTransZip->trigger();
  EXPECT_EQ(ColumnOf(File, "Clients", "신 우편"), QStringList({"06234", "", "99999", ""}));
  ASSERT_EQ(TestPresenter().Shown().size(), 1);
  EXPECT_TRUE(TestPresenter().Shown()[0].Text.contains("2"));
  // A second conversion changes nothing that the first one wrote.
  FManager->biTransZip->trigger();
  EXPECT_EQ(ColumnOf(File, "Clients", "신 우편"), QStringList({"06234", "", "99999", ""}));
}
