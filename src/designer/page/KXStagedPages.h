#pragma once

#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TKXPageModel;

// Pages read from a design file before they become the document's. Their
// label files lie in a fresh folder of this reading alone, whatever the file
// is called, so a file that does not read whole leaves the open document and
// its files as they were.
class TKXStagedPages {
public:
  // Makes an empty page of number PageNo (from 0) as the document makes its pages.
  using TPageMaker = std::function<std::unique_ptr<TKXPageModel>(int PageNo)>;

  // The staging folder is made below Parent.
  TKXStagedPages(const QString& Parent, TPageMaker MakePage);
  ~TKXStagedPages();
  TKXStagedPages(const TKXStagedPages&) = delete;
  TKXStagedPages& operator=(const TKXStagedPages&) = delete;

  // Whether the staging folder could be made; why not in Failure.
  bool IsValid() const { return FFolder.isValid(); }
  QString Failure() const { return FFolder.errorString(); }
  // The staging folder, with its final "/".
  QString Folder() const { return FFolder.path() + QLatin1Char('/'); }

  // The next page, to be read, with its label files in the staging folder;
  // its objects follow no records until it is released.
  TKXPageModel& Add();
  // The pages read, in order, their label files moved into Folder and their
  // objects following the records linked from then on; the staging keeps
  // none of them. When a file can be neither moved nor copied
  // there, none is released and Why tells the cause.
  std::optional<std::vector<std::unique_ptr<TKXPageModel>>> Release(const QString& Folder, QString& Why);

private:
  QTemporaryDir FFolder;
  TPageMaker FMakePage;
  std::vector<std::unique_ptr<TKXPageModel>> FPages;
};
