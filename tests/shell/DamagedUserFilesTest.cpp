#include "MainWindowPage.h"

#include "common/KXCatalogueCopy.h"
#include "common/KXUserDatabase.h"
#include "platform/db/DbConnection.h"
#include "platform/db/DbError.h"
#include "shell/KXCatalogueWriter.h"
#include "shell/KXRecentLists.h"
#include "shell/uFindCode.h"
#include "shell/uSelectSheet.h"
#include "support/AnsweringFileChooser.h"
#include "support/AnsweringMessagePresenter.h"
#include "support/Oracles.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

// What becomes of a damaged file: set aside beside itself, left where it is
// (it cannot be moved, or another program holds it), or nothing at all
// (a read-only file stays writable for the superuser).
enum class TFate { SetAside, Left, Unharmed };

struct TDamage {
  const char* Name;
  // Damages the good file at Path; Holder may keep a second connection on it.
  std::function<void(const QString& Path, TDbConnection& Holder)> Apply;
  TFate Fate;
};

QByteArray Noise(int Size)
{
  QByteArray Bytes;
  quint32 Seed = 2463534242u;
  for (int i = 0; i < Size; ++i) {
    Seed ^= Seed << 13;
    Seed ^= Seed >> 17;
    Seed ^= Seed << 5;
    Bytes.append(char(Seed));
  }
  return Bytes;
}

void Overwrite(const QString& Path, qint64 From, const QByteArray& Bytes)
{
  QFile File(Path);
  ASSERT_TRUE(File.open(QIODevice::ReadWrite));
  File.seek(From);
  File.write(Bytes);
}

// A whole database in Path's place holding only the table Statement makes.
void ReplaceWithTable(const QString& Path, const QString& Statement)
{
  QFile::remove(Path);
  WriteTestFile(Path, {});
  TDbConnection Other;
  Other.Open(Path);
  Other.Execute(Statement);
}

// Every page but the first, whose header still says SQLite, turned to noise.
void ScramblePages(const QString& Path, TDbConnection&)
{
  const qint64 Size = QFileInfo(Path).size();
  ASSERT_GT(Size, 4096 * 2);
  Overwrite(Path, 4096, Noise(int(Size - 4096)));
}

// The damage a new user met in their own files, for both databases.
const TDamage Damages[] = {
    {"ScrambledPages", ScramblePages, TFate::SetAside},
    {"CutTo50Bytes", [](const QString& Path, TDbConnection&) { QFile(Path).resize(50); }, TFate::SetAside},
    {"RandomBytes", [](const QString& Path, TDbConnection&) { WriteTestFile(Path, Noise(8192)); }, TFate::SetAside},
    {"TextFile", [](const QString& Path, TDbConnection&) { WriteTestFile(Path, "recent designs\nlabel.kvf\n"); },
     TFate::SetAside},
    {"ZeroedHeader", [](const QString& Path, TDbConnection&) { Overwrite(Path, 0, QByteArray(100, '\0')); },
     TFate::SetAside},
    {"FolderInItsPlace",
     [](const QString& Path, TDbConnection&) {
       QFile::remove(Path);
       QDir().mkpath(Path + "/inside");
     },
     TFate::Left},
    {"ReadOnly",
     [](const QString& Path, TDbConnection&) { QFile::setPermissions(Path, QFile::ReadOwner | QFile::ReadGroup); },
     TFate::SetAside},
    {"LockedByAnotherConnection",
     [](const QString& Path, TDbConnection& Holder) {
       Holder.Open(Path);
       ASSERT_TRUE(QSqlQuery(Holder.Database()).exec("BEGIN EXCLUSIVE"));
     },
     TFate::Left},
};

std::string CaseName(const testing::TestParamInfo<TDamage>& Info)
{
  return Info.param.Name;
}

// What was at Path before the start, to be found there or set aside after it.
struct TBefore {
  QByteArray Bytes;
  bool Folder = false;
};

class TDamagedStart : public TMainWindowPage {
protected:
  void SetUp() override {}

  void Damage(const TDamage& Case, const QString& Path)
  {
    Case.Apply(Path, Holder);
    if (Case.Fate == TFate::SetAside && QFileInfo(Path).isWritable() && QString(Case.Name) == "ReadOnly")
      Fate = TFate::Unharmed;
    else
      Fate = Case.Fate;
    Before = {ReadTestFile(Path), QFileInfo(Path).isDir()};
    TestPresenter().Reset();
  }

