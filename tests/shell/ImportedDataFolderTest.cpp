#include "MainWindowPage.h"

#include "shell/KXMergeSet.h"
#include "support/TestFiles.h"

#include <QAction>
#include <QFileInfo>

namespace {

using ImportedDataFolder = TMainWindowPage;

} // namespace

// The copy a CSV list is read into holds the user's records: it lies in the
// designer's own temp folder, stays while the list is open, and goes with
// the designer (a killed one's at the next start, with its folder).
TEST_F(ImportedDataFolder, AListsCopyGoesWithTheDesigner)
{
  AddPage(AddressStock());
  const QString List = Folders.Path("Clients.csv");
  WriteTestFile(List, "Name\r\nKim\r\nLee\r\n");
  LinkDataFile(List);
  const QString Copy = DataModule.connData1.Database().databaseName();
  EXPECT_TRUE(Copy.startsWith(Window->Settings.KXTempDir)) << Copy.toStdString();
  EXPECT_TRUE(QFileInfo(Copy).fileName().startsWith("vm_import_")) << Copy.toStdString();
  ASSERT_TRUE(QFileInfo::exists(Copy));

  Window->FileCloseCmdExecute();
  EXPECT_TRUE(QFileInfo::exists(Copy)) << "closing a design leaves the list the data windows read";

  Close();
  EXPECT_FALSE(QFileInfo::exists(Copy));
}
