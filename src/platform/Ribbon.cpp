#include "platform/Ribbon.h"

#include <QActionGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

TKXBarSubItem::TKXBarSubItem(QObject* Parent) : QAction(Parent), FMenu(std::make_unique<QMenu>())
{
  setMenu(Menu());
}

TKXBarSubItem::~TKXBarSubItem() = default;

TKXSkinChooserGalleryItem::TKXSkinChooserGalleryItem(QObject* Parent)
    : TKXBarSubItem(Parent), FSkins(new QActionGroup(this))
{
  connect(FSkins, &QActionGroup::triggered, this, [this](QAction* Skin) { emit SkinChosen(Skin->text()); });
}

void TKXSkinChooserGalleryItem::SetSkinNames(const QStringList& Names)
{
  Menu()->clear();
  for (const QString& Name : Names) {
    QAction* Skin = Menu()->addAction(Name);
    Skin->setCheckable(true);
    FSkins->addAction(Skin);
  }
}

QString TKXSkinChooserGalleryItem::CurrentSkin() const
{
  const QAction* Checked = FSkins->checkedAction();
  return Checked ? Checked->text() : QString();
}

void TKXSkinChooserGalleryItem::SetCurrentSkin(const QString& Name)
{
  for (QAction* Skin : FSkins->actions()) {
    if (Skin->text() == Name)
      Skin->setChecked(true);
  }
}

TKXBar::TKXBar(QWidget* Parent) : QWidget(Parent), FItems(new QHBoxLayout), FCaption(new QLabel)
{
  FCaption->setAlignment(Qt::AlignHCenter);
  auto* Column = new QVBoxLayout(this);
  Column->setContentsMargins(2, 2, 2, 2);
  Column->addLayout(FItems, 1);
  Column->addWidget(FCaption);
}

QString TKXBar::Caption() const
{
  return FCaption->text();
}

void TKXBar::SetCaption(const QString& Value)
{
  FCaption->setText(Value);
}

void TKXBar::AddItem(QAction* Item)
{
  addAction(Item);
  if (auto* Edit = qobject_cast<TKXBarEditItem*>(Item)) {
    AddStacked(EditorWithCaption(Edit));
    return;
  }
  auto* Button = new QToolButton(this);
  Button->setDefaultAction(Item);
  Button->setAutoRaise(true);
  // Buttons keep the width of their caption however narrow the window.
  Button->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
  const bool Large = qobject_cast<TKXBarLargeButton*>(Item) != nullptr;
  Button->setToolButtonStyle(Large ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonTextBesideIcon);
  if (Item->menu())
    Button->setPopupMode(QToolButton::InstantPopup);
  // A hidden item takes no room in its group.
  Button->setVisible(Item->isVisible());
  connect(Item, &QAction::changed, Button, [Item, Button] { Button->setVisible(Item->isVisible()); });
  if (Large) {
    FColumn = nullptr;
    FItems->addWidget(Button);
  } else {
    AddStacked(Button);
  }
}

void TKXBar::AddStacked(QWidget* Widget)
{
  constexpr int ItemsPerColumn = 3;
  if (!FColumn || FColumn->count() >= ItemsPerColumn) {
    FColumn = new QVBoxLayout;
    FColumn->setSpacing(0);
    FItems->addLayout(FColumn);
  }
  FColumn->addWidget(Widget, 0, Qt::AlignLeft);
}

QWidget* TKXBar::EditorWithCaption(TKXBarEditItem* Item)
{
  auto* Box = new QWidget(this);
  auto* Label = new QLabel(Item->text(), Box);
  auto* Row = new QHBoxLayout(Box);
  Row->setContentsMargins(0, 0, 0, 0);
  Row->addWidget(Label);
  if (QWidget* Editor = Item->requestWidget(Box))
    Row->addWidget(Editor);
  connect(Item, &QAction::changed, Box, [Item, Box, Label] {
    Label->setText(Item->text());
    Box->setToolTip(Item->toolTip());
  });
  return Box;
}

TKXRibbonTab::TKXRibbonTab(QWidget* Parent) : TKXCaptionedPage(Parent), FGroups(new QHBoxLayout(this))
{
  FGroups->setContentsMargins(0, 0, 0, 0);
  FGroups->addStretch(1);
}

void TKXRibbonTab::AddGroup(TKXBar* Group)
{
  FGroups->insertWidget(FGroups->count() - 1, Group);
}
