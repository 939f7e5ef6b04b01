/*
 * Tests the postal-code window, which searches parcel addresses in the local catalogue and road
 * addresses by posting to a script. Each test gets its own temporary folder with a copy of the
 * catalogue and its own settings, and a local HTTPS server plays the script. The server's address
 * reaches the window through a setting. Tests fill in the controls, click search, and then check
 * the grid, the messages and what was posted to the server.
 */
#include "common/UDataManagement.h"
#include "datamerge/KXPostalServices.h"
#include "datamerge/uZipCode.h"
#include "platform/Registry.h"
#include "platform/db/DbConnection.h"
#include "support/AnsweringMessagePresenter.h"
#include "support/LocalHttpServer.h"
#include "support/ScopedState.h"
#include "support/TestCertificate.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Replies begin with these two lines, and the expected results hold no trace of them, so the rows
// proper start after the second line break.
const QString ReplyHead = "HTTP-LIKE HEAD\r\nsecond line\n";

// Writes under a different key from the one SavedSetting reads: the server address is kept apart
// from the choices the window saves. The key is created if it is missing.
void SetDesignerSetting(const QString& Name, const QString& Value)
{
  TRegistry Registry;
  Registry.OpenKey("\\Software\\Quorvel\\Vanta Mark9_ENG", true);
  Registry.WriteString(Name, Value);
  Registry.Flush();
}

int SavedSetting(const QString& Name)
{
  TRegistry Registry;
  Registry.OpenKeyReadOnly("\\Software\\Quorvel\\Vanta Mark9");
  return Registry.ReadInteger(Name);
}

// item() returns null for a cell that was never filled, so this relies on every row having an item
// in the column asked for.
QStringList Column(const QTableWidget* Grid, int Column)
{
  QStringList Texts;
  for (int Row = 0; Row < Grid->rowCount(); ++Row)
    Texts << Grid->item(Row, Column)->text();
  return Texts;
}

} // namespace

// The postal-code window over a copy of the catalogue holding a few dongs,
// and the postal search script played by a local server.
class ZipCodeWindow : public testing::Test {
protected:
  void SetUp() override
  {
    ASSERT_TRUE(FFolder.isValid());
    const QString Catalogue = FFolder.filePath("Quorvel.sqlite");
    ASSERT_TRUE(QFile::copy(CatalogueFilePath(), Catalogue));
    // A copy takes over the permissions of its source, so a read-only catalogue would give a copy
    // in which the DELETE below fails.
    QFile::setPermissions(Catalogue, QFile::ReadOwner | QFile::WriteOwner);
    FDM.connQuorvel.Open(Catalogue);
    FDM.connQuorvel.Execute("DELETE FROM TAZIP");
    // The values are new code, SI, GU, DONG, BUNJI and old code. Names such as 면목3.8동 stand for
    // merged dongs, and two rows have no old code.
    const char* const Rows[][6] = {
        {"02101", "서울", "중랑구", "면목3.8동", "", "135-503"}, {"02102", "서울", "중랑구", "면목2동", "", "135-502"},
        {"01805", "서울", "노원구", "공릉1.3동", "", "139-241"}, {"01806", "서울", "노원구", "공릉2동", "", ""},
        {"12345", "서울", "강남구", "역삼1동", "", "135-081"},   {"48058", "부산", "해운대구", "우1동", "", ""},
    };
    for (const auto& Row : Rows)
      FDM.connQuorvel.Execute(
          "INSERT INTO TAZIP (NEW_ZIPCODE, SI, GU, DONG, BUNJI, ZIPCODE) VALUES (:code, :si, "
          ":gu, :dong, :bunji, :old)",
          {{"code", Row[0]}, {"si", Row[1]}, {"gu", Row[2]}, {"dong", Row[3]}, {"bunji", Row[4]}, {"old", Row[5]}});
    // The address is known only once the server runs, so it is stored here, ahead of any window.
    // The presenter is shared by the tests and would still hold earlier messages without the
    // reset.
    SetDesignerSetting("PostalSearchServer", FServer.Url("").toString());
    TestPresenter().Reset();
  }

  // Closes the catalogue before the temporary folder that holds it is removed.
  void TearDown() override { FDM.connQuorvel.Close(); }

  std::unique_ptr<TfrmZipCode> Open()
  {
    auto Window = std::make_unique<TfrmZipCode>(FDM);
    Window->show();
    return Window;
  }

  // Kind 0 looks for a postal code and 1 for a dong. The province and district boxes are left
  // alone, so a choice made there goes on narrowing later searches.
  void SearchParcels(TfrmZipCode& Window, int Kind, const QString& Keyword)
  {
    Window.pgc1->setCurrentIndex(0);
    Window.cbGubun->setCurrentIndex(Kind);
    Window.edKeyword->setText(Keyword);
    Window.btnJiSearch->click();
  }

