#pragma once

#include "platform/TabSheet.h"

#include <QAction>
#include <QWidget>
#include <QWidgetAction>

#include <memory>

class QActionGroup;
class QHBoxLayout;
class QVBoxLayout;
class QLabel;
class QMenu;
class QScrollArea;
class QToolButton;

// The items of a ribbon are actions: the action holds the caption (text) and
// the hint (tool tip), and every group or menu that shows it stays in step.

// A small ribbon button, text beside its icon; an item of low priority
// (QAction::LowPriority), such as Bold, shows its icon alone.
class TKXBarButton : public QAction {
  Q_OBJECT
public:
  using QAction::QAction;
};

// A large ribbon button, text under its icon. It is a sibling of TKXBarButton
// rather than a kind of it, so that code telling items apart by class can
// treat the two differently.
class TKXBarLargeButton : public QAction {
  Q_OBJECT
public:
  using QAction::QAction;
};

// A ribbon item that drops down a menu of further items.
class TKXBarSubItem : public QAction {
  Q_OBJECT
public:
  explicit TKXBarSubItem(QObject* Parent = nullptr);
  ~TKXBarSubItem() override;

  QMenu* Menu() const { return FMenu.get(); }

private:
  // A menu is a window of its own and cannot be a child of an action.
  std::unique_ptr<QMenu> FMenu;
};

// A drop-down gallery of the skins the windows can be shown in.
class TKXSkinChooserGalleryItem : public TKXBarSubItem {
  Q_OBJECT
public:
  explicit TKXSkinChooserGalleryItem(QObject* Parent = nullptr);

  void SetSkinNames(const QStringList& Names);
  QString CurrentSkin() const;
  void SetCurrentSkin(const QString& Name);

signals:
  void SkinChosen(const QString& Name);

private:
  QActionGroup* FSkins;
};

// An editor (colour, number, font box) placed in a ribbon group; the group
// shows the caption beside the editor.
class TKXBarEditItem : public QWidgetAction {
  Q_OBJECT
public:
  using QWidgetAction::QWidgetAction;

  // The editors made so far, one for each group that shows the item.
  QList<QWidget*> Editors() const { return createdWidgets(); }
};

// A group of a ribbon tab: its items side by side, its caption underneath.
class TKXBar : public QWidget {
  Q_OBJECT
public:
  explicit TKXBar(QWidget* Parent = nullptr);

  QString Caption() const;
  void SetCaption(const QString& Value);

  // Shows Item in the group: a tool button bound to the action, or for an
  // edit item its editor with the caption beside it. Small buttons and
  // editors stack up to three in a column, as on a ribbon; a large button
  // takes the group's full height.
  void AddItem(QAction* Item);

  // A folded group shows its buttons as small icons without captions (the
  // caption stays in the tool tip) and its editors without their captions,
  // so that a narrow window still shows every item.
  bool Folded() const { return FFolded; }
  void SetFolded(bool Value);

  // Small buttons beside the group's caption, such as a help button; each
  // carries its hint and runs its click on whoever connects to it.
  QToolButton* AddCaptionButton(const QIcon& Glyph, const QString& Hint);
  void RemoveCaptionButton(QToolButton* Button);
  const QList<QToolButton*>& CaptionButtons() const { return FCaptionButtons; }

private:
  QWidget* EditorWithCaption(TKXBarEditItem* Item);
  void AddStacked(QWidget* Widget);
  void ApplyButtonStyle(QToolButton* Button, bool Large) const;

  QList<QToolButton*> FLargeButtons;
  QList<QToolButton*> FSmallButtons;
  QList<QLabel*> FEditorCaptions;
  bool FFolded = false;
  QHBoxLayout* FItems;
  QVBoxLayout* FColumn = nullptr;
  QLabel* FCaption;
  QHBoxLayout* FCaptionRow;
  QList<QToolButton*> FCaptionButtons;
};

// A tab of the ribbon strip holding its groups side by side.
class TKXRibbonTab : public TKXCaptionedPage {
  Q_OBJECT
public:
  explicit TKXRibbonTab(QWidget* Parent = nullptr);

  void AddGroup(TKXBar* Group);

protected:
  void resizeEvent(QResizeEvent* Event) override;
  void showEvent(QShowEvent* Event) override;

private:
  // Folds groups from the right until the groups fit the tab's width; only
  // when every group is folded and they still do not fit does the tab scroll.
  void FitGroups();
  bool GroupsFit() const;

  QList<TKXBar*> FGroupList;
  QScrollArea* FScroll;
  QWidget* FContent;
  QHBoxLayout* FGroups;
};

// A page of the backstage view, the full-window file menu of the ribbon.
class TKXBackstageTabSheet : public TKXCaptionedPage {
  Q_OBJECT
public:
  using TKXCaptionedPage::TKXCaptionedPage;
};
