#include "platform/db/DbConnection.h"
#include "platform/db/DbDataset.h"
#include "platform/db/DbError.h"
#include "support/AnsweringMessagePresenter.h"
#include "support/Oracles.h"
#include "support/TestEnvironment.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QByteArray Digest(const QString& File)
{
  QFile file(File);
  file.open(QIODevice::ReadOnly);
  return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// The fixtures may not be copied into the repository; a copy in a temporary
// folder gives the conversion a place to write beside it.
QString CopyOfFixture(const QString& Name, const QTemporaryDir& Folder)
{
  const QString source = SharedFixturePath("access/" + Name);
  if (source.isEmpty())
    return {};
  const QString copy = Folder.filePath(Name);
  QFile::copy(source, copy);
  return copy;
}

// The shared fixtures stay outside the repository and a build machine need not
// carry them: without them these tests skip, under CI too.
#define REQUIRE_FIXTURE(path)                                                                                          \
  if ((path).isEmpty())                                                                                                \
  GTEST_SKIP() << "missing: the Access fixtures (../shared/fixtures/access)"

} // namespace

TEST(AccessFile, OpensWithTablesTypesAndNonAsciiTexts)
{
  const QString file = SharedFixturePath("access/nwind.mdb");
  REQUIRE_FIXTURE(file);
  TDbConnection connection;
  connection.Open(file);
  EXPECT_TRUE(connection.ReadOnly());
  const QStringList tables = connection.GetTableNames();
  for (const char* table : {"Customers", "Orders", "Order Details", "Products", "Employees"})
    EXPECT_TRUE(tables.contains(table)) << table;
  EXPECT_TRUE(tables.contains(QString::fromUtf8("Umsätze")));

  TDbDataset orders(&connection);
  orders.SetSQL("SELECT * FROM Orders WHERE OrderID = :id");
  orders.SetParamValue("id", 10248);
  orders.Open();
  ASSERT_EQ(orders.RecordCount(), 1);
  EXPECT_EQ(orders.FieldByName("OrderID").DataType(), TFieldType::ftAutoInc);
  EXPECT_EQ(orders.FieldByName("CustomerID").AsString(), "VINET");
  EXPECT_EQ(orders.FieldByName("OrderDate").DataType(), TFieldType::ftDateTime);
  EXPECT_EQ(orders.FieldByName("OrderDate").AsDateTime().date(), QDate(1994, 8, 4));
  EXPECT_EQ(orders.FieldByName("Freight").DataType(), TFieldType::ftCurrency);
  EXPECT_DOUBLE_EQ(orders.FieldByName("Freight").AsFloat(), 32.38);

  TDbDataset customers(&connection);
  customers.SetTableName("Customers");
  customers.Open();
  EXPECT_EQ(customers.RecordCount(), 91);
  customers.SetFilter("Country = 'Germany'");
  customers.SetFiltered(true);
  ASSERT_TRUE(customers.Locate("CustomerID", "FRANK"));
  EXPECT_EQ(customers.FieldByName("City").AsString(), QString::fromUtf8("München"));
}

TEST(AccessFile, DatesAndAccdbFilesRead)
{
  const QString dates = SharedFixturePath("access/DateTestDatabase.mdb");
  const QString accdb = SharedFixturePath("access/ASampleDatabase.accdb");
  REQUIRE_FIXTURE(dates);
  REQUIRE_FIXTURE(accdb);
  TDbConnection connection;
  connection.Open(dates);
  TDbDataset table(&connection);
  table.SetTableName("DateTest");
  table.Open();
  EXPECT_EQ(table.RecordCount(), 6);
  EXPECT_EQ(table.FieldByName("DateTimeCol").DataType(), TFieldType::ftDateTime);
  EXPECT_EQ(table.FieldByName("DateCol").AsDateTime().date(), QDate(2021, 12, 2));
  EXPECT_EQ(table.FieldByName("LongTextCol").DataType(), TFieldType::ftMemo);

  connection.Open(accdb);
  EXPECT_EQ(connection.GetTableNames(), QStringList{"Asset Items"});
  TDbDataset assets(&connection);
  assets.SetTableName("Asset Items");
  assets.Open();
  EXPECT_EQ(assets.RecordCount(), 65);
  EXPECT_EQ(assets.FieldByName("Asset No").AsString(), "30050");
}

