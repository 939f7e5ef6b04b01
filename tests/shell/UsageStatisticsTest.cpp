#include "shell/UsageStatistics.h"
#include "platform/Registry.h"
#include "shell/uMainSettings.h"
#include "support/LocalHttpServer.h"
#include "support/PeakMemory.h"
#include "support/ScopedState.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// The check at start passes on a root that answers with a huge page without
// reading it, so a hostile root costs the designer no memory.
TEST(UsageStatistics, AHugeRootPassesTheCheckWithoutBeingRead)
{
  const QTemporaryDir Settings;
  const TScopedRegistryFolder Folder(Settings.path());
  TLocalHttpServer Server;
  Server.ServeGenerated("/", qint64{512} << 20);
  {
    TRegistry Registry;
    Registry.OpenKey(DesignerSettingsKey, true);
    Registry.WriteString("DownloadServer", Server.Url("").toString());
  }
  TUsageStatistics Statistics;
  QSignalSpy Checked(&Statistics, &TUsageStatistics::InternetChecked);
  const long PeakBefore = PeakMemoryKB();
  Statistics.Activate("5160");
  ASSERT_TRUE(Checked.wait(10000));
  EXPECT_TRUE(Checked.first().first().toBool());
  EXPECT_LT(PeakMemoryKB() - PeakBefore, MemoryAllowanceKB(64 * 1024));
}

// A page without a stock gives no code; the endpoint still reads each field
// as key=value, so an empty field is sent with its equals sign.
TEST(UsageStatistics, EmptyFieldsAreSentWithTheirEqualsSign)
{
  const QString Record = TUsageStatistics::RecordFields(QString()).toString(QUrl::FullyEncoded);
  EXPECT_TRUE(Record.endsWith("&aiid=&dt=")) << Record.toStdString();
  for (const QString& Field : Record.split('&'))
    EXPECT_TRUE(Field.contains('=')) << Field.toStdString();
}
