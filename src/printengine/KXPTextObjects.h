#pragma once

#include "printengine/KXPObjects.h"
#include "printengine/KXPShapedLine.h"

#include <QStringList>

#include <optional>
#include <vector>

class TKXPTextMetrics;

// One line of text with its top-left corner at (X, Y).
class TKXPTextObject : public TKXPBaseObject {
public:
  TKXPTextObject() : TKXPBaseObject(KXPShapeText) {}

  TKXPBrush Brush;
  QString Caption; // with page tokens
  TKXPFont Font;
  bool WordWrapGubun = false; // wrap at spaces, else at any character
  int WordWrapBase = 0;       // 1: RowDist is added between lines
  long double RowDist = 0;    // millimetres
  TKXPFontStyle ExPFont = kxpfsNone;

  void Draw(QPainter& ACanvas, double Ppi, QPoint Offset, const TKXPDrawContext& FPreview) const override;

protected:
  using TKXPBaseObject::TKXPBaseObject;
};

// Wrapped, aligned lines in the box (X, Y)-(X2, Y2), or rich text.
class TKXPTextBoxObject : public TKXPTextObject {
public:
  TKXPTextBoxObject() : TKXPTextObject(KXPShapeTextBox) {}

  TAlignment Alignment = taLeftJustify;
  TTextLayout Layout = tlTop;
  int X2 = 0;
  int Y2 = 0;
  TKXPPen Pen;
  bool WordBreak = false;

  void Draw(QPainter& ACanvas, double Ppi, QPoint Offset, const TKXPDrawContext& FPreview) const override;

  // The lines Text broke into when the box was recorded. Lines break where
  // the screen breaks them whatever the device, so drawing the same text
  // takes them as they are instead of breaking it again, on whichever
  // thread draws the page.
  void KeepLines(const QString& Text, const QStringList& Lines);
  // Shapes the kept lines the box shows at Ppi, the resolution it is to be
  // drawn at, on the thread that records it: the thread that draws it there
  // emits their glyphs as they are.
  void ShapeKeptLines(double Ppi);

private:
  struct TKeptGlyphs {
    QString Line;
    TKXPLineGlyphs Glyphs;
  };

  // Where a block of BlockHeight pixels starts in a box from BoxTop to
  // BoxBottom, as the layout places it: one taller than the box starts at its top.
  int BlockTop(int BoxTop, int BoxBottom, int BlockHeight) const;
  // How many of the LineCount lines of the caption the box has room to show.
  int ShownLineCount(int LineCount) const;
  // A line as it is drawn: an italic line aligned right keeps its slant inside the box.
  QString DrawnLine(const QString& Line) const;
  // The glyphs kept for the LineNo'th line drawn as Line at Ppi; none when it was shaped otherwise.
  const TKXPLineGlyphs* KeptGlyphs(int LineNo, const QString& Line, double Ppi) const;
  void DrawLine(QPainter& ACanvas, const TKXPTextMetrics& Metrics, const QRect& LineBox, const QString& Line,
                const TKXPLineGlyphs* Glyphs) const;

  QString FKeptText;
  QStringList FKeptLines;
  double FKeptPpi = 0;
  std::vector<std::optional<TKeptGlyphs>> FKeptGlyphs;
};

// Text turned by an angle or laid on a circle arc, with flat or stepped shadows.
class TKXPWordArtObject : public TKXPTextObject {
public:
  TKXPWordArtObject() : TKXPTextObject(KXPShapeWordArt) {}

  int X2 = 0;
  int Y2 = 0;
  TKXPPen Pen;
  TWordArtType WordartType = wtLine;
  int Angle = 0;       // degrees, turn of straight text
  int RotateAngle = 0; // degrees from the top of the circle where arched text is centred
  TArcDirection ArcDirection = adCW;
  bool ShowShadow = false;
  TColor ShadowColor = clGray;
  int ShadowAngle = 0;
  long double ShadowDistance = 0; // millimetres
  bool Shadow3D = false;
  TColor Shadow3DColor = clSilver;
  int Total3DStep = 0;

  void Draw(QPainter& ACanvas, double Ppi, QPoint Offset, const TKXPDrawContext& FPreview) const override;

private:
  void DrawTurned(QPainter& ACanvas, const TKXPTextMetrics& Metrics, QPoint At, int EscapementTenths,
                  const QString& Text, TColor Color) const;
  void DrawShadows(QPainter& ACanvas, const TKXPTextMetrics& Metrics, QPoint At, int EscapementTenths,
                   long double ShadowRadians, const QString& Text, double Ppi) const;
  void DrawStraight(QPainter& ACanvas, const TKXPTextMetrics& Metrics, const QRect& Box, double Ppi) const;
  void DrawArched(QPainter& ACanvas, const TKXPTextMetrics& Metrics, const QRect& Box, double Ppi) const;
};
