#pragma once

#include <QComboBox>

// Chooses the item holding Value as the user does from the drop-down list.
inline bool PickItem(QComboBox* Box, int Value)
{
  const int Index = Box->findData(Value);
  if (Index < 0)
    return false;
  Box->setCurrentIndex(Index);
  emit Box->activated(Index);
  return true;
}
