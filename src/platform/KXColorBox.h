#pragma once

#include "platform/Colors.h"

#include <QPushButton>

// A button that shows a colour and lets the user pick another.
class TKXColorBox : public QPushButton {
  Q_OBJECT

public:
  explicit TKXColorBox(QWidget* Parent = nullptr);

  TColor ColorValue() const { return FColor; }
  void SetColorValue(TColor Value);
  // Takes Value as if the user had picked it.
  void ChooseColor(TColor Value);

signals:
  void ColorChosen(TColor Value);

private:
  void PickColor();

  TColor FColor = clWindowText;
};
