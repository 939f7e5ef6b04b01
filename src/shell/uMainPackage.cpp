#include "common/uCommon.h"
#include "common/uCommonMessages.h"
#include "designer/KXDImageFieldCopies.h"
#include "designer/KXDSheetInfo.h"
#include "designer/KXDesigner.h"
#include "document/KXDImage.h"
#include "document/KXDImageData.h"
#include "platform/Exceptions.h"
#include "platform/Paths.h"
#include "platform/ZipArchive.h"
#include "platform/db/DbConnection.h"
#include "platform/db/DbError.h"
#include "platform/db/JetSql.h"
#include "shell/KXMergeSet.h"
#include "shell/uMain.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <functional>

namespace {

const QString DesignFolder = QStringLiteral("Design/");
const QString DataFolder = QStringLiteral("Data/");
const QString PicturesFolder = QStringLiteral("ImageField_IMG/");

// The first file below Folder, its subfolders searched too.
QString FirstFileBelow(const QString& Folder)
{
  QDirIterator Files(Folder, QDir::Files, QDirIterator::Subdirectories);
  return Files.hasNext() ? Files.next() : QString();
}

// Copies Source over Target, which is replaced only when written whole.
bool CopyWhole(const QString& Source, const QString& Target)
{
  QFile In(Source);
  QSaveFile Out(Target);
  if (!In.open(QIODevice::ReadOnly) || !Out.open(QIODevice::WriteOnly))
    return false;
  const QByteArray Content = In.readAll();
  return Content.size() == In.size() && Out.write(Content) == Content.size() && Out.commit();
}

// Copies every file below Source that Target lacks, keeping its folders.
void CopyMissingFiles(const QString& Source, const QString& Target)
{
  QDirIterator Files(Source, QDir::Files | QDir::NoSymLinks, QDirIterator::Subdirectories);
  while (Files.hasNext()) {
    const QString File = Files.next();
    const QString Copy = ConfinedPath(Target, QDir(Source).relativeFilePath(File));
    if (Copy.isEmpty() || QFileInfo::exists(Copy))
      continue;
    QDir().mkpath(QFileInfo(Copy).path());
    QFile::copy(File, Copy);
  }
}

// Visits every record of Records, then puts the cursor back where it stood.
void ForEachRecord(TDbDataset& Records, const std::function<bool()>& Visit)
{
  const int Standing = Records.RecNo();
  for (Records.First(); !Records.Eof(); Records.Next())
    if (!Visit())
      break;
  Records.First();
  Records.MoveBy(Standing - 1);
}

// Points the staged SQLite data file's picture values at the package's
// pictures. Other kinds travel unchanged.
bool RewritePictureNames(const QString& DataFile, const QString& TableName, const QStringList& Fields,
                         const QHash<QString, QString>& Renamed)
{
  if (Renamed.isEmpty())
    return true;
  try {
    TDbConnection Data;
    Data.Open(DataFile);
    if (Data.Kind() != TDbFileKind::Sqlite)
      return true;
    QStringList Columns;
    for (const TDbColumnInfo& Column : Data.Columns(TableName))
      Columns.append(Column.Name);
    const QString Table = TJetSql::QuoteName(TableName);
    for (const QString& Field : Fields) {
      if (!Columns.contains(Field))
        continue;
      const QString Column = TJetSql::QuoteName(Field);
      const QString Update = QStringLiteral("UPDATE %1 SET %2 = :NewName WHERE %2 = :OldName").arg(Table, Column);
      for (auto Name = Renamed.cbegin(); Name != Renamed.cend(); ++Name)
        Data.Execute(Update, {{QStringLiteral("NewName"), Name.value()}, {QStringLiteral("OldName"), Name.key()}});
    }
  } catch (const EDatabaseError&) {
    return false;
  }
  return true;
}

} // namespace

QString TfrmMain::PackagedPictureFile(const QString& RelativeName) const
{
  if (mstrCurrentKVFFile.isEmpty())
    return {};
  const TKXImageFieldCopies Copies(Settings.KXTempDir, QFileInfo(mstrCurrentKVFFile).fileName(), 0, 0);
  return Copies.ChangeRelativeFileName(RelativeName, QStringLiteral("Origin"), -1);
}

