#pragma once

#include "designer/page/KXDGroups.h"

#include <QWidget>

#include <array>
#include <cstdint>
#include <memory>

class TKXDesigner;

// 0 none, 1 top-left, 2 top-centre, 3 top-right, 4 middle-left,
// 5 middle-right, 6 bottom-left, 7 bottom-centre, 8 bottom-right.
using THandlePosition = int;

enum class TCHShowMode : uint8_t { smActive, smInActive, smGrayed, smInvisible };

// The centre of handle Position on a handle rectangle (left, top, width, height).
QPoint HandlePoint(const QRect& GrabHandlesRect, THandlePosition Position);
Qt::CursorShape HandleCursor(THandlePosition Position);

// One 7 x 7 sizing square: a small child window of the surface that reports
// its presses and drags to the surface.
class TGrabHandle : public QWidget {
  Q_OBJECT

public:
  explicit TGrabHandle(TKXDesigner& ADesigner);

  THandlePosition Position() const { return FPosition; }
  void SetPosition(THandlePosition Value);
  TCHShowMode ShowMode() const { return FShowMode; }
  void SetShowMode(TCHShowMode Value);
  bool CanBeSized() const { return FCanBeSized; }
  const TObjectOrGroup& ControlObject() const { return FControlObject; }
  void SetControlObject(const TObjectOrGroup& Value);
  // Centres the square on its point of the owner's handle rectangle.
  void Place();

protected:
  void paintEvent(QPaintEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;

private:
  void UpdateCursor();
  QPoint ToSurface(const QPointF& Local) const;

  THandlePosition FPosition = 0;
  TCHShowMode FShowMode = TCHShowMode::smInvisible;
  bool FCanBeSized = true;
  bool FSizing = false;
  TKXDesigner* FDesigner;
  TObjectOrGroup FControlObject;
  QRect FGrabHandlesRect;
};

// The eight squares around one selected object or group.
class TGrabHandles {
public:
  explicit TGrabHandles(TKXDesigner& ADesigner);

  const TObjectOrGroup& ControlObject() const { return FControlObject; }
  void SetControlObject(const TObjectOrGroup& Value);
  TCHShowMode ShowMode() const { return FShowMode; }
  void SetShowMode(TCHShowMode Value);
  bool Visible() const { return FVisible; }
  void SetVisible(bool Value);
  void UpdatePosition();
  void UpdatePlaces();
  void Show();
  TGrabHandle& Handle(THandlePosition Position) const { return *FCHandles[Position - 1]; }

private:
  std::array<std::unique_ptr<TGrabHandle>, 8> FCHandles;
  TCHShowMode FShowMode = TCHShowMode::smActive;
  bool FVisible = true;
  TKXDesigner* FDesigner;
  TObjectOrGroup FControlObject;
};
