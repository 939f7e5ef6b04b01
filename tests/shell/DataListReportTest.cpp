/*
 * Runs the list report of the data manager from a linked file to its preview. Two hooks carry the
 * test: one receives the manager when the ribbon action fires, the other the preview when its
 * button is clicked. What they see is kept in locals that are checked after the action returns.
 */
#include "ClientsDataFile.h"
#include "MainWindowPage.h"

#include "datamerge/KXReportPage.h"
#include "datamerge/UDataManager.h"
#include "datamerge/uDataPreview.h"
#include "platform/NavBar.h"
#include "printengine/KXPPreview.h"
#include "printengine/KXPTextObjects.h"

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

namespace {

using DataListReport = TMainWindowPage;

// The link of the data manager's navigation bar that runs Item.
QToolButton* LinkOf(TfrmDataManager& Manager, QAction* Item)
{
  // findChildren also returns hidden buttons, so the link is found before its item is made
  // visible.
  for (QToolButton* link : Manager.findChildren<QToolButton*>())
    if (link->defaultAction() == Item)
      return link;
  return nullptr;
}

TEST_F(DataListReport, TheHiddenTaskItemOpensTheReportPageOfTheRealDataManager)
{
  AddPage(AddressStock());
  const QString file = Folders.Path("Clients.sqlite");
  QList<QStringList> rows;
  // Seventy records are more than one report page holds; the preview is expected to have two.
  for (int n = 1; n <= 70; ++n)
    rows << QStringList{QStringLiteral("Client %1").arg(n), QStringLiteral("Town %1").arg(n)};
  WriteClientsFile(file, {"Name", "Town"}, rows);

  int previewPages = 0;
  QString firstValue;
  Window->ShowDataManager = [&](TfrmDataManager& Manager) {
    Manager.resize(1200, 800);
    Manager.show();
    QApplication::setActiveWindow(&Manager);
    Manager.ChangePage(3, file);
    QToolButton* link = LinkOf(Manager, Manager.biPrintList);
    // A failed ASSERT leaves only this lambda; the expectations after the trigger still run and
    // then fail on the untouched locals.
    ASSERT_NE(link, nullptr);
    EXPECT_FALSE(link->isVisible()) << "the item is hidden as shipped";
    Manager.biPrintList->setVisible(true);
    ASSERT_TRUE(link->isVisible());
    QTest::mouseClick(link, Qt::LeftButton);
    ASSERT_EQ(Manager.pgControl->currentWidget(), Manager.tbData1_5);
    EXPECT_EQ(Manager.windowTitle(), QString::fromUtf8("Data management - 자료목록 인쇄"));

    TKXReportPage& page = *Manager.tbData1_5;
    page.lstAllField3_4->setCurrentRow(static_cast<int>(page.AllFields().indexOf("Name")));
    QTest::mouseClick(page.btnAddField3_4, Qt::LeftButton);
    // Set before the click, because the preview is handed over while the click is handled.
    Manager.ShowDataPreview = [&](TfrmDataPreview& Preview) {
      previewPages = Preview.Preview().NumPages();
      // Keeps the first caption that is neither empty nor the column heading "Name", here "Client
      // 1".
      for (const auto& object : Preview.Preview().GetPage(1).Objects())
        if (const auto* box = dynamic_cast<const TKXPTextBoxObject*>(object.get());
            box && firstValue.isEmpty() && box->Caption != "Name")
          firstValue = box->Caption;
    };
    QTest::mouseClick(page.btnPreview3_4, Qt::LeftButton);
  };
  Window->Action("lbtnDataManager")->trigger();
  EXPECT_EQ(previewPages, 2);
  EXPECT_EQ(firstValue, "Client 1");
}

} // namespace
