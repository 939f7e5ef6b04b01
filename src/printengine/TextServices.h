#pragma once

#include <QColor>
#include <QFont>
#include <QTextDocument>

class QPainter;

// The windowless text host every rich text is measured and drawn through: one
// text, rich (RTF) or plain, laid out at the reference resolution of 96 pixels
// per inch and drawn through a QPainter at a scale, so that screen and paper
// break lines alike.
class TTextServices {
public:
  TTextServices();
  TTextServices(const TTextServices&) = delete;
  TTextServices& operator=(const TTextServices&) = delete;

  QTextDocument& Document() { return FDocument; }

  // The font that text without a font of its own is shown in.
  void SetDefaultFont(const QFont& Font);

  // Text starting with "{\rtf" is read as RTF, anything else shown as it is.
  void SetText(const QString& Text);

  void SetWordWrap(bool WordWrap);

  // Painter units per reference pixel: the zoom ratio times the device's
  // resolution over 96.
  void SetScale(qreal Scale);

  // Makes every paragraph end flush at both edges.
  void JustifyParagraphs();

  // The size the text asks for when laid out in Width painter units: with
  // word wrap that width, else the width of the longest line; the height of
  // all lines.
  QSizeF RequestResize(qreal Width);

  // Draws the text laid out in Bounds, painting only inside Update. Text in
  // the automatic colour takes TextColor; a valid Background fills Update first.
  void Draw(QPainter& Painter, const QRectF& Bounds, const QRectF& Update, const QColor& TextColor,
            const QColor& Background = QColor());

private:
  void LayOut(qreal Width);

  QTextDocument FDocument;
  bool FWordWrap = false;
  qreal FScale = 1;
};