  // A design saved and opened again through the window's own commands.
  void SaveAndOpen()
  {
    ASSERT_TRUE(Window);
    AddPage(AddressStock())->SetDesignType(TDesignType::dtKVF);
    const QString Saved = Folders.Path("Saved.kvf");
    Window->Document().SetFileName(Saved);
    Window->SetFileMenuEnabled();
    EXPECT_TRUE(Window->btnFileSaveClick());
    EXPECT_GT(QFileInfo(Saved).size(), 0);
    Window->FileCloseCmdExecute();
    TestFileChooser().QueueChoice(Saved, 0);
    Window->btnFileOpenClick();
    EXPECT_EQ(Window->Document().FileName(), Saved);
  }

  // Told once, by name, and what was there is kept; the set-aside name or empty.
  QString ExpectToldAndKept(const QString& Path)
  {
    const int Expected = Fate == TFate::Unharmed ? 0 : 1;
    EXPECT_EQ(TestPresenter().Shown().size(), Expected);
    EXPECT_EQ(std::count_if(TestPresenter().Shown().begin(), TestPresenter().Shown().end(),
                            [&](const TMessageRequest& Box) { return Box.Text.contains(Path); }),
              Expected);
    const QFileInfo File(Path);
    const QStringList Aside = File.dir().entryList({File.fileName() + ".damaged-*"});
    if (Fate != TFate::SetAside) {
      EXPECT_TRUE(Aside.isEmpty());
      EXPECT_EQ(QFileInfo(Path).isDir(), Before.Folder);
      if (!Before.Folder && Fate == TFate::Left) {
        EXPECT_EQ(ReadTestFile(Path), Before.Bytes) << "left as it was";
      }
      return {};
    }
    if (Aside.size() != 1) {
      ADD_FAILURE() << "set aside once: " << Aside.join(", ").toStdString();
      return {};
    }
    const QString Kept = File.dir().filePath(Aside.front());
    EXPECT_EQ(ReadTestFile(Kept), Before.Bytes) << "nothing is lost";
    EXPECT_TRUE(TestPresenter().Shown().front().Text.contains(Kept));
    return Kept;
  }

  TDbConnection Holder;
  TFate Fate = TFate::SetAside;
  TBefore Before;
};

// --- the user's database of recent files and stocks --------------------------

class UserDatabaseDamageTest : public TDamagedStart, public testing::WithParamInterface<TDamage> {
protected:
  void SetUp() override
  {
    Path = TKXUserDatabase::FileName();
    MakeGoodDatabase();
    Damage(GetParam(), Path);
    TMainWindowPage::SetUp();
  }

  void MakeGoodDatabase()
  {
    WriteTestFile(Path, {});
    TDbConnection Good;
    Good.Open(Path);
    Good.Execute("CREATE TABLE TA400 ( ID  AUTOINCREMENT PRIMARY KEY, FILE_NAME VARCHAR(100),  FILE_PATH "
                 "VARCHAR(255), LABL_SHET VARCHAR(20),  LABL_USE VARCHAR(20),  LABL_CODE VARCHAR(20),  DIVISION  "
                 "LONG,  REGI_DATE DATETIME )");
    // Enough rows for pages beyond the first.
    TKXRecentLists Lists(Good);
    for (int i = 0; i < 15; ++i)
      Lists.AddDesignFile(QString("/designs/%1/%2.kvf").arg(QString(1000, 'x')).arg(i), QDateTime::currentDateTime());
  }

  QString Path;
};

TEST_P(UserDatabaseDamageTest, ProgramStartsTellsOnceKeepsTheFileAndSavesAndOpens)
{
  SaveAndOpen();
  ExpectToldAndKept(Path);
  if (Fate == TFate::SetAside) {
    QStringList Recent;
    for (const TKXRecentFile& Row : TKXRecentLists(TKXUserDatabase::Tables()).DesignFiles())
      Recent << Row.FilePath;
    EXPECT_EQ(Recent, QStringList{Folders.Path("Saved.kvf")}) << "a fresh database keeps the recent files";
  }
}

std::vector<TDamage> UserDatabaseDamages()
{
  std::vector<TDamage> Cases(std::begin(Damages), std::end(Damages));
  Cases.push_back({"OtherColumns",
                   [](const QString& Path, TDbConnection&) {
                     ReplaceWithTable(Path, "CREATE TABLE TA400 (NAME VARCHAR(20), WHEN_USED DATETIME)");
                   },
                   TFate::SetAside});
  Cases.push_back({"ItsFolderAFile",
                   [](const QString& Path, TDbConnection&) {
                     const QString Folder = QFileInfo(Path).absolutePath();
                     QDir(Folder).removeRecursively();
                     WriteTestFile(Folder, "not a folder");
                   },
                   TFate::Left});
  return Cases;
}

