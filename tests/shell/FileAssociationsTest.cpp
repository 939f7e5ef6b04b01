#include "ShellTestFolders.h"

#include "shell/FileAssociations.h"
#include "support/TestFiles.h"

#include <QFileInfo>

#include <gtest/gtest.h>

TEST(FileAssociations, DesignFileTypesAreRegisteredOnce)
{
  TShellTestFolders Folders;
  const QString Program = "/opt/Quorvel Vanta/VantaMark9";
  EXPECT_TRUE(RegisterDesignFileTypes(Folders.DataHome(), Program));

  const QString Entry = ReadTestFile(Folders.DataHome() + "/applications/quorvel-vantamark9.desktop");
  EXPECT_TRUE(Entry.contains("Exec=\"/opt/Quorvel Vanta/VantaMark9\" %f\n"));
  EXPECT_TRUE(Entry.contains("MimeType=" + DesignFileMimeType + ";"));
  const QString Types = ReadTestFile(Folders.DataHome() + "/mime/packages/quorvel-vantamark.xml");
  for (const char* Extension : {"kvz", "kvf", "kvn", "kvm", "kvt", "kvo"})
    EXPECT_TRUE(Types.contains(QString("<glob pattern=\"*.%1\"/>").arg(Extension))) << Extension;

  const QDateTime Written = QFileInfo(Folders.DataHome() + "/mime/packages/quorvel-vantamark.xml").lastModified();
  EXPECT_FALSE(RegisterDesignFileTypes(Folders.DataHome(), Program));
  EXPECT_EQ(QFileInfo(Folders.DataHome() + "/mime/packages/quorvel-vantamark.xml").lastModified(), Written);

  // A moved program is registered again.
  EXPECT_TRUE(RegisterDesignFileTypes(Folders.DataHome(), "/usr/bin/VantaMark9"));
}
