#include "platform/LayoutItem.h"

#include <QHBoxLayout>
#include <QLabel>

TKXLayoutItem::TKXLayoutItem(QWidget* Parent) : QWidget(Parent), FRow(new QHBoxLayout(this)), FCaption(new QLabel)
{
  FRow->setContentsMargins(0, 0, 0, 0);
  FRow->addWidget(FCaption);
}

QString TKXLayoutItem::Caption() const
{
  return FCaption->text();
}

void TKXLayoutItem::SetCaption(const QString& Value)
{
  FCaption->setText(Value);
}

void TKXLayoutItem::SetControl(QWidget* Control)
{
  if (Control == FControl)
    return;
  delete FControl;
  FControl = Control;
  if (Control) {
    FCaption->setBuddy(Control);
    FRow->addWidget(Control, 1);
  }
}
