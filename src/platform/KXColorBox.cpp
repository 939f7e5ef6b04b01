#include "platform/KXColorBox.h"

#include <QColorDialog>
#include <QPixmap>

TKXColorBox::TKXColorBox(QWidget* Parent) : QPushButton(Parent)
{
  connect(this, &QPushButton::clicked, this, &TKXColorBox::PickColor);
  SetColorValue(FColor);
}

void TKXColorBox::SetColorValue(TColor Value)
{
  FColor = Value;
  QPixmap Sample(32, 12);
  Sample.fill(TColorToQColor(Value));
  setIcon(Sample);
  setIconSize(Sample.size());
}

void TKXColorBox::ChooseColor(TColor Value)
{
  SetColorValue(Value);
  emit ColorChosen(Value);
}

void TKXColorBox::PickColor()
{
  const QColor Picked = QColorDialog::getColor(TColorToQColor(FColor), this);
  if (Picked.isValid())
    ChooseColor(QColorToTColor(Picked));
}