QStringList TfrmMain::FindImageFields()
{
  QStringList Fields;
  TDbDataset* Records = FMergeSet != nullptr ? FMergeSet->tbActiveMember() : nullptr;
  if (Records == nullptr || !Records->Active())
    return Fields;
  if (const TKXDesigner* Current = CurrentDesigner()) {
    std::vector<TKXGraphic*> Pictures;
    Current->GetAllObjectList(Pictures, true);
    for (const TKXGraphic* Object : Pictures) {
      const auto* Picture = dynamic_cast<const TKXImage*>(Object);
      if (Picture != nullptr && Picture->ObjectType() == TObjectType::otImageData && !Picture->DataField().isEmpty() &&
          Records->FindField(Picture->DataField()) && !Fields.contains(Picture->DataField()))
        Fields.append(Picture->DataField());
    }
  }
  static const QRegularExpression PictureColumn(QStringLiteral("^Image\\d+$"));
  for (const QString& Name : Records->FieldNames()) {
    if (Fields.contains(Name) || !PictureColumn.match(Name).hasMatch())
      continue;
    QString First;
    ForEachRecord(*Records, [&] {
      First = Records->FieldByName(Name).AsString();
      return First.isEmpty();
    });
    if (!First.isEmpty() && !QFileInfo::exists(First) && First.startsWith(QLatin1String("..")))
      First = PackagedPictureFile(First);
    const QFileInfo Named(First);
    if (Named.isFile() && IsPictureExt(QLatin1Char('.') + Named.suffix()))
      Fields.append(Name);
  }
  return Fields;
}

QHash<QString, QString> TfrmMain::CopyImageFieldPictures(const QString& TargetFolder, const QStringList& Fields)
{
  QHash<QString, QString> Renamed;
  TDbDataset* Records = FMergeSet != nullptr ? FMergeSet->tbActiveMember() : nullptr;
  const TKXDesigner* Current = CurrentDesigner();
  if (Records == nullptr || !Records->Active() || Current == nullptr)
    return Renamed;
  const TKXImageFieldCopies Copies(Settings.KXTempDir, {}, LabelWidthOf(Current->SheetInfo),
                                   LabelHeightOf(Current->SheetInfo));
  for (const QString& Field : Fields) {
    if (!Records->FindField(Field))
      continue;
    ForEachRecord(*Records, [&] {
      const QString Value = Records->FieldByName(Field).AsString();
      const QFileInfo Source(Value);
      if (Value.isEmpty() || !Source.isFile() || !IsPictureExt(QLatin1Char('.') + Source.suffix()))
        return true;
      const QString Below = PathBelowRoot(Value);
      const QString Target = ConfinedPath(TargetFolder, Below);
      if (Target.isEmpty())
        return true;
      if (!QFileInfo::exists(Target)) {
        const QString Kind = Source.suffix().toUpper();
        // Metafiles travel as they are; other pictures as the copy a page would show.
        if (Kind == QLatin1String("WMF") || Kind == QLatin1String("EMF")) {
          QDir().mkpath(QFileInfo(Target).path());
          QFile::copy(Value, Target);
        } else {
          Copies.CreateTempImageOneData(Value, Target, 0, true);
        }
      }
      if (QFileInfo::exists(Target))
        Renamed.insert(Value, QStringLiteral("..\\") + QString(Below).replace(QLatin1Char('/'), QLatin1Char('\\')));
      return true;
    });
  }
  return Renamed;
}

bool TfrmMain::StagePictures(const QString& Staging, const QString& StagedData, const QString& KeptPictures)
{
  const QStringList Fields = FindImageFields();
  if (Fields.isEmpty())
    return true;
  const QString Origin = Staging + PicturesFolder + QStringLiteral("Origin/");
  const QString Convert = Staging + PicturesFolder + QStringLiteral("Convert/");
  QDir().mkpath(Origin);
  QDir().mkpath(Convert);
  const QHash<QString, QString> Renamed = CopyImageFieldPictures(Origin, Fields);
  // The pictures of the package the document came from, named relatively in its data.
  CopyMissingFiles(KeptPictures + QStringLiteral("Origin/"), Origin);
  CopyMissingFiles(KeptPictures + QStringLiteral("Convert/"), Convert);
  CopyMissingFiles(Settings.KXTempDir + PicturesFolder, Convert);
  return RewritePictureNames(StagedData, mstrCurrentTableName, Fields, Renamed);
}

QString TfrmMain::PackageStagingFolder(const QString& PackagePath) const
{
  return Settings.KXTempDir + QFileInfo(PackagePath).completeBaseName() + QLatin1Char('/');
}

