#pragma once

#include "shell/uMainControls.h"

class QDockWidget;
class QStackedWidget;
class QTabWidget;
class QWidget;

// The panels around the design pages, built once by the main window; the
// controls it works with are kept in Controls.
namespace MainPanels {

// The insertion tool panel sbInsert in a left dock.
QDockWidget* BuildInsertPanel(QWidget* Owner, TMainControls& Controls);

// The label-paper panel: the page thumbnails pgPrvSheet with the page
// commands, and the object tab with alignment, arrangement and position.
QDockWidget* BuildLabelObjEditPanel(QWidget* Owner, TMainControls& Controls);

// The backstage view rbBackView with its stock-selection and settings pages.
QTabWidget* BuildBackstage(QWidget* Owner, TMainControls& Controls);

// The page area pnDClient: the title, the place pnDesigner of the surface,
// the page tabs pgDesigner under it and the progress panel.
QWidget* BuildPageArea(QWidget* Owner, TMainControls& Controls);

} // namespace MainPanels
