#include "DataManagerFixture.h"

#include "common/uCommonMessages.h"
#include "datamerge/KXDataStatements.h"
#include "support/GridEditing.h"
#include "support/ModalDialogs.h"
#include "support/ScopedState.h"
#include "support/TestFiles.h"

#include <QApplication>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <functional>

namespace {

class GridEditingTest : public DataManagerTest {
protected:
  void SetUp() override
  {
    DataManagerTest::SetUp();
    FFile = MakeDataFile("People.sqlite",
                         {TKXDataStatements::CreateGroup("People"),
                          "ALTER TABLE [People] ADD [First Name] VARCHAR(50), [Count] LONG, [Image1] VARCHAR(255)",
                          "INSERT INTO People ([First Name], [Count]) VALUES ('Kim', 1)",
                          "INSERT INTO People ([First Name], [Count]) VALUES ('Lee', 2)",
                          "INSERT INTO People ([First Name], [Count]) VALUES ('Park', 3)"});
    FManager->ChangePage(3, FFile);
    FManager->show();
    QApplication::setActiveWindow(FManager.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(FManager.get()));
  }

  QModelIndex Cell(int Row, const QString& Field) const
  {
    return FManager->dsMember->index(Row, FManager->dsMember->ColumnOfField(Field));
  }

  // Opens the editor of a cell and types Text into it.
  QWidget* TypeInto(const QModelIndex& Index, const QString& Text)
  {
    FManager->dgMember->setFocus();
    FManager->dgMember->setCurrentIndex(Index);
    FManager->dgMember->edit(Index);
    QWidget* editor = QApplication::focusWidget();
    EXPECT_NE(editor, FManager->dgMember) << "no editor opened";
    if (auto* line = qobject_cast<QLineEdit*>(editor))
      line->selectAll();
    QTest::keyClicks(editor, Text);
    return editor;
  }

  // A key to the editor; the grid posts and moves on once its queued work ran.
  static void Press(QWidget* Editor, Qt::Key Key)
  {
    QTest::keyClick(Editor, Key);
    QCoreApplication::processEvents();
  }

  QString FFile;
};

} // namespace

TEST_F(GridEditingTest, TypingIntoTheNewRowAddsARecordAndEnterAndTabMoveOn)
{
  ASSERT_EQ(FManager->dsMember->RecordCount(), 3);
  QTest::mouseClick(FManager->btnDataAdd1_3, Qt::LeftButton);
  EXPECT_EQ(ColumnOf(FFile, "People", "First Name").size(), 3) << "adding writes nothing until typed into";

  // Korean arrives from the input method as one committed text.
  QWidget* editor = TypeInto(Cell(3, "First Name"), QString());
  QInputMethodEvent commit;
  commit.setCommitString(QString::fromUtf8("정"));
  QApplication::sendEvent(editor, &commit);
  Press(editor, Qt::Key_Return);
  EXPECT_EQ(ColumnOf(FFile, "People", "First Name"), QStringList({"Kim", "Lee", "Park", QString::fromUtf8("정")}));
  EXPECT_EQ(FManager->dgMember->currentIndex(), Cell(3, "Count")) << "Enter moves to the next cell";

  editor = TypeInto(Cell(3, "Count"), "7");
  Press(editor, Qt::Key_Tab);
  EXPECT_EQ(ColumnOf(FFile, "People", "Count").last(), "7");
  EXPECT_EQ(FManager->dgMember->currentIndex().column(), Cell(3, "Image1").column());
  // The record's tick is off, as a new record's is.
  EXPECT_EQ(ColumnOf(FFile, "People", "SelectRow").last(), "0");

  FManager->biDataCloseClick();
  FManager->ChangePage(3, FFile);
  EXPECT_EQ(FManager->dsMember->DisplayText(3, Cell(3, "First Name").column()), QString::fromUtf8("정"))
      << "the committed Korean text is there when the file is opened again";
}

TEST_F(GridEditingTest, EscapeRestoresAnEditThatWasNotPosted)
{
  const QByteArray before = ReadTestFile(FFile);
  QWidget* editor = TypeInto(Cell(0, "First Name"), "Changed");
  Press(editor, Qt::Key_Escape);
  EXPECT_EQ(FManager->dsMember->DisplayText(0, Cell(0, "First Name").column()), "Kim");
  EXPECT_EQ(ColumnOf(FFile, "People", "First Name").first(), "Kim");
}

