/*
 * Saves a design with its linked data and pictures as one package, opens such a package, and
 * copies data out of the temp folder beside a design saved on its own. SaveToPackage stages the
 * data, names its future place in the page, writes container and package, then swaps the folder
 * while the records are closed. ReadPackageIntoDocument goes the other way and sets FOpening while
 * pages look up their unpacked data. KeepDataBeside relinks pages before the design is written;
 * AfterSavingBeside must follow, to reopen the records or undo the links from FKeptData and FMade.
 */
#include "shell/KXPackageFile.h"

#include "common/UDataManagement.h"
#include "common/uCommon.h"
#include "common/uCommonMessages.h"
#include "designer/page/KXDesignDocument.h"
#include "designer/page/KXDesignDocumentJob.h"
#include "designer/page/KXJobFlatPictures.h"
#include "designer/print/KXDImageFieldWalk.h"
#include "designer/view/KXDesigner.h"
#include "document/KXDImage.h"
#include "document/KXDImageData.h"
#include "document/KXDImageFieldCopies.h"
#include "platform/Paths.h"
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

#include <algorithm>
#include <functional>

namespace {

const QString DataFolder = QStringLiteral("Data/");
const QString PicturesFolder = QStringLiteral("ImageField_IMG/");

// Copies every file below Source that Target lacks, keeping its folders.
void CopyMissingFiles(const QString& Source, const QString& Target)
{
  QDirIterator Files(Source, QDir::Files | QDir::NoSymLinks, QDirIterator::Subdirectories);
  while (Files.hasNext()) {
    const QString File = Files.next();
    // A file that is already in Target is passed over, so pictures the job has just staged win
    // over older ones of the same relative name.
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
  // A bracket inside the name is doubled before the outer ones are added: "Sheet1" becomes
  // "[Sheet1$]" and "My]Data" becomes "[My]]Data$]".
  return QLatin1Char('[') + Sheet.replace(QLatin1String("]"), QLatin1String("]]")) + QLatin1Char(']');
}

bool IsWorkbookName(const QString& FileName)
{
  // Matching a part of the suffix takes in xls, xlsx and xlsm alike, in upper or lower case.
  return QFileInfo(FileName).suffix().toUpper().contains(QLatin1String("XLS"));
}

bool LiesBelow(const QString& File, const QString& Folder)
{
  // The added slash keeps neighbours with a longer name out: "/tmp/kx2/a.mdb" does not lie below
  // "/tmp/kx". Cleaning both paths first removes "..", doubled slashes and a slash at the folder's
  // end.
  return QDir::cleanPath(File).startsWith(QDir::cleanPath(Folder) + QLatin1Char('/'));
}

} // namespace

TKXPackageFile::TKXPackageFile(TKXPackageFileHost& Main)
    : QObject(Main.Window()), FMain(Main), FPackage(Main.Document())
{
}

// A column counts as a picture field in two ways: an image object on the current page is bound to
// it, or it is named like "Image1" and its first filled record leads to a picture file. Without
// open records the list is empty.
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
    // The callback returns true while the value is empty, which carries the walk on to the first
    // filled record. That one value decides for the whole column.
    TKXImageFieldWalk(*Records, {}).ForEachFieldValue(Name, [&](const TDbField& Field) {
      First = Field.AsString();
      return First.isEmpty();
    });
    // A name that is no file on disk may still belong to a picture the document carries, so that
    // is asked before the column is judged.
    if (!First.isEmpty() && !QFileInfo::exists(First))
      First = FMain.Document().CarriedPicture(First);
    const QFileInfo Named(First);
    // suffix() comes without its dot, so "photo.jpg" is tested as ".jpg". A column with no value
    // at all has an empty path here, which is no file, and is left out.
    if (Named.isFile() && IsPictureExt(QLatin1Char('.') + Named.suffix()))
      Fields.append(Name);
  }
  return Fields;
}

