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
#include <QStatusBar>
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

// A CSV list is only read: beginning to edit one of its cells asks to convert
// it into a data file beside it, before the editor opens.
class CsvListEditingTest : public DataManagerTest {
protected:
  void SetUp() override
  {
    DataManagerTest::SetUp();
    FList = DataPath("list.csv");
    QFile list(FList);
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write("Name,City\r\nKim,Seoul\r\nLee,Busan\r\nPark,Incheon\r\nChoi,Daejeon\r\nJung,Ulsan\r\n");
    list.close();
    FBefore = ReadTestFile(FList);
    ASSERT_NO_FATAL_FAILURE(OpenList(FList));
  }

  void OpenList(const QString& File)
  {
    FManager->biDataCloseClick();
    FManager->ChangePage(3, File);
    FManager->show();
    ASSERT_NO_FATAL_FAILURE(ActivateManager());
    ASSERT_EQ(FManager->dsMember->RecordCount(), 5);
  }

  // The list as it was, with no data file converted from it.
  void StartAgain()
  {
    FManager->biDataCloseClick();
    QFile::remove(DataPath("list.sqlite"));
    ASSERT_NO_FATAL_FAILURE(OpenList(FList));
  }

  // The box that closed gave the activation back to no window of the test's.
  void ActivateManager()
  {
    QApplication::setActiveWindow(FManager.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(FManager.get()));
  }

  TKXDataGridView& Grid() const { return *FManager->dgMember; }
  QModelIndex Cell(int Row, const QString& Field) const
  {
    return FManager->dsMember->index(Row, FManager->dsMember->ColumnOfField(Field));
  }
  QString Shown(int Row, const QString& Field) const { return Cell(Row, Field).data().toString(); }
  QStringList ShownColumn(const QString& Field) const
  {
    QStringList values;
    for (int row = 0; row < FManager->dsMember->RecordCount(); ++row)
      values << Shown(row, Field);
    return values;
  }
  void DoubleClick(const QModelIndex& Index)
  {
    QTest::mouseClick(Grid().viewport(), Qt::LeftButton, {}, Grid().visualRect(Index).center());
    QTest::mouseDClick(Grid().viewport(), Qt::LeftButton, {}, Grid().visualRect(Index).center());
  }
  // Where a key typed now goes: the box while one is open, else the window's
  // focus, as the window manager gives the keyboard back to it.
  QWidget* KeyTarget() const
  {
    if (QWidget* box = QApplication::activeModalWidget())
      return box->focusWidget() != nullptr ? box->focusWidget() : box;
    return FManager->focusWidget() != nullptr ? FManager->focusWidget() : FManager.get();
  }
  static int BoxesOpen()
  {
    int open = 0;
    for (QWidget* window : QApplication::topLevelWidgets())
      open += qobject_cast<QMessageBox*>(window) && window->isVisible() ? 1 : 0;
    return open;
  }
  QStringList DataFiles() const { return QDir(FHost.DataDir).entryList({"*.csv", "*.sqlite"}, QDir::Files); }

  QString FList;
  QByteArray FBefore;
};

// Keys typed one by one into whatever has the keyboard at the time, the
// question's box included, as a user typing on without looking; a tab in
// Typed stands for the Tab key.
class TTypist : public QObject {
public:
  TTypist(std::function<QWidget*()> Target, const QString& Typed) : FTarget(std::move(Target)), FTyped(Typed)
  {
    connect(&FTimer, &QTimer::timeout, this, [this] {
      if (FTyped.isEmpty()) {
        FTimer.stop();
        return;
      }
      const QChar key = FTyped.front();
      FTyped.remove(0, 1);
      if (key == '\t')
        QTest::keyClick(FTarget(), Qt::Key_Tab);
      else
        QTest::keyClick(FTarget(), key.toLatin1());
    });
    FTimer.start(15);
  }
  bool Done() const { return FTyped.isEmpty(); }

private:
  std::function<QWidget*()> FTarget;
  QString FTyped;
  QTimer FTimer;
};

} // namespace

