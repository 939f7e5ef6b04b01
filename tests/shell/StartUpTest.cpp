/*
 * Starts the main window against prepared settings and checks what it does on its own: which stock
 * the page gets, whether the selection page opens, and what is posted to the statistics endpoint.
 * Settings must be written before Start(), which builds a new window. A local HTTP server takes
 * the place of the real endpoints, so requests can be counted and their bodies read.
 */
#include "MainWindowPage.h"

#include "designer/view/KXDSheet.h"
#include "platform/Registry.h"
#include "shell/UsageStatistics.h"
#include "shell/uMainSettings.h"
#include "support/LocalHttpServer.h"

#include <QTest>
#include <QUrlQuery>

namespace {

// The first start of a user whose settings name a default stock.
class StartUp : public TMainWindowPage {
protected:
  // Starts as the program does, without a file.
  void Start()
  {
    // The fixture's existing window goes first, so only the new one sees the settings and
    // activation that follow.
    Close();
    Window = std::make_unique<TfrmMain>(QStringList());
    Window->show();
    QApplication::setActiveWindow(Window.get());
    QCoreApplication::processEvents();
  }

  static void SetDefaultStock(const QString& Company, const QString& Type, const QString& Code)
  {
    TRegistry Registry;
    Registry.OpenKey(DesignerSettingsKey, true);
    Registry.WriteString("DefaultSheetComp", Company);
    Registry.WriteString("DefaultSheetType", Type);
    Registry.WriteString("DefaultSheetCode", Code);
    // Asks for the selection page in both cases, so whether it opens depends on the stock values
    // alone.
    Registry.WriteBool("ShowSelectSheetWindow", true);
  }
};

TEST_F(StartUp, TheUsageRecordIsPostedOnceAndNamesTheStockOfThePage)
{
  TLocalHttpServer Server;
  Server.Serve("/", "up");
  Server.Serve("/collect", "");
  SetDefaultStock("Avery", "Address Labels", "5160");
  {
    // The inner scope destroys this registry object before Start().
    TRegistry Registry;
    Registry.OpenKey(DesignerSettingsKey, true);
    Registry.WriteString("DownloadServer", Server.Url("").toString());
    Registry.WriteString(TUsageStatistics::EndpointValueName, Server.Url("/collect").toString());
  }
  Start();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !Server.Posted("/collect").isEmpty(); }, 10000));
  ASSERT_EQ(Page()->Page().Stock().CodeName, "5160");

  const QUrlQuery Record(QString::fromUtf8(Server.Posted("/collect").first()));
  QStringList Keys;
  for (const auto& [Key, Value] : Record.queryItems())
    Keys << Key;
  // The list comparison also fixes the order of the fields, so adding or moving one fails here.
  EXPECT_EQ(Keys, QStringList({"v", "t", "tid", "cid", "an", "cd", "av", "sr", "aiid", "dt"}));
  EXPECT_EQ(Record.queryItemValue("aiid"), "5160");
  EXPECT_EQ(Record.queryItemValue("dt"), "5160");
  EXPECT_EQ(Record.queryItemValue("an"), "VantaMark9");

  // Every activation checks the server again; the record went once.
  const int Checks = Server.RequestCount();
  // Dropping the activation first makes the next call a real change; activating an already active
  // window would signal nothing.
  QApplication::setActiveWindow(nullptr);
  QApplication::setActiveWindow(Window.get());
  // Waiting for a further request proves the second check happened, so the count of one below is
  // not merely read too early.
  ASSERT_TRUE(QTest::qWaitFor([&] { return Server.RequestCount() > Checks; }, 10000));
  QCoreApplication::processEvents();
  EXPECT_EQ(Server.Posted("/collect").size(), 1);
}

TEST_F(StartUp, ADefaultStockThatCannotBeAppliedDoesNotOpenTheSelectionPage)
{
  SetDefaultStock("No Such Maker", "Address Labels", "5160");
  Start();
  EXPECT_FALSE(Page()->Sheet().Visible());
  EXPECT_FALSE(Window->BackstageVisible());

  // Without a default stock the selection page opens.
  SetDefaultStock("", "", "");
  Start();
  EXPECT_TRUE(Window->BackstageVisible());
}

} // namespace
