#pragma once

#include "designer/page/KXDesignDocumentPackage.h"
#include "shell/KXCommandHost.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class TKXDataCommands;
class TKXDesignDocument;
class TKXMergeSet;
class TKXPageModel;

// What packages ask of the window: the document and its page in front, the
// container written and read as the window does, and the linked records.
class TKXPackageFileHost : public virtual TKXCommandHost {
public:
  virtual void SetFileMenuEnabled() = 0;
  virtual TKXDesignDocument& Document() = 0;
  virtual TKXPageModel* CurrentPage() const = 0;
  virtual TKXMergeSet& MergeSet() const = 0;
  virtual TKXDataCommands& DataCommands() = 0;
  virtual bool SaveToQuorvelFile(const QString& FileName) = 0;
  // Why the save failed, as the system gave it, for the message the window shows.
  virtual void SetSaveFailure(const QString& Reason) = 0;
  // Reads Container in place of the open document, which is then named
  // DocumentPath. BeforeTaking runs once the pages have read whole and the
  // open document is closed, before the pages become the document's; when
  // it fails, with the cause in its argument, nothing is opened.
  using TBeforeTaking = std::function<bool(QString& Why)>;
  virtual bool OpenContainerOf(const QString& Container, const QString& DocumentPath,
                               const TBeforeTaking& BeforeTaking) = 0;
  // The document is now FileName: title, recent list and file commands follow.
  virtual void NameDocument(const QString& FileName) = 0;
  virtual void dsActiveMemberDataChange() = 0;
};

// Packages: the design container, the linked data file and the pictures its
// records name in one archive, built and unpacked in a staging folder of the
// temp folder.
class TKXPackageFile : public QObject {
  Q_OBJECT
public:
  explicit TKXPackageFile(TKXPackageFileHost& Main);

  bool SaveToPackage(const QString& PackagePath);
  // Saves the document as the package FileName and names the document so.
  bool SavePackageInPlace(const QString& FileName);
  // The user stopped the last package save; no message follows.
  bool Stopped() const { return FStopped; }
  bool ReadPackageIntoDocument(const QString& PackagePath);
  // While a package is opened: the unpacked copy of LinkedFile, or the
  // package's one data file; otherwise the empty text.
  QString UnpackedDataFile(const QString& LinkedFile) const;

  // Before the document is saved as the design DesignPath: the job of each
  // data file its pages read from the temp folder (a package's unpacked
  // copy, which goes when the designer closes), the list with its memo files
  // and the pictures its records name, is copied beside the design and the
  // pages linked to the copies. False, with the cause told to the window,
  // when a list cannot be copied.
  bool KeepDataBeside(const QString& DesignPath);
  // After that save: a saved design reads its records from the copies and
  // the user is told in one message what was copied and what could not be;
  // an unsaved one goes back to the data it had, and the copies made for it
  // are removed.
  void AfterSavingBeside(bool Saved, const QString& DesignPath);

private:
  // A link of a page that KeepDataBeside moved.
  struct TKeptData {
    TKXPageModel* Page;
    QString Was;
    QString TableWas;
    QString Copy;
  };

  // The open package's data file, unpacked again from the package into its
  // staging folder when the temp folder lost it, for the pages linked to
  // it, which read it there from now on.
  void RestoreUnpackedData();
  // Whether the window merged records, and on which one it was.
  struct TOpenRecords {
    bool Linked = false;
    int Focused = 0;
  };
  // Closes the records the window merges and their connection, to be read again.
  TOpenRecords CloseRecords();
  // The records are read again, when they were open, from the file the page
  // in front names, as after opening the design DocumentPath.
  void ReadRecordsAgain(const QString& DocumentPath, const TOpenRecords& Records);
  // The merge data's fields that name pictures, without repeats.
  QStringList FindImageFields();
  // The pictures the merged records name in Fields, without repeats.
  QStringList PictureNames(const QStringList& Fields);
  // Stages the job of List into the package being built, with a progress
  // window while its pictures are copied; pictures of the package the
  // document came from (in KeptPictures) and the working copies made from
  // the job's pictures go along.
  TKXJobCopied StageJob(const TKXDocumentPackage::TBuilding& Building, const QString& List, const QStringList& Fields,
                        const QString& KeptPictures, QString& Why);
  void StageWorkingCopies(const TKXDocumentJob& Job, const QString& Convert);
  // Makes the staged copy of the data file what the package carries: cleared
  // selections, relative picture paths. Answers the staged file, which an old
  // workbook changes, or the empty text when the copy could not be changed.
  QString PrepareStagedData(const QString& StagedData, const QStringList& Fields);

  // The main window, as far as these commands see it.
  TKXPackageFileHost& FMain;
  bool FStopped = false;
  // The document's package files.
  TKXDocumentPackage FPackage;
  // While a package is opened, its file.
  QString FOpening;
  std::vector<TKeptData> FKeptData;
  // The files and folders KeepDataBeside made, which were not there before.
  TKXJobCopied FMade;
  // The files the design reads beside it besides its lists, and those of
  // its jobs that could not be copied, with why.
  QStringList FCopiedWith;
  QStringList FNotCopied;
  // A renamed list whose table the copy's name does not tell.
  bool FTableLost = false;
  QString FDocumentDataWas;
  QString FDocumentTableWas;
};
