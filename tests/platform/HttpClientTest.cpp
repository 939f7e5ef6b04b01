/*
 * Runs THttpClient against two local servers, one plain and one with a test certificate, and
 * checks the returned results, the files on disk and the requests the servers saw. A test first
 * tells a server how to answer a path, then asks for that path and reads the THttpResult. Failures
 * such as a missing page, a timeout, a broken limit or a refused address are expected as results
 * with a Reason, not as exceptions. Google Test builds a new fixture for each test, so served
 * paths and request counts do not carry over from one test to the next.
 */
#include "platform/HttpClient.h"
#include "platform/FileReplacement.h"
#include "support/LocalHttpServer.h"
#include "support/TestCertificate.h"
#include "support/TestFiles.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class HttpClientTest : public testing::Test {
protected:
  void SetUp() override
  {
    FServer.Serve("/version.ini", FVersion);
    FServer.Serve("/package.zip", FPackage);
    FServer.StaySilentOn("/hanging");
    FSecure.Serve("/version.ini", FVersion);
  }

  TLocalHttpServer FServer;
  TLocalHttpServer FSecure{TrustedTestCertificate()};
  const QByteArray FVersion = "[Version]\r\nSummary=9.0.1\r\n";
  // The body is 300003 bytes long and ends in a tail unlike the rest, so a body cut short or
  // joined in the wrong order cannot compare equal.
  const QByteArray FPackage = QByteArray(300000, 'x') + "end";
};

} // namespace

TEST_F(HttpClientTest, GetReturnsTheBodyAndReportsProgress)
{
  THttpClient client;
  // Both start at -1, a value no real progress report gives, so a callback that never ran fails
  // the checks below.
  qint64 lastReceived = -1;
  qint64 lastTotal = -1;
  client.SetOnProgress([&](qint64 Received, qint64 Total) {
    lastReceived = Received;
    lastTotal = Total;
  });
  // Get returns only once the answer is complete, so by then the two locals hold the values of the
  // last progress call.
  const THttpResult result = client.Get(FServer.Url("/package.zip"));
  EXPECT_TRUE(result.Success) << result.Reason.toStdString();
  EXPECT_EQ(result.HttpStatus, 200);
  EXPECT_EQ(result.Body, FPackage);
  EXPECT_EQ(lastReceived, FPackage.size());
  EXPECT_EQ(lastTotal, FPackage.size());
}

TEST_F(HttpClientTest, MissingPageAndSilentServerAreFailures)
{
  // The 300 given here is the wait in milliseconds that the reason for the silent server must
  // quote further down.
  THttpClient client(300);
  const THttpResult missing = client.Get(FServer.Url("/nothing.ini"));
  EXPECT_FALSE(missing.Success);
  EXPECT_EQ(missing.HttpStatus, 404);
  EXPECT_FALSE(missing.Reason.isEmpty());

  const THttpResult silent = client.Get(FServer.Url("/hanging"));
  EXPECT_FALSE(silent.Success);
  // No status line ever arrived, so the status stays 0. This is how a caller tells a silent server
  // from one that answered with an error such as 404.
  EXPECT_EQ(silent.HttpStatus, 0);
  EXPECT_TRUE(silent.Reason.contains("300 ms")) << silent.Reason.toStdString();
}

TEST_F(HttpClientTest, DownloadReplacesTheFileOnlyOnSuccess)
{
  QTemporaryDir folder;
  const QString fileName = folder.filePath("VantaMark9_ver.ini");
  THttpClient client(300);

  // This is an ASSERT because the later checks need a good first copy to compare with.
  ASSERT_TRUE(client.Download(FServer.Url("/version.ini"), fileName).Success);
  QFile file(fileName);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), "[Version]\r\nSummary=9.0.1\r\n");
  // Closing ends the first read. The file is opened again after the failed downloads, so the
  // second readAll starts at the beginning of whatever is then on disk.
  file.close();

  // One download fails by its status and the other by its timeout. Both must leave the first copy
  // byte for byte as it was.
  EXPECT_FALSE(client.Download(FServer.Url("/gone.ini"), fileName).Success);
  EXPECT_FALSE(client.Download(FServer.Url("/hanging"), fileName).Success);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), "[Version]\r\nSummary=9.0.1\r\n");

  // The server answers this path properly, but the folder does not exist. NotStored marks that the
  // failure came from storing the file and not from the transfer.
  const THttpResult unwritable = client.Download(FServer.Url("/version.ini"), folder.filePath("no/such/folder/x"));
  EXPECT_FALSE(unwritable.Success);
  EXPECT_TRUE(unwritable.NotStored);
  EXPECT_FALSE(unwritable.Reason.isEmpty());
}

