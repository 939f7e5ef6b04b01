#include "platform/UnfinishedReplacements.h"

#include "platform/Processes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

void RemoveUnfinishedReplacements(const QString& Folder)
{
  const QString Prefix = QLatin1String(ReplacementTemporaryPrefix);
  const QString Mark = QStringLiteral("[0-9a-f]{%1}").arg(ReplacementTemporaryMarkLength);
  // A writer leaves a plain file: a link or a folder of that name is another's.
  for (const QFileInfo& Left :
       QDir(Folder).entryInfoList({Prefix + QLatin1Char('*')}, QDir::Files | QDir::Hidden | QDir::NoSymLinks)) {
    const int Writer = WriterNamedIn(Left.fileName(), Prefix, Mark);
    if (Writer > 0 && !ProcessRunning(Writer))
      QFile::remove(Left.absoluteFilePath());
  }
}
