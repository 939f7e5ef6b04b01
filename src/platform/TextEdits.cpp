#include "platform/TextEdits.h"

#include <QMimeData>

bool HoldsInsertableData(const QMimeData* Source)
{
  return Source != nullptr && !Source->formats().isEmpty();
}
