#include "DataManagerFixture.h"

#include "datamerge/uPostNoAuto.h"
#include "platform/NavBar.h"
#include "support/LocalHttpServer.h"
#include "support/ModalDialogs.h"
#include "support/Sanitizers.h"
#include "support/ScopedState.h"
#include "support/TestCertificate.h"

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

// The menu's entries without its separators.
QStringList Captions(const QMenu& Menu)
{
  QStringList Texts;
  for (const QAction* Item : Menu.actions())
    if (!Item->isSeparator())
      Texts << Item->text();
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
  TLocalHttpServer FServer{TrustedTestCertificate()};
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
  EXPECT_EQ(Captions(*Menu), QStringList({"11111 서울특별시 강남구 ORCHARD 1", "11111 서울특별시 강남구 역삼동 1",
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
            "현재 통합 주소검색 사이트에 접속 할 수 없습니다.\n다음에 다시 시도해주세요.\n(-999 message)");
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

// A flood of candidates offers only as many as were asked for, and a code
// that is no postal code never becomes a row's code.
TEST_F(PostNoAutoWindow, CandidatesAreBoundedAndOnlyPostalCodesAreTaken)
{
  QList<TAddressCandidate> Flood;
  for (int Number = 0; Number < 5000; ++Number)
    Flood.append({QString::number(10000 + Number), QString("R%1").arg(Number), QString("J%1").arg(Number)});
  const QString Hyperlink = "=HYPERLINK(\"http://x.invalid/\",\"" + QString(5000, 'a') + "\")";
  const struct {
    QString Address;
    QList<TAddressCandidate> Found;
    QString Code;
    QString Status;
  } Cases[] = {
      {"서울 종로구 사직로 1", Flood, "", "주소선택"},
      {"서울 종로구 사직로 2",
       {{Hyperlink, "서울특별시 종로구 사직로 2", "서울특별시 종로구 세종로 2"}},
       " ",
       "검출실패"},
      {"서울 종로구 사직로 3",
       {{"12345\n", "서울특별시 종로구 사직로 3", "서울특별시 종로구 세종로 3"},
        {"１２３４５", "서울특별시 종로구 사직로 3", "서울특별시 종로구 세종로 3"},
        {"03045", "서울특별시 종로구 사직로 3", "서울특별시 종로구 세종로 3"}},
       "03045",
       "OK"},
      {"서울 종로구 사직로 4",
       {{"110-034", "서울특별시 종로구 사직로 4", "서울특별시 종로구 세종로 4"}},
       "110-034",
       "OK"},
  };
  QStringList Addresses;
  for (const auto& Case : Cases) {
    Addresses << Case.Address;
    FService.Known[Case.Address] = Case.Found;
  }
  Start(Addresses);
  FWindow->btnSearch->click();
  EXPECT_TRUE(TestPresenter().Shown().isEmpty()) << TestPresenter().Shown().value(0).Text.toStdString();
  for (int Row = 0; Row < static_cast<int>(std::size(Cases)); ++Row) {
    SCOPED_TRACE(Row);
    EXPECT_EQ(Column(FWindow->dgZipList, TfrmPostNoAuto::ColCode)[Row], Cases[Row].Code);
    EXPECT_EQ(Column(FWindow->dgZipList, TfrmPostNoAuto::ColStatus)[Row], Cases[Row].Status);
  }

  QMenu* Menu = FWindow->ShowRowCandidates(0);
  ASSERT_NE(Menu, nullptr);
  const QStringList Offered = Captions(*Menu);
  ASSERT_EQ(Offered.size(), 2 * FWindow->mnMitLimit + 1);
  EXPECT_EQ(Offered.front(), "10000 R0");
  EXPECT_EQ(Offered.at(2 * FWindow->mnMitLimit - 1), "10029 J29");
  EXPECT_EQ(Offered.back(), "[ 검색 결과 값이 너무 많습니다. 값을 확인 후 다시 입력해주세요. ]");
}

// Each answer past its bounds ends the search with a warning that says why,
// and no row gets a code.
TEST_F(PostNoAutoWindow, AnswersPastTheirBoundsStopTheSearchWithTheirReason)
{
  const QString Address = "서울 종로구 사직로 161";
  QList<TAddressCandidate> Flood;
  for (int Number = 0; Number < 50000; ++Number)
    Flood.append({"03045", QString("서울특별시 종로구 사직로 %1").arg(Number), "서울특별시 종로구 세종로 1"});
  const struct {
    const char* Name;
    std::function<void(TLocalHttpServer&, TAddressServiceStandIn&)> Break;
    QString Reason;
    // The bound a case is about is the tight one, so a loaded or sanitized
    // run cannot trip the other first.
    int DeadlineMs = LooseBoundMs(10000);
    int SilenceMs = LooseBoundMs(10000);
  } Cases[] = {
      {"50,000 candidates", [&](TLocalHttpServer&, TAddressServiceStandIn& S) { S.Known[Address] = Flood; },
       "sent more than 1048576 bytes.)"},
      {"endless", [](TLocalHttpServer& S, TAddressServiceStandIn&) { S.ServeGenerated(ServicePath, qint64{1} << 30); },
       "sent more than 1048576 bytes.)"},
      {"trickle", [](TLocalHttpServer& S, TAddressServiceStandIn&) { S.TrickleOn(ServicePath, 20); },
       "did not finish within 1 s.)", 1000},
      {"silent", [](TLocalHttpServer& S, TAddressServiceStandIn&) { S.StaySilentOn(ServicePath); },
       "did not answer within 500 ms.)", LooseBoundMs(10000), 500},
      {"other host",
       [](TLocalHttpServer& S, TAddressServiceStandIn&) {
         QUrl OtherHost = S.Url(ServicePath);
         OtherHost.setHost("localhost");
         S.RedirectOn(ServicePath, OtherHost);
       },
       "which is not the same scheme, host and port.)"},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    TestPresenter().Reset();
    TLocalHttpServer Server{TrustedTestCertificate()};
    TAddressServiceStandIn Service(Server);
    Service.Install();
    Case.Break(Server, Service);
    Start({Address});
    FWindow->mServiceLimits.DeadlineMs = Case.DeadlineMs;
    FWindow->mServiceLimits.SilenceMs = Case.SilenceMs;
    FWindow->btnSearch->click();
    ASSERT_EQ(TestPresenter().Shown().size(), 1);
    EXPECT_TRUE(TestPresenter().Shown()[0].Text.endsWith(Case.Reason)) << TestPresenter().Shown()[0].Text.toStdString();
    // The address is quoted without its query, which carries the service key.
    EXPECT_FALSE(TestPresenter().Shown()[0].Text.contains("confmKey")) << TestPresenter().Shown()[0].Text.toStdString();
    EXPECT_FALSE(Column(FWindow->dgZipList, TfrmPostNoAuto::ColStatus).contains("OK"));
    EXPECT_TRUE(FWindow->btnSearch->isEnabled());
  }
}

// The service's key travels in the request, so a plain address is refused by
// its setting before anything is sent.
TEST_F(PostNoAutoWindow, APlainHttpServiceIsRefusedBeforeItsKeyIsSent)
{
  FService.SetDesignerSetting("AddressSearchServer", FServer.Url("").toString().replace("https:", "http:"));
  Start({"서울 종로구 사직로 161"});
  FWindow->btnSearch->click();
  ASSERT_EQ(TestPresenter().Shown().size(), 1);
  EXPECT_TRUE(TestPresenter().Shown()[0].Text.contains(
      "The setting 'AddressSearchServer' names http://127.0.0.1, which is not an HTTPS address"))
      << TestPresenter().Shown()[0].Text.toStdString();
  EXPECT_EQ(FServer.RequestCount(ServicePath), 0);
  EXPECT_FALSE(Column(FWindow->dgZipList, TfrmPostNoAuto::ColStatus).contains("OK"));
}

// An address that found nothing as typed is searched again by a keyword
// rebuilt from its parts ("서울특별시 종로구 관훈동 198-N"), whose words pick a
// candidate: a parcel address they cover decides before road addresses, and
// only a single mark of the deciding kind is taken.
TEST_F(PostNoAutoWindow, ARebuiltKeywordTakesTheOneCandidateItsWordsCover)
{
  const auto Parcel = [](const QString& Code, const QString& Number) {
    return TAddressCandidate{Code, "서울특별시 종로구 인사동길 " + Code.right(2) + " (관훈동)",
                             "서울특별시 종로구 관훈동 " + Number + " 관훈빌딩"};
  };
  const auto Road = [](const QString& Code, const QString& Number) {
    return TAddressCandidate{Code, "서울특별시 종로구 관훈동 " + Number + " " + Code.right(1) + "층",
                             "서울특별시 종로구 낙원동 " + Code.right(2)};
  };
  const auto Other = [](const QString& Code) {
    return TAddressCandidate{Code, "서울특별시 종로구 율곡로 " + Code.right(2), "서울특별시 종로구 와룡동 1"};
  };
  const struct {
    const char* Name;
    QString Number;
    QList<TAddressCandidate> Found;
    QString Code;
    QString Status;
  } Cases[] = {
      {"a parcel mark before two road marks",
       "198-1",
       {Parcel("03148", "198-1"), Road("03161", "198-1"), Road("03162", "198-1")},
       "03148",
       "OK"},
      {"two parcel marks and a road mark",
       "198-2",
       {Parcel("03148", "198-2"), Parcel("03149", "198-2"), Road("03163", "198-2")},
       "",
       "주소선택"},
      {"a road mark alone", "198-3", {Other("03150"), Road("03164", "198-3")}, "03164", "OK"},
      {"two road marks", "198-4", {Road("03165", "198-4"), Road("03166", "198-4")}, "", "주소선택"},
  };
  QStringList Addresses;
  for (const auto& Case : Cases) {
    Addresses << "서울 종로구 관훈동 " + Case.Number;
    FService.Known["서울특별시 종로구 관훈동 " + Case.Number] = Case.Found;
  }
  Start(Addresses);
  FWindow->btnSearch->click();
  EXPECT_TRUE(TestPresenter().Shown().isEmpty());
  for (int Row = 0; Row < static_cast<int>(std::size(Cases)); ++Row) {
    SCOPED_TRACE(Cases[Row].Name);
    EXPECT_TRUE(FService.Asked.contains(Addresses[Row]));
    EXPECT_EQ(Column(FWindow->dgZipList, TfrmPostNoAuto::ColCode)[Row], Cases[Row].Code);
    EXPECT_EQ(Column(FWindow->dgZipList, TfrmPostNoAuto::ColStatus)[Row], Cases[Row].Status);
  }
}

// Candidates sharing one code give it at once only when they are fewer than
// were asked for: a full page may hide more with other codes.
TEST_F(PostNoAutoWindow, ASharedCodeIsTakenOnlyBelowTheCandidateLimit)
{
  const struct {
    int Candidates;
    QString Code;
    QString Status;
  } Cases[] = {{2, "03045", "OK"}, {29, "03045", "OK"}, {30, "", "주소선택"}};
  QStringList Addresses;
  for (const auto& Case : Cases) {
    const QString Address = QString("서울 종로구 사직로 %1").arg(Case.Candidates);
    Addresses << Address;
    for (int Number = 0; Number < Case.Candidates; ++Number)
      FService.Known[Address].append(
          {"03045", QString("서울특별시 종로구 사직로 %1").arg(1000 + Number), "서울특별시 종로구 세종로 1"});
  }
  Start(Addresses);
  ASSERT_EQ(FWindow->mnMitLimit, 30);
  FWindow->btnSearch->click();
  for (int Row = 0; Row < static_cast<int>(std::size(Cases)); ++Row) {
    SCOPED_TRACE(Cases[Row].Candidates);
    EXPECT_EQ(Column(FWindow->dgZipList, TfrmPostNoAuto::ColCode)[Row], Cases[Row].Code);
    EXPECT_EQ(Column(FWindow->dgZipList, TfrmPostNoAuto::ColStatus)[Row], Cases[Row].Status);
  }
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

  // Opens the window on the group of File, searches the address field and
  // applies; false when the window did not open.
  bool SearchAndApply(const QString& File)
  {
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
    return Opened;
  }

  TLocalHttpServer FServer{TrustedTestCertificate()};
  TAddressServiceStandIn FService{FServer};
};

TEST_F(AutomaticPostalCodes, DecidedCodesAreWrittenIntoANewPostalCodeField)
{
  FService.Known["서울 종로구 사직로 161"] = {
      {"03045", "서울특별시 종로구 사직로 161", "서울특별시 종로구 세종로 1-1"}};
  const QString File = MakeDataFile("clients.sqlite", {"CREATE TABLE Clients (Name VARCHAR(20), Address VARCHAR(80))",
                                                       "INSERT INTO Clients VALUES ('Kim', '서울 종로구 사직로 161')",
                                                       "INSERT INTO Clients VALUES ('Lee', '어딘가 모를 곳')"});
  EXPECT_TRUE(SearchAndApply(File));
  EXPECT_EQ(ColumnOf(File, "Clients", "우편번호"), QStringList({"03045", ""}));
}

// An existing postal-code field is asked about: "Yes" fills only the records
// without a code, "No" overwrites them; a record whose search decided
// nothing keeps its code either way.
TEST_F(AutomaticPostalCodes, AnExistingPostalCodeFieldIsFilledOrOverwrittenAsAnswered)
{
  FService.Known["서울 종로구 사직로 161"] = {
      {"03045", "서울특별시 종로구 사직로 161", "서울특별시 종로구 세종로 1-1"}};
  const struct {
    TMessageAnswer Answer;
    QStringList Codes;
  } Cases[] = {
      {TMessageAnswer::Yes, {"11111", "03045", "22222"}},
      {TMessageAnswer::No, {"03045", "03045", "22222"}},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Answer == TMessageAnswer::Yes ? "Yes" : "No");
    TestPresenter().Reset();
    TestPresenter().QueueAnswer(Case.Answer);
    const QString File =
        MakeDataFile(QString("clients%1.sqlite").arg(static_cast<int>(Case.Answer)),
                     {"CREATE TABLE Clients (Name VARCHAR(20), Address VARCHAR(80), 우편번호 VARCHAR(10))",
                      "INSERT INTO Clients VALUES ('Kim', '서울 종로구 사직로 161', '11111')",
                      "INSERT INTO Clients VALUES ('Lee', '서울 종로구 사직로 161', '')",
                      "INSERT INTO Clients VALUES ('Park', '어딘가 모를 곳', '22222')"});
    EXPECT_TRUE(SearchAndApply(File));
    EXPECT_TRUE(Shown("이미 우편번호 필드가 있습니다."));
    EXPECT_EQ(ColumnOf(File, "Clients", "우편번호"), Case.Codes);
  }
}