TEST(AccessFile, FirstChangeAsksThenConvertsAndTheOriginalStaysUntouched)
{
  QTemporaryDir folder;
  const QString file = CopyOfFixture("nwind.mdb", folder);
  REQUIRE_FIXTURE(file);
  const QByteArray before = Digest(file);
  TDbConnection connection;
  QString converted;
  connection.OnConverted = [&converted](const QString& target) { converted = target; };
  connection.Open(file);

  TDbDataset shippers(&connection);
  shippers.SetTableName("Shippers");
  shippers.Open();
  shippers.Edit();
  shippers.FieldByName("Phone").SetValue("(503) 555-0000");
  TestPresenter().Reset();
  TestPresenter().QueueAnswer(TMessageAnswer::No);
  try {
    shippers.Post();
    ADD_FAILURE() << "a declined conversion must not pass for a saved change";
  } catch (const EDatabaseError& error) {
    EXPECT_EQ(error.Kind(), TDbErrorKind::ReadOnly);
  }
  EXPECT_TRUE(connection.ReadOnly());
  EXPECT_TRUE(converted.isEmpty());

  TestPresenter().QueueAnswer(TMessageAnswer::Yes);
  shippers.Post();
  EXPECT_EQ(TestPresenter().Shown().size(), 2);
  EXPECT_EQ(converted, folder.filePath("nwind.sqlite"));
  EXPECT_EQ(connection.FileName(), converted);
  EXPECT_FALSE(connection.ReadOnly());
  EXPECT_EQ(Digest(file), before);

  TDbConnection reopened;
  reopened.Open(converted);
  EXPECT_EQ(reopened.Kind(), TDbFileKind::Sqlite);
  TDbDataset check(&reopened);
  check.SetSQL("SELECT * FROM Shippers ORDER BY ShipperID");
  check.Open();
  EXPECT_EQ(check.FieldByName("Phone").AsString(), "(503) 555-0000");
  EXPECT_EQ(check.RecordCount(), 3);
  EXPECT_EQ(reopened.GetTableNames().size(), connection.GetTableNames().size());
}

// A cut file must neither open with tables or records missing nor pass for
// one protected by a password (its header is all that is left).
TEST(AccessFile, FileCutShortIsDamagedWhereverItEnds)
{
  QTemporaryDir folder;
  for (const char* name : {"nwind.mdb", "DateTestDatabase.mdb", "ASampleDatabase.accdb"}) {
    const QString source = SharedFixturePath(QString("access/") + name);
    REQUIRE_FIXTURE(source);
    QFile file(source);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray whole = file.readAll();
    // Inside the header, inside a page, on a page boundary, and further on.
    for (const qsizetype keep :
         {qsizetype(20), qsizetype(4097), qsizetype(12288), whole.size() / 4, whole.size() / 2, whole.size() - 1}) {
      SCOPED_TRACE(std::string(name) + " cut to " + std::to_string(keep));
      const QString cut = folder.filePath(QString("cut %1 %2").arg(keep).arg(name));
      QFile out(cut);
      ASSERT_TRUE(out.open(QIODevice::WriteOnly));
      out.write(whole.left(keep));
      out.close();
      TDbConnection connection;
      try {
        connection.Open(cut);
        ADD_FAILURE() << "opened with " << connection.GetTableNames().size() << " tables";
      } catch (const EDatabaseError& error) {
        EXPECT_EQ(error.Kind(), TDbErrorKind::UnreadableFormat) << error.Message().toStdString();
      }
      EXPECT_EQ(Digest(cut), QCryptographicHash::hash(whole.left(keep), QCryptographicHash::Sha256));
    }
  }
}
