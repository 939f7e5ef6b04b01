#include "common/uCommon.h"
#include "common/uCommonMessages.h"
#include "designer/KXDesigner.h"
#include "platform/Exceptions.h"
#include "platform/ZipArchive.h"
#include "shell/uMain.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

const QString DesignFolder = QStringLiteral("Design/");
const QString DataFolder = QStringLiteral("Data/");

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

} // namespace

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
  QDir(Staging).removeRecursively();
  if (!QDir().mkpath(Staging + DesignFolder) || !QDir().mkpath(Staging + DataFolder))
    return false;
  bool Saved = StagedData.isEmpty() || (QFileInfo::exists(DataSource) && QFile::copy(DataSource, StagedData));
  QDir(KeptData).removeRecursively();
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
