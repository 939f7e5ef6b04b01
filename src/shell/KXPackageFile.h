#pragma once

#include "shell/KXCommandHost.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QTemporaryDir;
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
  // The unpacked picture a relative name of the open design's records stands for.
  QString PackagedPictureFile(const QString& RelativeName) const;

  // Before the document is saved as the design DesignPath: the data files
  // its pages read from the temp folder (a package's unpacked copy, which
  // goes when the designer closes) are copied beside the design and the
  // pages linked to the copies. False, with the cause told to the window,
  // when a copy cannot be made.
  bool KeepDataBeside(const QString& DesignPath);
  // After that save: a saved design reads its records from the copies and
  // the user is told where they are; an unsaved one goes back to the data
  // it had, and the copies made for it are removed.
  void AfterSavingBeside(bool Saved, const QString& DesignPath);

private:
  // A link of a page that KeepDataBeside moved.
  struct TKeptData {
    TKXPageModel* Page;
    QString Was;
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
  QString PackageStagingFolder(const QString& PackagePath) const;
  // The merge data's fields that name pictures, without repeats.
  QStringList FindImageFields();
  // Copies the pictures the fields name below TargetFolder, each under its
  // folder path without the root; false when the user stopped it.
  bool CopyImageFieldPictures(const QString& TargetFolder, const QStringList& Fields, bool WithProgress);
  // Puts the pictures the records name into the package being built, with
  // those KeptPictures holds; false when the user stopped it.
  bool StagePictures(const QString& Building, const QStringList& Fields, const QString& KeptPictures);
  // Makes the staged copy of the data file what the package carries: cleared
  // selections, relative picture paths. Answers the staged file, which an old
  // workbook changes, or the empty text when the copy could not be changed.
  QString PrepareStagedData(const QString& StagedData, const QStringList& Fields);
  // The package built in Building becomes the staging folder and the open
  // records are read from its data file, their pictures from the package
  // written at PackagePath; LinkedFile is the data file before.
  void UseStagedPackage(QTemporaryDir& Building, const QString& Staging, const QString& LinkedFile,
                        const QString& PackagePath);

  // The main window, as far as these commands see it.
  TKXPackageFileHost& FMain;
  bool FStopped = false;
  // While a package is opened, the folder its data file was unpacked to.
  QString FUnpackedDataFolder;
  std::vector<TKeptData> FKeptData;
  // The copies KeepDataBeside made, which were not there before.
  QStringList FMadeCopies;
  QString FDocumentDataWas;
};