  // Declared first, because the settings folder is built from its path and because it has to
  // outlive the members after it.
  QTemporaryDir FFolder;
  TScopedRegistryFolder FSettings{FFolder.filePath("settings")};
  TfrmDM FDM;
  TLocalHttpServer FServer{TrustedTestCertificate()};
};

TEST_F(ZipCodeWindow, ParcelSearchFindsCodesAndDongsWithRetriesAndBoundKeywords)
{
  auto Window = Open();
  struct TCase {
    int Kind;
    QString Keyword;
    QStringList Codes;
  };
  // The hyphen in 123-45 is dropped to find 12345. The keyword 1동 occurs in 역삼1동 and 우1동 but not
  // in 공릉1.3동. Asking for 면목3동 has to reach 면목3.8동, and 공릉3 has to reach 공릉1.3동.
  const TCase Cases[] = {
      {0, "123-45", {"12345"}},
      {1, "역삼", {"12345"}},
      // Found only anywhere in the dong.
      {1, "1동", {"48058", "12345"}},
      // Found under the merged dong's new name.
      {1, "면목3동", {"02101"}},
      {1, "공릉3", {"01805"}},
      // Quotes and wildcards are part of the keyword, never of the statement.
      {1, "역삼' OR '1'='1", {}},
      {1, "%", {"02101", "02102", "01805", "01806", "12345", "48058"}},
  };
  for (const TCase& Case : Cases) {
    SearchParcels(*Window, Case.Kind, Case.Keyword);
    QStringList Codes = Column(Window->dbgZipcode, 0);
    QStringList Expected = Case.Codes;
    // Both lists are sorted, as the order of the rows is not part of this check.
    Codes.sort();
    Expected.sort();
    EXPECT_EQ(Codes, Expected) << Case.Keyword.toStdString();
  }
  EXPECT_TRUE(TestPresenter().Shown().isEmpty());

  SearchParcels(*Window, 1, "역삼");
  EXPECT_EQ(Window->dbgZipcode->item(0, 1)->text(), "서울 강남구 역삼1동  ");
  // The province narrows the districts and the search.
  Window->cbAddrDo->setCurrentText("서울");
  // Four entries are a leading one and the three districts of 서울; the one in 부산 is left out. An
  // empty keyword then lists everything in the chosen district.
  EXPECT_EQ(Window->cbAddrSi->count(), 4);
  Window->cbAddrSi->setCurrentText("노원구");
  SearchParcels(*Window, 1, "");
  EXPECT_EQ(Column(Window->dbgZipcode, 0), QStringList({"01805", "01806"}));
}

TEST_F(ZipCodeWindow, AnInvalidPostalCodeIsRefusedWithoutASearch)
{
  auto Window = Open();
  SearchParcels(*Window, 1, "역삼");
  SearchParcels(*Window, 0, "1234");
  ASSERT_EQ(TestPresenter().Shown().size(), 1);
  EXPECT_EQ(TestPresenter().Shown()[0].Text, "올바른 우편번호가 아닙니다. 확인 후 다시 검색해 주십시오.");
  // The single row found by the first search is still there, which shows that the refusal came
  // before the grid was touched.
  EXPECT_EQ(Window->dbgZipcode->rowCount(), 1);
}

TEST_F(ZipCodeWindow, RoadSearchPostsTheQueryAndShowsTheScriptsRows)
{
  // Fields are separated by bars and rows by <br>. The last field holds the main and sub number:
  // 123&0 is shown as 123, and 123&4 as 123-4.
  FServer.Serve(
      "/batch/zipcode_result2.php",
      (ReplyHead + "12345|서울특별시|강남구||테헤란로|123&0<br>12345|서울특별시|강남구||테헤란로|123&4<br>").toUtf8());
  auto Window = Open();
  Window->pgc1->setCurrentIndex(1);
  Window->cbSTATE->setCurrentIndex(2);
  Window->edLogAddr->setText("서울 강남구 테헤란로 123-4");
  Window->btnDoSearch->click();
  EXPECT_EQ(Column(Window->dbgZipcode, 1),
            QStringList({"서울특별시 강남구 테헤란로 123", "서울특별시 강남구 테헤란로 123-4"}));
  const QList<QByteArray> Posted = FServer.Posted("/batch/zipcode_result2.php");
  ASSERT_EQ(Posted.size(), 1);
  EXPECT_TRUE(Posted[0].contains("name=\"query\""));
  // The typed address is taken apart before it is sent: the road and the main number 123 become
  // separate conditions.
  EXPECT_TRUE(Posted[0].contains(QString("and road_name = '테헤란로' and building_num = '123'").toUtf8()));

  // Both go to the clipboard, the code first.
  Window->dbgZipcode->setCurrentCell(1, 0);
  Window->rbZipAndAddr->setChecked(true);
  Window->btnCopytoClip->click();
  EXPECT_EQ(QApplication::clipboard()->text(), "12345 서울특별시 강남구 테헤란로 123-4");
  Window->rbAddress->setChecked(true);
  EXPECT_EQ(Window->GetZipCodeAddr(), "서울특별시 강남구 테헤란로 123-4");

  // An address the parser cannot read sends nothing.
  Window->edLogAddr->setText("서울");
  Window->btnDoSearch->click();
  EXPECT_EQ(Window->dbgZipcode->rowCount(), 0);
  ASSERT_FALSE(TestPresenter().Shown().isEmpty());
  EXPECT_EQ(TestPresenter().Shown().last().Text, "주소 입력 오류입니다.!");
  // Still one, the request of the first search. The grid was emptied all the same, so old rows do
  // not stand beside the error.
  EXPECT_EQ(FServer.Posted("/batch/zipcode_result2.php").size(), 1);
}

