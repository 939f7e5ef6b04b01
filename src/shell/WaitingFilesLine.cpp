/*
 * Puts bare file names in the line and the full paths in its tool tip; an empty list still builds
 * a text, but the label is hidden in the same call.
 */
#include "shell/WaitingFilesLine.h"

#include <QFileInfo>

TWaitingFilesLine::TWaitingFilesLine(QWidget* Parent) : QLabel(Parent)
{
  setObjectName(QStringLiteral("stbarWaitingFiles"));
  hide();
}

void TWaitingFilesLine::Show(const QStringList& Files)
{
  QStringList Names;
  for (const QString& File : Files)
    Names << QStringLiteral("\"%1\"").arg(QFileInfo(File).fileName());
  setText(Names.size() == 1 ? QStringLiteral("%1 opens when the open window closes").arg(Names.front())
                            : QStringLiteral("%1 wait for the open window to close").arg(Names.join(", ")));
  setToolTip(Files.join(QLatin1Char('\n')));
  setVisible(!Files.isEmpty());
}
