/*
 * Collects pages while a design file is read and hands them over in one step. Release moves the
 * label files of the pages first and gives up the pages only once those moves have succeeded.
 */
#include "designer/page/KXStagedPages.h"

#include "designer/page/KXDPageModel.h"
#include "platform/Exceptions.h"

TKXStagedPages::TKXStagedPages(const QString& Parent, TPageMaker MakePage)
    : FFolder(Parent + QStringLiteral("opening-XXXXXX")), FMakePage(std::move(MakePage))
{
}

TKXStagedPages::~TKXStagedPages()
{
  // The pages go while the staging folder still exists: FFolder deletes it in its own destructor,
  // after this body.
  FPages.clear();
}

TKXPageModel& TKXStagedPages::Add()
{
  FPages.push_back(FMakePage(static_cast<int>(FPages.size())));
  FPages.back()->LabelFiles().StoreIn(Folder());
  // The records open now are the design's before this one.
  FPages.back()->ReadBesideOtherRecords(true);
  return *FPages.back();
}

std::optional<std::vector<std::unique_ptr<TKXPageModel>>> TKXStagedPages::Release(const QString& Folder, QString& Why)
{
  try {
    for (const auto& Page : FPages)
      Page->LabelFiles().MoveFilesTo(Folder);
  } catch (const EWriteError& Error) {
    Why = Error.Message();
    return std::nullopt;
  }
  for (const auto& Page : FPages)
    Page->ReadBesideOtherRecords(false);
  return std::exchange(FPages, {});
}
