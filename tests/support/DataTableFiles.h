#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// One field of a test table: 'C' text, 'N' number, 'D' date (yyyyMMdd),
// 'L' logical (T or F); Width counts bytes of the stored value.
struct TTestField {
  QString Name;
  char Type = 'C';
  int Width = 20;
};

// Writes a dBase or Paradox table with these fields and rows; an empty value
// is stored empty. Texts and names go in the legacy code page, as older
// programs wrote them. Fails the test when the file cannot be written.
void WriteDbaseTable(const QString& File, const QList<TTestField>& Fields, const QList<QStringList>& Rows);
void WriteParadoxTable(const QString& File, const QList<TTestField>& Fields, const QList<QStringList>& Rows);
