#include "MainWindowPage.h"
#include "ScreenFit.h"

#include "datamerge/KXDataGridModel.h"
#include "datamerge/KXDataGridView.h"
#include "datamerge/UDataManager.h"
#include "platform/NavBar.h"
#include "platform/db/DbConnection.h"
#include "shell/KXMergeSet.h"
#include "support/Oracles.h"
#include "support/VirtualDisplay.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTest>

namespace {

// A new user's first records: the data manager creates a data file from the
// example address table, the user types two names into its grid and hands
// the group over to the design. Every step goes through the windows' own
// controls; the screen is kept as pictures for a person to look at.
class NewUserDataWalk : public TMainWindowPage {
protected:
  static void Shot(QWidget* Shown, const char* Step)
  {
    QCoreApplication::processEvents();
    QDir().mkpath(QStringLiteral(VM_TEST_OUTPUT_DIR));
    if (qEnvironmentVariableIsSet("VM_TEST_ON_DISPLAY"))
      QGuiApplication::primaryScreen()->grabWindow(0).save(
          QString(VM_TEST_OUTPUT_DIR "/shell_DataWalkOnX_%1.png").arg(QLatin1String(Step)));
    else
      Shown->grab().save(QString(VM_TEST_OUTPUT_DIR "/shell_DataWalk_%1.png").arg(QLatin1String(Step)));
  }

  // Types Text into the Name cell of the grid's row and posts it with Enter.
  static void TypeName(TfrmDataManager& Manager, int Row, const QString& Text)
  {
    const QModelIndex Cell = Manager.dsMember->index(Row, Manager.dsMember->ColumnOfField("Name"));
    Manager.dgMember->setFocus();
    Manager.dgMember->setCurrentIndex(Cell);
    Manager.dgMember->edit(Cell);
    QWidget* Editor = QApplication::focusWidget();
    ASSERT_NE(Editor, Manager.dgMember) << "no editor opened";
    QTest::keyClicks(Editor, Text);
    QTest::keyClick(Editor, Qt::Key_Return);
    QCoreApplication::processEvents();
  }
};

} // namespace

TEST_F(NewUserDataWalk, CreatesDataTypesRecordsAndHandsThemToTheDesign)
{
  Window->resize(1600, 1000);
  AddPage(AddressStock());
  const QString Folder = Folders.Path("Data");
  ASSERT_TRUE(QDir().mkpath(Folder));
  Window->ShowDataManager = [&Folder](TfrmDataManager& Manager) {
    Manager.resize(1200, 800);
    Manager.show();
    QApplication::setActiveWindow(&Manager);

    // The example table "Address" gives its Name field to the new group.
    Manager.ChangePage(2);
    Manager.dlbSampleTable1_2->setCurrentRow(1);
    Manager.dlbSampleTable1_2Click();
    Manager.dlbSampleField1_2->setCurrentRow(0);
    QTest::mouseClick(Manager.btnOneAdd1_2, Qt::LeftButton);
    ASSERT_EQ(Manager.lstNewTable1_2->count(), 1);
    QTest::keyClicks(Manager.txtGroupName1_2, "Friends");
    Manager.beDBSavePath1_2->setText(Folder);
    QTest::keyClicks(Manager.txtDBFileName1_2, "Friends");
    Shot(&Manager, "01_NewData");
    QTest::mouseClick(Manager.btnCreateDB1_2, Qt::LeftButton);
    ASSERT_EQ(Manager.pgControl->currentWidget(), Manager.tbData1_3);

    TypeName(Manager, 0, "Kim");
    QTest::mouseClick(Manager.btnDataAdd1_3, Qt::LeftButton);
    TypeName(Manager, 1, "Lee");
    EXPECT_EQ(Manager.dsMember->RecordCount(), 2);
    Shot(&Manager, "02_Typed");
    Manager.biLabelDesign->trigger();
  };
  ExpectFitsTheScreen(*Window);
  Window->Action("lbtnDataManager")->trigger();

  ASSERT_TRUE(Window->MergeSet().Active());
  EXPECT_TRUE(Window->findChild<QWidget*>("dpnData")->isVisible());
  ExpectFitsTheScreen(*Window);
  EXPECT_EQ(Window->Document().DataTableName(), "Friends");
  EXPECT_EQ(Window->MergeSet().dsActiveMember->RecordCount(), 2);
  EXPECT_EQ(Window->findChild<QLabel*>("stDataCounter")->text(), "  Data number / total number of data : 1 / 2");
  Window->Action("lbtnDataNext")->trigger();
  EXPECT_EQ(Window->findChild<QLabel*>("stDataCounter")->text(), "  Data number / total number of data : 2 / 2");
  Shot(Window.get(), "03_HandedOver");

  // The records are in the file the user named, where the user put it.
  TDbConnection Data;
  Data.Open(QDir(Folder).filePath("Friends.sqlite"));
  EXPECT_EQ(Data.GetTableNames(), QStringList{"Friends"});
  Page()->SetModified(false);
}

TEST(NewUserDataWalkOnX, TheSameWalkPassesOnARealXServer)
{
  if (qEnvironmentVariableIsSet("VM_TEST_ON_DISPLAY"))
    GTEST_SKIP() << "already on the virtual display";
  TVirtualDisplay Display;
  REQUIRE_ORACLE(Display.Running(), "a virtual X server (Xvfb) to walk through the data windows on");
  QProcessEnvironment Environment = Display.Environment();
  Environment.insert("VM_TEST_ON_DISPLAY", "1");
  QProcess User;
  User.setProcessEnvironment(Environment);
  User.setProcessChannelMode(QProcess::MergedChannels);
  QFile::remove(VM_TEST_OUTPUT_DIR "/shell_DataWalkOnX_03_HandedOver.png");
  User.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=NewUserDataWalk.*"});
  ASSERT_TRUE(User.waitForFinished(120000));
  const QString Output = QString::fromLocal8Bit(User.readAll());
  EXPECT_EQ(User.exitCode(), 0) << Output.toStdString();
  EXPECT_TRUE(Output.contains("[  PASSED  ] 1 test")) << Output.toStdString();
  EXPECT_FALSE(QImage(VM_TEST_OUTPUT_DIR "/shell_DataWalkOnX_03_HandedOver.png").isNull());
}
