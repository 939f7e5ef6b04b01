#include "MainWindowPage.h"

#include "common/UDataManagement.h"
#include "platform/ReadingOrder.h"
#include "shell/uFindCode.h"
#include "shell/uMain.h"
#include "shell/uSelectSheet.h"
#include "support/AnsweringMessagePresenter.h"
#include "support/FakeShellServices.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>

namespace {

QStringList Items(const QListWidget* List)
{
  QStringList Texts;
  for (int Row = 0; Row < List->count(); ++Row)
    Texts << List->item(Row)->text();
  return Texts;
}

bool InReadingOrder(const QStringList& Texts)
{
  for (qsizetype i = 1; i < Texts.size(); ++i) {
    if (CompareForReading(Texts[i - 1].toStdString(), Texts[i].toStdString()) > 0)
      return false;
  }
  return true;
}

// How many of Texts equal Text without case.
qsizetype CountWithoutCase(const QStringList& Texts, const QString& Text)
{
  return std::count_if(Texts.begin(), Texts.end(),
                       [&Text](const QString& Entry) { return Entry.compare(Text, Qt::CaseInsensitive) == 0; });
}

// The stock page of a designer started on a copy of the catalogue.
class StockPage : public TMainWindowPage {
protected:
  void SetUp() override
  {
    TMainWindowPage::SetUp();
    Window->ShowBackstage();
  }

  TSelectSheetPage& Stocks() const { return *Window->SelectSheet(); }
  QListWidget* List(const char* Name) const { return Window->findChild<QListWidget*>(Name); }

  // Types Code and presses Enter; Answer handles the search window when it opens.
  void Search(const QString& Code, const std::function<void(TfrmFindCode&)>& Answer = {})
  {
    bool Opened = false;
    // The timer ends with this call: a code the page refuses opens no window,
    // and a shot left pending would write into a stack frame long gone.
    QTimer Watch;
    Watch.setSingleShot(true);
    QObject::connect(&Watch, &QTimer::timeout, Window.get(), [&] {
      auto* Find = qobject_cast<TfrmFindCode*>(QApplication::activeModalWidget());
      Opened = Find != nullptr;
      if (Find == nullptr)
        return;
      if (Answer)
        Answer(*Find);
      Find->close();
    });
    Watch.start(0);
    QLineEdit* Box = Stocks().CodeBox();
    Box->clear();
    QTest::keyClicks(Box, Code);
    QTest::keyClick(Box, Qt::Key_Return);
    SearchWindowOpened = Opened;
  }