// Each answer breaks one bound and fails naming it, with no more body taken
// than the limit allows.
TEST_F(HttpClientTest, HostileAnswersEndAtTheirBounds)
{
  constexpr qint64 Limit = 64 * 1024;
  constexpr qint64 Huge = qint64{1} << 30;
  FServer.ServeGenerated("/endless", Huge);
  // The announced length alone fails: the few bytes sent never reach the end.
  FServer.ServeGenerated("/announced", 10, Huge);
  // 1000 bytes are far below the 65536 allowed, so only the deadline can end this answer.
  FServer.Serve("/trickle", QByteArray(1000, 'x'));
  FServer.TrickleOn("/trickle", 20);
  QUrl otherHost = FSecure.Url("/version.ini");
  otherHost.setHost("localhost");
  FServer.RedirectOn("/other-host", otherHost);
  FSecure.RedirectOn("/downgrade", FServer.Url("/version.ini"));
  // Another port of the same host is another service.
  QUrl otherPort = FSecure.Url("/version.ini");
  // Only the port changes here: scheme and host stay those of FSecure, so the refusal must come
  // from comparing ports.
  otherPort.setPort(FServer.Url("").port());
  FSecure.RedirectOn("/other-port", otherPort);
  // The target is the same scheme, host and port, so the address rule lets it through and only the
  // count of redirects stops it.
  FSecure.RedirectOn("/loop", FSecure.Url("/loop"));
  const struct {
    // A reference, so the requests reach the fixture's own servers, whose counts are read after
    // the loop.
    TLocalHttpServer& Server;
    QString Path;
    QString Reason;
  } Cases[] = {
      {FServer, "/endless", "sent more than 65536 bytes."},
      {FServer, "/announced", "sent more than 65536 bytes."},
      {FServer, "/trickle", "did not finish within 0.5 s."},
      {FServer, "/other-host",
       "redirected to " + otherHost.toDisplayString() + ", which is not the same scheme, host and port."},
      {FSecure, "/downgrade",
       "redirected to " + FServer.Url("/version.ini").toDisplayString() +
           ", which is not the same scheme, host and port."},
      {FSecure, "/other-port",
       "redirected to " + otherPort.toDisplayString() + ", which is not the same scheme, host and port."},
      {FSecure, "/loop", "was redirected more than 5 times."},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Path.toStdString());
    THttpClient client;
    client.SetSizeLimit(Limit);
    // The deadline covers the whole answer, so bytes that keep trickling in do not extend it. 500
    // ms appears in the reason as "0.5 s".
    client.SetDeadlineMs(500);
    const THttpResult result = client.Get(Case.Server.Url(Case.Path));
    EXPECT_FALSE(result.Success);
    // The reason opens with the address that was asked, even when a redirect caused the failure.
    EXPECT_EQ(result.Reason.toStdString(),
              (Case.Server.Url(Case.Path).toDisplayString() + " " + Case.Reason).toStdString());
    EXPECT_LE(result.Body.size(), Limit);
  }
  // The address a refused redirect names is never asked.
  EXPECT_EQ(FServer.RequestCount("/version.ini"), 0);
  // Shows that the redirecting path really was requested, so the zero count above is not just the
  // result of nothing having been sent.
  EXPECT_GE(FServer.RequestCount("/other-host"), 1);
}

