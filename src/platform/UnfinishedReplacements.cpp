#include "platform/UnfinishedReplacements.h"

#include "platform/Processes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

void RemoveUnfinishedReplacements(const QString& Folder)
{
  const QString Prefix = QLatin1String(ReplacementTemporaryPrefix);
  for (const QFileInfo& Left : QDir(Folder).entryInfoList({Prefix + QLatin1Char('*')}, QDir::Files | QDir::Hidden)) {
    bool Numbered = false;
    const int Writer = Left.fileName().mid(Prefix.size()).section(QLatin1Char('-'), 0, 0).toInt(&Numbered);
    if (Numbered && !ProcessRunning(Writer))
      QFile::remove(Left.absoluteFilePath());
  }
}