TEST_F(GridEditingTest, ANumberFieldRefusesTextWithAReasonAndKeepsItsValue)
{
  QWidget* editor = TypeInto(Cell(1, "Count"), "many");
  Press(editor, Qt::Key_Return);
  EXPECT_TRUE(Shown("cannot hold"));
  EXPECT_EQ(ColumnOf(FFile, "People", "Count"), QStringList({"1", "2", "3"}));
}

TEST_F(GridEditingTest, DeleteRemovesTheFocusedRecordWithoutAskingAndTicksAreStored)
{
  FManager->dgMember->setCurrentIndex(Cell(1, "First Name"));
  QTest::mouseClick(FManager->btnDataDel_3, Qt::LeftButton);
  EXPECT_TRUE(TestPresenter().Shown().isEmpty());
  EXPECT_EQ(ColumnOf(FFile, "People", "First Name"), QStringList({"Kim", "Park"}));

  EXPECT_TRUE(FManager->dsMember->setData(Cell(1, "SelectRow"), Qt::Checked, Qt::CheckStateRole));
  EXPECT_EQ(ColumnOf(FFile, "People", "SelectRow"), QStringList({"0", "-1"}));
}

TEST_F(GridEditingTest, SortingABracketedNameWithBlanksDescendingIsKeptForTheHandOver)
{
  FManager->dgMember->sortByColumn(Cell(0, "First Name").column(), Qt::DescendingOrder);
  EXPECT_EQ(FManager->mstrSortFieldName, "First Name");
  EXPECT_EQ(FManager->mstrSortOrder, "DESC");
  const int column = Cell(0, "First Name").column();
  EXPECT_EQ(FManager->dsMember->DisplayText(0, column), "Park");
  EXPECT_EQ(FManager->dsMember->DisplayText(2, column), "Kim");

  QTest::mouseClick(FManager->btnDataSortClear1_3, Qt::LeftButton);
  EXPECT_TRUE(FManager->mstrSortFieldName.isEmpty());
  EXPECT_EQ(FManager->dsMember->DisplayText(0, column), "Kim");
}

TEST_F(GridEditingTest, ThePictureButtonWritesThePathIntoItsOwnColumn)
{
  FManager->dgMember->setCurrentIndex(Cell(0, "First Name"));
  FManager->dgMember->edit(Cell(2, "Image1"));
  auto* button = FManager->dgMember->viewport()->findChild<QToolButton*>("ImageButton");
  ASSERT_NE(button, nullptr);
  FOpenAnswer = FFolder.filePath("pictures/a.png");
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(ColumnOf(FFile, "People", "Image1"), QStringList({"", "", FOpenAnswer}));
  EXPECT_EQ(ColumnOf(FFile, "People", "First Name"), QStringList({"Kim", "Lee", "Park"}));
}

namespace {

// A CSV list is only read: the first change asks to convert it into a data
// file beside it.
class CsvListEditingTest : public DataManagerTest {
protected:
  void SetUp() override
  {
    DataManagerTest::SetUp();
    FList = DataPath("list.csv");
    QFile list(FList);
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write("Name,City\r\nKim,Seoul\r\nLee,Busan\r\nPark,Incheon\r\n");
    list.close();
    FBefore = ReadTestFile(FList);
    FManager->ChangePage(3, FList);
    FManager->show();
    QApplication::setActiveWindow(FManager.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(FManager.get()));
    ASSERT_EQ(FManager->dsMember->RecordCount(), 3);
  }

  // The box that closed gave the activation back to no window of the test's.
  void ActivateManager()
  {
    QApplication::setActiveWindow(FManager.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(FManager.get()));
  }

  QModelIndex Cell(int Row, const QString& Field) const
  {
    return FManager->dsMember->index(Row, FManager->dsMember->ColumnOfField(Field));
  }
  QString Shown(int Row, const QString& Field) const { return Cell(Row, Field).data().toString(); }

  int Questions() const
  {
    return static_cast<int>(std::count_if(TestPresenter().Shown().begin(), TestPresenter().Shown().end(),
                                          [](const TMessageRequest& Box) { return Box.Text.contains("convert"); }));
  }
  QStringList DataFiles() const { return QDir(FHost.DataDir).entryList({"*.csv", "*.sqlite"}, QDir::Files); }

