#include "platform/DesktopServices.h"

#include "platform/Processes.h"

#include <QDesktopServices>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QTextStream>

namespace {

constexpr int EndGraceMs = 2000;

std::unique_ptr<TDesktopServices>& InstalledServices()
{
  static std::unique_ptr<TDesktopServices> Services = std::make_unique<TSystemDesktopServices>();
  return Services;
}

// The folders that hold the desktop entries of applications.
QStringList ApplicationFolders()
{
  QString Home = qEnvironmentVariable("XDG_DATA_HOME");
  if (Home.isEmpty())
    Home = QDir::homePath() + QStringLiteral("/.local/share");
  QString Shared = qEnvironmentVariable("XDG_DATA_DIRS");
  if (Shared.isEmpty())
    Shared = QStringLiteral("/usr/local/share:/usr/share");
  QStringList Folders;
  for (const QString& Data : QStringList{Home} + Shared.split(QLatin1Char(':'), Qt::SkipEmptyParts))
    Folders << QDir(Data).filePath(QStringLiteral("applications"));
  return Folders;
}

// The types a desktop entry's MimeType line names.
QStringList EntryTypes(const QString& Entry)
{
  QFile File(Entry);
  if (!File.open(QIODevice::ReadOnly | QIODevice::Text))
    return {};
  QTextStream Lines(&File);
  const QString Key = QStringLiteral("MimeType=");
  while (!Lines.atEnd()) {
    const QString Line = Lines.readLine().trimmed();
    if (Line.startsWith(Key))
      return Line.mid(Key.size()).split(QLatin1Char(';'), Qt::SkipEmptyParts);
  }
  return {};
}

} // namespace

bool TSystemDesktopServices::OpenUrl(const QUrl& Address)
{
  return Address.isValid() && !Address.isEmpty() && QDesktopServices::openUrl(Address);
}

bool TSystemDesktopServices::HasApplicationFor(const QString& FileName)
{
  const QMimeType Type = QMimeDatabase().mimeTypeForFile(FileName);
  const QStringList Names = QStringList{Type.name()} + Type.aliases();
  for (const QString& Folder : ApplicationFolders()) {
    QDirIterator Entries(Folder, {QStringLiteral("*.desktop")}, QDir::Files, QDirIterator::Subdirectories);
    while (Entries.hasNext())
      for (const QString& Named : EntryTypes(Entries.next()))
        if (Names.contains(Named))
          return true;
  }
  return false;
}

bool TSystemDesktopServices::StartProgram(const QString& Program, const QStringList& Arguments)
{
  if (QFileInfo(Program).isRelative())
    return false;
  return QProcess::startDetached(Program, Arguments, QFileInfo(Program).absolutePath());
}

void TSystemDesktopServices::EndProgram(const QString& Name)
{
  for (const TRunningProcess& Process : RunningProcesses())
    if (Process.ExecutableName == Name)
      EndProcess(Process.Id, EndGraceMs);
}

TDesktopServices& DesktopServices()
{
  return *InstalledServices();
}

std::unique_ptr<TDesktopServices> SetDesktopServices(std::unique_ptr<TDesktopServices> Services)
{
  std::unique_ptr<TDesktopServices> Replaced = std::move(InstalledServices());
  InstalledServices() = std::move(Services);
  return Replaced;
}
