#pragma once

class QDockWidget;
class QStackedWidget;
class QTabWidget;
class QWidget;

// The panels around the design pages, built once by the main window.
namespace MainPanels {

// The insertion tool panel sbInsert in a left dock.
QDockWidget* BuildInsertPanel(QWidget* Owner);

// The label-paper panel: the page thumbnails pgPrvSheet with the page
// commands, and the object tab with alignment, arrangement and position.
QDockWidget* BuildLabelObjEditPanel(QWidget* Owner);

// The backstage view rbBackView with its stock-selection and settings pages.
QTabWidget* BuildBackstage(QWidget* Owner);

// The page area pnDClient: the title, the page tabs pgDesigner and the
// progress panel over them.
QWidget* BuildPageArea(QWidget* Owner);

} // namespace MainPanels
