#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// Copies Source over Target, which is replaced only when written whole; Why
// gets the reason of a failure.
bool CopyFileWhole(const QString& Source, const QString& Target, QString& Why);

// The files a list keeps its long texts in beside it, under its title: a
// dBase table's .dbt, a FoxPro table's .fpt, a Paradox table's .mb; only
// those that are there.
QStringList MemoFilesOf(const QString& List);

// The place a picture that a record names keeps below a folder carrying a
// job (a package's picture folder, the folder of a design saved from a
// package): a relative name ("..\pics\a.jpg") without its leading "..", a
// full one below its root ("D:/pics/a.jpg" gives "pics/a.jpg").
QString CarriedPicturePlace(const QString& PictureName);

// The table a list's records are read from once the list is copied as Copy.
// A text, dBase or Paradox list names its one table after its file, so a
// copy under another title names it after the copy; a database or workbook
// keeps its tables' names. Empty when Table is not the one the list's name
// gives, so the copy's cannot be told.
QString TableNameOfCopy(const QString& List, const QString& Table, const QString& Copy);

// What a design's job carries wherever it goes: the list its records come
// from, the memo files that list keeps, and the pictures its records name.
struct TKXDocumentJob {
  struct TPicture {
    // Where the picture lies now: the file its name leads to, or the copy a
    // package carried.
    QString File;
    // Its place below a folder carrying the job (CarriedPicturePlace).
    QString Place;
    // Its name alone leads nowhere: only the job's copy has it.
    bool Carried = false;
  };

  QString List;
  QStringList MemoFiles;
  std::vector<TPicture> Pictures;

  // Adds the picture Name of a record; File is where it lies, empty when
  // nowhere. A picture is carried once.
  void AddPicture(const QString& Name, const QString& File);
};

// What copying a job beside a design did.
struct TKXJobCopied {
  // The list's copy the design reads, and the table it reads there; the
  // table is empty when it cannot be told for a renamed copy.
  QString List;
  QString Table;
  // The copy took another name, another file having the list's.
  bool Renamed = false;
  // Every file the design now reads beside it, and those written now.
  QStringList Named;
  QStringList Made;
  // Each file that could not be copied, with why.
  QStringList NotCopied;
  // The list itself could not be copied; nothing of the job was.
  bool Failed() const { return List.isEmpty(); }
};

// Copies Job into Folder, never over another file: the list and its memo
// files under one title, a numbered one ("addresses (2).csv") when another
// file holds a name they need, where a file of the same bytes is taken for
// the copy; each carried picture at its place. Table is the table the list
// is read from now.
TKXJobCopied CopyJobInto(const TKXDocumentJob& Job, const QString& Folder, const QString& Table);
