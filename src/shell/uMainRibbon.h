#pragma once

#include "platform/Colors.h"
#include "shell/uMainControls.h"

#include <QString>

#include <vector>

class QAction;
class QTabWidget;
class QWidget;

// The ribbon of the main window: its tabs, groups and commands, each named as
// the rest of the window and the English interface texts know it. The texts
// here are the fall-back captions of items without an English text.
class TMainRibbon {
public:
  // Builds the ribbon strip as a child of Owner; its actions belong to Owner
  // and the ones the window works with are kept in Controls.
  static QTabWidget* Build(QWidget* Owner, TMainControls& Controls);

  // The items the window keeps but never shows.
  static bool IsHiddenItem(const QString& Name);

  // Shows Text in every box the ribbon made for a font or size item.
  static void ShowInBoxes(QAction* Item, const QString& Text);
  // Shows Color in every colour box the ribbon made for the item.
  static void ShowColorInBoxes(QAction* Item, TColor Color);
  // Shows the width in every line-width box the ribbon made for the item,
  // without reporting it as a change.
  static void ShowWidthInBoxes(QAction* Item, double WidthMM);
  // The sizes the font-size box offers, smallest first.
  static const std::vector<int>& FontSizes();
};