// Copies the data file and the pictures its records name into the building folder. A failed or
// stopped copy, or data without picture fields, returns before the Origin and Convert folders are
// made; the caller tells these cases apart by the result's List and Stopped.
TKXJobCopied TKXPackageFile::StageJob(const TKXDocumentPackage::TBuilding& Building, const QString& List,
                                      const QStringList& Fields, const QString& KeptPictures, QString& Why)
{
  const TKXDocumentJob Job = FMain.Document().JobOf(List, PictureNames(Fields));
  std::unique_ptr<TfrmImageProg> Progress;
  if (!Job.Pictures.empty()) {
    Progress = std::make_unique<TfrmImageProg>(FMain.Window());
    Progress->SetText(QStringLiteral("Saving image field data..."));
    Progress->SetProgressMax(static_cast<int>(Job.Pictures.size()));
    Progress->Show();
  }
  const auto Advance = [&](int Done, int) {
    Progress->SetProgress(Done, true);
    return !Progress->isAborted();
  };
  TKXJobCopied Staged = FPackage.StageJob(Building, Job, Advance, Why);
  if (Staged.Failed() || Staged.Stopped || Fields.isEmpty())
    return Staged;
  const QString Origin = Building.Path() + PicturesFolder + QStringLiteral("Origin/");
  const QString Convert = Building.Path() + PicturesFolder + QStringLiteral("Convert/");
  QDir().mkpath(Origin);
  QDir().mkpath(Convert);
  // The pictures of the package the document came from, named relatively in its data.
  if (!KeptPictures.isEmpty())
    CopyMissingFiles(KeptPictures + QStringLiteral("Origin/"), Origin);
  StageWorkingCopies(Job, Convert);
  return Staged;
}

// Adds the scaled copies the page already has of the packed pictures. Four scale indexes, 0 to 3,
// are tried for each picture, so three pictures add at most twelve files.
void TKXPackageFile::StageWorkingCopies(const TKXDocumentJob& Job, const QString& Convert)
{
  const TKXPageModel* Current = FMain.CurrentPage();
  if (Current == nullptr)
    return;
  // Only a copy made from the very picture packed goes along: the working
  // copies of other designs, or of an older photo under the same name, stay.
  const TKXImageFieldCopies Copies = Current->ImageFieldCopies();
  constexpr int ScaleIndexes = 4;
  for (const TKXDocumentJob::TPicture& Picture : Job.Pictures) {
    for (int Scale = 0; Scale < ScaleIndexes; ++Scale) {
      const QString Copy = Copies.FilesOf(Picture.Name, Scale).Convert;
      // The copy is found by the name the records use but stored by the picture's place in the
      // package, as the two can differ.
      const QString Target = ConfinedPath(Convert, ScaledCopyPlace(Picture.Place, Scale));
      if (Copy.isEmpty() || Target.isEmpty() || !TKXImageFieldCopies::IsCopyOf(Copy, Picture.File))
        continue;
      QDir().mkpath(QFileInfo(Target).path());
      QFile::copy(Copy, Target);
    }
  }
}

// Works on the staged copy, so the user's own data file is not rewritten. The result is the path
// to pack: the same one, a new one when a workbook was written anew, or an empty one after a
// database error. The caller must go on with the returned path.
QString TKXPackageFile::PrepareStagedData(const QString& StagedData, const QStringList& Fields)
{
  if (frmDM == nullptr)
    return StagedData;
  const QString Kind = QFileInfo(StagedData).suffix().toUpper();
  const TDbDataset* Records = FMain.MergeSet().tbActiveMember();
  const QString Table = Records != nullptr && Records->Active() ? Records->TableName() : QString();
  try {
    // A database first gets the ticked rows and then, if there are picture fields, their details,
    // both in the same staged file. Data of another kind, or a workbook without picture fields, is
    // packed as it was staged.
    if (Kind == QLatin1String("MDB") || Kind == QLatin1String("ACCDB") || Kind == QLatin1String("SQLITE")) {
      frmDM->SaveModifyMDB(QStringLiteral("SELECTED_ROWS_CHECK_MDB"), StagedData, {}, FMain.MergeSet().mbisSelDataDB,
                           Table);
      if (!Fields.isEmpty())
        frmDM->SaveModifyMDB(QStringLiteral("SAVE_IMAGEFIELD_INFO_MDB"), StagedData, Fields, true, Table);
    } else if (Kind.contains(QLatin1String("XLS")) && !Fields.isEmpty()) {
      // An old workbook is only read; its rewritten copy is an .xlsx beside it.
      const QString Written = frmDM->SaveModifyExcel(StagedData, Fields);
      // The workbook now exists twice in the building folder, so the one it was made from is
      // removed and the package carries a single list.
      if (!Written.isEmpty() && Written != StagedData) {
        QFile::remove(StagedData);
        return Written;
      }
    }
  } catch (const EDatabaseError& Error) {
    // The reason is shown here; the empty path then makes SaveToPackage roll back.
    ErrorBox(Error.Message());
    return {};
  }
  return StagedData;
}

