#include "designer/page/KXDesignDocumentJob.h"

#include "document/KXDImageData.h"
#include "document/KXDImageFieldCopies.h"
#include "document/KXDPackageFolder.h"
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

// Makes Folder with every missing parent, noting in Made each one made,
// outermost first.
bool MakeFolder(const QString& Folder, QStringList& Made)
{
  QStringList Missing;
  for (QString At = QDir::cleanPath(Folder); !QFileInfo::exists(At);) {
    Missing.prepend(At);
    const QString Up = QFileInfo(At).path();
    if (Up == At)
      break;
    At = Up;
  }
  for (const QString& Each : Missing) {
    if (!QDir().mkdir(Each))
      return false;
    Made << Each;
  }
  return true;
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
    if (!MakeFolder(QFileInfo(Target).path(), Copied.MadeFolders) || !CopyFileWhole(Source, Target, Why)) {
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
  TFileReplacement Out(Target);
  if (!Out.open(QIODevice::WriteOnly)) {
    Why = Out.errorString();
    return false;
  }
  // A list or a photo may be larger than the memory it is worth holding.
  constexpr qint64 Chunk = 1 << 20;
  QByteArray Buffer(Chunk, Qt::Uninitialized);
  qint64 Copied = 0;
  for (qint64 Read; (Read = In.read(Buffer.data(), Chunk)) > 0; Copied += Read)
    if (Out.write(Buffer.constData(), Read) != Read)
      break;
  if (In.error() != QFileDevice::NoError || Copied != In.size()) {
    Why = QStringLiteral("Cannot read \"%1\": %2").arg(Source, In.errorString());
    Out.Discard();
    return false;
  }
  if (!Out.Commit()) {
    Why = Out.errorString();
    return false;
  }
  return true;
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

QString PicturesFolderBeside(const QString& DesignPath)
{
  const QFileInfo Design(DesignPath);
  return Design.absolutePath() + QLatin1Char('/') + PackageFolderName(Design.fileName());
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
  if (Name.isEmpty() || Place.isEmpty() || !IsPictureExt(QLatin1Char('.') + QFileInfo(Place).suffix()) ||
      std::any_of(Pictures.begin(), Pictures.end(), [&](const TPicture& Had) { return Had.Place == Place; }))
    return;
  Pictures.push_back({Name, File, Place, !QFileInfo(Name).isFile()});
}

void TKXDocumentJob::LeaveOutFoundPictures()
{
  std::erase_if(Pictures, [](const TPicture& Picture) { return !Picture.Carried; });
}

void RemoveCopies(const TKXJobCopied& Copied)
{
  for (const QString& Made : Copied.Made)
    QFile::remove(Made);
  // Innermost first; a folder someone else has put a file into meanwhile stays.
  for (auto Folder = Copied.MadeFolders.crbegin(); Folder != Copied.MadeFolders.crend(); ++Folder)
    QDir().rmdir(*Folder);
}

TKXJobCopied CopyJobInto(const TKXDocumentJob& Job, const TKXJobFolders& Into, const QString& Table,
                         const std::function<bool(int Done, int Total)>& Advance)
{
  TKXJobCopied Copied;
  const QDir ListFolder(Into.List);
  const QStringList ListFiles = QStringList{Job.List} + Job.MemoFiles;
  const QString Title = FreeTitle(ListFiles, ListFolder);
  if (Title.isEmpty()) {
    Copied.NotCopied << QStringLiteral("No free name for a copy of \"%1\" is left in \"%2\".")
                            .arg(QFileInfo(Job.List).fileName(), QDir::toNativeSeparators(Into.List));
    return Copied;
  }
  for (const QString& File : ListFiles) {
    if (!CopyOne(File, ListFolder.filePath(NameUnderTitle(File, Title)), Copied) && File == Job.List) {
      RemoveCopies(Copied);
      Copied.Made.clear();
      Copied.MadeFolders.clear();
      Copied.Named.clear();
      return Copied;
    }
  }
  Copied.List = ListFolder.filePath(NameUnderTitle(Job.List, Title));
  Copied.Renamed = Title != QFileInfo(Job.List).completeBaseName();
  Copied.Table = Copied.Renamed ? TableNameOfCopy(Job.List, Table, Copied.List) : Table;
  const int Total = static_cast<int>(Job.Pictures.size());
  for (int Done = 0; Done < Total; ++Done) {
    const TKXDocumentJob::TPicture& Picture = Job.Pictures[Done];
    const QString Target = ConfinedPath(Into.Pictures, Picture.Place);
    if (Picture.File.isEmpty() || Target.isEmpty())
      Copied.NotCopied << QStringLiteral("%1: the picture is in neither its own place nor the package")
                              .arg(QDir::toNativeSeparators(Picture.Name));
    else
      CopyOne(Picture.File, Target, Copied);
    if (Advance && !Advance(Done + 1, Total)) {
      Copied.Stopped = true;
      break;
    }
  }
  return Copied;
}
