#include "platform/FlowLayout.h"

#include <QWidget>

#include <algorithm>

TFlowLayout::TFlowLayout(QWidget* Parent) : QLayout(Parent) {}

TFlowLayout::~TFlowLayout()
{
  while (QLayoutItem* Item = takeAt(0))
    delete Item;
}

void TFlowLayout::addItem(QLayoutItem* Item)
{
  FItems.append(Item);
}

void TFlowLayout::AddWidgetOnTheRight(QWidget* Widget)
{
  if (FFirstOnTheRight < 0)
    FFirstOnTheRight = static_cast<int>(FItems.size());
  addWidget(Widget);
}

int TFlowLayout::count() const
{
  return static_cast<int>(FItems.size());
}

QLayoutItem* TFlowLayout::itemAt(int Index) const
{
  return FItems.value(Index);
}

QLayoutItem* TFlowLayout::takeAt(int Index)
{
  if (Index < 0 || Index >= FItems.size())
    return nullptr;
  if (Index < FFirstOnTheRight)
    --FFirstOnTheRight;
  else if (Index == FFirstOnTheRight && Index == FItems.size() - 1)
    FFirstOnTheRight = -1;
  return FItems.takeAt(Index);
}

Qt::Orientations TFlowLayout::expandingDirections() const
{
  return {};
}

bool TFlowLayout::hasHeightForWidth() const
{
  return true;
}

int TFlowLayout::heightForWidth(int Width) const
{
  return Arrange(QRect(0, 0, Width, 0), false);
}

QSize TFlowLayout::minimumSize() const
{
  QSize Size;
  for (const QLayoutItem* Item : FItems)
    if (!Item->isEmpty())
      Size = Size.expandedTo(Item->minimumSize());
  const QMargins Margins = contentsMargins();
  return Size + QSize(Margins.left() + Margins.right(), Margins.top() + Margins.bottom());
}

QSize TFlowLayout::sizeHint() const
{
  // One row when there is room for it.
  int Width = 0;
  int Height = 0;
  for (const QLayoutItem* Item : FItems) {
    if (Item->isEmpty())
      continue;
    Width += Item->sizeHint().width() + spacing();
    Height = std::max(Height, Item->sizeHint().height());
  }
  const QMargins Margins = contentsMargins();
  return {Width + Margins.left() + Margins.right(), Height + Margins.top() + Margins.bottom()};
}

void TFlowLayout::setGeometry(const QRect& Rect)
{
  QLayout::setGeometry(Rect);
  Arrange(Rect, true);
}

int TFlowLayout::Arrange(const QRect& Rect, bool Apply) const
{
  const QRect Area = Rect.marginsRemoved(contentsMargins());
  const int Gap = std::max(spacing(), 0);
  struct TRow {
    QList<QLayoutItem*> Items;
    int Width = 0;
    int Height = 0;
    int RightStart = -1;
  };
  QList<TRow> Rows(1);
  for (int i = 0; i < FItems.size(); ++i) {
    QLayoutItem* Item = FItems[i];
    if (Item->isEmpty())
      continue;
    const QSize Size = Item->sizeHint().boundedTo(QSize(Area.width(), QWIDGETSIZE_MAX));
    TRow* Row = &Rows.last();
    if (!Row->Items.isEmpty() && Row->Width + Gap + Size.width() > Area.width()) {
      Rows.append(TRow());
      Row = &Rows.last();
    }
    if (i >= FFirstOnTheRight && FFirstOnTheRight >= 0 && Row->RightStart < 0)
      Row->RightStart = static_cast<int>(Row->Items.size());
    Row->Width += (Row->Items.isEmpty() ? 0 : Gap) + Size.width();
    Row->Height = std::max(Row->Height, Size.height());
    Row->Items.append(Item);
  }
  int Top = Area.top();
  for (const TRow& Row : Rows) {
    if (Row.Items.isEmpty())
      continue;
    // The right-hand run keeps to the right edge of its row.
    const int Shift = Row.RightStart >= 0 ? std::max(Area.width() - Row.Width, 0) : 0;
    int Left = Area.left();
    for (int i = 0; i < Row.Items.size(); ++i) {
      QLayoutItem* Item = Row.Items[i];
      const QSize Size = Item->sizeHint().boundedTo(QSize(Area.width(), QWIDGETSIZE_MAX));
      if (i == Row.RightStart)
        Left += Shift;
      if (Apply)
        Item->setGeometry(QRect(QPoint(Left, Top + (Row.Height - Size.height()) / 2), Size));
      Left += Size.width() + Gap;
    }
    Top += Row.Height + Gap;
  }
  const QMargins Margins = contentsMargins();
  return Top - Gap - Area.top() + Margins.top() + Margins.bottom();
}
