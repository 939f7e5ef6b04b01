#pragma once

#include <QAction>
#include <QWidget>

class QToolButton;
class QVBoxLayout;

// A link of a navigation-bar group; triggering it runs the command.
class TKXNavBarItem : public QAction {
  Q_OBJECT
public:
  using QAction::QAction;
};

// A group of a side navigation bar: a header that folds the group open and
// shut, and the group's links underneath.
class TKXNavBarGroup : public QWidget {
  Q_OBJECT
public:
  explicit TKXNavBarGroup(QWidget* Parent = nullptr);

  QString Caption() const;
  void SetCaption(const QString& Value);

  bool Expanded() const;
  void SetExpanded(bool Value);

  void AddItem(TKXNavBarItem* Item);

private:
  QToolButton* FHeader;
  QWidget* FLinks;
  QVBoxLayout* FLinkColumn;
};