// The package is built in a folder of its own and the folder it lies
// unpacked in is replaced only once the package file is written, so a failed
// or stopped save leaves the old package, that folder and the open records as
// they were.
bool TKXPackageFile::SaveToPackage(const QString& PackagePath)
{
  FStopped = false;
  FMain.SetSaveFailure({});
  TKXPageModel* Current = FMain.CurrentPage();
  if (PackagePath.isEmpty() || Current == nullptr)
    return false;
  QString Why;
  TKXDocumentPackage::TBuilding Building;
  if (!FPackage.StartBuilding(Building, Why)) {
    FMain.SetSaveFailure(Why);
    return false;
  }
  // Lost unpacked data is brought back before anything is staged, because the staging reads the
  // file the page is linked to.
  RestoreUnpackedData();
  // Both names are kept because the page is pointed at the future package folder further down, and
  // a failed save has to put them back.
  const QString LinkedFile = Current->DataLink().CurrentMDBFile;
  const QString LinkedTable = Current->DataLink().CurrentTableName;
  // The package the document came from, which may be the one replaced now.
  const QString KeptPictures =
      FMain.Document().PackageFolder().isEmpty() ? QString() : FMain.Document().PackageFolder() + PicturesFolder;
  const QStringList Fields = LinkedFile.isEmpty() ? QStringList() : FindImageFields();
  const TKXJobCopied Staged =
      LinkedFile.isEmpty() ? TKXJobCopied{} : StageJob(Building, LinkedFile, Fields, KeptPictures, Why);
  QString StagedData = Staged.List;
  FStopped = Staged.Stopped;
  // A design without data has nothing staged and still counts as saved so far. With data, an empty
  // list means failure, and a stop by the user ends the save without a failure reason.
  bool Saved = !FStopped && (LinkedFile.isEmpty() || !StagedData.isEmpty());
  if (!Saved && !FStopped)
    FMain.SetSaveFailure(Why);
  if (Saved && !StagedData.isEmpty()) {
    StagedData = PrepareStagedData(StagedData, Fields);
    Saved = !StagedData.isEmpty();
  }
  // A workbook's table is stored in the form "[Sheet1$]"; other data keeps its table name
  // unchanged. The staged file decides, since that is the one the package will hold.
  const QString TableName = !StagedData.isEmpty() && IsWorkbookName(StagedData)
                                ? BracketedSheetName(FMain.Document().DataTableName())
                                : FMain.Document().DataTableName();
  // The container names the data file where the package's folder will hold it,
  // which is where the data opens from once the package is unpacked.
  if (Saved) {
    // With a staged "List.xlsx" the page now names "Data/List.xlsx" below the package's folder,
    // although the file gets there only with UseBuilt. Until then the link must not be opened.
    Current->NameLinkedData(StagedData.isEmpty()
                                ? QString()
                                : FPackage.FolderOf(PackagePath) + DataFolder + QFileInfo(StagedData).fileName(),
                            TableName);
    Saved = FMain.SaveToQuorvelFile(TKXDocumentPackage::ContainerIn(Building, PackagePath));
  }
  if (Saved && !FPackage.Write(Building, PackagePath, Why)) {
    FMain.SetSaveFailure(Why);
    Saved = false;
  }
  if (!Saved) {
    // The page still names data that was not put in place, so its old file and table return, and
    // the pages are marked modified so that the design counts as unsaved.
    Current->NameLinkedData(LinkedFile, LinkedTable);
    for (TKXPageModel* Page : FMain.Document().Pages())
      Page->SetModified(true);
    FMain.SetFileMenuEnabled();
    return false;
  }
  // The records close before UseBuilt because their connection may be reading a file in the very
  // folder that is replaced. What was open is remembered for ReadRecordsAgain.
  const TOpenRecords Records = CloseRecords();
  // The package is written; when its folder cannot take it, the document goes on with the data it had.
  if (!FPackage.UseBuilt(Building, PackagePath))
    Current->MoveLinkedFile(LinkedFile);
  // Their pictures are named relative to the package just written.
  ReadRecordsAgain(PackagePath, Records);
  // Files that could not be copied do not undo the save; they are listed in a warning and the
  // result stays true.
  if (!Staged.NotCopied.isEmpty())
    WarningBoxOwned(FMain.Window(),
                    QStringLiteral("The package \"%1\" was saved without these files, which could not be copied:\n\n%2")
                        .arg(QFileInfo(PackagePath).fileName(), Staged.NotCopied.join(QLatin1Char('\n'))));
  return true;
}