INSTANTIATE_TEST_SUITE_P(Damaged, UserDatabaseDamageTest, testing::ValuesIn(UserDatabaseDamages()), CaseName);

// --- the user's copy of the catalogue -----------------------------------------

class CatalogueCopyTest : public TDamagedStart {
protected:
  void SetUp() override
  {
    REQUIRE_ORACLE(QFile::exists(CatalogueFilePath()), "the built catalogue");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(Shipped).absolutePath()));
    ASSERT_TRUE(QFile::copy(CatalogueFilePath(), Shipped));
    UserCopy = TKXCatalogueWriter::DefaultUserCopy();
  }

  // A copy made from Source by the catalogue editor, with a stock of the user's own.
  void MakeCopyWithOwnStock(const QString& Source)
  {
    TDbConnection Catalogue;
    Catalogue.Open(Source);
    TKXCatalogueWriter Writer(Catalogue, UserCopy);
    ASSERT_TRUE(Writer.UseUserCopy());
    const qint64 Company = Writer.AddEntry(TKXCatalogueLevel::Companies, 0, "My Own Labels");
    const qint64 Type = Writer.AddEntry(TKXCatalogueLevel::Types, Company, "Jar lids");
    const qint64 Stock = Writer.AddEntry(TKXCatalogueLevel::Stocks, Type, "LID-40");
    Writer.SaveStock(Stock, {{"LABL_ROWS", 4}, {"LABL_COLS", 6}, {"LABL_WIDT", 40.0}, {"LABL_HIGT", 40.0}});
  }

  // Starts the program as its entry does: the data module first, then the window.
  void StartProgram()
  {
    DataModule.SetProgramFolder(Folders.Path("program"));
    DataModule.OnTerminate = [this] { ++Terminations; };
    DataModule.DataModuleCreate();
    Restart();
  }

  // The rows of LABL_ROWS of the stock Name in the open catalogue.
  int RowsOfStock(const QString& Name)
  {
    QSqlQuery Stock =
        DataModule.connQuorvel.Select("SELECT LABL_ROWS FROM TA130 WHERE LABL_NAME = :name", {{"name", Name}});
    return Stock.next() ? Stock.value(0).toInt() : -1;
  }

  const QString Shipped = Folders.Path("program/Quorvel/VantaMark9/Quorvel.sqlite");
  QString UserCopy;
  int Terminations = 0;
};

class CatalogueCopyDamageTest : public CatalogueCopyTest, public testing::WithParamInterface<TDamage> {};

TEST_P(CatalogueCopyDamageTest, ProgramStartsOnTheShippedCatalogueTellsOnceAndKeepsTheCopy)
{
  MakeCopyWithOwnStock(Shipped);
  Damage(GetParam(), UserCopy);
  StartProgram();
  EXPECT_EQ(Terminations, 0);
  ASSERT_TRUE(DataModule.connQuorvel.Connected());
  EXPECT_EQ(RowsOfStock("5160"), 3) << "the shipped stocks are there";
  SaveAndOpen();
  ExpectToldAndKept(UserCopy);
}

std::vector<TDamage> CatalogueDamages()
{
  std::vector<TDamage> Cases(std::begin(Damages), std::end(Damages));
  Cases.push_back({"ZeroBytes", [](const QString& Path, TDbConnection&) { QFile(Path).resize(0); }, TFate::SetAside});
  Cases.push_back(
      {"NoTables",
       [](const QString& Path, TDbConnection&) { ReplaceWithTable(Path, "CREATE TABLE Notes (TEXT VARCHAR(20))"); },
       TFate::SetAside});
  return Cases;
}

INSTANTIATE_TEST_SUITE_P(Damaged, CatalogueCopyDamageTest, testing::ValuesIn(CatalogueDamages()), CaseName);

TEST_F(CatalogueCopyTest, CopyMissingATableIsMadeAgainWithTheUsersOwnStock)
{
  MakeCopyWithOwnStock(Shipped);
  {
    TDbConnection Copy;
    Copy.Open(UserCopy);
    Copy.Execute("DROP TABLE TA340");
  }
  Damage({"MissingTable", [](const QString&, TDbConnection&) {}, TFate::SetAside}, UserCopy);
  StartProgram();
  ASSERT_TRUE(DataModule.connQuorvel.Connected());
  EXPECT_EQ(DataModule.connQuorvel.FileName(), UserCopy);
  EXPECT_TRUE(DataModule.connQuorvel.TableExists("TA340"));
  EXPECT_EQ(RowsOfStock("LID-40"), 4) << "the user's own stock is carried over";
  EXPECT_TRUE(ExpectToldAndKept(UserCopy).contains(".damaged-"));
  EXPECT_TRUE(TestPresenter().Shown().front().Text.contains("TA340"));
}

