#include "shell/KXPackageFile.h"

#include "common/UDataManagement.h"
#include "common/uCommon.h"
#include "common/uCommonMessages.h"
#include "designer/page/KXDSheetInfo.h"
#include "designer/page/KXDesignDocument.h"
#include "designer/print/KXDImageFieldWalk.h"
#include "designer/view/KXDesigner.h"
#include "document/KXDImage.h"
#include "document/KXDImageData.h"
#include "document/KXDImageFieldCopies.h"
#include "document/KXDPackageFolder.h"
#include "platform/Exceptions.h"
#include "platform/FileReplacement.h"
#include "platform/Paths.h"
#include "platform/ZipArchive.h"
#include "platform/db/DbError.h"
#include "shell/KXDataCommands.h"
#include "shell/KXMergeSet.h"
#include "shell/KXTempFolder.h"
#include "shell/uImageProgress.h"
#include "shell/uMainSettings.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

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

// Copies Source over Target, which is replaced only when written whole; Why
// gets the reason of a failure.
bool CopyWhole(const QString& Source, const QString& Target, QString& Why)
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

// A workbook's table name as the merge set opens it, "[Sheet$]", whether it
// came with or without its brackets and sheet mark.
QString BracketedSheetName(const QString& TableName)
{
  if (TableName.isEmpty() || (TableName.startsWith(QLatin1Char('[')) && TableName.endsWith(QLatin1String("$]"))))
    return TableName;
  QString Sheet = TableName;
  if (!Sheet.endsWith(QLatin1Char('$')))
    Sheet += QLatin1Char('$');
  return QLatin1Char('[') + Sheet.replace(QLatin1String("]"), QLatin1String("]]")) + QLatin1Char(']');
}

bool IsWorkbookName(const QString& FileName)
{
  return QFileInfo(FileName).suffix().toUpper().contains(QLatin1String("XLS"));
}

bool LiesBelow(const QString& File, const QString& Folder)
{
  return QDir::cleanPath(File).startsWith(QDir::cleanPath(Folder) + QLatin1Char('/'));
}

bool SameContent(const QString& One, const QString& Other)
{
  QFile First(One);
  QFile Second(Other);
  return First.open(QIODevice::ReadOnly) && Second.open(QIODevice::ReadOnly) && First.size() == Second.size() &&
         First.readAll() == Second.readAll();
}

// A copy of Data in Folder under Data's name, or numbered when another file
// has that name; a file there with the same bytes is the copy. Made tells
// whether the copy was written now; the empty text, with the cause in Why,
// when it cannot be.
QString CopyInto(const QString& Data, const QDir& Folder, bool& Made, QString& Why)
{
  constexpr int MostNumbers = 1000;
  const QFileInfo Source(Data);
  const QString Suffix = Source.suffix().isEmpty() ? QString() : QLatin1Char('.') + Source.suffix();
  for (int Number = 1; Number <= MostNumbers; ++Number) {
    const QString Name = Number == 1
                             ? Source.fileName()
                             : QStringLiteral("%1 (%2)%3").arg(Source.completeBaseName()).arg(Number).arg(Suffix);
    const QString Copy = Folder.filePath(Name);
    const QFileInfo There(Copy);
    if (There.exists() || There.isSymLink()) {
      if (There.isFile() && !There.isSymLink() && SameContent(Data, Copy))
        return Copy;
      continue;
    }
    if (!CopyWhole(Data, Copy, Why))
      return {};
    Made = true;
    return Copy;
  }
  Why = QStringLiteral("No free name for a copy of \"%1\" is left in \"%2\".").arg(Source.fileName(), Folder.path());
  return {};
}

} // namespace

TKXPackageFile::TKXPackageFile(TKXPackageFileHost& Main) : QObject(Main.Window()), FMain(Main) {}

QString TKXPackageFile::PackagedPictureFile(const QString& RelativeName) const
{
  if (!FMain.Document().IsOpen())
    return {};
  const TKXImageFieldCopies Copies(FMain.MainSettings().KXTempDir, QFileInfo(FMain.Document().FileName()).fileName(), 0,
                                   0);
  return Copies.ChangeRelativeFileName(RelativeName, QStringLiteral("Origin"), -1);
}

