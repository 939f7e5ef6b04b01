/*
 * Blames a failed print step on the temporary folder when a check of that folder finds a problem
 * there.
 */
#include "printengine/KXPTempFolderWrites.h"

#include "platform/Exceptions.h"
#include "platform/FolderWriteProblem.h"

#include <QDir>

void WritingThroughTempFolder(const std::function<void()>& Write)
{
  try {
    Write();
  } catch (const EWriteError&) {
    throw;
  } catch (const EKXError&) {
    // The folder is checked only after a failure; with nothing found, the original error goes on.
    const QString Problem = TempFolderProblem();
    if (Problem.isEmpty())
      throw;
    throw EWriteError(Problem);
  }
}

QString TempFolderProblem()
{
  const QString Problem = FolderWriteProblem(QDir::tempPath());
  if (Problem.isEmpty())
    return {};
  return QStringLiteral("The temporary folder could not take the print's files. %1").arg(Problem);
}