// An address a server handed on may name a local file or another protocol,
// which the network layer would read as readily as a web page.
TEST_F(HttpClientTest, OnlyHttpAndHttpsAddressesAreAsked)
{
  QTemporaryDir folder;
  const QString secret = folder.filePath("secret.txt");
  // The file exists and has content, so an empty body below means the address was refused, not
  // that there was nothing to read.
  WriteTestFile(secret, "private");
  const QString target = folder.filePath("copy.txt");
  for (const QUrl& url : {QUrl::fromLocalFile(secret), QUrl("qrc:/qt-project.org/qmessagebox/images/qtlogo-64.png"),
                          QUrl("ftp://127.0.0.1/x"), QUrl("data:text/plain,private"), QUrl("secret.txt")}) {
    SCOPED_TRACE(url.toString().toStdString());
    THttpClient client;
    const THttpResult read = client.Get(url);
    EXPECT_FALSE(read.Success);
    EXPECT_TRUE(read.Body.isEmpty());
    EXPECT_EQ(read.Reason, url.toDisplayString() + " is not an HTTP or HTTPS address.");
    // Download must apply the same rule before it creates its target, or an empty file would be
    // left behind.
    EXPECT_FALSE(client.Download(url, target).Success);
    EXPECT_FALSE(QFile::exists(target));
  }
}

TEST_F(HttpClientTest, ABodyOfExactlyTheLimitArrives)
{
  FServer.Serve("/announced", QByteArray(1000, 'x'));
  FServer.ServeGenerated("/unannounced", 1000);
  THttpClient client;
  // The limit is inclusive: 1000 bytes pass under a limit of 1000, and only a further byte would
  // break it.
  client.SetSizeLimit(1000);
  for (const QString path : {"/announced", "/unannounced"}) {
    const THttpResult result = client.Get(FServer.Url(path));
    EXPECT_TRUE(result.Success) << result.Reason.toStdString();
    EXPECT_EQ(result.Body.size(), 1000) << path.toStdString();
  }
}

// A download is cut at the limit before a byte past it is written: with no
// more room on the disk than the limit, no write fails.
TEST_F(HttpClientTest, ADownloadPastTheLimitLeavesTheOldFileAndWritesNoMore)
{
  // 256 * 1024 is the 262144 quoted in the expected reason.
  constexpr qint64 Limit = 256 * 1024;
  FServer.ServeGenerated("/endless", qint64{1} << 30);
  QTemporaryDir folder;
  const QString fileName = folder.filePath("package.zip");
  WriteTestFile(fileName, "previous");
  THttpClient client;
  client.SetSizeLimit(Limit);
  // Declared after the old file is written, so that writing "previous" does not count against the
  // room, and kept until the end of the test.
  const TScopedDiskRoom room(Limit);
  const THttpResult result = client.Download(FServer.Url("/endless"), fileName);
  EXPECT_FALSE(result.Success);
  EXPECT_FALSE(result.NotStored) << "the limit, not the disk, ended it";
  EXPECT_EQ(result.Reason, FServer.Url("/endless").toDisplayString() + " sent more than 262144 bytes.");
  // Comparing the whole folder also catches a partial or temporary file left beside the old one.
  EXPECT_EQ(TreeOf(folder.path()), (QMap<QString, QByteArray>{{"package.zip", "previous"}}));
}

TEST_F(HttpClientTest, HttpsAndRedirectsOnTheSameHostAndPortArrive)
{
  // This target has no scheme or host, so the client has to resolve it against the address it
  // asked before it can compare the two.
  FSecure.RedirectOn("/renamed", QUrl("/version.ini"));
  FSecure.RedirectOn("/moved", FSecure.Url("/version.ini"));
  THttpClient client;
  for (const QUrl& url : {FSecure.Url("/version.ini"), FSecure.Url("/renamed"), FSecure.Url("/moved")}) {
    const THttpResult result = client.Get(url);
    EXPECT_TRUE(result.Success) << url.toString().toStdString() << ": " << result.Reason.toStdString();
    EXPECT_EQ(result.Body, FVersion);
  }
}

TEST_F(HttpClientTest, AnUntrustedCertificateIsRefusedBeforeAnyRequest)
{
  // A certificate of its own, not the one FSecure presents, so the client has no reason to accept
  // it.
  const TTestCertificate stranger;
  TLocalHttpServer untrusted(stranger);
  untrusted.Serve("/version.ini", FVersion);
  const THttpResult result = THttpClient().Get(untrusted.Url("/version.ini"));
  EXPECT_FALSE(result.Success);
  EXPECT_EQ(result.HttpStatus, 0);
  EXPECT_FALSE(result.Reason.isEmpty());
  // Counts requests for any path: the connection must end during the handshake, before the address
  // asked for is sent.
  EXPECT_EQ(untrusted.RequestCount(), 0);
}
