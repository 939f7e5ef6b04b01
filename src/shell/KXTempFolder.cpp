#include "shell/KXTempFolder.h"

#include "common/uCommonMessages.h"
#include "platform/PrivateTempFolder.h"
#include "platform/ProcessTempFolder.h"
#include "shell/uMainSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// The marker file of the base folder, which an emptied temp folder gets a copy of.
const QString SharedMarkerFile = QStringLiteral("$.$$$");

} // namespace

TKXTempFolder::TKXTempFolder(TMainSettings& Settings) : FSettings(Settings) {}

TKXTempFolder::~TKXTempFolder() = default;

void TKXTempFolder::Create()
{
  // The label files are read back as the design, so they live where no one
  // else can read or replace them, and in a folder of this designer's own:
  // another designer of the same user opening or closing a document must
  // not take them away.
  const QString Wanted = FSettings.KXTempDir;
  const TPrivateTempFolder Shared = PrivateTempFolder(Wanted);
  if (!Shared.Path.isEmpty())
    FSettings.KXTempDir = Shared.Path;
  // A fresh folder in place of the one named is this designer's alone.
  if (Shared.Created && QDir::cleanPath(Shared.Path) != QDir::cleanPath(Wanted))
    FFreshShared = Shared.Path;
  FOwn = std::make_unique<TProcessTempFolder>(FSettings.KXTempDir);
  if (!FOwn->Path().isEmpty())
    FSettings.KXTempDir = FOwn->Path();
  QDir().mkpath(FSettings.KXImageDir);
}

void TKXTempFolder::Delete()
{
  if (FOwn)
    FOwn->Remove();
  if (!FFreshShared.isEmpty())
    QDir().rmdir(FFreshShared);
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
