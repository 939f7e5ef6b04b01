#include "shell/KXStagedPages.h"

#include "designer/page/KXDPageModel.h"

#include <QDir>

TKXStagedPages::TKXStagedPages(const QString& Folder, TPageMaker MakePage)
    : FFolder(Folder), FMakePage(std::move(MakePage))
{
  QDir(FFolder).removeRecursively();
  QDir().mkpath(FFolder);
}

TKXStagedPages::~TKXStagedPages()
{
  FPages.clear();
  QDir(FFolder).removeRecursively();
}

TKXPageModel& TKXStagedPages::Add()
{
  FPages.push_back(FMakePage(static_cast<int>(FPages.size())));
  FPages.back()->LabelFiles().StoreIn(FFolder);
  return *FPages.back();
}

std::vector<std::unique_ptr<TKXPageModel>> TKXStagedPages::Release(const QString& Folder)
{
  for (const auto& Page : FPages)
    Page->LabelFiles().MoveFilesTo(Folder);
  return std::exchange(FPages, {});
}
