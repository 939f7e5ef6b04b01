#include "designer/page/KXDesignDocumentJob.h"

#include "document/KXDImageFieldCopies.h"
#include "platform/FileReplacement.h"
#include "platform/Paths.h"
#include "platform/db/CompanionFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

bool SameContent(const QString& One, const QString& Other)
{
  QFile First(One);
  QFile Second(Other);
  return First.open(QIODevice::ReadOnly) && Second.open(QIODevice::ReadOnly) && First.size() == Second.size() &&
         First.readAll() == Second.readAll();
}

enum class TPlace { Free, HoldsCopy, Taken };

// Whether Target can take a copy of Source: nothing is there, or a file of
// Source's bytes, which is taken for the copy. A file whose name differs only
// in case takes the place too: a list's reader finds its memo file in any case.
TPlace PlaceFor(const QString& Source, const QString& Target)
{
  const QFileInfo There(Target);
  const QStringList Others = There.dir().entryList(QDir::AllEntries | QDir::Hidden | QDir::System);
  const bool OtherCase = std::any_of(Others.begin(), Others.end(), [&](const QString& Name) {
    return Name != There.fileName() && Name.compare(There.fileName(), Qt::CaseInsensitive) == 0;
  });
  if (OtherCase)
    return TPlace::Taken;
  if (!There.exists() && !There.isSymLink())
    return TPlace::Free;
  if (There.isFile() && !There.isSymLink() && SameContent(Source, Target))
    return TPlace::HoldsCopy;
  return TPlace::Taken;
}

// File's name under another title, its extension kept ("list.dbt" under
// "list (2)" gives "list (2).dbt").
QString NameUnderTitle(const QString& File, const QString& Title)
{
  const QString Suffix = QFileInfo(File).suffix();
  return Suffix.isEmpty() ? Title : Title + QLatin1Char('.') + Suffix;
}

// The table a text, dBase or Paradox list's name gives it; empty for lists
// whose tables have names of their own.
QString TableNamedAfter(const QString& List)
{
  const QFileInfo File(List);
  const QString Kind = File.suffix().toLower();
  const QString Title = File.fileName().section(QLatin1Char('.'), 0, 0);
  if (Kind == QLatin1String("csv"))
    return Title + QStringLiteral("#csv");
  if (Kind == QLatin1String("dbf") || Kind == QLatin1String("db"))
    return Title;
  return {};
}

// The first title, the list's own or numbered, under which the list and its
// memo files can all lie in Folder; empty when none is left.
QString FreeTitle(const QStringList& Files, const QDir& Folder)
{
  constexpr int MostNumbers = 1000;
  const QString Own = QFileInfo(Files.first()).completeBaseName();
  for (int Number = 1; Number <= MostNumbers; ++Number) {
    const QString Title = Number == 1 ? Own : QStringLiteral("%1 (%2)").arg(Own).arg(Number);
    if (std::none_of(Files.begin(), Files.end(), [&](const QString& File) {
          return PlaceFor(File, Folder.filePath(NameUnderTitle(File, Title))) == TPlace::Taken;
        }))
      return Title;
  }
  return {};
}

// Copies Source to Target unless it is there already; false, with why in
// Copied, when it cannot be.
bool CopyOne(const QString& Source, const QString& Target, TKXJobCopied& Copied)
{
  switch (PlaceFor(Source, Target)) {
  case TPlace::HoldsCopy:
    break;
  case TPlace::Taken:
    Copied.NotCopied << QStringLiteral("%1: another file of that name is there").arg(QDir::toNativeSeparators(Target));
    return false;
  case TPlace::Free: {
    QString Why;
    if (!QDir().mkpath(QFileInfo(Target).path()) || !CopyFileWhole(Source, Target, Why)) {
      Copied.NotCopied << QStringLiteral("%1: %2").arg(
          QDir::toNativeSeparators(Target), Why.isEmpty() ? QStringLiteral("its folder cannot be made") : Why);
      return false;
    }
    Copied.Made << Target;
    break;
  }
  }
  Copied.Named << Target;
  return true;
}

} // namespace

