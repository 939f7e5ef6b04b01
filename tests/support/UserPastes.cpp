/*
 * Acts out pasting by mouse, through a widget's context menu or by a drop, with events sent
 * straight to the widget at its centre.
 */
#include "support/UserPastes.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QWidget>

#include <memory>

namespace UserPastes {

bool PasteFromContextMenu(QWidget& Box)
{
  const QPoint Middle = Box.rect().center();
  QContextMenuEvent Request(QContextMenuEvent::Mouse, Middle, Box.mapToGlobal(Middle));
  QApplication::sendEvent(&Box, &Request);
  QMenu* Menu = nullptr;
  // Runs the event loop until the menu shows, for five seconds at most by default.
  if (!QTest::qWaitFor([&Menu] {
        Menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        return Menu != nullptr && Menu->isVisible();
      }))
    return false;
  // Only the start is compared, since the text may go on with a shortcut, as in "&Paste" followed
  // by a tab and "Ctrl+V".
  for (QAction* Item : Menu->actions())
    if (Item->text().startsWith(QStringLiteral("&Paste")) && Item->isEnabled()) {
      QTest::mouseClick(Menu, Qt::LeftButton, {}, Menu->actionGeometry(Item).center());
      return true;
    }
  // A popup left open would take the input that the test sends next.
  Menu->close();
  return false;
}

void Drop(QWidget& Box, QMimeData* Data)
{
  // Takes ownership of Data, which must come from new; the events only borrow it, so it is freed
  // after the last one.
  const std::unique_ptr<QMimeData> Dropped(Data);
  const QPointF Middle = Box.rect().center();
  QDragEnterEvent Enter(Middle.toPoint(), Qt::CopyAction, Data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&Box, &Enter);
  QDragMoveEvent Move(Middle.toPoint(), Qt::CopyAction, Data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&Box, &Move);
  QDropEvent Drop(Middle, Qt::CopyAction, Data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&Box, &Drop);
}

} // namespace UserPastes
