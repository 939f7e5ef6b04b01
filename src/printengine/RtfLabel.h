#pragma once

#include "platform/Colors.h"
#include "printengine/TextServices.h"

#include <QFont>
#include <QRect>
#include <QString>

#include <array>
#include <functional>

class QIODevice;
class QPainter;

// Space between a rich-text label's edges and its text, in pixels (left,
// top, right, bottom), with the same in HIMETRIC units as the view inset.
class TRtfLabelPadding {
public:
  explicit TRtfLabelPadding(std::function<void()> OnApply = {}) : FOnApply(std::move(OnApply)) {}

  int Left() const { return GetPad(0); }
  int Top() const { return GetPad(1); }
  int Right() const { return GetPad(2); }
  int Bottom() const { return GetPad(3); }
  void SetLeft(int Value) { SetPad(0, Value); }
  void SetTop(int Value) { SetPad(1, Value); }
  void SetRight(int Value) { SetPad(2, Value); }
  void SetBottom(int Value) { SetPad(3, Value); }

  int GetPad(int Index) const { return FPadding[Index]; }
  void SetPad(int Index, int Value);
  QRect Rect() const;
  void SetRect(const QRect& Value);

  const QRect& ViewInset() const { return FHiMetric; }

  // Changes made between the outermost BeginUpdate and EndUpdate apply once.
  void BeginUpdate() { ++FUpdateCount; }
  void EndUpdate();
  void Assign(const TRtfLabelPadding& Source) { SetRect(Source.Rect()); }

private:
  void Changed();
  void Apply();

  std::function<void()> FOnApply;
  std::array<int, 4> FPadding = {0, 0, 0, 0};
  QRect FHiMetric;
  int FUpdateCount = 0;
  bool FChanged = false;
};

// A windowless label that shows an RTF caption: it measures itself, and with
// AutoSize takes the size its text asks for. Sizes are screen pixels at 96
// per inch.
class TCustomRtfLabel {
public:
  TCustomRtfLabel();
  TCustomRtfLabel(const TCustomRtfLabel&) = delete;
  TCustomRtfLabel& operator=(const TCustomRtfLabel&) = delete;
  virtual ~TCustomRtfLabel() = default;

  int Left() const { return FLeft; }
  int Top() const { return FTop; }
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  QRect ClientRect() const { return {0, 0, FWidth, FHeight}; }
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);

  const QString& Caption() const { return FCaption; }
  void SetCaption(const QString& Value);
  QTextDocument& Document() { return FServices.Document(); }

  const QFont& Font() const { return FFont; }
  void SetFont(const QFont& Value);
  TColor FontColor() const { return FFontColor; }
  void SetFontColor(TColor Value) { FFontColor = Value; }
  TColor Color() const { return FColor; }
  void SetColor(TColor Value) { FColor = Value; }

  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool Value);
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool Value);
  int Zoom() const { return FZoom; }
  void SetZoom(int Value);
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool Value) { FTransparent = Value; }
  TRtfLabelPadding& Padding() { return FPadding; }
  void SetPadding(const TRtfLabelPadding& Value) { FPadding.Assign(Value); }

  // Called whenever the label's size changes.
  std::function<void()> OnResize;

  void Paint(QPainter& Painter);

  // The bytes are taken as text in the legacy code page; RTF shows formatted.
  void LoadFromFile(const QString& Name);
  void LoadFromStream(QIODevice& Stream);

private:
  void UpdateText();
  void RequestResize();
  void DoAutoSize(int AWidth, int AHeight);
  QRect TextInset() const;

  TTextServices FServices;
  TRtfLabelPadding FPadding;
  QString FCaption;
  QFont FFont;
  TColor FFontColor = clWindowText;
  TColor FColor = clBtnFace;
  bool FAutoSize = true;
  bool FWordWrap = false;
  bool FTransparent = true;
  int FZoom = 100;
  int FLeft = 0;
  int FTop = 0;
  int FWidth = 65;
  int FHeight = 17;
};

class TRtfLabel : public TCustomRtfLabel {};
