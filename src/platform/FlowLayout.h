#pragma once

#include <QLayout>
#include <QList>

// Lays its items out in a row and carries on in a new row where the width
// runs out, so a bar of buttons stays whole in a narrow window. An item
// marked to keep to the right starts the row's right-hand run.
class TFlowLayout : public QLayout {
public:
  explicit TFlowLayout(QWidget* Parent = nullptr);
  ~TFlowLayout() override;

  void addItem(QLayoutItem* Item) override;
  // Adds Widget as the first of the items pushed to the right of their row.
  void AddWidgetOnTheRight(QWidget* Widget);
  int count() const override;
  QLayoutItem* itemAt(int Index) const override;
  QLayoutItem* takeAt(int Index) override;
  Qt::Orientations expandingDirections() const override;
  bool hasHeightForWidth() const override;
  int heightForWidth(int Width) const override;
  QSize minimumSize() const override;
  QSize sizeHint() const override;
  void setGeometry(const QRect& Rect) override;

private:
  // Places the items in Rect (only measures when Apply is false) and gives the height used.
  int Arrange(const QRect& Rect, bool Apply) const;

  QList<QLayoutItem*> FItems;
  int FFirstOnTheRight = -1;
};
