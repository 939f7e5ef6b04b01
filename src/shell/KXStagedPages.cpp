/*
 * Holds pages while a design file is read, and gives them up only when all their label files could
 * be moved to the caller's folder. Add makes and keeps one page per call; Release moves the files
 * and then hands over the whole list.
 */
#include "shell/KXStagedPages.h"

#include "common/uCommonMessages.h"
#include "designer/page/KXDPageModel.h"
#include "platform/Exceptions.h"

#include <QDir>

TKXStagedPages::TKXStagedPages(const QString& Parent, TPageMaker MakePage)
    : FFolder(Parent + QStringLiteral("opening-XXXXXX")), FMakePage(std::move(MakePage))
{
}

TKXStagedPages::~TKXStagedPages()
{
  FPages.clear();
}

TKXPageModel& TKXStagedPages::Add()
{
  // The size before the push is the page number: the third call makes page 2.
  FPages.push_back(FMakePage(static_cast<int>(FPages.size())));
  FPages.back()->LabelFiles().StoreIn(Folder());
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
  // Leaves FPages empty, so the destructor has no page left to destroy.
  return std::exchange(FPages, {});
}

void ReportStagingFailure(QWidget* Owner, const QString& TempDir, const QString& Why)
{
  ErrorBoxOwned(Owner, QStringLiteral("The design cannot be opened: the temporary folder \"%1\" cannot take its "
                                      "files.\n\n%2")
                           .arg(QDir::toNativeSeparators(QDir::cleanPath(TempDir)), Why));
}
