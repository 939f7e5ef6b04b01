#include "platform/HttpClient.h"
#include "support/LocalHttpServer.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class HttpClientTest : public testing::Test {
protected:
  void SetUp() override
  {
    FServer.Serve("/version.ini", "[Version]\r\nSummary=9.0.1\r\n");
    FServer.Serve("/package.zip", FPackage);
    FServer.StaySilentOn("/hanging");
  }

  TLocalHttpServer FServer;
  const QByteArray FPackage = QByteArray(300000, 'x') + "end";
};

} // namespace

TEST_F(HttpClientTest, GetReturnsTheBodyAndReportsProgress)
{
  THttpClient client;
  qint64 lastReceived = -1;
  qint64 lastTotal = -1;
  client.SetOnProgress([&](qint64 Received, qint64 Total) {
    lastReceived = Received;
    lastTotal = Total;
  });
  const THttpResult result = client.Get(FServer.Url("/package.zip"));
  EXPECT_TRUE(result.Success) << result.Reason.toStdString();
  EXPECT_EQ(result.HttpStatus, 200);
  EXPECT_EQ(result.Body, FPackage);
  EXPECT_EQ(lastReceived, FPackage.size());
  EXPECT_EQ(lastTotal, FPackage.size());
}

TEST_F(HttpClientTest, MissingPageAndSilentServerAreFailures)
{
  THttpClient client(300);
  const THttpResult missing = client.Get(FServer.Url("/nothing.ini"));
  EXPECT_FALSE(missing.Success);
  EXPECT_EQ(missing.HttpStatus, 404);
  EXPECT_FALSE(missing.Reason.isEmpty());

  const THttpResult silent = client.Get(FServer.Url("/hanging"));
  EXPECT_FALSE(silent.Success);
  EXPECT_EQ(silent.HttpStatus, 0);
  EXPECT_TRUE(silent.Reason.contains("300 ms")) << silent.Reason.toStdString();
}

TEST_F(HttpClientTest, DownloadReplacesTheFileOnlyOnSuccess)
{
  QTemporaryDir folder;
  const QString fileName = folder.filePath("VantaMark9_ver.ini");
  THttpClient client(300);

  ASSERT_TRUE(client.Download(FServer.Url("/version.ini"), fileName).Success);
  QFile file(fileName);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), "[Version]\r\nSummary=9.0.1\r\n");
  file.close();

  EXPECT_FALSE(client.Download(FServer.Url("/gone.ini"), fileName).Success);
  EXPECT_FALSE(client.Download(FServer.Url("/hanging"), fileName).Success);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), "[Version]\r\nSummary=9.0.1\r\n");

  const THttpResult unwritable = client.Download(FServer.Url("/version.ini"), folder.filePath("no/such/folder/x"));
  EXPECT_FALSE(unwritable.Success);
  EXPECT_FALSE(unwritable.Reason.isEmpty());
}