bool TfrmMain::SaveToPackage(const QString& PackagePath)
{
  TKXDesigner* Current = CurrentDesigner();
  if (PackagePath.isEmpty() || Current == nullptr)
    return false;
  const QString Title = QFileInfo(PackagePath).completeBaseName();
  const QString Staging = PackageStagingFolder(PackagePath);
  const QString LinkedFile = Current->CurrentMDBFile;
  const QString StagedData = LinkedFile.isEmpty() ? QString() : Staging + DataFolder + QFileInfo(LinkedFile).fileName();
  // The data file may already be the staged one, of the package opened.
  const QString KeptData = Settings.KXTempDir + QStringLiteral("PackageData/");
  QDir(KeptData).removeRecursively();
  if (!StagedData.isEmpty() && QFileInfo(LinkedFile).canonicalFilePath() == QFileInfo(StagedData).canonicalFilePath()) {
    QDir().mkpath(KeptData);
    if (!QFile::copy(LinkedFile, KeptData + QFileInfo(LinkedFile).fileName()))
      return false;
  }
  const QString DataSource = QFileInfo::exists(KeptData) ? KeptData + QFileInfo(LinkedFile).fileName() : LinkedFile;
  // The package the document came from may be the one replaced now.
  const QString KeptPictures = Settings.KXTempDir + QStringLiteral("PackagePictures/");
  QDir(KeptPictures).removeRecursively();
  if (GetFileExtWithoutDot(mstrCurrentKVFFile).toUpper() == QLatin1String("KVZ"))
    CopyMissingFiles(PackageStagingFolder(mstrCurrentKVFFile) + PicturesFolder, KeptPictures);
  QDir(Staging).removeRecursively();
  if (!QDir().mkpath(Staging + DesignFolder) || !QDir().mkpath(Staging + DataFolder))
    return false;
  bool Saved = StagedData.isEmpty() || (QFileInfo::exists(DataSource) && QFile::copy(DataSource, StagedData));
  if (Saved && !StagedData.isEmpty())
    Saved = StagePictures(Staging, StagedData, KeptPictures);
  QDir(KeptData).removeRecursively();
  QDir(KeptPictures).removeRecursively();
  // The container names the staged copy, which is where the data opens from
  // once the package is unpacked.
  if (Saved) {
    Current->CurrentMDBFile = StagedData;
    Current->CurrentTableName = mstrCurrentTableName;
    Saved = SaveToQuorvelFile(Staging + DesignFolder + Title + QStringLiteral(".kvf"));
  }
  const QString Packed = Settings.KXTempDir + Title + QStringLiteral(".kvz");
  try {
    QFile::remove(Packed);
    if (Saved) {
      ZipFolder(Staging, Packed);
      Saved = CopyWhole(Packed, PackagePath);
    }
  } catch (const EKXError&) {
    Saved = false;
  }
  QFile::remove(Packed);
  if (!Saved) {
    Current->CurrentMDBFile = LinkedFile;
    for (const TKXDesignPage& Page : Pages)
      if (Page.kxChkArray && Page.kxDesigner)
        Page.kxDesigner->SetModified(true);
    SetFileMenuEnabled();
    return false;
  }
  if (!StagedData.isEmpty())
    FMergeData.mstrCurrentMDBFile = StagedData;
  return true;
}

bool TfrmMain::ReadPackageIntoDocument(const QString& PackagePath)
{
  const QString Staging = PackageStagingFolder(PackagePath);
  QDir(Staging).removeRecursively();
  try {
    UnzipArchive(PackagePath, Staging);
  } catch (const EKXError&) {
    QDir(Staging).removeRecursively();
    ShowCatalogMessage(14, this);
    return false;
  }
  const QString Container = FirstFileBelow(Staging + DesignFolder);
  if (Container.isEmpty()) {
    QDir(Staging).removeRecursively();
    ShowCatalogMessage(14, this);
    return false;
  }
  // Pages read from the package reopen their data from the unpacked copy.
  FUnpackedDataFolder = Staging + DataFolder;
  const bool Opened = OpenContainerOf(Container, PackagePath);
  if (Opened) {
    for (const TKXDesignPage& Page : Pages)
      if (Page.kxChkArray && Page.kxDesigner && !Page.kxDesigner->CurrentMDBFile.isEmpty())
        Page.kxDesigner->CurrentMDBFile = UnpackedDataFile(Page.kxDesigner->CurrentMDBFile);
  }
  FUnpackedDataFolder.clear();
  if (!Opened)
    return false;
  if (const TKXDesigner* Current = CurrentDesigner())
    FMergeData.mstrCurrentMDBFile = Current->CurrentMDBFile;
  return true;
}

QString TfrmMain::UnpackedDataFile(const QString& LinkedFile) const
{
  // Every linked page takes its data from the unpacked copy, whatever its kind.
  const QString Unpacked = FUnpackedDataFolder + QFileInfo(LinkedFile).fileName();
  return QFileInfo::exists(Unpacked) ? Unpacked : FirstFileBelow(FUnpackedDataFolder);
}