// The catalogue the program ships belongs to it: a session that searches
// codes, takes stocks and saves designs on it leaves the file as it was, and
// the connection refuses a write before it reaches the file.
TEST_F(CatalogueCopyTest, TheShippedCatalogueIsOnlyEverRead)
{
  const QDateTime Stamped = QDateTime::fromSecsSinceEpoch(1'000'000'000);
  {
    QFile File(Shipped);
    ASSERT_TRUE(File.open(QIODevice::ReadWrite));
    ASSERT_TRUE(File.setFileTime(Stamped, QFileDevice::FileModificationTime));
  }
  const QByteArray Bytes = ReadTestFile(Shipped);
  StartProgram();
  ASSERT_EQ(DataModule.connQuorvel.FileName(), Shipped);

  Window->ShowBackstage();
  QTimer Answer;
  Answer.setSingleShot(true);
  QObject::connect(&Answer, &QTimer::timeout, Window.get(), [] {
    if (auto* Find = qobject_cast<TfrmFindCode*>(QApplication::activeModalWidget()))
      QTest::keyClick(Find->findChild<QTableWidget*>("dbgList"), Qt::Key_Return);
  });
  Answer.start(0);
  QTest::keyClicks(Window->SelectSheet()->CodeBox(), "5160");
  QTest::keyClick(Window->SelectSheet()->CodeBox(), Qt::Key_Return);
  EXPECT_EQ(Window->SelectSheet()->CurrentLablName(), "5160");
  SaveAndOpen();

  QSqlQuery Write(DataModule.connQuorvel.Database());
  EXPECT_FALSE(Write.exec("UPDATE TA130 SET LABL_ROWS = 9 WHERE LABL_NAME = '5160'"));
  EXPECT_TRUE(Write.lastError().text().contains("readonly")) << Write.lastError().text().toStdString();
  EXPECT_THROW(DataModule.connQuorvel.Execute("DELETE FROM TA130"), EDatabaseError);
  EXPECT_EQ(RowsOfStock("5160"), 3);
  Close();
  DataModule.connQuorvel.Close();
  EXPECT_EQ(ReadTestFile(Shipped), Bytes);
  EXPECT_EQ(QFileInfo(Shipped).lastModified(), Stamped);
  EXPECT_EQ(QFileInfo(Shipped).dir().entryList(QDir::Files), QStringList{"Quorvel.sqlite"});
}

TEST_F(CatalogueCopyTest, NewerShippedCatalogueRebuildsTheCopyKeepingTheUsersOwnStock)
{
  // The copy was made from an older catalogue that lacked stock 5163 and had 5160 otherwise.
  const QString Older = Folders.Path("older.sqlite");
  ASSERT_TRUE(QFile::copy(CatalogueFilePath(), Older));
  {
    TDbConnection Old;
    Old.Open(Older);
    Old.Execute("DELETE FROM TA130 WHERE LABL_NAME = '5163'");
    Old.Execute("UPDATE TA130 SET LABL_ROWS = 9 WHERE LABL_NAME = '5160'");
  }
  MakeCopyWithOwnStock(Older);
  StartProgram();
  EXPECT_TRUE(TestPresenter().Shown().isEmpty()) << "a newer catalogue is no fault";
  ASSERT_TRUE(DataModule.connQuorvel.Connected());
  EXPECT_EQ(DataModule.connQuorvel.FileName(), UserCopy);
  EXPECT_EQ(RowsOfStock("5163"), 2) << "the new stock shows";
  EXPECT_EQ(RowsOfStock("5160"), 3) << "the shipped stock as shipped now";
  EXPECT_EQ(RowsOfStock("LID-40"), 4) << "the user's own stock is carried over";
  const QStringList Kept = QFileInfo(UserCopy).dir().entryList({"Quorvel.sqlite.older-*"});
  ASSERT_EQ(Kept.size(), 1) << "the old copy is kept";
  SaveAndOpen();

  // The next start finds the copy up to date and leaves it be.
  Close();
  DataModule.connQuorvel.Close();
  StartProgram();
  EXPECT_EQ(DataModule.connQuorvel.FileName(), UserCopy);
  EXPECT_EQ(QFileInfo(UserCopy).dir().entryList({"Quorvel.sqlite.older-*"}), Kept);
  EXPECT_TRUE(TestPresenter().Shown().isEmpty());
}

} // namespace
