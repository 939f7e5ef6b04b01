#include "DataManagerFixture.h"

#include "datamerge/uPostNoAuto.h"
#include "platform/NavBar.h"
#include "support/LocalHttpServer.h"
#include "support/ModalDialogs.h"
#include "support/ScopedState.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace {

const QString ServicePath = "/addrlink/addrLinkApi.do";
const QString CheckKeyword = "세종특별자치시 한누리대로 411";

QByteArray Answer(const QList<TAddressCandidate>& Found, const QString& ErrorCode = "0")
{
  QJsonArray Rows;
  for (const TAddressCandidate& Candidate : Found)
    Rows.append(
        QJsonObject{{"zipNo", Candidate.zipNo}, {"roadAddr", Candidate.roadAddr}, {"jibunAddr", Candidate.jibunAddr}});
  QJsonObject Results{{"common", QJsonObject{{"errorCode", ErrorCode}, {"errorMessage", "message"}}}};
  if (ErrorCode == "0")
    Results.insert("juso", Rows);
  return QJsonDocument(QJsonObject{{"results", Results}}).toJson();
}

// The road-name address service as a local server: it knows a few keywords,
// finds nothing for the others, and may answer every request with an error.
class TAddressServiceStandIn {
public:
  explicit TAddressServiceStandIn(TLocalHttpServer& Server) : FServer(Server)
  {
    Server.Serve("/", "up");
    Server.ServeQueries(ServicePath, [this](const QUrlQuery& Query) {
      const QString Keyword = Query.queryItemValue("keyword", QUrl::FullyDecoded);
      Asked << Keyword;
      if (!ErrorCode.isEmpty() && (Keyword != CheckKeyword || ErrorOnCheck))
        return Answer({}, ErrorCode);
      if (Keyword == CheckKeyword)
        return Answer({{"30151", "세종특별자치시 한누리대로 411", "세종특별자치시 보람동 1"}});
      return Answer(Known.value(Keyword));
    });
  }

  // Points the internet check and the service at the server; after the
  // test's settings folder is set.
  void Install()
  {
    SetDesignerSetting("DownloadServer", FServer.Url("/").toString());
    SetDesignerSetting("AddressSearchServer", FServer.Url("").toString());
  }

  static void SetDesignerSetting(const QString& Name, const QString& Value)
  {
    TRegistry Registry;
    Registry.OpenKey("\\Software\\Quorvel\\Vanta Mark9_ENG", true);
    Registry.WriteString(Name, Value);
    Registry.Flush();
  }

  QHash<QString, QList<TAddressCandidate>> Known;
  QString ErrorCode;
  bool ErrorOnCheck = false;
  QStringList Asked;

private:
  TLocalHttpServer& FServer;
};

QStringList Column(const QTableWidget* Grid, int Column)
{
  QStringList Texts;
  for (int Row = 0; Row < Grid->rowCount(); ++Row)
    Texts << (Grid->item(Row, Column) ? Grid->item(Row, Column)->text() : QString());
  return Texts;
}

void ChooseField(TfrmPostNoAuto& Window, int Row)
{
  Window.lstFieldName->setCurrentRow(Row);
  QTest::mouseClick(Window.lstFieldName->viewport(), Qt::LeftButton, {},
                    Window.lstFieldName->visualItemRect(Window.lstFieldName->item(Row)).center());
}

} // namespace

class PostNoAutoWindow : public testing::Test {
protected:
  void SetUp() override
  {
    ASSERT_TRUE(FFolder.isValid());
    FService.Install();
    TestPresenter().Reset();
  }

  void Start(const QStringList& Addresses)
  {
    FWindow = std::make_unique<TfrmPostNoAuto>();
    FWindow->SetRecords({"이름", "주소"},
                        [Addresses](const QString& Field) { return Field == "주소" ? Addresses : QStringList(); });
    FWindow->show();
    ChooseField(*FWindow, 1);
  }

  QTemporaryDir FFolder;
  TScopedRegistryFolder FSettings{FFolder.filePath("settings")};
  TLocalHttpServer FServer;
  TAddressServiceStandIn FService{FServer};
  std::unique_ptr<TfrmPostNoAuto> FWindow;
};

