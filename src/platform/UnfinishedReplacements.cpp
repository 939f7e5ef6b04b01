#include "platform/UnfinishedReplacements.h"

#include "platform/Processes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

void RemoveUnfinishedReplacements(const QString& Folder)
{
  const QString Prefix = QLatin1String(ReplacementTemporaryPrefix);
  for (const QFileInfo& Left : QDir(Folder).entryInfoList({Prefix + QLatin1Char('*')}, QDir::Files | QDir::Hidden)) {
    const int Writer = WriterNamedIn(Left.fileName(), Prefix, ReplacementTemporaryMarkLength);
    if (Writer > 0 && !ProcessRunning(Writer))
      QFile::remove(Left.absoluteFilePath());
  }
}
