#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class TKXPageModel;

// Pages read from a design file before they become the document's. Their
// label files lie in a folder of their own, so a file that does not read
// whole leaves the open document and its files as they were.
class TKXStagedPages {
public:
  // Makes an empty page of number PageNo (from 0) as the document makes its pages.
  using TPageMaker = std::function<std::unique_ptr<TKXPageModel>(int PageNo)>;

  TKXStagedPages(const QString& Folder, TPageMaker MakePage);
  ~TKXStagedPages();
  TKXStagedPages(const TKXStagedPages&) = delete;
  TKXStagedPages& operator=(const TKXStagedPages&) = delete;

  const QString& Folder() const { return FFolder; }

  // The next page, to be read, with its label files in the staging folder.
  TKXPageModel& Add();
  // The pages read, in order, their label files moved into Folder; the
  // staging keeps none of them.
  std::vector<std::unique_ptr<TKXPageModel>> Release(const QString& Folder);

private:
  QString FFolder;
  TPageMaker FMakePage;
  std::vector<std::unique_ptr<TKXPageModel>> FPages;
};
