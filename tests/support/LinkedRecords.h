#pragma once

#include "document/KXDFieldDataLink.h"
#include "platform/db/DbConnection.h"

#include <QFile>
#include <QTemporaryDir>

#include <memory>

// Eight people with Korean names in a data file of the test's own, linked as
// a design's records: the test opens, closes and moves them as the window
// holding a design's records would, and the field objects are told.
class TLinkedRecords : public TKXDataSource {
public:
  static constexpr const char* Names[] = {"김철수", "이영희", "박민준", "최지우",
                                          "정하늘", "강서연", "조은비", "윤도현"};

  TLinkedRecords()
  {
    const QString File = FFolder.filePath(QStringLiteral("People.sqlite"));
    QFile(File).open(QIODevice::WriteOnly);
    FConnection.Open(File);
    FConnection.Execute(QStringLiteral("CREATE TABLE [People] (IMPORTANDINDEX AUTOINCREMENT PRIMARY KEY, SelectRow "
                                       "LOGICAL DEFAULT FALSE, [Name] VARCHAR(30), [City] VARCHAR(30))"));
    for (int Person = 0; Person < 8; ++Person)
      FConnection.Execute(QStringLiteral("INSERT INTO People (Name, City) VALUES (:n, :c)"),
                          {{QStringLiteral("n"), QString::fromUtf8(Names[Person])},
                           {QStringLiteral("c"), Person == 2 ? QVariant() : QVariant(QStringLiteral("Seoul"))}});
  }

  TDbDataset* DataSet() const override { return FPeople.get(); }

  // Opens the people on their first record.
  void Link()
  {
    FPeople = std::make_unique<TDbDataset>(&FConnection);
    FPeople->SetTableName(QStringLiteral("People"));
    FPeople->Open();
    NotifyActiveChange();
  }
  void Unlink()
  {
    FPeople.reset();
    NotifyActiveChange();
  }
  // Stands on record Number (1 for the first).
  void GoTo(int Number)
  {
    FPeople->First();
    FPeople->MoveBy(Number - 1);
    NotifyDataChange();
  }

private:
  QTemporaryDir FFolder;
  TDbConnection FConnection;
  std::unique_ptr<TDbDataset> FPeople;
};