  bool SearchWindowOpened = false;
};

TEST_F(StockPage, ACodeTypedAndEnterFindsItsStockAndPositionsThePage)
{
  QStringList Found;
  Search("5160", [&Found](TfrmFindCode& Find) {
    auto* Rows = Find.findChild<QTableWidget*>("dbgList");
    for (int Row = 0; Row < Rows->rowCount(); ++Row)
      Found << Rows->item(Row, 0)->text();
    QTest::keyClick(Rows, Qt::Key_Return);
  });
  ASSERT_TRUE(SearchWindowOpened);
  // Every code holding the digits, the shortest number first.
  ASSERT_FALSE(Found.isEmpty());
  EXPECT_EQ(Found.first(), "5160");
  EXPECT_TRUE(InReadingOrder(Found));
  EXPECT_TRUE(Found.contains("25160"));
  EXPECT_EQ(Stocks().CurrentCompName(), "Avery");
  EXPECT_EQ(Stocks().CurrentTypeName(), "Address Labels");
  EXPECT_EQ(Stocks().CurrentLablName(), "5160");
  EXPECT_EQ(Window->findChild<QComboBox*>("cmbDBLComp")->currentText(), "Avery");
  EXPECT_EQ(List("dgLablName")->currentItem()->text(), "5160");
}

// A code typed whole is the one Enter takes, listed first, though the search
// by its digits also finds others; the user's own stock WALK-99 shares its 99
// with 0599, which reads first, and A1-2 keeps its digits apart.
TEST_F(StockPage, ACodeTypedWholeIsListedFirstAndTaken)
{
  QSqlQuery Catalogue(DataModule.connQuorvel.Database());
  ASSERT_TRUE(Catalogue.exec("CREATE TEMP TABLE Copied AS SELECT * FROM TA130 WHERE LABL_NAME = '0599'"));
  for (const auto& [No, Code] : {std::pair{900001, "WALK-99"}, {900002, "A1-2"}}) {
    ASSERT_TRUE(Catalogue.exec(QString("UPDATE Copied SET LABL_NOXX = %1, LABL_NAME = '%2'").arg(No).arg(Code)));
    ASSERT_TRUE(Catalogue.exec("INSERT INTO TA130 SELECT * FROM Copied"));
  }
  ASSERT_TRUE(Catalogue.exec("DROP TABLE Copied"));
  // As after the catalogue editor's change.
  Stocks().ShowCatalogueAgain("Avery", "Address Labels", "5160");
  for (const char* Typed : {"WALK-99", "walk-99 ", "A1-2"}) {
    SCOPED_TRACE(Typed);
    QStringList Found;
    Search(Typed, [&Found](TfrmFindCode& Find) {
      auto* Rows = Find.findChild<QTableWidget*>("dbgList");
      for (int Row = 0; Row < Rows->rowCount(); ++Row)
        Found << Rows->item(Row, 0)->text();
      QTest::keyClick(Rows, Qt::Key_Return);
    });
    const QString Code = QString(Typed).trimmed().toUpper();
    ASSERT_TRUE(SearchWindowOpened);
    ASSERT_FALSE(Found.isEmpty());
    EXPECT_EQ(Found.first(), Code);
    EXPECT_EQ(Found.count(Code), 1);
    EXPECT_EQ(Stocks().CurrentLablName(), Code);
  }
}

TEST_F(StockPage, ASearchThatCannotFindSaysWhyAndLeavesThePageAlone)
{
  const QString Before = Stocks().CurrentLablName();
  const struct {
    const char* Typed;
    const char* Message;
  } Cases[] = {{"", "Incorrect product code. Please try again."},
               {"ab", "Incorrect product code. Please try again."},
               {"98765-4321", "This product code does not exist. Please try again."},
               // Without digits the name is searched for, not every stock listed.
               {"xyzq", "This product code does not exist. Please try again."}};
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Typed);
    TestPresenter().Reset();
    Search(Case.Typed);
    EXPECT_FALSE(SearchWindowOpened);
    ASSERT_EQ(TestPresenter().Shown().size(), 1);
    EXPECT_EQ(TestPresenter().Shown().first().Text, Case.Message);
    EXPECT_EQ(Stocks().CodeBox()->selectedText(), Stocks().CodeBox()->text());
    EXPECT_EQ(Stocks().CurrentLablName(), Before);
  }
}

TEST_F(StockPage, TheCloseBoxOfTheSearchWindowKeepsThePage)
{
  const QString Before = Stocks().CurrentLablName();
  Search("5160");
  EXPECT_TRUE(SearchWindowOpened);
  EXPECT_EQ(Stocks().CurrentLablName(), Before);
}

TEST_F(StockPage, ListsReadAsAPersonReadsThemWithoutCaseTwins)
{
  auto* Companies = Window->findChild<QComboBox*>("cmbDBLComp");
  QStringList Names;
  for (int Row = 0; Row < Companies->count(); ++Row)
    Names << Companies->itemText(Row);
  EXPECT_TRUE(InReadingOrder(Names));
  EXPECT_EQ(CountWithoutCase(Names, "apli"), 1);
  EXPECT_TRUE(Names.contains("APLI"));

  ASSERT_TRUE(Stocks().LocateSheet("Avery", "Address Labels", "5160"));
  const QStringList Types = Items(List("dgTypeName"));
  EXPECT_TRUE(InReadingOrder(Types));
  EXPECT_EQ(CountWithoutCase(Types, "address labels"), 1);
  EXPECT_TRUE(Types.contains("Address Labels"));
  const QStringList Codes = Items(List("dgLablName"));
  EXPECT_TRUE(InReadingOrder(Codes));
  EXPECT_LT(Codes.indexOf("5160"), Codes.indexOf("25160"));
}

TEST_F(StockPage, DesignsNamingEitherSpellingFindTheirStock)
{
  const struct {
    const char* Company;
    const char* Type;
    const char* Code;
  } Stored[] = {{"Apli", "Rectangular Labels", "1271"},
                {"APLI", "Mailing Labels", "1999"},
                {"Avery", "Address labels", "7164"},
                {"avery", "ADDRESS LABELS", "5160"}};
  for (const auto& Design : Stored) {
    SCOPED_TRACE(Design.Code);
    EXPECT_TRUE(Stocks().LocateSheet(Design.Company, Design.Type, Design.Code));
    EXPECT_EQ(Stocks().CurrentLablName(), Design.Code);
  }
  EXPECT_EQ(Stocks().CurrentCompName(), "Avery");
  EXPECT_EQ(Window->findChild<QComboBox*>("cmbDBLComp")->currentText(), "Avery");
}

} // namespace
