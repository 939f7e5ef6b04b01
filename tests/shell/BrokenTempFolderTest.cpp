#include "platform/InstanceChannel.h"
#include "platform/Registry.h"
#include "shell/uMainSettings.h"
#include "support/Oracles.h"
#include "support/PrivateUser.h"
#include "support/ScopedState.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// A loaded machine may take a while to start the designer.
constexpr int DesignerStartMs = 60000;

// How the temp folder fails: a small disk that is full, or one that takes no writes.
struct TBrokenTemp {
  const char* Name;
  const char* Break;
};

const TBrokenTemp BrokenTemps[] = {
    {"full", "dd if=/dev/zero of=\"$0/filler\" bs=1k count=1024 2>/dev/null; "},
    {"read-only", "mount -o remount,ro \"$0\" && "},
};

// The designer started in a mount namespace of its own, where its temp folder
// is a 64 KB tmpfs broken as Broken says; a user that may not make mounts gets
// a user namespace of its own too.
void StartWithBrokenTemp(QProcess& Designer, const QString& TempFolder, const TBrokenTemp& Broken)
{
  QStringList Arguments;
  if (::geteuid() != 0)
    Arguments << "--user"
              << "--map-root-user";
  Arguments << "--mount"
            << "--propagation"
            << "private"
            << "sh"
            << "-c" << QString("mount -t tmpfs -o size=64k tmpfs \"$0\" && %1exec \"$1\"").arg(Broken.Break)
            << TempFolder << VM_DESIGNER_PROGRAM;
  Designer.start("unshare", Arguments);
}

} // namespace

// A temp folder that is full or takes no writes says nothing of the settings
// file: the designer starts on the user's settings, writes its changes to
// them and sets nothing aside.
TEST(BrokenTempFolder, TheSettingsFileAndItsValuesStay)
{
  REQUIRE_PROGRAM("unshare", "util-linux");
  for (const TBrokenTemp& Broken : BrokenTemps) {
    SCOPED_TRACE(Broken.Name);
    const QTemporaryDir Home;
    QProcessEnvironment Environment = PrivateUserEnvironment(Home.path());
    const QString SettingsFolder = QDir(Home.path()).filePath("config/Quorvel");
    {
      const TScopedRegistryFolder Settings(SettingsFolder);
      TRegistry Registry;
      Registry.OpenKey(DesignerSettingsKey, true);
      Registry.WriteString("SkinName", "Office2016DarkGrayBlue");
      Registry.WriteInteger("MaxUndoLevel", 37);
      // The designer turns screen clipping on whenever it closes.
      Registry.WriteBool("ClippingScreenEnabled", false);
    }
    const QString TempFolder = QDir(Home.path()).filePath("tmp");
    QDir().mkpath(TempFolder);
    Environment.insert("TMPDIR", TempFolder);
    Environment.insert("QT_QPA_PLATFORM", "offscreen");

    QProcess Designer;
    Designer.setProcessEnvironment(Environment);
    StartWithBrokenTemp(Designer, TempFolder, Broken);
    ASSERT_TRUE(Designer.waitForStarted());
    const QString Channel = QDir(Home.path()).filePath("runtime/Quorvel Vanta Mark 9");
    // A request that comes before the window listens is not seen, so it is
    // repeated until the designer ends.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
          SendToInstance(Channel, DesignerCloseRequest);
          return Designer.waitForFinished(1000);
        },
        DesignerStartMs))
        << Designer.readAllStandardError().toStdString();
    EXPECT_EQ(Designer.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(Designer.exitCode(), 0) << Designer.readAllStandardError().toStdString();

    const QStringList Left = QDir(SettingsFolder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    EXPECT_TRUE(Left.filter("damaged").isEmpty()) << Left.join(' ').toStdString();
    EXPECT_TRUE(Left.filter(QRegularExpression("^\\.")).isEmpty()) << "no working file left";
    const TScopedRegistryFolder Settings(SettingsFolder);
    TRegistry Registry;
    ASSERT_TRUE(Registry.OpenKeyReadOnly(DesignerSettingsKey));
    EXPECT_EQ(Registry.ReadString("SkinName"), "Office2016DarkGrayBlue");
    EXPECT_EQ(Registry.ReadInteger("MaxUndoLevel"), 37);
    EXPECT_TRUE(Registry.ReadBool("ClippingScreenEnabled")) << "the change of the run was written";
  }
}
