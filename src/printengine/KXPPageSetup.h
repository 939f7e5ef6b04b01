#pragma once

#include "printengine/KXPTypes.h"

#include <functional>

enum TKXPOrientation : uint8_t { KXPPortrait, KXPLandscape };
enum TKXPPaperSize : uint8_t { A3, A4, A5, A6, B4, B5, C5, Legal, Letter, Custom };

// Width and height in the portrait sense of a paper size, and their unit.
struct TKXPPaperDimensions {
  long double Width;
  long double Height;
  TKXPMeasurement Units;
};
TKXPPaperDimensions PaperDimensions(TKXPPaperSize PaperSize, long double CustomWidthMM, long double CustomHeightMM);

// The page margins: they place the margin frame, the header and the footer;
// recording never applies them.
class TKXPMargins {
public:
  TKXPMargins();

  TKXPValue& Bottom() { return FBottom; }
  const TKXPValue& Bottom() const { return FBottom; }
  TKXPValue& Left() { return FLeft; }
  const TKXPValue& Left() const { return FLeft; }
  TKXPValue& Right() { return FRight; }
  const TKXPValue& Right() const { return FRight; }
  TKXPValue& Top() { return FTop; }
  const TKXPValue& Top() const { return FTop; }

  const TKXPPen& Pen() const { return FPen; }
  void SetPen(const TKXPPen& Value);
  bool Visible() const { return FVisible; }
  // Repaints also when the value stays the same.
  void SetVisible(bool Value);

  // The page image that shows the margin frame.
  std::function<void()> OnRepaint;

private:
  void Repaint() const;

  TKXPValue FBottom;
  TKXPValue FLeft;
  TKXPValue FRight;
  TKXPValue FTop;
  TKXPPen FPen{clSilver, psDot, 1};
  bool FVisible = true;
};

// The drop shadow of the page image; width in screen pixels.
class TKXPShadow {
public:
  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  int Width() const { return FWidth; }
  void SetWidth(int Value);
  bool Visible() const { return FVisible; }
  void SetVisible(bool Value);

  std::function<void()> OnRepaint;

private:
  template <typename T> void Store(T& Field, T Value);

  TColor FColor = clBlack;
  int FWidth = 3;
  bool FVisible = true;
};
