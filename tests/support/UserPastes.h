#pragma once

#include <QString>

class QMimeData;
class QWidget;

// The ways a user pastes other than by keys: the Paste item of a box's own
// context menu, and a drop of another program's data.
namespace UserPastes {

// Opens Box's context menu as a right click does and clicks its Paste item;
// false when the menu did not show or offers no enabled Paste.
bool PasteFromContextMenu(QWidget& Box);
// Drags Data over the middle of Box and drops it there, as a drag from
// another program does; Box takes Data over.
void Drop(QWidget& Box, QMimeData* Data);

} // namespace UserPastes
