/*
 * Gives each picture that has a file a place directly in one folder, and writes a copy of the list
 * that names the pictures by those places. The new places gather in Flat and Job is changed last,
 * so a false return leaves it as it was. No picture is copied here.
 */
#include "designer/page/KXJobFlatPictures.h"

#include "platform/db/ListValueRenaming.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <vector>

namespace {

// The first name, Name or numbered ("Kim (2).png"), that neither Taken nor
// Folder holds in any case; empty when none is left.
QString FreeFlatName(const QString& Name, const QStringList& Taken, const QStringList& InFolder)
{
  constexpr int MostNumbers = 1000;
  const QFileInfo Named(Name);
  const QString Suffix = Named.suffix().isEmpty() ? QString() : QLatin1Char('.') + Named.suffix();
  for (int Number = 1; Number <= MostNumbers; ++Number) {
    const QString Free =
        Number == 1 ? Name : QStringLiteral("%1 (%2)%3").arg(Named.completeBaseName()).arg(Number).arg(Suffix);
    if (!Taken.contains(Free, Qt::CaseInsensitive) && !InFolder.contains(Free, Qt::CaseInsensitive))
      return Free;
  }
  return {};
}

} // namespace

bool LayPicturesFlat(TKXDocumentJob& Job, const QStringList& Names, const QString& Folder, const QString& Staging)
{
  const QStringList InFolder = QDir(Folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System);
  std::vector<TKXDocumentJob::TPicture> Flat = Job.Pictures;
  QHash<QString, QString> Renamed;
  QStringList Taken;
  for (TKXDocumentJob::TPicture& Picture : Flat) {
    // A picture lying nowhere keeps its place, and the list keeps its value.
    if (Picture.File.isEmpty())
      continue;
    const QString Was = Picture.Place;
    Picture.Place = FreeFlatName(QFileInfo(Was).fileName(), Taken, InFolder);
    if (Picture.Place.isEmpty())
      return false;
    Taken << Picture.Place;
    // AddPicture keeps one picture per place, so other spellings must be renamed too:
    // "..\pics\a.jpg" and "D:/pics/a.jpg" both have the place "pics/a.jpg" and both become
    // "..\a.jpg".
    for (const QString& Name : QStringList{Picture.Name} + Names)
      if (CarriedPicturePlace(Name) == Was)
        Renamed.insert(Name, QStringLiteral("..\\") + Picture.Place);
  }
  const QString List = QDir(Staging).filePath(QFileInfo(Job.List).fileName());
  if (Renamed.isEmpty() || !CopyListRenamingValues(Job.List, List, Renamed))
    return false;
  // From here the job reads its list from Staging, which must last until the job is copied.
  Job.List = List;
  Job.Pictures = std::move(Flat);
  return true;
}
