#include "platform/DesktopServices.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>

namespace {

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

bool TSystemDesktopServices::StartProgram(const QString& Program, const QStringList& Arguments)
{
  if (QFileInfo(Program).isRelative())
    return false;
  return QProcess::startDetached(Program, Arguments, QFileInfo(Program).absolutePath());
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
