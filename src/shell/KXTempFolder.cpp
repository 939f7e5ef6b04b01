#include "shell/KXTempFolder.h"

#include "common/uCommonMessages.h"
#include "platform/PrivateTempFolder.h"
#include "platform/ProcessTempFolder.h"
#include "platform/db/DbConnection.h"
#include "shell/uMainSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// The marker file of the base folder, which an emptied temp folder gets a copy of.
const QString SharedMarkerFile = QStringLiteral("$.$$$");
// Where imported data files are read into; no package's staging folder takes its name.
const QString ImportFolderName = QStringLiteral("ImportedData/");

} // namespace

TKXTempFolder::TKXTempFolder(TMainSettings& Settings) : FSettings(Settings) {}

TKXTempFolder::~TKXTempFolder() = default;

void TKXTempFolder::Create()
{
  // The label files are read back as the design, so they live where no one
  // else can read or replace them, and in a folder of this designer's own:
  // another designer of the same user opening or closing a document must
  // not take them away.
  FWanted = FSettings.KXTempDir;
  QString Why;
  MakeOwnBelow(FWanted, Why);
  QDir().mkpath(FSettings.KXImageDir);
}

QString TKXTempFolder::Path() const
{
  return FSettings.KXTempDir;
}

bool TKXTempFolder::MakeOwnBelow(const QString& Wanted, QString& Why)
{
  const TPrivateTempFolder Shared = PrivateTempFolder(Wanted);
  if (Shared.Path.isEmpty()) {
    Why = QStringLiteral("No private folder can be made in place of %1.").arg(Wanted);
    return false;
  }
  if (Shared.Created && QDir::cleanPath(Shared.Path) != QDir::cleanPath(Wanted))
    FFreshShared << Shared.Path;
  auto Own = std::make_unique<TProcessTempFolder>(Shared.Path);
  if (Own->Path().isEmpty()) {
    // The designer still runs on the shared folder, as it always could.
    if (!FOwn)
      FSettings.KXTempDir = Shared.Path;
    Why = Own->Problem();
    return false;
  }
  // The folder it leaves lies where another may now decide what is there.
  if (FOwn)
    FOwn->Abandon();
  FOwn = std::move(Own);
  FSettings.KXTempDir = FOwn->Path();
  MakeImportFolder();
  return true;
}

void TKXTempFolder::MakeImportFolder() const
{
  TDbConnection::SetImportFolder(FSettings.KXTempDir + ImportFolderName);
}

bool TKXTempFolder::Usable() const
{
  // Without a folder of its own the designer runs on the shared one, as it could at start.
  return IsPrivateFolder(FSettings.KXTempDir) || (!FOwn && QFileInfo(FSettings.KXTempDir).isDir());
}

bool TKXTempFolder::MakeUsable(QString& Why)
{
  if (Usable())
    return true;
  const QString Folder = FSettings.KXTempDir;
  // Gone, and the folder that held it is still the user's own: it is made again there.
  if (const QFileInfo Gone(QDir::cleanPath(Folder)); !Gone.exists() && !Gone.isSymLink()) {
    QString Cause;
    if (MakeProcessTempFolderAgain(Folder, Cause)) {
      MakeImportFolder();
      return true;
    }
  }
  if (!MakeOwnBelow(FWanted, Why))
    return false;
  if (Moved)
    Moved(FSettings.KXTempDir);
  return true;
}

void TKXTempFolder::Delete()
{
  TDbConnection::SetImportFolder({});
  if (FOwn)
    FOwn->Remove();
  for (const QString& Fresh : FFreshShared)
    QDir().rmdir(Fresh);
}

void TKXTempFolder::Empty()
{
  for (const QFileInfo& File : QDir(FSettings.KXTempDir).entryInfoList(QDir::Files | QDir::Hidden))
    QFile::remove(File.filePath());
  const QString Shared = QDir(FSettings.KXBaseDir).filePath(SharedMarkerFile);
  if (QFileInfo::exists(Shared))
    QFile::copy(Shared, QDir(FSettings.KXTempDir).filePath(SharedMarkerFile));
}

void ReportStagingFailure(QWidget* Owner, const QString& TempDir, const QString& Why)
{
  ErrorBoxOwned(Owner, QStringLiteral("The design cannot be opened: the temporary folder \"%1\" cannot take its "
                                      "files.\n\n%2")
                           .arg(QDir::toNativeSeparators(QDir::cleanPath(TempDir)), Why));
}
