#pragma once

#include "document/KXDGraphicTools.h"

#include <QWidget>

#include <cstdint>

enum class TShapeType : uint8_t { stRectangle, stRoundRect, stEllipse };

// Shows a brush and pen as a dialog edits them; the pen width is in the
// screen's pixels.
class TKXShapePreview : public QWidget {
  Q_OBJECT

public:
  explicit TKXShapePreview(QWidget* Parent = nullptr);

  const TBrush& Brush() const { return FBrush; }
  void SetBrush(const TBrush& Value);
  const TPen& Pen() const { return FPen; }
  void SetPen(const TPen& Value);
  TShapeType Shape() const { return FShape; }
  void SetShape(TShapeType Value);

protected:
  void paintEvent(QPaintEvent* Event) override;

private:
  TBrush FBrush;
  TPen FPen;
  TShapeType FShape = TShapeType::stRectangle;
};