// A hostile script's rows without a postal code are left out, an answer past
// its size bound is refused, and a quote look-alike never reaches the query.
TEST_F(ZipCodeWindow, RoadSearchTakesOnlyPostalCodesWithinTheAnswersBound)
{
  const QString Path = "/batch/zipcode_result2.php";
  auto Window = Open();
  Window->pgc1->setCurrentIndex(1);
  Window->cbSTATE->setCurrentIndex(0);
  // The first row has a formula and 5000 letters where the code belongs; only the second, with
  // 06236, may reach the grid.
  FServer.Serve(Path, (ReplyHead + "=HYPERLINK(\"http://x.invalid\",\"" + QString(5000, 'a') +
                       "\")|서울특별시|강남구||테헤란로|1&0<br>06236|서울특별시|강남구||테헤란로|2&0<br>")
                          .toUtf8());
  // The apostrophe look-alike and the equals sign are both dropped before the query is built, so
  // OR 1=1 arrives as OR 11 inside the quoted pattern.
  Window->edRoadName->setText(QString::fromUtf8("테헤란로\u02BC OR 1=1"));
  Window->btnDoSearch->click();
  EXPECT_EQ(Column(Window->dbgZipcode, 0), QStringList({"06236"}));
  ASSERT_EQ(FServer.Posted(Path).size(), 1);
  EXPECT_TRUE(FServer.Posted(Path)[0].contains(QString("road_name like '%테헤란로 OR 11%'").toUtf8()));
  EXPECT_TRUE(TestPresenter().Shown().isEmpty());

  // Offers 2^30 bytes against a bound of 1048576. The row from the previous search has to go as
  // well, and the one message names the address and the bound.
  FServer.ServeGenerated(Path, qint64{1} << 30);
  Window->btnDoSearch->click();
  EXPECT_EQ(Window->dbgZipcode->rowCount(), 0);
  ASSERT_EQ(TestPresenter().Shown().size(), 1);
  EXPECT_EQ(TestPresenter().Shown()[0].Text, "네트워크 환경이 불안정 합니다.\n(" + FServer.Url(Path).toDisplayString() +
                                                 " sent more than 1048576 bytes.)");
}

TEST_F(ZipCodeWindow, ADistrictListComesFromTheScriptAndMissingInputIsAskedFor)
{
  FServer.Serve("/batch/zipcode_gugun.php", (ReplyHead + "강남구<br>강동구<br>").toUtf8());
  auto Window = Open();
  Window->pgc1->setCurrentIndex(1);
  Window->cbSTATE->setCurrentIndex(1);
  // No province is chosen yet, so this click must ask for one instead of searching.
  Window->btnDoSearch->click();
  ASSERT_EQ(TestPresenter().Shown().size(), 1);
  EXPECT_EQ(TestPresenter().Shown()[0].Text, "시도를 입력하세요!");
  Window->cbDo->setCurrentText("서울특별시");
  // Three entries are a leading one and the two districts served, so index 1 below is the first
  // real district. The dong box opens only once a district is chosen.
  EXPECT_EQ(Window->cbSi->count(), 3);
  EXPECT_FALSE(Window->edDong->isEnabled());
  Window->cbSi->setCurrentIndex(1);
  EXPECT_TRUE(Window->edDong->isEnabled());
  Window->btnDoSearch->click();
  EXPECT_EQ(TestPresenter().Shown().last().Text, "도로명을 입력하세요!");
  EXPECT_TRUE(FServer.Posted("/batch/zipcode_result2.php").isEmpty());
}

