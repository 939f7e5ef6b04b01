#include "designer/KXDesigner.h"

#include <QFile>
#include <QFileInfo>

QString TKXDesigner::LabelTempFileName(int LabelNo) const
{
  return TempDir + DesignerIDX + QStringLiteral("_%1.$$$").arg(LabelNo, 3, 10, QLatin1Char('0'));
}

void TKXDesigner::MoveLabel(int nSrc, int nTgt, bool isCopy)
{
  if (nSrc == -1)
    nSrc = CurrentLabel;
  const int Count = static_cast<int>(Labels.size());
  if (nSrc < 0 || nSrc >= Count || nTgt < 0 || nTgt >= Count || !Labels[nSrc])
    return;
  const QString Source = LabelTempFileName(nSrc);
  if (!QFileInfo::exists(Source))
    return;
  SetModified(true);
  Labels[nSrc] = isCopy;
  Labels[nTgt] = true;
  if (nSrc == nTgt)
    return;
  const QString Target = LabelTempFileName(nTgt);
  QFile::remove(Target);
  QFile::copy(Source, Target);
}
