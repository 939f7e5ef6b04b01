#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// Copies Source over Target a piece at a time, Target replaced only when
// written whole; Why gets the reason of a failure.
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

// The folder a design saved beside its job keeps the job's pictures in,
// named after the design ("kept/Badges.kvf" gives "kept/Badges").
QString PicturesFolderBeside(const QString& DesignPath);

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
    // The name a record gives it.
    QString Name;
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
  // nowhere. A picture is carried once; a name that gives no picture is not.
  void AddPicture(const QString& Name, const QString& File);
  // Only the pictures whose names lead nowhere by themselves stay.
  void LeaveOutFoundPictures();
};

// What copying a job beside a design did.
struct TKXJobCopied {
  // The list's copy the design reads, and the table it reads there; the
  // table is empty when it cannot be told for a renamed copy.
  QString List;
  QString Table;
  // The copy took another name, another file having the list's.
  bool Renamed = false;
  // Every file the design now reads beside it, and those written now with
  // the folders made for them.
  QStringList Named;
  QStringList Made;
  QStringList MadeFolders;
  // Each file that could not be copied, with why.
  QStringList NotCopied;
  // The user stopped the copying of the pictures.
  bool Stopped = false;
  // The list itself could not be copied; nothing of the job was.
  bool Failed() const { return List.isEmpty(); }
};

// Where a job's files go: the list and its memo files into one folder, the
// pictures at their places below another.
struct TKXJobFolders {
  QString List;
  QString Pictures;
};

// Copies Job, each file streamed and never over another file: the list and
// its memo files into Into.List under one title, a numbered one ("addresses
// (2).csv") when another file holds a name they need, where a file of the
// same bytes is taken for the copy; each of its pictures byte for byte at its
// place below Into.Pictures. Every file that cannot be copied is named. Table
// is the table the list is read from now. Advance hears, after each picture,
// how many of how many are done, and stops the copying by answering false.
TKXJobCopied CopyJobInto(const TKXDocumentJob& Job, const TKXJobFolders& Into, const QString& Table,
                         const std::function<bool(int Done, int Total)>& Advance = {});

// Takes back what a copy made: its files, and the folders made for them that
// nothing else has filled since.
void RemoveCopies(const TKXJobCopied& Copied);