// The focused row is read before Close, while the grid still has its records. The shared
// connection is closed too, so that it lets go of the data file.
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

// The document's own link and table name are brought in line with the current page even when no
// records were open. Only records that were open before are opened again.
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
  // Relinking can fail, so the focus goes back to its old row only if the records are really open.
  if (FMain.MergeSet().Active()) {
    FMain.MergeSet().FocusRecord(Records.Focused);
    FMain.dsActiveMemberDataChange();
  }
}

void TKXPackageFile::RestoreUnpackedData()
{
  if (!FPackage.RestoreLostData())
    return;
  if (const TKXPageModel* Current = FMain.CurrentPage())
    FMain.Document().LinkDataFile(Current->DataLink().CurrentMDBFile, FMain.Document().DataLink().mstrDataMode);
}

// Collects the distinct, non-empty picture names over the given fields in the order they are met:
// "a.jpg", "b.jpg", "a.jpg" give two names. Without open records the list is empty.
QStringList TKXPackageFile::PictureNames(const QStringList& Fields)
{
  QStringList Names;
  TDbDataset* Records = FMain.MergeSet().tbActiveMember();
  if (Records == nullptr || !Records->Active())
    return Names;
  TKXImageFieldWalk Walk(*Records, {});
  for (const QString& Field : Fields)
    Walk.ForEachFieldValue(Field, [&](const TDbField& Value) {
      if (const QString Name = Value.AsString(); !Name.isEmpty() && !Names.contains(Name))
        Names << Name;
      return true;
    });
  return Names;
}

