/*
 * Builds a foldable group from a checkable header button and a column of link buttons. The
 * header's checked state is the only record of whether the group is open: a click and SetExpanded
 * both change it, and its toggled signal shows or hides the links.
 */
#include "platform/NavBar.h"

#include <QToolButton>
#include <QVBoxLayout>

TKXNavBarGroup::TKXNavBarGroup(QWidget* Parent)
    : QWidget(Parent), FHeader(new QToolButton), FLinks(new QWidget), FLinkColumn(new QVBoxLayout(FLinks))
{
  FHeader->setCheckable(true);
  FHeader->setChecked(true);
  FHeader->setToolButtonStyle(Qt::ToolButtonTextOnly);
  FHeader->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  connect(FHeader, &QToolButton::toggled, FLinks, &QWidget::setVisible);
  FLinkColumn->setContentsMargins(8, 0, 0, 0);
  auto* Column = new QVBoxLayout(this);
  Column->setContentsMargins(0, 0, 0, 0);
  Column->addWidget(FHeader);
  Column->addWidget(FLinks);
}

QString TKXNavBarGroup::Caption() const
{
  return FHeader->text();
}

void TKXNavBarGroup::SetCaption(const QString& Value)
{
  FHeader->setText(Value);
}

bool TKXNavBarGroup::Expanded() const
{
  return FHeader->isChecked();
}

void TKXNavBarGroup::SetExpanded(bool Value)
{
  FHeader->setChecked(Value);
}

void TKXNavBarGroup::AddItem(TKXNavBarItem* Item)
{
  // This does not take ownership of the item.
  addAction(Item);
  auto* Link = new QToolButton(FLinks);
  Link->setDefaultAction(Item);
  Link->setAutoRaise(true);
  Link->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  // A hidden item hides its link, as the bar's own items always did.
  Link->setVisible(Item->isVisible());
  // Link is the context object, so the connection ends with the button and the lambda cannot run
  // on a deleted one.
  connect(Item, &QAction::visibleChanged, Link, [Link, Item] { Link->setVisible(Item->isVisible()); });
  FLinkColumn->addWidget(Link);
}