TEST_F(PostNoAutoWindow, OneMatchASharedCodeAndAChoiceAmongCandidates)
{
  FService.Known["서울 종로구 사직로 161"] = {
      {"03045", "서울특별시 종로구 사직로 161", "서울특별시 종로구 세종로 1-1"}};
  FService.Known["서울 중구 세종대로 110"] = {
      {"04524", "서울특별시 중구 세종대로 110", "서울특별시 중구 태평로1가 31"},
      {"04524", "서울특별시 중구 세종대로 110 별관", "서울특별시 중구 태평로1가 32"}};
  FService.Known["서울 ORCHARD 1"] = {{"11111", "서울특별시 강남구 ORCHARD 1", "서울특별시 강남구 역삼동 1"},
                                      {"22222", "서울특별시 강북구 ORCHARD 1", "서울특별시 강북구 미아동 1"}};
  Start({"서울 종로구 사직로 161", "서울 중구  세종대로 110", "서울 Orchard 1", "어딘가 모를 곳"});
  FWindow->btnSearch->click();

  EXPECT_EQ(Column(FWindow->dgZipList, TfrmPostNoAuto::ColCode), QStringList({"03045", "04524", "", " "}));
  EXPECT_EQ(Column(FWindow->dgZipList, TfrmPostNoAuto::ColStatus), QStringList({"OK", "OK", "주소선택", "검출실패"}));
  EXPECT_TRUE(FService.Asked.contains("서울 ORCHARD 1"));
  EXPECT_EQ(FWindow->SearchedRows(), 4);

  QMenu* Menu = FWindow->ShowRowCandidates(2);
  ASSERT_NE(Menu, nullptr);
  QStringList Captions;
  for (QAction* Item : Menu->actions())
    if (!Item->isSeparator())
      Captions << Item->text();
  EXPECT_EQ(Captions, QStringList({"11111 서울특별시 강남구 ORCHARD 1", "11111 서울특별시 강남구 역삼동 1",
                                   "22222 서울특별시 강북구 ORCHARD 1", "22222 서울특별시 강북구 미아동 1"}));
  Menu->actions().at(4)->trigger();
  EXPECT_EQ(Column(FWindow->dgZipList, TfrmPostNoAuto::ColCode), QStringList({"03045", "04524", "22222", " "}));
  EXPECT_EQ(FWindow->DecidedCodes(), QStringList({"03045", "04524", "22222", ""}));
  EXPECT_TRUE(TestPresenter().Shown().isEmpty());
}

TEST_F(PostNoAutoWindow, ServiceErrorsStopTheSearchWithAWarning)
{
  FService.ErrorCode = "-999";
  FService.ErrorOnCheck = true;
  Start({"서울 종로구 사직로 161"});
  FWindow->btnSearch->click();
  ASSERT_EQ(TestPresenter().Shown().size(), 1);
  EXPECT_EQ(TestPresenter().Shown()[0].Text,
            "현재 통합 주소검색 사이트에 접속 할 수 없습니다.\n다음에 다시 시도해주세요.");
  EXPECT_EQ(FWindow->SearchedRows(), 0);

  // Another error code on a row's request fails the same way.
  TestPresenter().Reset();
  FService.ErrorCode = "E0005";
  FService.ErrorOnCheck = false;
  FWindow->btnSearch->click();
  ASSERT_EQ(TestPresenter().Shown().size(), 1);
  EXPECT_TRUE(TestPresenter().Shown()[0].Text.contains("E0005"));
  EXPECT_EQ(FWindow->DecidedCodes(), QStringList({""}));
}

TEST_F(PostNoAutoWindow, StopAfterThreeRowsKeepsThoseThree)
{
  QStringList Addresses;
  for (int Row = 0; Row < 10; ++Row) {
    const QString Address = QString("서울 종로구 사직로 %1").arg(Row + 1);
    Addresses << Address;
    FService.Known[Address] = {{QString("0300%1").arg(Row), Address, Address}};
  }
  Start(Addresses);
  QObject::connect(FWindow->pgTotal, &QProgressBar::valueChanged, FWindow.get(), [this](int Value) {
    if (Value == 2)
      FWindow->btnSearchStop->setChecked(true);
  });
  TestPresenter().QueueAnswer(TMessageAnswer::Yes);
  FWindow->btnSearch->click();
  EXPECT_EQ(FWindow->SearchedRows(), 3);
  EXPECT_EQ(FWindow->DecidedCodes(), QStringList({"03000", "03001", "03002"}));
  EXPECT_EQ(Column(FWindow->dgZipList, TfrmPostNoAuto::ColStatus).mid(3), QStringList(7, QString()));
}

// The data manager's hidden entry, shown, opens the window; "적용" writes the
// decided codes into the records.
class AutomaticPostalCodes : public DataManagerTest {
protected:
  void SetUp() override
  {
    DataManagerTest::SetUp();
    FService.Install();
  }

  void TearDown() override
  {
    ForgetPendingDialogActions();
    DataManagerTest::TearDown();
  }

  TLocalHttpServer FServer;
  TAddressServiceStandIn FService{FServer};
};

TEST_F(AutomaticPostalCodes, DecidedCodesAreWrittenIntoANewPostalCodeField)
{
  FService.Known["서울 종로구 사직로 161"] = {
      {"03045", "서울특별시 종로구 사직로 161", "서울특별시 종로구 세종로 1-1"}};
  const QString File = MakeDataFile("clients.sqlite", {"CREATE TABLE Clients (Name VARCHAR(20), Address VARCHAR(80))",
                                                       "INSERT INTO Clients VALUES ('Kim', '서울 종로구 사직로 161')",
                                                       "INSERT INTO Clients VALUES ('Lee', '어딘가 모를 곳')"});
  FManager->ChangePage(3, File, "Clients");
  FManager->biPostNoAuto->setVisible(true);
  bool Opened = false;
  WhenDialogShows([&](QDialog& Dialog) {
    auto* Window = qobject_cast<TfrmPostNoAuto*>(&Dialog);
    if (!Window) {
      ADD_FAILURE() << "another window opened";
      Dialog.reject();
      return;
    }
    Opened = true;
    ChooseField(*Window, 1);
    Window->btnSearch->click();
    Window->btnApply->click();
  });
  FManager->biPostNoAuto->trigger();
  EXPECT_TRUE(Opened);
  EXPECT_EQ(ColumnOf(File, "Clients", "우편번호"), QStringList({"03045", ""}));
}
