#pragma once

#include "platform/Colors.h"
#include "printengine/KXPSharedTypes.h"

#include <QComboBox>

#include <cstdint>
#include <initializer_list>
#include <vector>

class QPainter;

enum TArrowPosition : uint8_t { apStart, apEnd };

// A set of arrow styles, one bit per style, stored in one byte.
class TArrowStyles {
public:
  constexpr TArrowStyles() = default;
  constexpr TArrowStyles(std::initializer_list<TArrowStyle> Styles)
  {
    for (TArrowStyle Style : Styles)
      FBits = static_cast<uint8_t>(FBits | Bit(Style));
  }
  static constexpr TArrowStyles All() { return {asNone, asArrow, asSolidArrow, asSolidArrow2, asDiamond, asEllipse}; }

  constexpr bool Contains(TArrowStyle Style) const { return (FBits & Bit(Style)) != 0; }
  constexpr TArrowStyles With(TArrowStyle Style) const
  {
    TArrowStyles Result = *this;
    Result.FBits = static_cast<uint8_t>(FBits | Bit(Style));
    return Result;
  }
  constexpr bool operator==(const TArrowStyles&) const = default;

private:
  static constexpr uint8_t Bit(TArrowStyle Style) { return static_cast<uint8_t>(1u << Style); }
  uint8_t FBits = 0;
};

// A drop-down list that shows a drawn sample of each choice instead of a
// name. The user's choice is stored and reported by Change; setting a value
// from code reports nothing.
class TKXSampleComboBox : public QComboBox {
  Q_OBJECT

public:
  TColor DrawColor() const { return FDrawColor; }
  void SetDrawColor(TColor Value);

signals:
  void Change();

protected:
  explicit TKXSampleComboBox(QWidget* Parent);

  // One item per value, in the order given; the current value is selected again.
  void SetItems(const std::vector<int>& Values);
  // Selects the item showing Value; false when no item shows it.
  bool SelectValue(int Value);
  int ValueAt(int Index) const;
  void RedrawSamples();

  virtual void DrawSample(QPainter& Canvas, const QRect& R, int Value) const = 0;
  // Stores the value of the item the user picked.
  virtual void TakeChoice(int Value) = 0;
  virtual int CurrentValue() const = 0;

private:
  TColor FDrawColor = clGray;
};

// Fill patterns from bsSolid to bsDiagCross; those above MaxFillStyle are shown but refused.
class TFillStyleComboBox : public TKXSampleComboBox {
  Q_OBJECT

public:
  explicit TFillStyleComboBox(QWidget* Parent = nullptr);

  TBrushStyle FillStyle() const { return FFillStyle; }
  void SetFillStyle(TBrushStyle Value);
  TBrushStyle MaxFillStyle() const { return FMaxFillStyle; }
  void SetMaxFillStyle(TBrushStyle Value);

protected:
  void DrawSample(QPainter& Canvas, const QRect& R, int Value) const override;
  void TakeChoice(int Value) override { FFillStyle = static_cast<TBrushStyle>(Value); }
  int CurrentValue() const override { return FFillStyle; }

private:
  TBrushStyle FFillStyle = bsSolid;
  TBrushStyle FMaxFillStyle = bsDiagCross;
};

// Line styles from psSolid to MaxLineStyle.
class TLineStyleComboBox : public TKXSampleComboBox {
  Q_OBJECT

public:
  explicit TLineStyleComboBox(QWidget* Parent = nullptr);

  TPenStyle LineStyle() const { return FLineStyle; }
  void SetLineStyle(TPenStyle Value);
  TPenStyle MaxLineStyle() const { return FMaxLineStyle; }
  void SetMaxLineStyle(TPenStyle Value);

protected:
  void DrawSample(QPainter& Canvas, const QRect& R, int Value) const override;
  void TakeChoice(int Value) override { FLineStyle = static_cast<TPenStyle>(Value); }
  int CurrentValue() const override { return FLineStyle; }

private:
  TPenStyle FLineStyle = psDot;
  TPenStyle FMaxLineStyle = psDashDotDot;
};

// Line widths of 1 to MaxLineWidth pixels.
class TLineWidthComboBox : public TKXSampleComboBox {
  Q_OBJECT

public:
  explicit TLineWidthComboBox(QWidget* Parent = nullptr);

  int LineWidth() const { return FLineWidth; }
  void SetLineWidth(int Value);
  int MaxLineWidth() const { return FMaxLineWidth; }
  void SetMaxLineWidth(int Value);
  // The width in millimetres at PixelsPerInch.
  long double LineWidthMM(int PixelsPerInch) const;

protected:
  void DrawSample(QPainter& Canvas, const QRect& R, int Value) const override;
  void TakeChoice(int Value) override { FLineWidth = Value; }
  int CurrentValue() const override { return FLineWidth; }

private:
  int FLineWidth = 1;
  int FMaxLineWidth = 8;
};

// The arrow heads of ArrowStyles, drawn at the start or the end of a line.
class TArrowStyleComboBox : public TKXSampleComboBox {
  Q_OBJECT

public:
  explicit TArrowStyleComboBox(QWidget* Parent = nullptr);

  TArrowStyle ArrowStyle() const { return FArrowStyle; }
  void SetArrowStyle(TArrowStyle Value);
  TArrowStyles ArrowStyles() const { return FArrowStyles; }
  void SetArrowStyles(TArrowStyles Value);
  TArrowPosition ArrowPosition() const { return FArrowPosition; }
  void SetArrowPosition(TArrowPosition Value);

protected:
  void DrawSample(QPainter& Canvas, const QRect& R, int Value) const override;
  void TakeChoice(int Value) override { FArrowStyle = static_cast<TArrowStyle>(Value); }
  int CurrentValue() const override { return FArrowStyle; }

private:
  void RebuildItems();

  TArrowStyle FArrowStyle = asNone;
  TArrowStyles FArrowStyles = TArrowStyles::All();
  TArrowPosition FArrowPosition = apEnd;
};
