#pragma once

#include <QString>

class TDbConnection;
class TKXFieldList;

// Every statement the data manager sends to a data file. Table and field names
// come from files and users, so each is quoted; values travel as parameters.
class TKXDataStatements {
public:
  // A group of the current layout: the record number, the tick, then Fields.
  static QString CreateGroup(const QString& Group, const TKXFieldList* Fields = nullptr);
  static QString DropGroup(const QString& Group);
  static QString SelectGroup(const QString& Group);
  static QString AddField(const QString& Table, const QString& Field, const QString& AccessType);
  static QString DropField(const QString& Table, const QString& Field);
  static QString AddRepeatCount(const QString& Table);
  static QString FillRepeatCount(const QString& Table);

  // Copies a group with its records; the record number stays the table's
  // autoincrement key.
  static void CopyGroup(TDbConnection& Connection, const QString& From, const QString& To);

  // The address book's group table and member records.
  static QString InsertAddressGroup() { return QStringLiteral("INSERT INTO GROUP_GB (GROUP_NAME) VALUES (:name)"); }
  static QString DeleteAddressMembers() { return QStringLiteral("DELETE FROM MEMBER WHERE GROUP_SERIAL_NUM = :group"); }
  static QString DeleteAddressGroup() { return QStringLiteral("DELETE FROM GROUP_GB WHERE GROUP_SERIAL_NUM = :group"); }
};