// To be called before the design is written, so that it stores links to the copies and not to the
// temp folder. Pages whose data lies elsewhere keep their links. After true, the caller reports
// the outcome to AfterSavingBeside; on false the links are already back.
bool TKXPackageFile::KeepDataBeside(const QString& DesignPath)
{
  // All of this state belongs to a single save. AfterSavingBeside clears just FKeptData and FMade,
  // so the other lists and the flag would otherwise carry over into the next message.
  FKeptData.clear();
  FMade = {};
  FCopiedWith.clear();
  FNotCopied.clear();
  FTableLost = false;
  RestoreUnpackedData();
  TKXDesignDocument& Document = FMain.Document();
  // The document holds its own link beside those of the pages, so it is remembered separately for
  // the undo.
  FDocumentDataWas = Document.DataLink().mstrCurrentMDBFile;
  FDocumentTableWas = Document.DataTableName();
  const QString TempDir = FMain.MainSettings().KXTempDir;
  const QString Beside = QFileInfo(DesignPath).absolutePath();
  TKXPageModel* Current = FMain.CurrentPage();
  for (TKXPageModel* Page : Document.Pages()) {
    const QString Linked = Page->DataLink().CurrentMDBFile;
    // A copy the temp folder lost is not to be had; the design is saved all the same.
    if (Linked.isEmpty() || !LiesBelow(Linked, TempDir) || !QFileInfo(Linked).isFile())
      continue;
    // The table the window has open; a page whose table could not be opened
    // keeps the one it stores, which the design then cannot read, never none.
    const QString Open = Page == Current ? Document.DataTableName() : QString();
    const QString Table = Open.isEmpty() ? Page->DataLink().CurrentTableName : Open;
    if (Page == Current && Open.isEmpty())
      FTableLost = true;
    // Pages linked to the same file share one copy: the second page finds the first one's entry
    // and skips straight to the relinking.
    const auto Kept =
        std::find_if(FKeptData.begin(), FKeptData.end(), [&](const TKeptData& Other) { return Other.Was == Linked; });
    QString Copy = Kept != FKeptData.end() ? Kept->Copy : QString();
    if (Copy.isEmpty()) {
      // The pictures are read from the records the window merges, the front
      // page's list; they go with that list whichever page copies it first.
      const bool Merged = Current != nullptr && Linked == Current->DataLink().CurrentMDBFile;
      const QStringList Names = Merged ? PictureNames(FindImageFields()) : QStringList();
      TKXDocumentJob Job = Document.JobOf(Linked, Names);
      // A picture whose name still finds it is read there.
      Job.LeaveOutFoundPictures();
      // The staging folder is deleted when this block ends, so it has to outlive CopyJobInto,
      // which may read the pictures laid out in it.
      const QTemporaryDir Staging(TempDir + QStringLiteral("renaming-XXXXXX"));
      if (Staging.isValid())
        LayPicturesFlat(Job, Names, PicturesFolderBeside(DesignPath), Staging.path());
      const TKXJobCopied Copied = CopyJobInto(Job, {Beside, PicturesFolderBeside(DesignPath)}, Table);
      if (Copied.Failed()) {
        FMain.SetSaveFailure(QStringLiteral("The data file of the design cannot be copied beside it: %1")
                                 .arg(Copied.NotCopied.join(QLatin1Char('\n'))));
        // Pages handled earlier in the loop are already relinked; this puts them back and removes
        // their copies. If none was handled, it returns at once.
        AfterSavingBeside(false, DesignPath);
        return false;
      }
      Copy = Copied.List;
      FMade.Made << Copied.Made;
      FMade.MadeFolders << Copied.MadeFolders;
      for (const QString& File : Copied.Named)
        if (File != Copy && !FCopiedWith.contains(File))
          FCopiedWith << File;
      FNotCopied << Copied.NotCopied;
    }
    // A copy under another name reads the table that name gives.
    QString TableOfCopy =
        QFileInfo(Copy).fileName() == QFileInfo(Linked).fileName() ? Table : TableNameOfCopy(Linked, Table, Copy);
    // With no table name found for the copy, the old one is stored so that the page still names a
    // table, and FTableLost turns the closing message into a warning.
    if (TableOfCopy.isEmpty()) {
      FTableLost = true;
      TableOfCopy = Table;
    }
    // The entry is made before NameLinkedData, which overwrites the page's table name that an undo
    // needs.
    FKeptData.push_back({Page, Linked, Page->DataLink().CurrentTableName, Copy});
    Page->NameLinkedData(Copy, TableOfCopy);
    if (Page == Current)
      Document.SetDataTableName(TableOfCopy);
  }
  if (Current != nullptr && !FKeptData.empty())
    Document.LinkDataFile(Current->DataLink().CurrentMDBFile, Document.DataLink().mstrDataMode);
  return true;
}