// Double-click, F2 or the first typed key: the question comes while no editor
// is open, after the input that began the edit, the grid repainting under one
// box; No leaves the cell and the list as they were and says why in the
// status bar, Yes converts the list and the edit goes into the cell that was
// asked about, the first key included.
TEST_F(CsvListEditingTest, BeginningAnEditAsksBeforeTheEditorOpens)
{
  const TScopedMessagePresenter realBoxes(std::make_unique<TDialogMessagePresenter>());
  const QStringList names = {"Kim", "Lee", "Park", "Choi", "Jung"};
  const struct {
    const char* Name;
    std::function<void()> Begin;
    QString Typed;
  } triggers[] = {
      {"double-click", [&] { DoubleClick(Cell(3, "Name")); }, "Zed"},
      {"F2",
       [&] {
         Grid().setCurrentIndex(Cell(3, "Name"));
         QTest::keyClick(&Grid(), Qt::Key_F2);
       },
       "Zed"},
      {"typed key",
       [&] {
         Grid().setCurrentIndex(Cell(3, "Name"));
         QTest::keyClick(&Grid(), 'Z');
       },
       "ed"},
  };
  for (const auto& trigger : triggers)
    for (const QMessageBox::StandardButton answer : {QMessageBox::No, QMessageBox::Yes}) {
      const bool yes = answer == QMessageBox::Yes;
      SCOPED_TRACE(std::string(trigger.Name) + (yes ? ", Yes" : ", No"));
      ASSERT_NO_FATAL_FAILURE(StartAgain());
      Grid().setFocus();
      QStringList asked;
      bool editorAtQuestion = true;
      int mostOpen = 0;
      WhenDialogShows([&](QDialog& Dialog) {
        auto* box = qobject_cast<QMessageBox*>(&Dialog);
        ASSERT_NE(box, nullptr);
        editorAtQuestion = Grid().Editing();
        Grid().viewport()->repaint();
        QCoreApplication::processEvents();
        mostOpen = std::max(mostOpen, BoxesOpen());
        asked << box->text();
        QTest::mouseClick(box->button(answer), Qt::LeftButton);
      });
      trigger.Begin();
      // Asked once the handler of the click or key has returned; keys typed
      // before it shows land nowhere, a Tab included.
      EXPECT_TRUE(asked.isEmpty());
      QTest::keyClicks(&Grid(), "Q\t");
      ASSERT_TRUE(QTest::qWaitFor([&] { return !asked.isEmpty(); }));
      ForgetPendingDialogActions();
      ASSERT_EQ(asked.size(), 1);
      EXPECT_TRUE(asked.front().startsWith("'list.csv' is a CSV text, which can only be read."))
          << asked.front().toStdString();
      EXPECT_FALSE(editorAtQuestion);
      EXPECT_EQ(mostOpen, 1);
      EXPECT_EQ(ReadTestFile(FList), FBefore) << "the list itself is never written";
      EXPECT_EQ(DataFiles(), yes ? QStringList({"list.csv", "list.sqlite"}) : QStringList({"list.csv"}));
      ASSERT_NO_FATAL_FAILURE(ActivateManager());
      EXPECT_EQ(Grid().Editing(), yes);
      EXPECT_EQ(Grid().currentIndex(), Cell(3, "Name"));
      if (!yes) {
        EXPECT_EQ(FManager->stBar->currentMessage(), QString("'%1' was not changed: it can only be read.").arg(FList));
        EXPECT_EQ(ShownColumn("Name"), names);
        continue;
      }
      EXPECT_TRUE(FManager->stBar->currentMessage().isEmpty());
      QTest::keyClicks(KeyTarget(), trigger.Typed);
      QTest::keyClick(KeyTarget(), Qt::Key_Return);
      QCoreApplication::processEvents();
      const QStringList edited = {"Kim", "Lee", "Park", "Zed", "Jung"};
      EXPECT_EQ(ShownColumn("Name"), edited);
      EXPECT_EQ(ColumnOf(DataPath("list.sqlite"), FManager->SelectedGroup(), "Name"), edited);
    }
}

