#pragma once

#include "printengine/KXPTypes.h"

#include <QPoint>

class QPainter;
class TKXPPage;
class TKXPPreview;

// A line of text with tokens above or below the page's margins.
class TKXPHeaderFooter {
public:
  explicit TKXPHeaderFooter(TKXPPreview& APreview);
  virtual ~TKXPHeaderFooter() = default;

  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment Value);
  const QString& Caption() const { return FCaption; }
  void SetCaption(const QString& Value);
  const TKXPFont& Font() const { return FFont; }
  void SetFont(const TKXPFont& Value);
  const TKXPPen& Pen() const { return FPen; }
  void SetPen(const TKXPPen& Value);
  bool ShowLine() const { return FShowLine; }
  void SetShowLine(bool Value);
  bool Visible() const { return FVisible; }
  void SetVisible(bool Value);

  // The height of one line of the font as the screen measures it.
  const TKXPValue& Height();

  virtual void Draw(QPainter& ACanvas, double PPI, QPoint Offset, const TKXPPage& APage, int NumPages) const = 0;

protected:
  // The text's left end between the margins, its width and height at PPI.
  struct TPlacement {
    QString Text;
    int Left = 0;
    int Right = 0;
    int TextLeft = 0;
    int TextHeight = 0;
  };
  TPlacement Place(QPainter& ACanvas, double PPI, QPoint Offset, const TKXPPage& APage) const;
  void SelectLinePen(QPainter& ACanvas, double PPI) const;

  TKXPPreview& FPreview;

private:
  void Announce();

  TAlignment FAlignment = taLeftJustify;
  QString FCaption;
  TKXPFont FFont{clBlack, "Arial", 12, {}};
  TKXPPen FPen;
  bool FShowLine = true;
  bool FVisible = true;
  TKXPValue FHeight;
};

// Drawn at the top margin with its line under the text.
class TKXPHeader : public TKXPHeaderFooter {
public:
  using TKXPHeaderFooter::TKXPHeaderFooter;
  void Draw(QPainter& ACanvas, double PPI, QPoint Offset, const TKXPPage& APage, int NumPages) const override;
};

// Drawn with its text's top one text height above the bottom margin and its
// line along the top of the text.
class TKXPFooter : public TKXPHeaderFooter {
public:
  using TKXPHeaderFooter::TKXPHeaderFooter;
  void Draw(QPainter& ACanvas, double PPI, QPoint Offset, const TKXPPage& APage, int NumPages) const override;
};
