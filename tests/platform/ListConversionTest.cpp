#include "platform/db/DbConnection.h"
#include "platform/db/DbError.h"
#include "support/ScopedState.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Answers the conversion question by running what a test gives it while the
// question is open, as the box's own event loop would.
class TActingPresenter : public TMessagePresenter {
public:
  explicit TActingPresenter(std::function<TMessageAnswer()> Act) : FAct(std::move(Act)) {}
  TMessageAnswer Present(const TMessageRequest&) override
  {
    ++Asked;
    return FAct();
  }
  int Asked = 0;

private:
  std::function<TMessageAnswer()> FAct;
};

class ListConversionTest : public testing::Test {
protected:
  void SetUp() override
  {
    ASSERT_TRUE(FFolder.isValid());
    FList = FFolder.filePath("list.csv");
    QFile List(FList);
    ASSERT_TRUE(List.open(QIODevice::WriteOnly));
    List.write("Name\r\nKim\r\n");
    List.close();
    FConnection.Open(FList);
    ASSERT_TRUE(FConnection.ReadOnly());
  }

  void Rename() { FConnection.Execute("UPDATE [list#csv] SET [Name] = 'Lee'"); }

  QStringList Files() const { return QDir(FFolder.path()).entryList(QDir::Files, QDir::Name); }

  QTemporaryDir FFolder;
  QString FList;
  TDbConnection FConnection;
};

} // namespace

// A file another conversion made under the target's name while the question
// was open is neither written into nor removed: the copy takes the next name.
TEST_F(ListConversionTest, ATargetMadeWhileTheQuestionIsOpenIsLeftAsItIs)
{
  const QString Taken = FFolder.filePath("list.sqlite");
  auto* Presenter = new TActingPresenter([&Taken] {
    QFile Other(Taken);
    Other.open(QIODevice::WriteOnly);
    Other.write("another conversion's file");
    return TMessageAnswer::Yes;
  });
  const TScopedMessagePresenter Answering{std::unique_ptr<TMessagePresenter>(Presenter)};
  Rename();
  EXPECT_EQ(Presenter->Asked, 1);
  EXPECT_EQ(FConnection.FileName(), FFolder.filePath("list (2).sqlite"));
  QFile Other(Taken);
  ASSERT_TRUE(Other.open(QIODevice::ReadOnly));
  EXPECT_EQ(Other.readAll(), "another conversion's file");
  QSqlQuery Query = FConnection.Select("SELECT [Name] FROM [list#csv]");
  ASSERT_TRUE(Query.next());
  EXPECT_EQ(Query.value(0).toString(), "Lee");
}

// A change reached again while the user still answers is refused without a
// second question; the first answer converts once.
TEST_F(ListConversionTest, AChangeWhileTheQuestionIsOpenIsRefusedAndTheFileConvertsOnce)
{
  bool InnerRefused = false;
  auto* Presenter = new TActingPresenter([&] {
    try {
      Rename();
    } catch (const EDatabaseError& Error) {
      InnerRefused = Error.Kind() == TDbErrorKind::ReadOnly;
    }
    return TMessageAnswer::Yes;
  });
  const TScopedMessagePresenter Answering{std::unique_ptr<TMessagePresenter>(Presenter)};
  Rename();
  EXPECT_EQ(Presenter->Asked, 1);
  EXPECT_TRUE(InnerRefused);
  EXPECT_EQ(Files(), QStringList({"list.csv", "list.sqlite"}));
  EXPECT_FALSE(FConnection.ReadOnly());
  Rename();
  EXPECT_EQ(Presenter->Asked, 1) << "the data file takes changes without asking";
}