QStringList TKXPackageFile::FindImageFields()
{
  QStringList Fields;
  TDbDataset* Records = FMain.MergeSet().tbActiveMember();
  if (Records == nullptr || !Records->Active())
    return Fields;
  if (const TKXPageModel* Current = FMain.CurrentPage()) {
    for (const auto& Object : Current->Objects()) {
      const auto* Picture = dynamic_cast<const TKXImage*>(Object.get());
      if (Picture != nullptr && Picture->ImageDataStatus() && Picture->ObjectType() == TObjectType::otImageData &&
          !Picture->DataField().isEmpty() && Records->FindField(Picture->DataField()) &&
          !Fields.contains(Picture->DataField()))
        Fields.append(Picture->DataField());
    }
  }
  static const QRegularExpression PictureColumn(QStringLiteral("^Image\\d+$"));
  for (const QString& Name : Records->FieldNames()) {
    if (Fields.contains(Name) || !PictureColumn.match(Name).hasMatch())
      continue;
    QString First;
    TKXImageFieldWalk(*Records, {}).ForEachFieldValue(Name, [&](const TDbField& Field) {
      First = Field.AsString();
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

namespace {

// Copies the picture Value names below TargetFolder under its folder path
// without the root; a copy already there is kept.
void CopyImageFieldPicture(const TKXImageFieldCopies& Copies, const QString& Value, const QString& TargetFolder)
{
  const QFileInfo Source(Value);
  if (Value.isEmpty() || !Source.isFile() || !IsPictureExt(QLatin1Char('.') + Source.suffix()))
    return;
  const QString Target = ConfinedPath(TargetFolder, PathBelowRoot(Value));
  if (Target.isEmpty() || QFileInfo::exists(Target))
    return;
  const QString Kind = Source.suffix().toUpper();
  // Metafiles travel as they are; other pictures as the copy a page would show.
  if (Kind == QLatin1String("WMF") || Kind == QLatin1String("EMF")) {
    QDir().mkpath(QFileInfo(Target).path());
    QFile::copy(Value, Target);
  } else {
    Copies.CreateTempImageOneData(Value, Target, 0, true);
  }
}

} // namespace

bool TKXPackageFile::CopyImageFieldPictures(const QString& TargetFolder, const QStringList& Fields, bool WithProgress)
{
  TDbDataset* Records = FMain.MergeSet().tbActiveMember();
  const TKXPageModel* Current = FMain.CurrentPage();
  if (Records == nullptr || !Records->Active() || Current == nullptr)
    return true;
  const TKXImageFieldCopies Copies(FMain.MainSettings().KXTempDir, {}, LabelWidthOf(Current->Stock().SheetInfo),
                                   LabelHeightOf(Current->Stock().SheetInfo));
  const int RecordCount = Records->RecordCount();
  std::unique_ptr<TfrmImageProg> Progress;
  if (WithProgress) {
    Progress = std::make_unique<TfrmImageProg>(FMain.Window());
    Progress->SetText(QStringLiteral("Saving image field data..."));
    Progress->SetProgressMax(RecordCount * static_cast<int>(Fields.size()));
    Progress->Show();
  }
  int Done = 0;
  const auto Advance = [&](int Steps) {
    Done += Steps;
    if (Progress)
      Progress->SetProgress(Done, true);
    return !Progress || !Progress->isAborted();
  };
  // The walk places the records on each one itself: the window's grid may
  // move them while the progress window lets events through.
  TKXImageFieldWalk Walk(*Records, Copies);
  for (const QString& Field : Fields) {
    if (!Records->FindField(Field)) {
      if (!Advance(RecordCount))
        return false;
      continue;
    }
    if (!Walk.ForEachFieldValue(Field, [&](const TDbField& Value) {
          CopyImageFieldPicture(Copies, Value.AsString(), TargetFolder);
          return Advance(1);
        }))
      return false;
  }
  return true;
}

bool TKXPackageFile::StagePictures(const QString& Building, const QStringList& Fields, const QString& KeptPictures)
{
  if (Fields.isEmpty())
    return true;
  const QString Origin = Building + PicturesFolder + QStringLiteral("Origin/");
  const QString Convert = Building + PicturesFolder + QStringLiteral("Convert/");
  QDir().mkpath(Origin);
  QDir().mkpath(Convert);
  if (!CopyImageFieldPictures(Origin, Fields, true))
    return false;
  // The pictures of the package the document came from, named relatively in its data.
  if (!KeptPictures.isEmpty()) {
    CopyMissingFiles(KeptPictures + QStringLiteral("Origin/"), Origin);
    CopyMissingFiles(KeptPictures + QStringLiteral("Convert/"), Convert);
  }
  CopyMissingFiles(FMain.MainSettings().KXTempDir + PicturesFolder, Convert);
  return true;
}

QString TKXPackageFile::PrepareStagedData(const QString& StagedData, const QStringList& Fields)
{
  if (frmDM == nullptr)
    return StagedData;
  const QString Kind = QFileInfo(StagedData).suffix().toUpper();
  const TDbDataset* Records = FMain.MergeSet().tbActiveMember();
  const QString Table = Records != nullptr && Records->Active() ? Records->TableName() : QString();
  try {
    if (Kind == QLatin1String("MDB") || Kind == QLatin1String("ACCDB") || Kind == QLatin1String("SQLITE")) {
      frmDM->SaveModifyMDB(QStringLiteral("SELECTED_ROWS_CHECK_MDB"), StagedData, {}, FMain.MergeSet().mbisSelDataDB,
                           Table);
      if (!Fields.isEmpty())
        frmDM->SaveModifyMDB(QStringLiteral("SAVE_IMAGEFIELD_INFO_MDB"), StagedData, Fields, true, Table);
    } else if (Kind.contains(QLatin1String("XLS")) && !Fields.isEmpty()) {
      // An old workbook is only read; its rewritten copy is an .xlsx beside it.
      const QString Written = frmDM->SaveModifyExcel(StagedData, Fields);
      if (!Written.isEmpty() && Written != StagedData) {
        QFile::remove(StagedData);
        return Written;
      }
    }
  } catch (const EDatabaseError& Error) {
    ErrorBox(Error.Message());
    return {};
  }
  return StagedData;
}

QString TKXPackageFile::PackageStagingFolder(const QString& PackagePath) const
{
  return FMain.MainSettings().KXTempDir + PackageFolderName(PackagePath) + QLatin1Char('/');
}

// The package is built in a folder of its own and the staging folder is
// replaced only once the package file is written, so a failed or stopped save
// leaves the old package, the staging folder and the open records as they were.
bool TKXPackageFile::SaveToPackage(const QString& PackagePath)
{
  FStopped = false;
  FMain.SetSaveFailure({});
  TKXPageModel* Current = FMain.CurrentPage();
  if (PackagePath.isEmpty() || Current == nullptr)
    return false;
  const QString Title = QFileInfo(PackagePath).completeBaseName();
  const QString Staging = PackageStagingFolder(PackagePath);
  QTemporaryDir Building(FMain.MainSettings().KXTempDir + QStringLiteral("package-XXXXXX"));
  if (!Building.isValid()) {
    FMain.SetSaveFailure(QStringLiteral("The package cannot be built in \"%1\": %2")
                             .arg(FMain.MainSettings().KXTempDir, Building.errorString()));
    return false;
  }
  const QString Build = Building.path() + QLatin1Char('/');
  if (!QDir().mkpath(Build + DesignFolder) || !QDir().mkpath(Build + DataFolder)) {
    FMain.SetSaveFailure(QStringLiteral("The folders of the package cannot be made in \"%1\".").arg(Build));
    return false;
  }
  RestoreUnpackedData();
  const QString LinkedFile = Current->DataLink().CurrentMDBFile;
  const QString LinkedTable = Current->DataLink().CurrentTableName;
  // The package the document came from, which may be the one replaced now.
  const QString KeptPictures = GetFileExtWithoutDot(FMain.Document().FileName()).toUpper() == QLatin1String("KVZ")
                                   ? PackageStagingFolder(FMain.Document().FileName()) + PicturesFolder
                                   : QString();
  QString StagedData = LinkedFile.isEmpty() ? QString() : Build + DataFolder + QFileInfo(LinkedFile).fileName();
  bool Saved = StagedData.isEmpty() || (QFileInfo::exists(LinkedFile) && QFile::copy(LinkedFile, StagedData));
  if (!Saved)
    FMain.SetSaveFailure(
        QFileInfo::exists(LinkedFile)
            ? QStringLiteral("The data file \"%1\" cannot be copied into the package.").arg(LinkedFile)
            : QStringLiteral("The data file \"%1\" the design is linked to no longer exists.").arg(LinkedFile));
  if (Saved && !StagedData.isEmpty()) {
    const QStringList Fields = FindImageFields();
    Saved = StagePictures(Build, Fields, KeptPictures);
    FStopped = !Saved;
    if (Saved) {
      StagedData = PrepareStagedData(StagedData, Fields);
      Saved = !StagedData.isEmpty();
    }
  }
  const QString TableName = !StagedData.isEmpty() && IsWorkbookName(StagedData)
                                ? BracketedSheetName(FMain.Document().DataTableName())
                                : FMain.Document().DataTableName();
  // The container names the data file where the staging folder will hold it,
  // which is where the data opens from once the package is unpacked.
  if (Saved) {
    Current->NameLinkedData(StagedData.isEmpty() ? QString() : Staging + DataFolder + QFileInfo(StagedData).fileName(),
                            TableName);
    Saved = FMain.SaveToQuorvelFile(Build + DesignFolder + Title + QStringLiteral(".kvf"));
  }
  const QString Packed = FMain.MainSettings().KXTempDir + Title + QStringLiteral(".kvz");
  try {
    QFile::remove(Packed);
    if (Saved) {
      ZipFolder(Build, Packed);
      QString Why;
      Saved = CopyWhole(Packed, PackagePath, Why);
      if (!Saved)
        FMain.SetSaveFailure(Why);
    }
  } catch (const EKXError& Error) {
    FMain.SetSaveFailure(Error.Message());
    Saved = false;
  }
  QFile::remove(Packed);
  if (!Saved) {
    Current->NameLinkedData(LinkedFile, LinkedTable);
    for (TKXPageModel* Page : FMain.Document().Pages())
      Page->SetModified(true);
    FMain.SetFileMenuEnabled();
    return false;
  }
  UseStagedPackage(Building, Staging, LinkedFile, PackagePath);
  return true;
}

void TKXPackageFile::UseStagedPackage(QTemporaryDir& Building, const QString& Staging, const QString& LinkedFile,
                                      const QString& PackagePath)
{
  TKXPageModel* Current = FMain.CurrentPage();
  const TOpenRecords Records = CloseRecords();
  const QString Target = QDir::cleanPath(Staging);
  const QString Replaced = Building.path() + QStringLiteral(".old");
  const bool HadStaging = QFileInfo::exists(Target);
  if ((!HadStaging || QDir().rename(Target, Replaced)) && QDir().rename(Building.path(), Target)) {
    Building.setAutoRemove(false);
    QDir(Replaced).removeRecursively();
  } else {
    // The package is written; the document goes on with the data it had.
    if (HadStaging)
      QDir().rename(Replaced, Target);
    Current->MoveLinkedFile(LinkedFile);
  }
  // Their pictures are named relative to the package just written.
  ReadRecordsAgain(PackagePath, Records);
}

TKXPackageFile::TOpenRecords TKXPackageFile::CloseRecords()
{
  const TOpenRecords Open{FMain.MergeSet().Active(), FMain.MergeSet().FocusedRecord()};
  if (Open.Linked) {
    FMain.MergeSet().Close();
    if (frmDM != nullptr)
      frmDM->connData1.Close();
  }
  return Open;
}

void TKXPackageFile::ReadRecordsAgain(const QString& DocumentPath, const TOpenRecords& Records)
{
  TKXPageModel* Current = FMain.CurrentPage();
  if (Current == nullptr || Current->DataLink().CurrentMDBFile.isEmpty())
    return;
  FMain.Document().LinkDataFile(Current->DataLink().CurrentMDBFile, FMain.Document().DataLink().mstrDataMode);
  FMain.Document().SetDataTableName(Current->DataLink().CurrentTableName);
  if (!Records.Linked)
    return;
  FMain.Document().SetFileName(DocumentPath);
  FMain.DataCommands().ForgetDeclinedDataFile();
  FMain.DataCommands().RelinkReadPage(*Current);
  if (FMain.MergeSet().Active()) {
    FMain.MergeSet().FocusRecord(Records.Focused);
    FMain.dsActiveMemberDataChange();
  }
}

void TKXPackageFile::RestoreUnpackedData()
{
  const QString Package = FMain.Document().FileName();
  if (GetFileExtWithoutDot(Package).toUpper() != QLatin1String("KVZ") || !QFileInfo(Package).isFile())
    return;
  // Only a page that reads the package's unpacked copy, wherever the temp folder was then.
  const QString Unpacked = QLatin1Char('/') + PackageFolderName(Package) + QLatin1Char('/') + DataFolder;
  std::vector<TKXPageModel*> Lost;
  for (TKXPageModel* Page : FMain.Document().Pages()) {
    const QString Linked = QDir::cleanPath(Page->DataLink().CurrentMDBFile);
    if (!Linked.isEmpty() && !QFileInfo::exists(Linked) &&
        Linked.endsWith(Unpacked + QFileInfo(Linked).fileName(), Qt::CaseInsensitive))
      Lost.push_back(Page);
  }
  if (Lost.empty())
    return;
  const QString TempDir = FMain.MainSettings().KXTempDir;
  QTemporaryDir Unpacking(TempDir + QStringLiteral("unpacking-XXXXXX"));
  if (!Unpacking.isValid())
    return;
  try {
    UnzipArchive(Package, Unpacking.path() + QLatin1Char('/'), TFileReplacement::TDurability::WorkingCopy);
  } catch (const EKXError&) {
    return;
  }
  const QString Staging = PackageStagingFolder(Package);
  const QString Target = QDir::cleanPath(Staging);
  if ((QFileInfo::exists(Target) && !QDir(Target).removeRecursively()) || !QDir().rename(Unpacking.path(), Target))
    return;
  Unpacking.setAutoRemove(false);
  for (TKXPageModel* Page : Lost) {
    const QString Restored = Staging + DataFolder + QFileInfo(Page->DataLink().CurrentMDBFile).fileName();
    if (QFileInfo::exists(Restored))
      Page->MoveLinkedFile(Restored);
  }
  if (const TKXPageModel* Current = FMain.CurrentPage())
    FMain.Document().LinkDataFile(Current->DataLink().CurrentMDBFile, FMain.Document().DataLink().mstrDataMode);
}

bool TKXPackageFile::KeepDataBeside(const QString& DesignPath)
{
  FKeptData.clear();
  FMadeCopies.clear();
  RestoreUnpackedData();
  FDocumentDataWas = FMain.Document().DataLink().mstrCurrentMDBFile;
  const QString TempDir = FMain.MainSettings().KXTempDir;
  const QDir Beside = QFileInfo(DesignPath).absoluteDir();
  for (TKXPageModel* Page : FMain.Document().Pages()) {
    const QString Linked = Page->DataLink().CurrentMDBFile;
    // A copy the temp folder lost is not to be had; the design is saved all the same.
    if (Linked.isEmpty() || !LiesBelow(Linked, TempDir) || !QFileInfo(Linked).isFile())
      continue;
    QString Copy;
    for (const TKeptData& Kept : FKeptData)
      if (Kept.Was == Linked)
        Copy = Kept.Copy;
    if (Copy.isEmpty()) {
      bool Made = false;
      QString Why;
      Copy = CopyInto(Linked, Beside, Made, Why);
      if (Copy.isEmpty()) {
        FMain.SetSaveFailure(QStringLiteral("The data file of the design cannot be copied beside it: %1").arg(Why));
        AfterSavingBeside(false, DesignPath);
        return false;
      }
      if (Made)
        FMadeCopies << Copy;
    }
    FKeptData.push_back({Page, Linked, Copy});
    Page->MoveLinkedFile(Copy);
  }
  if (const TKXPageModel* Current = FMain.CurrentPage(); Current != nullptr && !FKeptData.empty())
    FMain.Document().LinkDataFile(Current->DataLink().CurrentMDBFile, FMain.Document().DataLink().mstrDataMode);
  return true;
}

void TKXPackageFile::AfterSavingBeside(bool Saved, const QString& DesignPath)
{
  if (FKeptData.empty())
    return;
  if (!Saved) {
    for (const TKeptData& Kept : FKeptData)
      Kept.Page->MoveLinkedFile(Kept.Was);
    FMain.Document().LinkDataFile(FDocumentDataWas, FMain.Document().DataLink().mstrDataMode);
    for (const QString& Made : FMadeCopies)
      QFile::remove(Made);
  } else {
    ReadRecordsAgain(DesignPath, CloseRecords());
    QStringList Copies;
    for (const TKeptData& Kept : FKeptData)
      if (!Copies.contains(QDir::toNativeSeparators(Kept.Copy)))
        Copies << QDir::toNativeSeparators(Kept.Copy);
    InfoBoxOwned(FMain.Window(),
                 QStringLiteral("The records of \"%1\" came with the package it was opened from and lay only in the "
                                "designer's temporary folder, which goes when the designer closes. They were copied "
                                "beside the design, which now reads them from:\n\n%2")
                     .arg(QFileInfo(DesignPath).fileName(), Copies.join(QLatin1Char('\n'))));
  }
  FKeptData.clear();
  FMadeCopies.clear();
}

// The package is unpacked into a folder of this open alone. Only once its
// pages have read whole and the user has let the open design go does that
// folder become the package's working folder, which may be the open
// design's own when both packages have the same name.
bool TKXPackageFile::ReadPackageIntoDocument(const QString& PackagePath)
{
  const QString TempDir = FMain.MainSettings().KXTempDir;
  QTemporaryDir Unpacked(TempDir + QStringLiteral("unpacking-XXXXXX"));
  if (!Unpacked.isValid()) {
    ReportStagingFailure(FMain.Window(), TempDir, Unpacked.errorString());
    return false;
  }
  const QString Unpacking = Unpacked.path() + QLatin1Char('/');
  try {
    // The staging folder is a working copy: the package itself is what the user keeps.
    UnzipArchive(PackagePath, Unpacking, TFileReplacement::TDurability::WorkingCopy);
  } catch (const EZipTargetError& Error) {
    ReportStagingFailure(FMain.Window(), TempDir, Error.Message());
    return false;
  } catch (const EKXError&) {
    ShowCatalogMessage(14, FMain.Window());
    return false;
  }
  const QString Container = FirstFileBelow(Unpacking + DesignFolder);
  if (Container.isEmpty()) {
    ShowCatalogMessage(14, FMain.Window());
    return false;
  }
  const QString Working = PackageStagingFolder(PackagePath);
  const auto UseUnpacked = [&](QString& Why) {
    const QString Target = QDir::cleanPath(Working);
    if (QFileInfo::exists(Target) && !QDir(Target).removeRecursively()) {
      Why = QStringLiteral("The folder \"%1\" cannot be emptied.").arg(Target);
      return false;
    }
    if (!QDir().rename(Unpacked.path(), Target)) {
      Why = QStringLiteral("The folder \"%1\" cannot be renamed to \"%2\".").arg(Unpacked.path(), Target);
      return false;
    }
    Unpacked.setAutoRemove(false);
    // The pages read from the package reopen their data from the unpacked copy.
    FUnpackedDataFolder = Working + DataFolder;
    return true;
  };
  const bool Opened = FMain.OpenContainerOf(Container, PackagePath, UseUnpacked);
  if (Opened) {
    for (TKXPageModel* Page : FMain.Document().Pages())
      if (!Page->DataLink().CurrentMDBFile.isEmpty())
        Page->MoveLinkedFile(UnpackedDataFile(Page->DataLink().CurrentMDBFile));
  }
  FUnpackedDataFolder.clear();
  if (!Opened)
    return false;
  if (const TKXPageModel* Current = FMain.CurrentPage())
    FMain.Document().LinkDataFile(Current->DataLink().CurrentMDBFile, FMain.Document().DataLink().mstrDataMode);
  return true;
}

QString TKXPackageFile::UnpackedDataFile(const QString& LinkedFile) const
{
  if (FUnpackedDataFolder.isEmpty())
    return {};
  // Every linked page takes its data from the unpacked copy, whatever its kind.
  // A package without its data file names where it should be, so that the
  // user hears it is missing, never another design's data.
  const QString Unpacked = FUnpackedDataFolder + QFileInfo(LinkedFile).fileName();
  if (QFileInfo::exists(Unpacked))
    return Unpacked;
  const QString Other = FirstFileBelow(FUnpackedDataFolder);
  return Other.isEmpty() ? Unpacked : Other;
}

bool TKXPackageFile::SavePackageInPlace(const QString& FileName)
{
  TKXPageModel* Current = FMain.CurrentPage();
  if (FileName.isEmpty() || Current == nullptr)
    return false;
  Current->SetDesignType(TDesignType::dtKVF);
  if (!SaveToPackage(FileName))
    return false;
  FMain.NameDocument(FileName);
  return true;
}
