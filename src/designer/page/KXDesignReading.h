#pragma once

#include <QString>

#include <functional>
#include <memory>

class TKXPageModel;

// A page of a design, as every page read or added is made: numbered PageNo
// + 1, its label files in LabelFolder, read and saved as a design page and
// turned as its records store it.
std::unique_ptr<TKXPageModel> MakeDesignPage(int PageNo, const QString& LabelFolder);

// How a design file is read into page models.
struct TKXDesignReading {
  // The page of number PageNo (from 0) to read into, made and kept by the
  // caller as it makes its pages.
  std::function<TKXPageModel&(int PageNo)> MakePage;
  // Where a container's page records are copied to be read.
  QString TempDir;
  // The name the design is opened under; a package's data pictures are
  // copied below it. Empty leaves the pages' own.
  QString DocumentName;
  // Whether the file is taken for a container of pages: a one-page file of
  // an old version is read as one page all the same, a current container
  // always as a container.
  bool AsContainer = true;
  // Asked before a container of a later version than this program writes is
  // read; none reads it.
  std::function<bool()> AcceptNewerVersion;
};

enum class TKXDesignReadOutcome { Read, NotOpened, NotDesign, Damaged, Declined, TempFolderFailed };

// What reading a design file gave.
struct TKXDesignRead {
  TKXDesignReadOutcome Outcome = TKXDesignReadOutcome::Read;
  // How the file was read: as a container, or as one page of an old version.
  bool AsContainer = true;
  // The cause, where one is known, of a file not opened, a damaged one or a
  // temp folder that could not take the pages' copies.
  QString Why;

  bool Read() const { return Outcome == TKXDesignReadOutcome::Read; }
};

// Reads the design file FileName into pages made by Reading.MakePage, each
// read as the document reads its pages: a container's pages each from their
// record without undo steps, an old one-page file converted into one page.
// Nothing brings a page to a view; a page made with a view still hears of
// its reading. The pages read so far stay the caller's, whatever the outcome.
TKXDesignRead ReadDesignFile(const QString& FileName, const TKXDesignReading& Reading);