  QString FList;
  QByteArray FBefore;
};

} // namespace

// The grid paints while the question is open and after it: one question per
// edit, and its answer keeps the edit in a data file beside the list, or
// refuses it, never losing a file. The list closed and opened again says so.
TEST_F(CsvListEditingTest, AnEditLeftByAClickIsAskedOnceAndKeptOrRefused)
{
  for (const TMessageAnswer answer : {TMessageAnswer::No, TMessageAnswer::Yes}) {
    const bool yes = answer == TMessageAnswer::Yes;
    SCOPED_TRACE(yes ? "Yes" : "No");
    TestPresenter().Reset();
    TestPresenter().QueueAnswer(answer);
    TestPresenter().QueueAnswer(answer);
    EditCellAndClickAnother(*FManager->dgMember, Cell(0, "City"), "Daegu", Cell(1, "Name"));
    FManager->dgMember->viewport()->grab();
    EXPECT_EQ(Questions(), 1);
    EXPECT_EQ(TestPresenter().Shown().size(), 1) << "no error escaped the paint";
    EXPECT_EQ(ReadTestFile(FList), FBefore) << "the list itself is never written";
    EXPECT_EQ(Shown(0, "City"), yes ? "Daegu" : "Seoul");
    EXPECT_EQ(DataFiles(), yes ? QStringList({"list.csv", "list.sqlite"}) : QStringList({"list.csv"}));

    const QString file = FManager->mstrCurrentMDBFile;
    EXPECT_EQ(file, DataPath(yes ? "list.sqlite" : "list.csv"));
    FManager->biDataCloseClick();
    FManager->ChangePage(3, file);
    EXPECT_EQ(Shown(0, "City"), yes ? "Daegu" : "Seoul");
    EXPECT_EQ(Shown(1, "Name"), "Lee");
  }
  // Once converted, the data file takes edits without asking.
  TestPresenter().Reset();
  EditCellAndClickAnother(*FManager->dgMember, Cell(2, "City"), "Ulsan", Cell(0, "Name"));
  EXPECT_TRUE(TestPresenter().Shown().isEmpty());
  EXPECT_EQ(ColumnOf(DataPath("list.sqlite"), FManager->SelectedGroup(), "City"),
            QStringList({"Daegu", "Busan", "Ulsan"}));
}

// Answered through the box's own modal loop: the grid repaints and its events
// run while the box is open, and still only one box shows; No leaves the list
// as it was, Yes converts it once.
TEST_F(CsvListEditingTest, TheRealQuestionBoxIsTheOnlyOneWhileTheGridRepaints)
{
  const TScopedMessagePresenter realBoxes(std::make_unique<TDialogMessagePresenter>());
  for (const QMessageBox::StandardButton answer : {QMessageBox::No, QMessageBox::Yes}) {
    const bool yes = answer == QMessageBox::Yes;
    SCOPED_TRACE(yes ? "Yes" : "No");
    ASSERT_NO_FATAL_FAILURE(ActivateManager());
    int boxesOpen = 0;
    WhenDialogShows([&](QDialog& Dialog) {
      auto* box = qobject_cast<QMessageBox*>(&Dialog);
      ASSERT_NE(box, nullptr);
      FManager->dgMember->viewport()->repaint();
      FManager->dgMember->viewport()->update();
      QCoreApplication::processEvents();
      for (QWidget* window : QApplication::topLevelWidgets())
        boxesOpen += qobject_cast<QMessageBox*>(window) && window->isVisible() ? 1 : 0;
      QTest::mouseClick(box->button(answer), Qt::LeftButton);
    });
    EditCellAndClickAnother(*FManager->dgMember, Cell(1, "City"), "Gwangju", Cell(2, "Name"));
    ForgetPendingDialogActions();
    EXPECT_EQ(boxesOpen, 1);
    EXPECT_EQ(ReadTestFile(FList), FBefore);
    EXPECT_EQ(DataFiles(), yes ? QStringList({"list.csv", "list.sqlite"}) : QStringList({"list.csv"}));
    EXPECT_EQ(FManager->mstrCurrentMDBFile, DataPath(yes ? "list.sqlite" : "list.csv"));
    EXPECT_EQ(Shown(1, "City"), yes ? "Gwangju" : "Busan");
  }
  EXPECT_EQ(ColumnOf(DataPath("list.sqlite"), FManager->SelectedGroup(), "City"),
            QStringList({"Seoul", "Gwangju", "Incheon"}));
}

