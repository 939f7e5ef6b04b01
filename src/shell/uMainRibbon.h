#pragma once

#include <QString>

class QAction;
class QTabWidget;
class QWidget;

// The ribbon of the main window: its tabs, groups and commands, each named as
// the rest of the window and the English interface texts know it. The texts
// here are the fall-back captions of items without an English text.
class TMainRibbon {
public:
  // Builds the ribbon strip as a child of Owner; its actions belong to Owner,
  // so they can be found by name from the window.
  static QTabWidget* Build(QWidget* Owner);

  // The items the window keeps but never shows.
  static bool IsHiddenItem(const QString& Name);
};

// The window's action of that name; every command of the ribbon, the panels
// and the pop-up menus is one.
QAction* ActionNamed(const QWidget* Owner, const QString& Name);