// The user double-clicks row 4's Name and types on, "Zed", Tab, "Nancy",
// while the question comes up: the keys meet the box, never an editor, and
// those typed after No open nothing, ask nothing again and move to no other
// record; a click then begins an edit that asks again. After Yes, the same
// typing goes into row 4, Name and then City.
TEST_F(CsvListEditingTest, TypingOnThroughTheQuestionChangesNoOtherRecord)
{
  const TScopedMessagePresenter realBoxes(std::make_unique<TDialogMessagePresenter>());
  const QStringList names = {"Kim", "Lee", "Park", "Choi", "Jung"};
  const QStringList cities = {"Seoul", "Busan", "Incheon", "Daejeon", "Ulsan"};
  int asked = 0;
  // The typing starts with the double-click; a box still open once it is all
  // typed is answered No, as the user would once they look up.
  TTypist typist([this] { return KeyTarget(); }, "Zed\tNancy");
  WhenDialogShows([&](QDialog& Dialog) {
    ++asked;
    ASSERT_TRUE(QTest::qWaitFor([&] { return typist.Done() || !Dialog.isVisible(); }));
    if (Dialog.isVisible())
      QTest::mouseClick(qobject_cast<QMessageBox*>(&Dialog)->button(QMessageBox::No), Qt::LeftButton);
  });
  DoubleClick(Cell(3, "Name"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return typist.Done() && QApplication::activeModalWidget() == nullptr; }));
  ForgetPendingDialogActions();
  // And on, now that the box is gone.
  QTest::keyClicks(KeyTarget(), "Nancy");
  QCoreApplication::processEvents();
  EXPECT_EQ(asked, 1);
  EXPECT_FALSE(Grid().Editing());
  EXPECT_EQ(Grid().currentIndex(), Cell(3, "Name"));
  EXPECT_EQ(ShownColumn("Name"), names);
  EXPECT_EQ(ShownColumn("City"), cities);
  EXPECT_EQ(DataFiles(), QStringList({"list.csv"}));
  EXPECT_TRUE(FManager->stBar->currentMessage().contains("it can only be read"))
      << FManager->stBar->currentMessage().toStdString();

  // The answer given, the user clicks the cell again and types on after Yes.
  ASSERT_NO_FATAL_FAILURE(ActivateManager());
  WhenDialogShows([&](QDialog& Dialog) {
    ++asked;
    QTest::mouseClick(qobject_cast<QMessageBox*>(&Dialog)->button(QMessageBox::Yes), Qt::LeftButton);
  });
  DoubleClick(Cell(3, "Name"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return asked == 2; }));
  ForgetPendingDialogActions();
  ASSERT_NO_FATAL_FAILURE(ActivateManager());
  TTypist after([this] { return KeyTarget(); }, "Zed\tNancy");
  ASSERT_TRUE(QTest::qWaitFor([&] { return after.Done(); }));
  QTest::keyClick(KeyTarget(), Qt::Key_Return);
  QCoreApplication::processEvents();
  EXPECT_EQ(asked, 2);
  QStringList editedNames = names, editedCities = cities;
  editedNames[3] = "Zed";
  editedCities[3] = "Nancy";
  EXPECT_EQ(ColumnOf(DataPath("list.sqlite"), FManager->SelectedGroup(), "Name"), editedNames);
  EXPECT_EQ(ColumnOf(DataPath("list.sqlite"), FManager->SelectedGroup(), "City"), editedCities);
  EXPECT_EQ(ReadTestFile(FList), FBefore);
}

// Once converted, the data file takes edits without asking, also after it
// is closed and opened again.
TEST_F(CsvListEditingTest, TheConvertedFileTakesEditsWithoutAsking)
{
  TestPresenter().QueueAnswer(TMessageAnswer::Yes);
  EditCellAndClickAnother(Grid(), Cell(0, "City"), "Daegu", Cell(1, "Name"));
  EXPECT_EQ(TestPresenter().Shown().size(), 1);
  const QString file = FManager->mstrCurrentMDBFile;
  EXPECT_EQ(file, DataPath("list.sqlite"));
  ASSERT_NO_FATAL_FAILURE(OpenList(file));
  EXPECT_EQ(Shown(0, "City"), "Daegu");
  TestPresenter().Reset();
  EditCellAndClickAnother(Grid(), Cell(2, "City"), "Ulsan", Cell(0, "Name"));
  EXPECT_TRUE(TestPresenter().Shown().isEmpty());
  EXPECT_EQ(ColumnOf(DataPath("list.sqlite"), FManager->SelectedGroup(), "City"),
            QStringList({"Daegu", "Busan", "Ulsan", "Daejeon", "Ulsan"}));
}

// Closed with an edit open on the list just converted, the window asks one
// thing at a time, each box alone on the screen, and the edit is kept.
TEST_F(CsvListEditingTest, ClosingWithAnEditOpenAsksOneThingAtATime)
{
  const TScopedMessagePresenter realBoxes(std::make_unique<TDialogMessagePresenter>());
  QStringList asked;
  int mostOpen = 0;
  std::function<void(QList<QMessageBox::StandardButton>)> answer = [&](QList<QMessageBox::StandardButton> answers) {
    if (answers.isEmpty())
      return;
    WhenDialogShows([&, answers](QDialog& dialog) mutable {
      auto* box = qobject_cast<QMessageBox*>(&dialog);
      ASSERT_NE(box, nullptr);
      QCoreApplication::processEvents();
      mostOpen = std::max(mostOpen, BoxesOpen());
      asked << box->text();
      const QMessageBox::StandardButton button = answers.takeFirst();
      answer(answers);
      box->button(button)->click();
    });
  };
  answer({QMessageBox::Yes, QMessageBox::No});
  DoubleClick(Cell(0, "City"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !asked.isEmpty() && QApplication::activeModalWidget() == nullptr; }));
  ASSERT_NO_FATAL_FAILURE(ActivateManager());
  auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  ASSERT_NE(editor, nullptr) << "no editor opened";
  editor->selectAll();
  QTest::keyClicks(editor, "Daegu");
  FManager->close();
  ForgetPendingDialogActions();
  EXPECT_EQ(mostOpen, 1);
  ASSERT_EQ(asked.size(), 2);
  EXPECT_TRUE(asked.front().contains("convert")) << asked.front().toStdString();
  EXPECT_EQ(asked.back(), CatalogMessageText(33));
  EXPECT_EQ(ColumnOf(DataPath("list.sqlite"), FManager->SelectedGroup(), "City"),
            QStringList({"Daegu", "Busan", "Incheon", "Daejeon", "Ulsan"}));
}
