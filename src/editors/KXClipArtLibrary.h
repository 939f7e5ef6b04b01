#pragma once

#include "platform/db/DbConnection.h"

#include <QString>

#include <vector>

class QWidget;

// Where clip art lives for one program: the root its packages are unpacked
// under, the local clip-art folder and its catalogue. All empty for a program
// the table does not know, which leaves only the online library.
struct TClipArtFolders {
  QString BaseDir;
  QString LocalDir;
  QString Catalogue;
};

// By the program's name, compared upper-cased, below the user's documents
// folder.
TClipArtFolders ClipArtFoldersFor(const QString& ProgramName, const QString& DocumentsFolder);

// One clip art of the catalogue: its number, its thumbnail and its package,
// both named relative to the local clip-art folder.
struct TClipArtRecord {
  int idx = 0;
  QString ThumbnailName;
  QString ContentsName;
};

// The catalogue of the local clip art, table ta500. A clip art is listed
// when its flag "fuse" is Y in either case, as the catalogue writes it both ways.
class TClipArtCatalogue {
public:
  // False, after telling the user, when the file is missing. A file that
  // cannot be opened throws EDatabaseError after the user is told when it is
  // locked by a password or of a kind that cannot be read.
  bool Open(const QString& FileName, QWidget* Owner);

  // The five most used clip arts of a category whose thumbnail names hold Code2.
  std::vector<TClipArtRecord> BestRecords(const QString& Code1, const QString& Code2) const;
  // Every clip art of the category whose thumbnail name holds Code2, by number.
  std::vector<TClipArtRecord> Records(const QString& Code1, const QString& Code2) const;

private:
  std::vector<TClipArtRecord> Select(const QString& Statement, const QString& Code1, const QString& Code2) const;

  TDbConnection FConnection;
};
