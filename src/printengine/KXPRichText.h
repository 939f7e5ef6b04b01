#pragma once

#include "platform/Colors.h"
#include "printengine/TextServices.h"

#include <QFont>
#include <QRect>
#include <QString>

#include <cstdint>
#include <initializer_list>

class QPainter;

enum TRtfTextFormats {
  rtfBottom,
  rtfCalcRect,
  rtfCenter,
  rtfLeft,
  rtfRight,
  rtfTop,
  rtfVerticalCenter,
  rtfWordBreak,
  rtfJustify
};

// A set of TRtfTextFormats.
class TRtfTextFormat {
public:
  constexpr TRtfTextFormat() = default;
  constexpr TRtfTextFormat(std::initializer_list<TRtfTextFormats> Formats)
  {
    for (TRtfTextFormats format : Formats)
      FBits |= Bit(format);
  }
  constexpr bool Contains(TRtfTextFormats Format) const { return (FBits & Bit(Format)) != 0; }

private:
  static constexpr uint16_t Bit(TRtfTextFormats Format) { return static_cast<uint16_t>(1u << Format); }
  uint16_t FBits = 0;
};

// What rich text takes from the canvas it is drawn on: the painter (none
// when only measuring), the font that gives the default character format,
// and the resolution of the rectangle's pixels (0: the painter's device's,
// 96 without a painter).
struct TRichTextCanvas {
  QPainter* Painter = nullptr;
  QFont Font;
  TColor FontColor = clWindowText;
  double PixelsPerInch = 0;
};

// One rich text laid out in a rectangle of a canvas at a zoom, measured on
// creation and drawn once.
class TDrawRtfText {
public:
  TDrawRtfText(const TRichTextCanvas& Canvas, const QRect& Rect, const QString& Text, TRtfTextFormat TextFormat,
               int Zoom);

  // The rectangle the text needs at the layout width, from the rectangle's top left.
  const QRect& CalcRect() const { return FCalcRect; }

  // Draws the text placed in the rectangle as the format says.
  void Draw();

private:
  TTextServices FServices;
  TRichTextCanvas FCanvas;
  QRect FRect;
  TRtfTextFormat FFormat;
  QRect FCalcRect;
};

// Draws Text (RTF, or plain text in the canvas font) into Rect of Canvas at
// Zoom per cent (1 < Zoom <= 6400, else 100); with rtfCalcRect in Flags draws
// nothing and sets Rect to the rectangle the text needs.
void DrawRichText(const TRichTextCanvas& Canvas, QRect& Rect, const QString& Text, int Zoom, TRtfTextFormat Flags);
