#pragma once

#include "common/UDataManagement.h"
#include "datamerge/UDataManager.h"
#include "platform/Paths.h"
#include "platform/Registry.h"
#include "platform/db/DbConnection.h"
#include "platform/db/JetSql.h"
#include "support/AnsweringMessagePresenter.h"
#include "support/FakeShellServices.h"
#include "support/ScopedState.h"
#include "support/TestEnvironment.h"

#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// A data manager over a copy of the catalogue, with its files in a folder of
// the test's own; every file choice is answered by the test.
class DataManagerTest : public testing::Test {
protected:
  void SetUp() override
  {
    ASSERT_TRUE(FFolder.isValid());
    const QString catalogue = FFolder.filePath("Quorvel.sqlite");
    ASSERT_TRUE(QFile::copy(CatalogueFilePath(), catalogue));
    QFile::setPermissions(catalogue, QFile::ReadOwner | QFile::WriteOwner);
    FDM.connQuorvel.Open(catalogue);
    FHost.DataDir = FFolder.filePath("data/");
    FHost.TempDir = FFolder.filePath("temp/");
    QDir().mkpath(FHost.DataDir);
    QDir().mkpath(FHost.TempDir);
    FManager = std::make_unique<TfrmDataManager>(FDM, FHost);
    FManager->AskOpenFileName = [this](const QString&, const QString&, const QString&) { return FOpenAnswer; };
    FManager->AskSaveFileName = [this](const QString&, const QString&, const QString&, QString&) {
      return FSaveAnswer;
    };
    FManager->AskImageFile = [this](const QString&, const QString&) { return FOpenAnswer; };
    TestPresenter().Reset();
  }

  void TearDown() override
  {
    FManager.reset();
    FDM.connData1.Close();
    FDM.connQuorvel.Close();
  }

  QString DataPath(const QString& Name) const { return FHost.DataDir + Name; }

  // An SQLite data file made with the given statements.
  QString MakeDataFile(const QString& Name, const QStringList& Statements)
  {
    const QString path = DataPath(Name);
    QFile(path).open(QIODevice::WriteOnly);
    TDbConnection connection;
    connection.Open(path);
    for (const QString& statement : Statements)
      connection.Execute(statement);
    return path;
  }

  // The values of one column of a table, in record order, as texts.
  QStringList ColumnOf(const QString& File, const QString& Table, const QString& Column)
  {
    TDbConnection connection;
    connection.Open(File);
    QSqlQuery query = connection.Select(QStringLiteral("SELECT %1 FROM %2 ORDER BY _rowid_")
                                            .arg(TJetSql::QuoteName(Column), TJetSql::QuoteName(Table)));
    QStringList values;
    while (query.next())
      values << query.value(0).toString();
    return values;
  }

  bool Shown(const QString& Text) const
  {
    for (const TMessageRequest& request : TestPresenter().Shown())
      if (request.Text.contains(Text))
        return true;
    return false;
  }

  QTemporaryDir FFolder;
  TScopedRegistryFolder FSettings{FFolder.filePath("settings")};
  // The user's own database (recent data files) lies under the documents folder.
  TScopedDocumentsFolder FDocuments{FFolder.filePath("documents")};
  TFakeShellServices FHost;
  TfrmDM FDM{&FHost};
  std::unique_ptr<TfrmDataManager> FManager;
  QString FOpenAnswer, FSaveAnswer;
};
