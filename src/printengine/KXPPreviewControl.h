#pragma once

#include "printengine/KXPPreview.h"

#include <QPoint>
#include <QRect>
#include <QScrollArea>
#include <QWidget>

#include <functional>
#include <memory>

class TKXPKeptPictures;
class TKXPPreviewControl;

// What the mouse may do on the page image.
struct TKXPPreviewOptions {
  bool AllowPanning = true;
  bool AllowDragZoom = true;
  bool AllowMouseZoom = true;
  bool CenterOnMouseZoom = true;
};

// A mouse event on the page image: the position in the image's pixels inside
// the gutter, and on the page in 1/100 mm at the current zoom.
struct TKXPPageMouse {
  Qt::MouseButton Button = Qt::NoButton;
  Qt::KeyboardModifiers Keys;
  QPoint Pixels;
  TKXPUnits X;
  TKXPUnits Y;
};

// The white sheet that shows the current page at the control's zoom, with its
// outline, dotted margin frame and drop shadow. Clicks zoom, a Ctrl-drag zooms
// to a rectangle, a right-drag pans.
class TKXPPageImage : public QWidget {
public:
  explicit TKXPPageImage(TKXPPreviewControl& Control);

  int Gutter() const { return FGutter; }
  // The preview's shadow, which its documents keep.
  TKXPShadow& Shadow();
  const TKXPShadow& Shadow() const;
  TColor Outline() const { return FOutline; }
  void SetOutline(TColor Value);
  TKXPCursorState CursorState() const { return FCursorState; }

  // Where the page's own drawing goes: the sheet inside outline and gutter.
  QRect PageArea() const;
  // True while a costly picture of the page is being drawn away from the
  // window's thread; the page repaints when it is there.
  bool DrawingPictures() const;

protected:
  void paintEvent(QPaintEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
  void enterEvent(QEnterEvent* Event) override;
  void leaveEvent(QEvent* Event) override;

private:
  bool InsideGutter(QPoint P) const;
  void UpdateCursor(Qt::MouseButtons Buttons, Qt::KeyboardModifiers Keys);
  TKXPPageMouse PageMouse(const QMouseEvent& Event) const;
  void FinishDragZoom();

  TKXPPreviewControl& FControl;
  TKXPKeptPictures* FKeptPictures;
  int FGutter = 20;
  TColor FOutline = clBlack;
  TKXPCursorState FCursorState = KXPCrDefault;
  bool FMouseOver = false;
  bool FDragging = false;
  QPoint FStartClick;
  // Where a pan began on the screen: the image moves under the hand while it pans.
  QPoint FStartGlobal;
  QPoint FStartScroll;
  QRect FZoomRect;
};

// The preview as the user sees it: the current page of a recorded print at a
// zoom in per cent, scrolled inside the control, centred when it is smaller.
class TKXPPreviewControl : public QScrollArea {
public:
  // Shows APreview, which the caller keeps for the control's life; a control
  // given none records into a preview of its own.
  explicit TKXPPreviewControl(QWidget* Parent = nullptr, TKXPPreview* APreview = nullptr);
  ~TKXPPreviewControl() override;

  TKXPPreview& Preview() { return *FPreview; }
  TKXPPageImage& PageImage() { return *FPageImage; }
  TKXPPreviewOptions Options;

  int Zoom() const { return FZoom; }
  // Held to MinZoom .. MaxZoom; the view keeps its place on the page.
  void SetZoom(int Value);
  void ZoomIn();
  void ZoomOut();
  void FitWidth();
  void FitHeight();
  void FitWholePage();
  int MaxZoom = 100;
  int MinZoom = 10;
  int ZoomIncrement = 10;

  // The page image sized for the zoom and, when smaller than the control, centred.
  void UpdatePreview();

  std::function<void(int OldZoom, int NewZoom)> OnZoom;
  std::function<void(const TKXPPageMouse&)> OnPageMouseDown;
  std::function<void(const TKXPPageMouse&)> OnPageMouseMove;
  std::function<void(const TKXPPageMouse&)> OnPageMouseUp;

protected:
  void resizeEvent(QResizeEvent* Event) override;

private:
  QSize PageImageSize(int AZoom) const;
  void CentreSmallImage();
  int FitZoom(long double Available, long double PageInches) const;

  std::unique_ptr<TKXPPreview> FOwnPreview;
  TKXPPreview* FPreview;
  TKXPPageImage* FPageImage;
  int FZoom = 20;
  bool FZooming = false;
};
