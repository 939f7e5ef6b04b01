#include "platform/DesktopServices.h"
#include "support/NamedChild.h"
#include "support/ScopedEnvironment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(SystemDesktopServices, EndingAProgramEndsEveryProcessOfThatNameAndNoOther)
{
  TNamedChild First("sleep", "Vm%1Ended", {"30"});
  TNamedChild Second("sleep", "Vm%1Ended", {"30"});
  TNamedChild Other("sleep", "Vm%1Kept", {"30"});
  ASSERT_GT(First.Id(), 0);
  ASSERT_GT(Second.Id(), 0);
  ASSERT_GT(Other.Id(), 0);

  TSystemDesktopServices Desktop;
  // The start of a name is not the name.
  Desktop.EndProgram(First.Name().chopped(5));
  EXPECT_EQ(First.Process().state(), QProcess::Running);

  Desktop.EndProgram(First.Name());
  EXPECT_TRUE(First.Ended());
  EXPECT_TRUE(Second.Ended());
  EXPECT_EQ(Other.Process().state(), QProcess::Running);
}

// A PDF viewer counts once a desktop entry of the user's or of the system's
// data folders names PDF files, in a folder of its own too.
TEST(SystemDesktopServices, APdfViewerIsFoundByItsDesktopEntry)
{
  QTemporaryDir Home;
  QTemporaryDir System;
  // The types of files are still known: the system's type database is seen
  // through a folder of its own, without the system's applications.
  QTemporaryDir Types;
  QFile::link(QStringLiteral("/usr/share/mime"), QDir(Types.path()).filePath("mime"));
  const TScopedEnvironment DataHome("XDG_DATA_HOME", Home.path().toLocal8Bit());
  const TScopedEnvironment DataDirs("XDG_DATA_DIRS", (System.path() + ':' + Types.path()).toLocal8Bit());
  const QString Manual = QDir(Home.path()).filePath("Manual.pdf");
  TSystemDesktopServices Desktop;
  EXPECT_FALSE(Desktop.HasApplicationFor(Manual));

  ASSERT_TRUE(QDir(System.path()).mkpath("applications/graphics"));
  QFile Editor(QDir(System.path()).filePath("applications/graphics/editor.desktop"));
  ASSERT_TRUE(Editor.open(QIODevice::WriteOnly));
  Editor.write("[Desktop Entry]\nType=Application\nExec=editor %f\nMimeType=image/png;text/plain;\n");
  Editor.close();
  EXPECT_FALSE(Desktop.HasApplicationFor(Manual));

  QFile Viewer(QDir(System.path()).filePath("applications/graphics/viewer.desktop"));
  ASSERT_TRUE(Viewer.open(QIODevice::WriteOnly));
  Viewer.write("[Desktop Entry]\nType=Application\nExec=viewer %f\nMimeType=image/png;application/pdf;\n");
  Viewer.close();
  EXPECT_TRUE(Desktop.HasApplicationFor(Manual));
}
