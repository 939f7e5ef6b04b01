#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

class TDbConnection;

// A design file opened or saved lately.
struct TKXRecentFile {
  int ID = 0;
  QString FileName;
  QString FilePath;
  QDateTime RegiDate;
};

// A label stock chosen lately: company, type and label name.
struct TKXRecentStock {
  QString Comp;
  QString Type;
  QString Code;
  QDateTime RegiDate;
};

// The recent design files and label stocks of the user database's table TA400,
// newest first. A list keeps at most 16 rows: a new entry pushes out the
// oldest one of a list that already holds more than 15.
class TKXRecentLists {
public:
  explicit TKXRecentLists(TDbConnection& Connection) : FConnection(Connection) {}

  // Both lists are empty when the table is missing.
  bool Available() const;

  QList<TKXRecentFile> DesignFiles() const;
  // Moves a known path to the top; a new path gets a row of its own.
  void AddDesignFile(const QString& FilePath, const QDateTime& Now);
  void ClearDesignFiles();

  QList<TKXRecentStock> LabelStocks() const;
  // A stock known by all three names only gets the new date.
  void AddLabelStock(const QString& Comp, const QString& Type, const QString& Code, const QDateTime& Now);
  void ClearLabelStocks();

private:
  void DeleteRow(int ID);
  TDbConnection& FConnection;
};
