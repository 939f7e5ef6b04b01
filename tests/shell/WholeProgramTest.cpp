#include "support/Oracles.h"
#include "support/ScopedState.h"
#include "support/VirtualDisplay.h"

#include "platform/Registry.h"
#include "shell/uMainSettings.h"

#include <QProcess>

#include <gtest/gtest.h>

TEST(WholeProgram, StartsShowsItsWindowAndTakesASecondStartsFile)
{
  TVirtualDisplay Display;
  REQUIRE_ORACLE(Display.Running(), "a virtual X server (Xvfb) to start the designer on");

  // A default stock makes the first start show a page with its label.
  {
    const TScopedRegistryFolder Settings(Display.Environment().value("XDG_CONFIG_HOME") + "/Quorvel");
    TRegistry Registry;
    Registry.OpenKey(DesignerSettingsKey, true);
    Registry.WriteString("DefaultSheetComp", "Avery");
    Registry.WriteString("DefaultSheetType", "Address Labels");
    Registry.WriteString("DefaultSheetCode", "5160");
  }

  QProcess First;
  First.setProcessEnvironment(Display.Environment());
  First.start(VM_DESIGNER_PROGRAM, {});
  ASSERT_TRUE(First.waitForStarted(5000));
  // The title bar names the new design on the default stock.
  ASSERT_TRUE(Display.WaitForWindow("[New Design.kvz] - Quorvel Vanta Mark 9", 20000))
      << First.readAllStandardError().toStdString() << Display.ServerReport().toStdString();

  QProcess Second;
  Second.setProcessEnvironment(Display.Environment());
  Second.start(VM_DESIGNER_PROGRAM, {"somefile.kvf"});
  // A loaded machine may take a while to start a second process.
  ASSERT_TRUE(Second.waitForFinished(20000)) << Second.readAllStandardError().toStdString();
  EXPECT_EQ(Second.exitCode(), 0) << Second.readAllStandardError().toStdString();
  EXPECT_EQ(First.state(), QProcess::Running);

  EXPECT_TRUE(Display.SettledScreenshot(VM_TEST_OUTPUT_DIR "/shell_MainWindow.png", 20000));
  First.terminate();
  First.waitForFinished(5000);
}
