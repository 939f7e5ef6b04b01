#include "MainWindowPage.h"

#include "datamerge/KXDataGridModel.h"
#include "datamerge/KXRecordGridView.h"
#include "datamerge/UDataManager.h"
#include "datamerge/USetFieldPos.h"
#include "document/KXDData.h"
#include "platform/NavBar.h"
#include "shell/KXMergeSet.h"
#include "support/AnsweringFileChooser.h"
#include "support/AnsweringMessagePresenter.h"
#include "support/ModalDialogs.h"

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

// A design linked to a list of addresses has its list replaced, closed and
// linked again through the data windows, as a user does, with the real
// buttons of the data manager. After every step the design is linked to one
// list or to none, and the page, the grid, the record counter and the fields
// on the label say the same.
class DataLinkReplacement : public TMainWindowPage {
protected:
  void SetUp() override
  {
    TMainWindowPage::SetUp();
    AddPage(AddressStock());
    FAddresses = WriteList("addresses.csv", "Person", 40);
    FOthers = WriteList("others.csv", "Other", 5000);
  }

  QString WriteList(const QString& Name, const QString& Prefix, int Rows)
  {
    const QString Path = Folders.Path(Name);
    QFile List(Path);
    EXPECT_TRUE(List.open(QIODevice::WriteOnly));
    List.write("Name,City\r\n");
    for (int Row = 1; Row <= Rows; ++Row)
      List.write(QStringLiteral("%1 %2,Town %2\r\n").arg(Prefix).arg(Row).toUtf8());
    return Path;
  }

  // Opens the data manager from the ribbon; Act works in it once it shows.
  void InDataManager(const std::function<void(TfrmDataManager&)>& Act)
  {
    bool Acted = false;
    WhenDialogShows([&](QDialog& Dialog) {
      auto* Manager = qobject_cast<TfrmDataManager*>(&Dialog);
      ASSERT_NE(Manager, nullptr);
      Acted = true;
      Act(*Manager);
      if (Dialog.isVisible())
        Dialog.reject();
    });
    Press("lbtnDataManager");
    EXPECT_TRUE(Acted);
  }

  // Clicks the link of a task in the data manager's navigation bar.
  static void Click(TfrmDataManager& Manager, QAction* Item)
  {
    for (QToolButton* Link : Manager.findChildren<QToolButton*>())
      if (Link->defaultAction() == Item) {
        ASSERT_TRUE(Link->isVisible()) << Item->text().toStdString();
        QTest::mouseClick(Link, Qt::LeftButton);
        return;
      }
    FAIL() << "no link for " << Item->text().toStdString();
  }

  QString Counter() const
  {
    const auto* Shown = Window->findChild<QLabel*>("stDataCounter");
    return Shown->isVisible() ? Shown->text() : QString();
  }
  TKXData* NameField() const
  {
    for (const auto& Object : Page()->Objects())
      if (auto* Field = dynamic_cast<TKXData*>(Object.get()); Field && Field->DataField() == "Name")
        return Field;
    return nullptr;
  }
  int GridRecords() const { return Window->MergeSet().dsActiveMember->RecordCount(); }
  int ShownRows() const { return Window->MergeSet().dgActiveMemberView->model()->rowCount(); }

  void ExpectLinked(const QString& File, const QString& Table, const QString& Prefix, int Rows)
  {
    ASSERT_TRUE(Window->MergeSet().Active());
    EXPECT_TRUE(Page()->Page().DataLink().UsedDB);
    EXPECT_EQ(Page()->Page().DataLink().CurrentMDBFile, File);
    EXPECT_EQ(Window->Document().DataLink().mstrCurrentMDBFile, File);
    EXPECT_EQ(Window->Document().DataTableName(), Table);
    EXPECT_EQ(GridRecords(), Rows);
    EXPECT_GT(ShownRows(), 0);
    EXPECT_TRUE(Window->findChild<QDockWidget*>("dpnData")->isVisible());
    EXPECT_EQ(Counter(), QStringLiteral("  Data number / total number of data : 1 / %1").arg(Rows));
    ASSERT_NE(NameField(), nullptr);
    EXPECT_EQ(NameField()->Caption(), Prefix + " 1");
    Press("lbtnDataNext");
    EXPECT_EQ(Counter(), QStringLiteral("  Data number / total number of data : 2 / %1").arg(Rows));
    EXPECT_EQ(NameField()->Caption(), Prefix + " 2");
    Press("lbtnDataFirst");
  }