// A road name of signs alone would ask the script for its whole table; it
// is refused with a message and nothing is sent, in each kind of search.
TEST_F(ZipCodeWindow, ARoadNameWithoutALetterOrDigitIsRefusedWithoutASearch)
{
  FServer.Serve("/batch/zipcode_gugun.php", (ReplyHead + "강남구<br>").toUtf8());
  auto Window = Open();
  Window->pgc1->setCurrentIndex(1);
  // Province and district are filled in first, so that the searches needing them get as far as
  // checking the road name.
  Window->cbDo->setCurrentText("서울특별시");
  Window->cbSi->setCurrentText("강남구");
  // Each kind is paired with the box it reads. The third text mixes a wildcard, an apostrophe
  // look-alike, a space and a hyphen, none of which counts as a letter or digit.
  const struct {
    int Kind;
    QLineEdit* Box;
    QString Text;
  } Cases[] = {
      {0, Window->edRoadName, "'"},
      {0, Window->edRoadName, "%"},
      {0, Window->edRoadName, QString::fromUtf8("%\u02BC -")},
      {1, Window->edDong, "'%'"},
      {3, Window->edDong2, "% %"},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Text.toStdString());
    TestPresenter().Reset();
    Window->cbSTATE->setCurrentIndex(Case.Kind);
    Case.Box->setText(Case.Text);
    Window->btnDoSearch->click();
    ASSERT_EQ(TestPresenter().Shown().size(), 1);
    EXPECT_EQ(TestPresenter().Shown()[0].Text, "도로명은 글자나 숫자로 입력하세요!");
  }
  EXPECT_TRUE(FServer.Posted("/batch/zipcode_result2.php").isEmpty());
}

// An unreachable script warns with the network's reason; a plain address is
// refused by its setting before anything is sent, as the script is asked
// over HTTPS only.
TEST_F(ZipCodeWindow, AnUnreachableOrPlainScriptWarnsAndLeavesTheGridEmpty)
{
  // The first address is one where no server is expected to answer. The second is the running
  // server with its scheme changed to http, so a request would get as far as the server. Only the
  // start of each message is compared, since the rest depends on the network or the port.
  const struct {
    QString Address;
    QString Told;
  } Cases[] = {
      {"https://127.0.0.1:1", "네트워크 환경이 불안정 합니다.\n("},
      {FServer.Url("").toString().replace("https:", "http:"),
       "네트워크 환경이 불안정 합니다.\n(The setting 'PostalSearchServer' names http://127.0.0.1, which is not an "
       "HTTPS address"},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Address.toStdString());
    TestPresenter().Reset();
    SetDesignerSetting("PostalSearchServer", Case.Address);
    auto Window = Open();
    Window->pgc1->setCurrentIndex(1);
    Window->cbSTATE->setCurrentIndex(0);
    Window->edRoadName->setText("테헤란로");
    Window->btnDoSearch->click();
    EXPECT_EQ(Window->dbgZipcode->rowCount(), 0);
    ASSERT_EQ(TestPresenter().Shown().size(), 1);
    EXPECT_TRUE(TestPresenter().Shown()[0].Text.startsWith(Case.Told)) << TestPresenter().Shown()[0].Text.toStdString();
    EXPECT_EQ(TestPresenter().Shown()[0].Icon, TMessageIcon::Warning);
  }
  // Checked after both cases, so the plain address must not have led to even an attempted request.
  EXPECT_EQ(FServer.RequestCount(), 0);
}

TEST_F(ZipCodeWindow, ThePageAndSearchKindAreKeptBetweenLookups)
{
  {
    auto Window = Open();
    // First open: the road-name page with the simple road search.
    EXPECT_EQ(Window->pgc1->currentIndex(), 1);
    EXPECT_EQ(Window->cbSTATE->currentIndex(), 3);
    Window->cbSTATE->setCurrentIndex(2);
    // Leaving by Cancel has to save the choices just as OK does further down.
    Window->btnCancel->click();
  }
  // The first value is the page and the second the kind of search on that page. Both pages share
  // the second: it comes from cbSTATE here and from cbGubun after the next window.
  EXPECT_EQ(SavedSetting("ZipCodeGubun"), 1);
  EXPECT_EQ(SavedSetting("ZipCodeSearchGubun"), 2);
  {
    auto Window = Open();
    EXPECT_EQ(Window->cbSTATE->currentIndex(), 2);
    EXPECT_TRUE(Window->edLogAddr->isVisibleTo(Window.get()));
    Window->pgc1->setCurrentIndex(0);
    Window->cbGubun->setCurrentIndex(0);
    Window->btnOK->click();
  }
  EXPECT_EQ(SavedSetting("ZipCodeGubun"), 0);
  EXPECT_EQ(SavedSetting("ZipCodeSearchGubun"), 0);
  auto Window = Open();
  EXPECT_EQ(Window->pgc1->currentIndex(), 0);
  // The caption for a postal code shows that kind 0 was restored on the parcel page too, not just
  // the page itself.
  EXPECT_EQ(Window->lbKeyword->text(), "우편번호:");
}
