#include "editors/KXRadioGroup.h"

#include <QHBoxLayout>
#include <QRadioButton>

TKXRadioGroup::TKXRadioGroup(const QString& Caption, const QStringList& Items, QWidget* Parent)
    : QGroupBox(Caption, Parent)
{
  auto* Columns = new QHBoxLayout(this);
  for (int i = 0; i < Items.size(); ++i) {
    auto* Button = new QRadioButton(Items.at(i), this);
    FButtons.addButton(Button, i);
    Columns->addWidget(Button);
  }
  connect(&FButtons, &QButtonGroup::idClicked, this, &TKXRadioGroup::Clicked);
}

void TKXRadioGroup::SetItemIndex(int Value)
{
  if (QAbstractButton* Button = FButtons.button(Value))
    Button->setChecked(true);
}