// Closed with an edit still open on the list, the window asks one thing at a
// time: first whether the edit may convert the list, then whether the design
// takes the data, each box alone on the screen.
TEST_F(CsvListEditingTest, ClosingWithAnEditOpenAsksOneThingAtATime)
{
  const TScopedMessagePresenter realBoxes(std::make_unique<TDialogMessagePresenter>());
  QTest::mouseClick(FManager->dgMember->viewport(), Qt::LeftButton, {},
                    FManager->dgMember->visualRect(Cell(0, "City")).center());
  QTest::mouseDClick(FManager->dgMember->viewport(), Qt::LeftButton, {},
                     FManager->dgMember->visualRect(Cell(0, "City")).center());
  auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  ASSERT_NE(editor, nullptr) << "no editor opened";
  editor->selectAll();
  QTest::keyClicks(editor, "Daegu");

  QStringList asked;
  int mostOpen = 0;
  std::function<void(QList<QMessageBox::StandardButton>)> answer = [&](QList<QMessageBox::StandardButton> answers) {
    if (answers.isEmpty())
      return;
    WhenDialogShows([&, answers](QDialog& dialog) mutable {
      auto* box = qobject_cast<QMessageBox*>(&dialog);
      ASSERT_NE(box, nullptr);
      QCoreApplication::processEvents();
      int open = 0;
      for (QWidget* window : QApplication::topLevelWidgets())
        open += qobject_cast<QMessageBox*>(window) && window->isVisible() ? 1 : 0;
      mostOpen = std::max(mostOpen, open);
      asked << box->text();
      const QMessageBox::StandardButton button = answers.takeFirst();
      answer(answers);
      box->button(button)->click();
    });
  };
  answer({QMessageBox::Yes, QMessageBox::No});
  FManager->close();
  ForgetPendingDialogActions();
  EXPECT_EQ(mostOpen, 1);
  ASSERT_EQ(asked.size(), 2);
  EXPECT_TRUE(asked.front().contains("convert")) << asked.front().toStdString();
  EXPECT_EQ(asked.back(), CatalogMessageText(33));
  EXPECT_EQ(ColumnOf(DataPath("list.sqlite"), FManager->SelectedGroup(), "City"),
            QStringList({"Daegu", "Busan", "Incheon"}));
}

// Return and, before it is handled, a click on another cell leave the edit
// twice from the editor's own handling: one question comes once that is
// over, answered in its real box, and the grid goes on whatever the answer.
TEST_F(CsvListEditingTest, AnEditLeftByReturnAndAClickAsksOnceTheEditorIsDone)
{
  const TScopedMessagePresenter realBoxes(std::make_unique<TDialogMessagePresenter>());
  TKXDataGridView& grid = *FManager->dgMember;
  for (const QMessageBox::StandardButton answer : {QMessageBox::No, QMessageBox::Yes}) {
    const bool yes = answer == QMessageBox::Yes;
    SCOPED_TRACE(yes ? "Yes" : "No");
    ASSERT_NO_FATAL_FAILURE(ActivateManager());
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(Cell(0, "City")).center());
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(Cell(0, "City")).center());
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr) << "no editor opened";
    editor->selectAll();
    QTest::keyClicks(editor, "Daegu");
    int asked = 0;
    WhenDialogShows([&](QDialog& Dialog) {
      ++asked;
      QTest::mouseClick(qobject_cast<QMessageBox*>(&Dialog)->button(answer), Qt::LeftButton);
    });
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(Cell(2, "Name")).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return asked == 1 && QApplication::activeModalWidget() == nullptr; }));
    QCoreApplication::processEvents();
    ForgetPendingDialogActions();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(ReadTestFile(FList), FBefore) << "the list itself is never written";
    EXPECT_EQ(Shown(0, "City"), yes ? "Daegu" : "Seoul");
    EXPECT_EQ(FManager->mstrCurrentMDBFile, DataPath(yes ? "list.sqlite" : "list.csv"));
  }
}
