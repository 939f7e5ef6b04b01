#include "shell/KXSentPrintJobs.h"

#include "platform/Registry.h"
#include "shell/uMainSettings.h"

#include <algorithm>
#include <utility>

namespace {

// One value per job: its name the job's number and queue, its data the design that sent it.
QString JobsKey()
{
  return DesignerSettingsKey + QStringLiteral("\\SentPrintJobs");
}

// The design that sent a job, as a value's data: its identities, one a line.
QStringList Sender(const QString& Data)
{
  return Data.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// A queue's name holds no space: the number goes before one.
QString ValueName(const QString& Printer, int Id)
{
  return QStringLiteral("%1 %2").arg(Id).arg(Printer);
}

} // namespace

TKXSentPrintJobs::TKXSentPrintJobs(QStringList Identities) : FIdentities(std::move(Identities))
{
  FIdentities.removeAll(QString());
}

void TKXSentPrintJobs::Add(const TKXPQueueJob& Job)
{
  if (Job.Id <= 0 || FIdentities.isEmpty())
    return;
  TRegistry Registry(TRegistryRoot::CurrentUser);
  if (Registry.OpenKey(JobsKey(), true))
    Registry.WriteString(ValueName(Job.Printer, Job.Id), FIdentities.join(QLatin1Char('\n')));
}

void TKXSentPrintJobs::FollowRename() const
{
  TRegistry Registry(TRegistryRoot::CurrentUser);
  if (FIdentities.isEmpty() || !Registry.OpenKey(JobsKey(), false))
    return;
  const QString Now = FIdentities.join(QLatin1Char('\n'));
  for (const QString& Name : Registry.GetValueNames())
    if (const QString Data = Registry.ReadString(Name); Data != Now && SentByThis(Sender(Data)))
      Registry.WriteString(Name, Now);
}

bool TKXSentPrintJobs::SentByThis(const QStringList& Sender) const
{
  return std::any_of(Sender.begin(), Sender.end(),
                     [this](const QString& Identity) { return FIdentities.contains(Identity); });
}

TKXPQueueJob TKXSentPrintJobs::NewestOwn(const QString& Printer, const TKXPActiveJobs& Jobs) const
{
  TRegistry Registry(TRegistryRoot::CurrentUser);
  if (!Registry.OpenKey(JobsKey(), false))
    return {};
  TKXPQueueJob Newest;
  const QString Ending = QLatin1Char(' ') + Printer;
  for (const QString& Name : Registry.GetValueNames()) {
    if (!Name.endsWith(Ending, Qt::CaseInsensitive))
      continue;
    bool Number = false;
    const int Id = Name.left(Name.size() - Ending.size()).toInt(&Number);
    if (!Number || std::find(Jobs.Active.begin(), Jobs.Active.end(), Id) == Jobs.Active.end()) {
      // Printed, cancelled or gone: it can stop no print any more.
      Registry.DeleteValue(Name);
      continue;
    }
    if (Id > Newest.Id && std::find(Jobs.Held.begin(), Jobs.Held.end(), Id) != Jobs.Held.end() &&
        SentByThis(Sender(Registry.ReadString(Name))))
      Newest = {Printer, Id};
  }
  return Newest;
}
