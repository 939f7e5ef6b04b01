#pragma once

#include <QString>

#include <utility>
#include <vector>

class QWidget;
class TKXDesignDocument;
class TKXTempFolder;

// A save once the label files of the open design went from the temp folder
// (another program removed them, or the whole folder): the folder is made
// again, or a private one in its place, so that what the pages still hold is
// written, the labels whose files
// went are named with the cause, and a file that exists is replaced by the
// design without them only when the user says so. Lives for one command.
class TKXLostLabelFiles {
public:
  TKXLostLabelFiles(QWidget* Owner, TKXTempFolder& TempFolder, TKXDesignDocument& Document);

  // Before Target is written: false when the save is not to go on, because
  // the folder cannot be made again (the user is told why) or the user keeps
  // Target as it is.
  bool BeforeSave(const QString& Target);
  // After Target was written whole: the lost labels hold nothing any more,
  // and a user not asked before is told what the file lacks and why.
  void AfterSave(const QString& Target);

private:
  // The lost labels, page by page, as the page tabs name the pages.
  QString LostText() const;
  QString Cause() const;

  QWidget* FOwner;
  TKXTempFolder& FFolder;
  // The temp folder the pages' label files were in.
  QString FTempFolder;
  TKXDesignDocument& FDocument;
  // Each page's number (from 0) with its lost labels.
  std::vector<std::pair<int, std::vector<int>>> FLost;
  bool FFolderWasGone = false;
  bool FAsked = false;
};