bool CopyFileWhole(const QString& Source, const QString& Target, QString& Why)
{
  QFile In(Source);
  if (!In.open(QIODevice::ReadOnly)) {
    Why = QStringLiteral("Cannot read \"%1\": %2").arg(Source, In.errorString());
    return false;
  }
  const QByteArray Content = In.readAll();
  if (Content.size() != In.size()) {
    Why = QStringLiteral("Cannot read \"%1\": %2").arg(Source, In.errorString());
    return false;
  }
  return ReplaceFileContent(Target, Content, &Why);
}

QStringList MemoFilesOf(const QString& List)
{
  const QString Kind = QFileInfo(List).suffix().toLower();
  QStringList Extensions;
  if (Kind == QLatin1String("dbf"))
    Extensions = {QStringLiteral("dbt"), QStringLiteral("fpt")};
  else if (Kind == QLatin1String("db"))
    Extensions = {QStringLiteral("mb")};
  QStringList Memos;
  for (const QString& Extension : Extensions)
    if (const QString Memo = CompanionFile(List, Extension); QFileInfo(Memo).isFile())
      Memos << Memo;
  return Memos;
}

QString CarriedPicturePlace(const QString& PictureName)
{
  const QString Name = PathFromStored(PictureName);
  if (!Name.startsWith(QLatin1String("..")))
    return PathBelowRoot(Name);
  // A package names its pictures from a folder above its picture folder.
  QString Place = Name;
  if (const qsizetype Up = Place.indexOf(QStringLiteral("../")); Up >= 0)
    Place.remove(Up, 3);
  Place = QDir::cleanPath(Place);
  return Place.startsWith(QLatin1String("..")) || QDir::isAbsolutePath(Place) ? QString() : Place;
}

QString TableNameOfCopy(const QString& List, const QString& Table, const QString& Copy)
{
  const QString Named = TableNamedAfter(List);
  if (Named.isEmpty())
    return Table;
  return Named.compare(Table, Qt::CaseInsensitive) == 0 ? TableNamedAfter(Copy) : QString();
}

void TKXDocumentJob::AddPicture(const QString& Name, const QString& File)
{
  const QString Place = CarriedPicturePlace(Name);
  if (Name.isEmpty() || Place.isEmpty() ||
      std::any_of(Pictures.begin(), Pictures.end(), [&](const TPicture& Had) { return Had.Place == Place; }))
    return;
  Pictures.push_back({File, Place, !QFileInfo(Name).isFile()});
}

TKXJobCopied CopyJobInto(const TKXDocumentJob& Job, const QString& Folder, const QString& Table)
{
  TKXJobCopied Copied;
  const QDir Into(Folder);
  const QStringList ListFiles = QStringList{Job.List} + Job.MemoFiles;
  const QString Title = FreeTitle(ListFiles, Into);
  if (Title.isEmpty()) {
    Copied.NotCopied << QStringLiteral("No free name for a copy of \"%1\" is left in \"%2\".")
                            .arg(QFileInfo(Job.List).fileName(), QDir::toNativeSeparators(Folder));
    return Copied;
  }
  for (const QString& File : ListFiles) {
    if (!CopyOne(File, Into.filePath(NameUnderTitle(File, Title)), Copied) && File == Job.List) {
      for (const QString& Made : Copied.Made)
        QFile::remove(Made);
      Copied.Made.clear();
      Copied.Named.clear();
      return Copied;
    }
  }
  Copied.List = Into.filePath(NameUnderTitle(Job.List, Title));
  Copied.Renamed = Title != QFileInfo(Job.List).completeBaseName();
  Copied.Table = Copied.Renamed ? TableNameOfCopy(Job.List, Table, Copied.List) : Table;
  for (const TKXDocumentJob::TPicture& Picture : Job.Pictures) {
    if (!Picture.Carried)
      continue;
    const QString Target = ConfinedPath(Folder, Picture.Place);
    if (Picture.File.isEmpty() || Target.isEmpty())
      Copied.NotCopied << QStringLiteral("%1: the picture is in neither its own place nor the package")
                              .arg(QDir::toNativeSeparators(Picture.Place));
    else
      CopyOne(Picture.File, Target, Copied);
  }
  return Copied;
}
