#include "DataManagerFixture.h"

#include "datamerge/KXBatchFormats.h"
#include "datamerge/KXDataStatements.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

class FindReplaceTest : public DataManagerTest {
protected:
  void SetUp() override
  {
    DataManagerTest::SetUp();
    QStringList statements{TKXDataStatements::CreateGroup("T"), "ALTER TABLE [T] ADD [Text] VARCHAR(50), [Qty] LONG"};
    for (const QString& value : FValues)
      statements << QStringLiteral("INSERT INTO T ([Text], [Qty]) VALUES ('%1', 1)").arg(value);
    statements << "INSERT INTO T ([Qty]) VALUES (2)";
    FFile = MakeDataFile("Find.sqlite", statements);
    FManager->ChangePage(3, FFile);
    FManager->cbFieldNames1_3->setCurrentText("Text");
  }

  void Run(QPushButton* Button, const QString& Search, const QString& Replacement = QString())
  {
    FManager->txtSearchWord1_3->setText(Search);
    FManager->txtChangeWord1_3->setText(Replacement);
    QTest::mouseClick(Button, Qt::LeftButton);
  }

  int FocusedRow() const { return FManager->dgMember->currentIndex().row(); }

  const QStringList FValues{"a.b", "a*b", "(x)", "[y]", "\\d", "$1", QString::fromUtf8("가.나"), "xA.a."};
  QString FFile;
};

} // namespace

TEST_F(FindReplaceTest, ReplaceAllTakesTheSearchTextLiterallyAndOnlyItsFirstOccurrence)
{
  Run(FManager->btnAllChangeWord1_3, ".", "-");
  EXPECT_EQ(ColumnOf(FFile, "T", "Text"),
            QStringList({"a-b", "a*b", "(x)", "[y]", "\\d", "$1", QString::fromUtf8("가-나"), "xA-a.", ""}));
  EXPECT_TRUE(Shown("Changed a total of 3 items."));

  for (const char* special : {"*", "(x)", "[y]", "\\d", "$1"}) {
    Run(FManager->btnAllChangeWord1_3, special, "#");
  }
  EXPECT_EQ(ColumnOf(FFile, "T", "Text"),
            QStringList({"a-b", "a#b", "#", "#", "#", "#", QString::fromUtf8("가-나"), "xA-a.", ""}));

  Run(FManager->btnAllChangeWord1_3, "", "empty");
  EXPECT_EQ(ColumnOf(FFile, "T", "Text").last(), "empty") << "an empty search fills the empty cells";
}

TEST_F(FindReplaceTest, FindWalksTheMatchesWrapsAndSaysWhenThereIsNone)
{
  const int text = FManager->dsMember->ColumnOfField("Text");
  Run(FManager->btnSearchData1_3, ".");
  EXPECT_EQ(FocusedRow(), 0);
  EXPECT_EQ(FManager->dgMember->currentIndex().column(), text);
  Run(FManager->btnSearchData1_3, ".");
  EXPECT_EQ(FocusedRow(), 6);
  Run(FManager->btnSearchData1_3, ".");
  EXPECT_EQ(FocusedRow(), 7);
  Run(FManager->btnSearchData1_3, ".");
  EXPECT_EQ(FocusedRow(), 0) << "the search wraps to the first match";
  EXPECT_TRUE(TestPresenter().Shown().isEmpty());

  Run(FManager->btnSearchData1_3, "zzz");
  EXPECT_TRUE(Shown("Search cannot find the item."));
}

TEST_F(FindReplaceTest, ReplaceAfterFindChangesTheFoundRecordWithoutRegardToCase)
{
  Run(FManager->btnSearchData1_3, "a.");
  Run(FManager->btnSearchData1_3, "a.");
  EXPECT_EQ(FocusedRow(), 7);
  Run(FManager->btnChangeWord1_3, "a.", "Z:");
  EXPECT_EQ(ColumnOf(FFile, "T", "Text").at(7), "xZ:Z:");
  EXPECT_EQ(ColumnOf(FFile, "T", "Text").at(0), "a.b");
}

TEST_F(FindReplaceTest, ANumberFieldRefusesAReplacementItCannotHold)
{
  FManager->cbFieldNames1_3->setCurrentText("Qty");
  Run(FManager->btnAllChangeWord1_3, "1", "abc");
  EXPECT_TRUE(Shown("The applicable value for the 'Integer' type field"));
  EXPECT_EQ(ColumnOf(FFile, "T", "Qty").first(), "1");

  TestPresenter().Reset();
  FManager->cbForm->setCurrentIndex(0);
  QTest::mouseClick(FManager->btnBatchApply1_3, Qt::LeftButton);
  EXPECT_TRUE(Shown("cannot use the"));
}

TEST_F(FindReplaceTest, BatchFormattingRewritesTheFieldAndCountsTheChanges)
{
  FManager->cbForm->setCurrentIndex(static_cast<int>(TBatchFormat::QuestionToSpace));
  Run(FManager->btnAllChangeWord1_3, "$1", "a?b");
  QTest::mouseClick(FManager->btnBatchApply1_3, Qt::LeftButton);
  EXPECT_EQ(ColumnOf(FFile, "T", "Text").at(5), "a b");
  EXPECT_TRUE(Shown("Changed a total of 1 items."));
}
