/*
 * Carries out desktop requests through one replaceable object held in a function-local static.
 * Callers reach it through DesktopServices() and SetDesktopServices() swaps it; the system
 * implementation passes each request on to Qt, a TDocumentOpening or the process helpers.
 */
#include "platform/DesktopServices.h"

#include "platform/DocumentOpening.h"
#include "platform/Processes.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>

namespace {

constexpr int EndGraceMs = 2000;

std::unique_ptr<TDesktopServices>& InstalledServices()
{
  static std::unique_ptr<TDesktopServices> Services = std::make_unique<TSystemDesktopServices>();
  return Services;
}

} // namespace

bool TSystemDesktopServices::OpenUrl(const QUrl& Address)
{
  return Address.isValid() && !Address.isEmpty() && QDesktopServices::openUrl(Address);
}

void TSystemDesktopServices::OpenDocument(const QString& FileName, QObject* Context,
                                          std::function<void(const QString& Why)> NotOpened)
{
  new TDocumentOpening(FileName, FOpenerAnswerMs, std::move(NotOpened),
                       Context != nullptr ? Context : QCoreApplication::instance());
}

bool TSystemDesktopServices::StartProgram(const QString& Program, const QStringList& Arguments)
{
  // A bare name such as "tool" is refused here, before startDetached could look it up in PATH.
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
  // Services must not be null, because DesktopServices() dereferences whatever is installed. A
  // reference taken earlier stays valid only while the returned pointer is kept.
  std::unique_ptr<TDesktopServices> Replaced = std::move(InstalledServices());
  InstalledServices() = std::move(Services);
  return Replaced;
}