  void ExpectUnlinked()
  {
    EXPECT_FALSE(Window->MergeSet().Active());
    EXPECT_FALSE(Page()->Page().DataLink().UsedDB);
    EXPECT_TRUE(Window->Document().DataLink().mstrCurrentMDBFile.isEmpty());
    EXPECT_EQ(GridRecords(), 0);
    EXPECT_EQ(ShownRows(), 0);
    EXPECT_FALSE(Window->findChild<QDockWidget*>("dpnData")->isVisible());
    EXPECT_EQ(Counter(), "");
    EXPECT_FALSE(Enabled("lbtnDataNext"));
    ASSERT_NE(NameField(), nullptr);
    EXPECT_EQ(NameField()->Caption(), "[Name]");
  }

  QString FAddresses;
  QString FOthers;
};

} // namespace

// Data management, "Open MDB, EXCEL data", another list, "Label design":
// the designer once ended here, with "no such table: addresses#csv" thrown
// while the old records were let go of.
TEST_F(DataLinkReplacement, AnotherListOpenedInTheDataManagerReplacesTheLinkedOne)
{
  LinkThroughDataWizard(FAddresses);
  ExpectLinked(FAddresses, "addresses#csv", "Person", 40);

  InDataManager([&](TfrmDataManager& Manager) {
    TestFileChooser().QueueChoice(FOthers);
    Click(Manager, Manager.biOpenData);
    EXPECT_EQ(Manager.dsMember->RecordCount(), 5000);
    // The old records went with the file the manager closed; the window
    // behind shows none rather than a counter of records it cannot read.
    EXPECT_FALSE(Window->MergeSet().Active());
    EXPECT_EQ(Counter(), "");
    EXPECT_EQ(ShownRows(), 0);
    Click(Manager, Manager.biLabelDesign);
  });
  ExpectLinked(FOthers, "others#csv", "Other", 5000);

  // And back again, from the button beside the task list.
  InDataManager([&](TfrmDataManager& Manager) {
    TestFileChooser().QueueChoice(FAddresses);
    QTest::mouseClick(Manager.btnDataOpen, Qt::LeftButton);
    QTest::mouseClick(Manager.btnLabelDesign, Qt::LeftButton);
  });
  ExpectLinked(FAddresses, "addresses#csv", "Person", 40);
}

// Data management, "Close data", then the window's own close: the designer
// once ended here with "Driver not loaded", and the status bar still counted
// the closed records.
TEST_F(DataLinkReplacement, CloseDataInTheDataManagerUnlinksTheDesignAtOnce)
{
  LinkThroughDataWizard(FAddresses);
  ExpectLinked(FAddresses, "addresses#csv", "Person", 40);

  InDataManager([&](TfrmDataManager& Manager) {
    Click(Manager, Manager.biDataClose);
    ExpectUnlinked();
    Manager.close();
  });
  ExpectUnlinked();

  InDataManager([&](TfrmDataManager& Manager) {
    TestFileChooser().QueueChoice(FAddresses);
    Click(Manager, Manager.biOpenData);
    Click(Manager, Manager.biLabelDesign);
  });
  ExpectLinked(FAddresses, "addresses#csv", "Person", 40);

  Press("lbtnDataClose");
  ExpectUnlinked();
}

// The data wizard links another list over the linked one, and opening a
// design brings the list it was saved with, whatever the window showed.
TEST_F(DataLinkReplacement, TheWizardAndAnOpenedDesignLinkOneListAtATime)
{
  LinkThroughDataWizard(FAddresses);
  const QString Design = Folders.Path("Addresses.kvf");
  Window->Document().SetFileName(Design);
  ASSERT_TRUE(Window->btnFileSaveClick());

  LinkThroughDataWizard(FOthers);
  ExpectLinked(FOthers, "others#csv", "Other", 5000);

  // The changed design is not saved.
  TestPresenter().QueueAnswer(TMessageAnswer::No);
  TestFileChooser().QueueChoice(Design);
  Press("btnFileOpen");
  ASSERT_EQ(Window->Document().FileName(), Design);
  ExpectLinked(FAddresses, "addresses#csv", "Person", 40);
}