// Ends what KeepDataBeside began. With no entry in FKeptData no page was relinked, so there is
// nothing to undo or to tell the user.
void TKXPackageFile::AfterSavingBeside(bool Saved, const QString& DesignPath)
{
  if (FKeptData.empty())
    return;
  if (!Saved) {
    // The links go back before the copies are removed, so that no page is left naming a deleted
    // file.
    for (const TKeptData& Kept : FKeptData)
      Kept.Page->NameLinkedData(Kept.Was, Kept.TableWas);
    FMain.Document().LinkDataFile(FDocumentDataWas, FMain.Document().DataLink().mstrDataMode);
    FMain.Document().SetDataTableName(FDocumentTableWas);
    RemoveCopies(FMade);
  } else {
    const TOpenRecords Records = CloseRecords();
    ReadRecordsAgain(DesignPath, Records);
    // Records that were closed before the save do not count against the copy. If they were open,
    // they must have opened again from it.
    const bool Readable = !FTableLost && (!Records.Linked || FMain.MergeSet().Active());
    QStringList Copies;
    // Several pages may share a copy, which is listed once.
    for (const TKeptData& Kept : FKeptData)
      if (!Copies.contains(QDir::toNativeSeparators(Kept.Copy)))
        Copies << QDir::toNativeSeparators(Kept.Copy);
    const auto Listed = [](const QStringList& Files) {
      QStringList Shown;
      for (const QString& File : Files)
        Shown << QDir::toNativeSeparators(File);
      return Shown.join(QLatin1Char('\n'));
    };
    QString Text = QStringLiteral("The records of \"%1\" came with the package it was opened from and lay only in the "
                                  "designer's temporary folder, which goes when the designer closes. ")
                       .arg(QFileInfo(DesignPath).fileName());
    Text += Readable ? QStringLiteral("They were copied beside the design, which now reads them from:\n\n%1")
                           .arg(Copies.join(QLatin1Char('\n')))
                     : QStringLiteral("They were copied beside the design as:\n\n%1\n\nbut the design cannot read "
                                      "them from there. Link the design to the copy again to merge its records.")
                           .arg(Copies.join(QLatin1Char('\n')));
    if (!FCopiedWith.isEmpty())
      Text += QStringLiteral("\n\nWith them, the files they need were copied:\n\n%1").arg(Listed(FCopiedWith));
    if (!FNotCopied.isEmpty())
      Text += QStringLiteral("\n\nThese could not be copied, and the design lacks them:\n\n%1")
                  .arg(FNotCopied.join(QLatin1Char('\n')));
    if (Readable && FNotCopied.isEmpty())
      InfoBoxOwned(FMain.Window(), Text);
    else
      WarningBoxOwned(FMain.Window(), Text);
  }
  FKeptData.clear();
  FMade = {};
}

// The package is unpacked into a folder of this open alone. Only once its
// pages have read whole and the user has let the open design go does that
// folder become the package's working folder, which may be the open
// design's own when both packages have the same name.
bool TKXPackageFile::ReadPackageIntoDocument(const QString& PackagePath)
{
  TKXDocumentPackage::TUnpacked Unpacked = FPackage.Unpack(PackagePath);
  // A temp folder that cannot take the files is reported with its own reason; otherwise a missing
  // container gets the general message. In both cases the open design is left alone.
  if (Unpacked.TempFolderFailed) {
    ReportStagingFailure(FMain.Window(), FMain.MainSettings().KXTempDir, Unpacked.Why);
    return false;
  }
  if (Unpacked.Container.isEmpty()) {
    ShowCatalogMessage(14, FMain.Window());
    return false;
  }
  // OpenContainerOf is handed this step to run. FOpening is set only after Keep succeeds, so until
  // then UnpackedDataFile answers with an empty path.
  const auto UseUnpacked = [&](QString& Why) {
    if (!FPackage.Keep(Unpacked, PackagePath, Why))
      return false;
    // The pages read from the package reopen their data from the unpacked copy.
    FOpening = PackagePath;
    return true;
  };
  const bool Opened = FMain.OpenContainerOf(Unpacked.Container, PackagePath, UseUnpacked);
  if (Opened) {
    // The pages come in with the data path stored at saving, which may be from another folder or
    // computer, so each linked page is moved to the file unpacked here.
    for (TKXPageModel* Page : FMain.Document().Pages())
      if (!Page->DataLink().CurrentMDBFile.isEmpty())
        Page->MoveLinkedFile(UnpackedDataFile(Page->DataLink().CurrentMDBFile));
  }
  // Cleared after the loop, because UnpackedDataFile needs it there, and before the failure
  // return, so that a failed open does not leave it set.
  FOpening.clear();
  if (!Opened)
    return false;
  if (const TKXPageModel* Current = FMain.CurrentPage())
    FMain.Document().LinkDataFile(Current->DataLink().CurrentMDBFile, FMain.Document().DataLink().mstrDataMode);
  return true;
}

QString TKXPackageFile::UnpackedDataFile(const QString& LinkedFile) const
{
  return FOpening.isEmpty() ? QString() : FPackage.UnpackedDataFile(FOpening, LinkedFile);
}

bool TKXPackageFile::SavePackageInPlace(const QString& FileName)
{
  TKXPageModel* Current = FMain.CurrentPage();
  if (FileName.isEmpty() || Current == nullptr)
    return false;
  Current->SetDesignType(TDesignType::dtKVF);
  if (!SaveToPackage(FileName))
    return false;
  // The document takes the name only after the package was saved, so a failed or stopped save
  // leaves the old name in place.
  FMain.NameDocument(FileName);
  return true;
}
