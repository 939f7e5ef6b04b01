#pragma once

#include <QButtonGroup>
#include <QGroupBox>
#include <QStringList>

// A framed group of radio buttons in columns, read and set by item index.
class TKXRadioGroup : public QGroupBox {
  Q_OBJECT

public:
  TKXRadioGroup(const QString& Caption, const QStringList& Items, QWidget* Parent = nullptr);

  int ItemIndex() const { return FButtons.checkedId(); }
  void SetItemIndex(int Value);
  QAbstractButton* Item(int Index) const { return FButtons.button(Index); }

signals:
  // The user clicked an item.
  void Clicked(int Index);

private:
  QButtonGroup FButtons;
};
