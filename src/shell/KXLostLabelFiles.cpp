/*
 * Guards one save against label files that vanished from the temp folder. BeforeSave must run
 * first: it makes the folder usable, gathers the lost labels and asks before an existing file is
 * replaced. AfterSave belongs after a successful write, as it makes the pages forget those labels,
 * and it warns only if BeforeSave did not ask. Both messages take their wording from LostText and
 * Cause.
 */
#include "shell/KXLostLabelFiles.h"

#include "common/uCommonMessages.h"
#include "designer/page/KXDLostLabels.h"
#include "designer/page/KXDesignDocument.h"
#include "shell/KXTempFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace {

QString FileNameOf(const QString& Path)
{
  return QFileInfo(Path).fileName();
}

} // namespace

// The path is copied now because FFolder may move to another place when it is made usable, while
// the messages must name the folder that held the files.
TKXLostLabelFiles::TKXLostLabelFiles(QWidget* Owner, TKXTempFolder& TempFolder, TKXDesignDocument& Document)
    : FOwner(Owner), FFolder(TempFolder), FTempFolder(TempFolder.Path()), FDocument(Document)
{
}

bool TKXLostLabelFiles::BeforeSave(const QString& Target)
{
  FAsked = false;
  // Noted before MakeUsable, after which the folder no longer shows that it was gone; Cause needs
  // to know.
  FFolderWasGone = !FFolder.Usable();
  if (QString Why; FFolderWasGone && !FFolder.MakeUsable(Why)) {
    ErrorBoxOwned(FOwner, CatalogMessageText(9) +
                              QStringLiteral("\n\nThe temporary folder \"%1\" was removed while the design was open "
                                             "and cannot be made again: %2")
                                  .arg(QDir::toNativeSeparators(FTempFolder), Why));
    return false;
  }
  FLost.clear();
  for (TKXPageModel* Page : FDocument.Pages())
    if (std::vector<int> Labels = LostLabels(*Page); !Labels.empty())
      FLost.emplace_back(FDocument.NumberOf(*Page), std::move(Labels));
  // With no file at Target nothing can be overwritten, so the save goes on unasked and AfterSave
  // tells of the loss.
  if (FLost.empty() || !QFileInfo::exists(Target))
    return true;
  FAsked = true;
  // The three texts go in with one arg call, so a "%1" inside a file name is not taken for a place
  // to fill.
  return QuestionBoxOwned(FOwner, QStringLiteral("What these labels held is lost: %1.\n%2\n\n\"%3\" still holds "
                                                 "them. Replace it with the design without them?")
                                      .arg(LostText(), Cause(), FileNameOf(Target)));
}

void TKXLostLabelFiles::AfterSave(const QString& Target)
{
  if (FLost.empty())
    return;
  for (TKXPageModel* Page : FDocument.Pages())
    ForgetLostLabels(*Page);
  if (!FAsked)
    WarningBoxOwned(FOwner, QStringLiteral("\"%1\" was saved with everything the design still holds, but without "
                                           "what these labels held: %2.\n%3")
                                .arg(FileNameOf(Target), LostText(), Cause()));
  // Cleared last, since LostText reads the list for the warning.
  FLost.clear();
}

QString TKXLostLabelFiles::LostText() const
{
  QStringList Pages;
  // Pages count from 0 but are named from 1, and label 0 stands for the common layer: page 0 with
  // labels 0 and 3 gives "1 Page: the layer of all labels, label 3".
  for (const auto& [PageNo, LabelNos] : FLost) {
    QStringList Labels;
    for (const int LabelNo : LabelNos)
      Labels << (LabelNo == 0 ? QStringLiteral("the layer of all labels") : QStringLiteral("label %1").arg(LabelNo));
    Pages << QStringLiteral("%1 Page: %2").arg(PageNo + 1).arg(Labels.join(QStringLiteral(", ")));
  }
  return Pages.join(QStringLiteral("; "));
}

QString TKXLostLabelFiles::Cause() const
{
  const QString Folder = QDir::toNativeSeparators(FTempFolder);
  return FFolderWasGone
             ? QStringLiteral("Another program removed the temporary folder \"%1\" while the design was "
                              "open, and their files with it.")
                   .arg(Folder)
             : QStringLiteral("Another program removed their files from the temporary folder \"%1\".").arg(Folder);
}
