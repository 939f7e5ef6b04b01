#pragma once

#include "designer/page/KXDesignDocumentJob.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

class TKXDesignDocument;

// A document's packages as files: a package (.kvz) holds the design container
// under Design/, the job's list and memo files under Data/ and its pictures
// under ImageField_IMG/. While one is open it lies unpacked in a folder of
// the temp folder named after it, from which its pages read their records;
// a save builds the package in a folder of its own first, so that a failed
// save leaves the package and that folder as they were.
class TKXDocumentPackage {
public:
  explicit TKXDocumentPackage(TKXDesignDocument& Document);

  // The folder of the temp folder the package PackagePath lies unpacked in.
  QString FolderOf(const QString& PackagePath) const;

  // A package unpacked apart from the open one: the container to open, or
  // why it could not be unpacked.
  struct TUnpacked {
    std::unique_ptr<QTemporaryDir> Folder;
    QString Container;
    // The temp folder failed (Why says how), rather than the package.
    bool TempFolderFailed = false;
    QString Why;
  };
  TUnpacked Unpack(const QString& PackagePath) const;
  // The unpacked package becomes the folder of PackagePath, in place of what
  // lay there; false with the cause in Why.
  bool Keep(TUnpacked& Unpacked, const QString& PackagePath, QString& Why) const;
  // The data file a page of the package PackagePath linked to LinkedFile
  // reads: its unpacked copy, or the package's one data file; a package
  // without its data file names where it should be, so that the user hears
  // it is missing, never another design's data.
  QString UnpackedDataFile(const QString& PackagePath, const QString& LinkedFile) const;
  // The pages of the open package whose unpacked data file went with the
  // temp folder read it again from the package, unpacked anew; true when a
  // page now reads another file.
  bool RestoreLostData();

  // A package being built: its folder, with Design/ and Data/ made.
  struct TBuilding {
    std::unique_ptr<QTemporaryDir> Folder;
    QString Path() const { return Folder->path() + QLatin1Char('/'); }
  };
  // Makes the folder a package is built in; false with the cause in Why.
  bool StartBuilding(TBuilding& Building, QString& Why) const;
  // Copies the job into the building: its list and memo files into Data/,
  // its pictures into ImageField_IMG/Origin/, Advance hearing of each
  // picture. A list that cannot be copied gives no list's copy, with the
  // cause in Why.
  TKXJobCopied StageJob(const TBuilding& Building, const TKXDocumentJob& Job,
                        const std::function<bool(int Done, int Total)>& Advance, QString& Why) const;
  // The container the package's pages are written into.
  static QString ContainerIn(const TBuilding& Building, const QString& PackagePath);
  // Packs the building into PackagePath, replaced only when written whole;
  // false with the cause in Why.
  bool Write(const TBuilding& Building, const QString& PackagePath, QString& Why) const;
  // The built package becomes the folder PackagePath lies unpacked in;
  // false when it cannot, the old folder then staying.
  bool UseBuilt(TBuilding& Building, const QString& PackagePath) const;

private:
  TKXDesignDocument& FDocument;
};
