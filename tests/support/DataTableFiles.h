#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// One field of a test table: 'C' text, 'N' number, 'D' date (yyyyMMdd),
// 'L' logical (T or F), 'M' memo; Width counts bytes of the stored value (of
// a Paradox memo: 10 plus the bytes kept in the record).
struct TTestField {
  QString Name;
  char Type = 'C';
  int Width = 20;
};

// How a dBase table keeps its memos: dBase III in blocks of 512 bytes, each
// text ended by 0x1A; dBase IV in blocks of 64 bytes as its header says, each
// text after a mark and its length; FoxPro in ".fpt" in blocks of 64 bytes,
// each text after its kind and length, big-endian.
enum class TDbaseMemoStyle { Dbase3, Dbase4, FoxPro };

// Writes a dBase or Paradox table with these fields and rows; an empty value
// is stored empty. Texts and names go in the legacy code page, as older
// programs wrote them. Memos go to "<title>.dbt" (".fpt") or "<title>.mb" beside the
// table (a Paradox memo that fits stays in the record). Equal dBase memo texts
// share one block. Fails the test when a file cannot be written.
void WriteDbaseTable(const QString& File, const QList<TTestField>& Fields, const QList<QStringList>& Rows,
                     TDbaseMemoStyle MemoStyle = TDbaseMemoStyle::Dbase3);
void WriteParadoxTable(const QString& File, const QList<TTestField>& Fields, const QList<QStringList>& Rows);