// File, New on a linked design: the stock page's Confirm starts the new
// design without the list, unless the question to save is cancelled; the new
// design then links a list of its own and only that one.
TEST_F(DataLinkReplacement, ANewDesignStartsWithoutTheLinkedList)
{
  LinkThroughDataWizard(FAddresses);
  auto* Confirm = Window->findChild<QPushButton*>("btnOK");

  Press("btnFileNew");
  ASSERT_TRUE(Window->BackstageVisible());
  ChooseStock("Avery", "Address Labels", "5160");
  TestPresenter().QueueAnswer(TMessageAnswer::Cancel);
  QTest::mouseClick(Confirm, Qt::LeftButton);
  ExpectLinked(FAddresses, "addresses#csv", "Person", 40);

  Press("btnFileNew");
  ChooseStock("Avery", "Address Labels", "5160");
  TestPresenter().QueueAnswer(TMessageAnswer::No);
  QTest::mouseClick(Confirm, Qt::LeftButton);
  ASSERT_FALSE(Window->BackstageVisible());
  EXPECT_EQ(Page()->ObjectCount(), 0);
  EXPECT_FALSE(Window->MergeSet().Active());
  EXPECT_FALSE(Page()->Page().DataLink().UsedDB);
  EXPECT_TRUE(Page()->Page().DataLink().CurrentMDBFile.isEmpty());
  EXPECT_TRUE(Window->Document().DataLink().mstrCurrentMDBFile.isEmpty());
  EXPECT_EQ(GridRecords(), 0);
  EXPECT_EQ(ShownRows(), 0);
  EXPECT_EQ(Counter(), "");
  EXPECT_FALSE(Enabled("lbtnDataNext"));

  LinkThroughDataWizard(FOthers);
  ExpectLinked(FOthers, "others#csv", "Other", 5000);
}

// Close data, another list whose fields the page lacks, "Label design": the
// field placement shows; closed, the data manager comes back, and its close
// asks whether to take the list. The two windows once reopened each other
// for as long as the user kept closing them.
TEST_F(DataLinkReplacement, ClosingTheFieldPlacementAndTheDataManagerLeavesBoth)
{
  LinkThroughDataWizard(FAddresses);
  const QString Products = Folders.Path("products.csv");
  QFile List(Products);
  ASSERT_TRUE(List.open(QIODevice::WriteOnly));
  List.write("Code,Product\r\nP1,Paper\r\nP2,Ink\r\n");
  List.close();
  Window->ShowFieldPlacement = [](TfrmSetFieldPos& Placement) { return Placement.exec() == QDialog::Accepted; };

  QStringList Shown;
  QTimer Answering;
  QObject::connect(&Answering, &QTimer::timeout, [&] {
    auto* Dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (Dialog == nullptr || !Dialog->isVisible())
      return;
    auto* Manager = qobject_cast<TfrmDataManager*>(Dialog);
    Shown << (Manager != nullptr ? "data manager" : Dialog->objectName());
    if (Manager != nullptr && Shown.size() == 1) {
      Click(*Manager, Manager->biDataClose);
      TestFileChooser().QueueChoice(Products);
      Click(*Manager, Manager->biOpenData);
      Click(*Manager, Manager->biLabelDesign);
    } else if (Manager != nullptr && Shown.count("data manager") > 2) {
      // The windows went round: a user's way out.
      Click(*Manager, Manager->biDataClose);
      Manager->close();
    } else {
      if (Manager != nullptr)
        TestPresenter().QueueAnswer(TMessageAnswer::No);
      Dialog->close();
    }
  });
  Answering.start(10);
  Press("lbtnDataManager");

  EXPECT_EQ(Shown, QStringList({"data manager", "frmSetFieldPos", "data manager"}));
  ASSERT_FALSE(TestPresenter().Shown().isEmpty());
  EXPECT_EQ(TestPresenter().Shown().last().Text, "Do you want to apply linked data onto the design screen?");
  ExpectUnlinked();
}
