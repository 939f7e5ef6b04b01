#include "printengine/KXPPageSetup.h"

TKXPPaperDimensions PaperDimensions(TKXPPaperSize PaperSize, long double CustomWidthMM, long double CustomHeightMM)
{
  switch (PaperSize) {
  case A3:
    return {297, 420, KXPMillimeters};
  case A4:
    return {210, 297, KXPMillimeters};
  case A5:
    return {148, 210, KXPMillimeters};
  case A6:
    return {105, 148, KXPMillimeters};
  case B4:
    return {257, 364, KXPMillimeters};
  case B5:
    return {176, 250, KXPMillimeters};
  case C5:
    return {162, 229, KXPMillimeters};
  case Legal:
    return {8.5L, 14, KXPInches};
  case Letter:
    return {8.5L, 11, KXPInches};
  case Custom:
    break;
  }
  return {CustomWidthMM, CustomHeightMM, KXPMillimeters};
}

TKXPMargins::TKXPMargins()
{
  FBottom.SetAsUnits(2500);
  FLeft.SetAsUnits(1500);
  FRight.SetAsUnits(1500);
  FTop.SetAsUnits(2000);
}

void TKXPMargins::Repaint() const
{
  if (OnRepaint)
    OnRepaint();
}

void TKXPMargins::SetPen(const TKXPPen& Value)
{
  FPen = Value;
  Repaint();
}

void TKXPMargins::SetVisible(bool Value)
{
  FVisible = Value;
  Repaint();
}

template <typename T> void TKXPShadow::Store(T& Field, T Value)
{
  if (Field == Value)
    return;
  Field = Value;
  if (OnRepaint)
    OnRepaint();
}

void TKXPShadow::SetColor(TColor Value)
{
  Store(FColor, Value);
}

void TKXPShadow::SetWidth(int Value)
{
  Store(FWidth, Value);
}

void TKXPShadow::SetVisible(bool Value)
{
  Store(FVisible, Value);
}
