/*
 * Shows the current page of a preview as a sheet inside a scroll area and turns mouse input into
 * zooming, panning and page events. The size of the page image follows from the paper size, the
 * zoom and the shadow width, and painting works its scale back out of that size. Buttons, fits,
 * clicks and drags change the zoom through SetZoom, which acts only while the preview is idle. The
 * control hooks itself into the preview's repaint callbacks when it is built and takes the hooks
 * out when it goes.
 */
#include "printengine/KXPPreviewControl.h"

#include "platform/Rounding.h"
#include "platform/Units.h"
#include "printengine/KXPKeptPictures.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace {

// The space the page image keeps around the sheet on every side, in pixels.
constexpr int ImageBorderPx = 20;

// A magnifier with a plus or a minus: the zoom cursors.
QCursor MagnifierCursor(bool Plus)
{
  QPixmap Picture(24, 24);
  Picture.fill(Qt::transparent);
  QPainter Painter(&Picture);
  Painter.setRenderHint(QPainter::Antialiasing);
  Painter.setPen(QPen(Qt::black, 2));
  Painter.setBrush(Qt::white);
  Painter.drawEllipse(QRectF(2, 2, 14, 14));
  Painter.drawLine(QPointF(14, 14), QPointF(21, 21));
  Painter.drawLine(QPointF(6, 9), QPointF(12, 9));
  if (Plus)
    Painter.drawLine(QPointF(9, 6), QPointF(9, 12));
  // The painter has to let go of the pixmap before the cursor takes a copy of it.
  Painter.end();
  // The hot spot is the centre of the lens, which spans 2 to 16 both ways, so the click lands on
  // what the lens covers.
  return QCursor(Picture, 9, 9);
}

// A rectangle given by its corners as a Windows-style Rectangle call draws
// it: right and bottom are the first pixels outside.
QRect ExclusiveRect(int Left, int Top, int Right, int Bottom)
{
  // A QRect built from two points includes both of them, hence the minus one: corners 0,0 and
  // 10,10 cover pixels 0 to 9.
  return QRect(QPoint(Left, Top), QPoint(Right - 1, Bottom - 1));
}

} // namespace

TKXPPageImage::TKXPPageImage(TKXPPreviewControl& Control)
    : QWidget(nullptr), FControl(Control), FKeptPictures(new TKXPKeptPictures(this))
{
  connect(FKeptPictures, &TKXPKeptPictures::Ready, this, qOverload<>(&QWidget::update));
  // Without tracking, moves would arrive only while a button is held, and the cursor would not
  // follow Ctrl and Shift.
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent, false);
}

TKXPShadow& TKXPPageImage::Shadow()
{
  return FControl.Preview().Shadow();
}

const TKXPShadow& TKXPPageImage::Shadow() const
{
  return FControl.Preview().Shadow();
}

void TKXPPageImage::SetOutline(TColor Value)
{
  FOutline = Value;
  update();
}

bool TKXPPageImage::DrawingPictures() const
{
  return FKeptPictures->Drawing();
}

QRect TKXPPageImage::PageArea() const
{
  // One pixel further in than the gutter. With a gutter of 20 and a shadow of 5, an image 245 wide
  // gives an area over pixels 21 to 218, 198 wide.
  const int Inset = FGutter + 1;
  return ExclusiveRect(Inset, Inset, width() - Shadow().Width() - Inset, height() - Shadow().Width() - Inset);
}

void TKXPPageImage::paintEvent(QPaintEvent*)
{
  QPainter Painter(this);
  const int ShadowPx = Shadow().Width();
  const int Right = width() - ShadowPx;
  const int Bottom = height() - ShadowPx;
  const int G = FGutter;

  Painter.setPen(QPen(TColorToQColor(FOutline), 0));
  Painter.setBrush(Qt::white);
  // A stroked rectangle covers one pixel more than its size.
  Painter.drawRect(ExclusiveRect(G, G, Right - 1 - G, Bottom - 1 - G).adjusted(0, 0, -1, -1));

  // The page stretched into the sheet.
  TKXPPreview& Preview = FControl.Preview();
  const QRect Area = PageArea();
  const long double PageInches = Preview.PageWidth().AsInches();
  if (PageInches > 0 && Area.width() > 0 && Area.height() > 0) {
    // The clip and the shifted origin are for the page's own drawing only; the margin frame and
    // the shadow below use image coordinates again.
    Painter.save();
    Painter.setClipRect(Area);
    Painter.translate(Area.topLeft());
    // The resolution comes from the area's width alone and serves both directions: 198 pixels for
    // a page 8.25 inches wide draw at 24 pixels per inch.
    Preview.ActivePage().Render(Painter, static_cast<double>(Area.width() / PageInches), QPoint(0, 0), false,
                                FKeptPictures);
    Painter.restore();
  }

  const TKXPMargins& Margins = Preview.Margins();
  if (Margins.Visible()) {
    const long double Z = FControl.Zoom() / 100.0L;
    // A margin of 96 screen pixels at zoom 50 lies 48 pixels inside the image border.
    const auto Scaled = [Z](const TKXPValue& Value) { return static_cast<int>(Round(Value.AsScreenPixels() * Z)); };
    RecordToPen(Painter, Margins.Pen());
    Painter.setBrush(Qt::NoBrush);
    Painter.drawRect(ExclusiveRect(Scaled(Margins.Left()) + ImageBorderPx, Scaled(Margins.Top()) + ImageBorderPx,
                                   width() - ImageBorderPx - Scaled(Margins.Right()) - ShadowPx,
                                   height() - ImageBorderPx - Scaled(Margins.Bottom()) - ShadowPx)
                         .adjusted(0, 0, -1, -1));
  }

  if (Shadow().Visible()) {
    const QColor Shade = TColorToQColor(Shadow().Color());
    const int L = Area.left();
    const int T = Area.top();
    // QRect's right and bottom are the last pixels inside, so one more gives the first pixel past
    // the page.
    const int R = Area.right() + 1;
    const int B = Area.bottom() + 1;
    // This strip starts a shadow's width lower and takes the corner as well; the bottom strip
    // stops at R, so the two do not overlap.
    Painter.fillRect(ExclusiveRect(R, T + ShadowPx, R + ShadowPx, B + ShadowPx), Shade);
    Painter.fillRect(ExclusiveRect(L + ShadowPx, B, R, B + ShadowPx), Shade);
  }

  if (FDragging && FCursorState == KXPCrDragZoom) {
    Painter.setPen(QPen(Qt::black, 0, Qt::DotLine));
    Painter.setBrush(Qt::NoBrush);
    // A drag up or to the left leaves the rectangle with a negative size until it is normalized.
    Painter.drawRect(FZoomRect.normalized());
  }
}

bool TKXPPageImage::InsideGutter(QPoint P) const
{
  return P.x() > FGutter && P.x() < width() - FGutter && P.y() > FGutter && P.y() < height() - FGutter;
}

// Sets the cursor together with the state that the press, move and release handlers act on. The
// order of the tests is the precedence: the right button wins over Ctrl, and Ctrl over Shift.
void TKXPPageImage::UpdateCursor(Qt::MouseButtons Buttons, Qt::KeyboardModifiers Keys)
{
  if (FControl.Preview().PreviewState() != KXPIdle)
    return;
  const TKXPPreviewOptions& Options = FControl.Options;
  if (!FMouseOver) {
    unsetCursor();
    FCursorState = KXPCrDefault;
    return;
  }
  if ((Buttons & Qt::RightButton) && Options.AllowPanning) {
    setCursor(Qt::PointingHandCursor);
    FCursorState = KXPCrPanning;
  } else if ((Keys & Qt::ControlModifier) && Options.AllowDragZoom) {
    setCursor(MagnifierCursor(true));
    FCursorState = KXPCrDragZoom;
  } else if ((Keys & Qt::ShiftModifier) && Options.AllowMouseZoom) {
    setCursor(MagnifierCursor(false));
    FCursorState = KXPCrZoomOut;
  } else if (Options.AllowMouseZoom) {
    setCursor(MagnifierCursor(true));
    FCursorState = KXPCrZoomIn;
  }
}

TKXPPageMouse TKXPPageImage::PageMouse(const QMouseEvent& Event) const
{
  TKXPPageMouse Mouse;
  Mouse.Button = Event.button();
  Mouse.Keys = Event.modifiers();
  Mouse.Pixels = Event.position().toPoint() - QPoint(FGutter, FGutter);
  // PageImageSize scales by the same resolution, so a pixel maps back to its length on the page.
  const long double Ppi = ZoomedPpi(ScreenPixelsPerInch(), FControl.Zoom());
  Mouse.X = TKXPUnits::FromUnits(PixelsToHundredths(Mouse.Pixels.x(), Ppi));
  Mouse.Y = TKXPUnits::FromUnits(PixelsToHundredths(Mouse.Pixels.y(), Ppi));
  return Mouse;
}

void TKXPPageImage::enterEvent(QEnterEvent* Event)
{
  FMouseOver = true;
  UpdateCursor(QGuiApplication::mouseButtons(), Event->modifiers());
}

void TKXPPageImage::leaveEvent(QEvent*)
{
  FMouseOver = false;
  FCursorState = KXPCrDefault;
  unsetCursor();
}

void TKXPPageImage::mousePressEvent(QMouseEvent* Event)
{
  const QPoint P = Event->position().toPoint();
  if (!InsideGutter(P))
    return;
  // UpdateCursor resets the state to the default when the mouse is not over the page, so the flag
  // has to be set before it runs.
  FMouseOver = true;
  if (FControl.OnPageMouseDown)
    FControl.OnPageMouseDown(PageMouse(*Event));
  FStartClick = P;
  FStartGlobal = Event->globalPosition().toPoint();
  FStartScroll = QPoint(FControl.horizontalScrollBar()->value(), FControl.verticalScrollBar()->value());
  FZoomRect = QRect(P, QSize(0, 0));
  FDragging = true;
  // This fixes the mode for the whole drag, because moves leave the cursor alone while dragging:
  // letting go of Ctrl midway still ends in a zoom to the rectangle.
  UpdateCursor(Event->buttons(), Event->modifiers());
  // Only a left click in one of the two zoom states acts at once; panning and drag zoom wait for
  // the moves and the release.
  if (Event->button() != Qt::LeftButton || (FCursorState != KXPCrZoomIn && FCursorState != KXPCrZoomOut))
    return;
  if (FControl.Options.CenterOnMouseZoom) {
    // P is in pixels of the old zoom, so the scrolling comes before the zoom, which then keeps the
    // share scrolled. A click at 600 in a control 400 wide asks for a scroll value of 400.
    FControl.horizontalScrollBar()->setValue(P.x() - FControl.width() / 2);
    FControl.verticalScrollBar()->setValue(P.y() - FControl.height() / 2);
  }
  if (FCursorState == KXPCrZoomIn)
    FControl.ZoomIn();
  else
    FControl.ZoomOut();
  // The zoom is done at the press, so the moves up to the release must not count as a drag.
  FDragging = false;
}

void TKXPPageImage::mouseMoveEvent(QMouseEvent* Event)
{
  const QPoint P = Event->position().toPoint();
  // Outside the gutter the pan stands still, the rectangle keeps its last corner and the move
  // callback is not called.
  if (!InsideGutter(P)) {
    FMouseOver = false;
    if (FDragging && FCursorState == KXPCrDragZoom)
      update();
    return;
  }
  if (FControl.OnPageMouseMove)
    FControl.OnPageMouseMove(PageMouse(*Event));
  FMouseOver = true;
  if (!FDragging)
    UpdateCursor(Event->buttons(), Event->modifiers());
  if (!FDragging)
    return;
  // Any button starts a drag, so the one belonging to the mode is tested as well.
  if (FCursorState == KXPCrPanning && (Event->buttons() & Qt::RightButton)) {
    // The page follows the hand: the scroll moves back by the distance dragged.
    const QPoint Moved = Event->globalPosition().toPoint() - FStartGlobal;
    FControl.horizontalScrollBar()->setValue(FStartScroll.x() - Moved.x());
    FControl.verticalScrollBar()->setValue(FStartScroll.y() - Moved.y());
  } else if (FCursorState == KXPCrDragZoom && (Event->buttons() & Qt::LeftButton)) {
    FZoomRect.setBottomRight(P);
    update();
  }
}

void TKXPPageImage::mouseReleaseEvent(QMouseEvent* Event)
{
  const QPoint P = Event->position().toPoint();
  if (InsideGutter(P) && FControl.OnPageMouseUp)
    FControl.OnPageMouseUp(PageMouse(*Event));
  // Unlike the callback, this also runs when the button is let go outside the gutter, and the
  // rectangle then reaches to that point.
  if (FDragging && FCursorState == KXPCrDragZoom && Event->button() == Qt::LeftButton) {
    FZoomRect.setBottomRight(P);
    FinishDragZoom();
  }
  FDragging = false;
  // Reset first, so that the default stands if UpdateCursor returns early on a busy preview.
  FCursorState = KXPCrDefault;
  UpdateCursor(Event->buttons(), Event->modifiers());
  update();
}

void TKXPPageImage::FinishDragZoom()
{
  const QRect Rect = FZoomRect.normalized();
  // A click without a drag gives no rectangle to zoom to.
  if (Rect.width() <= 1 || Rect.height() <= 1)
    return;
  // The rectangle's start as a share of the page, taken before SetZoom resizes the image it is
  // measured on.
  const long double Fx = static_cast<long double>(Rect.left() - ImageBorderPx) / (width() - 2 * ImageBorderPx);
  const long double Fy = static_cast<long double>(Rect.top() - ImageBorderPx) / (height() - 2 * ImageBorderPx);
  // The smaller ratio lets the whole rectangle fit: 100 by 50 pixels in a control of 400 by 300
  // give 4 and 6, so zoom 20 becomes 80.
  const long double Factor = std::min(static_cast<long double>(FControl.width()) / Rect.width(),
                                      static_cast<long double>(FControl.height()) / Rect.height());
  FControl.SetZoom(static_cast<int>(Round(FControl.Zoom() * Factor)));
  QScrollBar* Horizontal = FControl.horizontalScrollBar();
  QScrollBar* Vertical = FControl.verticalScrollBar();
  // A scroll area's maximum is the image's size less the viewport's, so the sum is the image's
  // width at the new zoom. If the image fits, the maximum is 0 and the bar stays there.
  Horizontal->setValue(static_cast<int>(Round((Horizontal->maximum() + FControl.viewport()->width()) * Fx)) +
                       ImageBorderPx);
  Vertical->setValue(static_cast<int>(Round((Vertical->maximum() + FControl.viewport()->height()) * Fy)) +
                     ImageBorderPx);
}

// FOwnPreview is declared ahead of FPreview and so exists when FPreview is pointed at it. The page
// image comes last, as it reaches the preview through the control.
TKXPPreviewControl::TKXPPreviewControl(QWidget* Parent, TKXPPreview* APreview)
    : QScrollArea(Parent), FOwnPreview(APreview == nullptr ? std::make_unique<TKXPPreview>() : nullptr),
      FPreview(APreview == nullptr ? FOwnPreview.get() : APreview), FPageImage(new TKXPPageImage(*this))
{
  setWidgetResizable(false);
  setAlignment(Qt::AlignCenter);
  setWidget(FPageImage);
  setBackgroundRole(QPalette::Dark);
  resize(297, 210);
  // The hook holds a single function, so a preview serves one control at a time.
  FPreview->OnUpdatePreview = [this] { UpdatePreview(); };
  FPreview->Margins().OnRepaint = [this] { FPageImage->update(); };
  FPreview->Shadow().OnRepaint = [this] { FPageImage->update(); };
  UpdatePreview();
}

TKXPPreviewControl::~TKXPPreviewControl()
{
  // A preview passed in by the caller outlives the control, and the hooks hold a pointer to the
  // control.
  FPreview->OnUpdatePreview = nullptr;
  FPreview->Margins().OnRepaint = nullptr;
  FPreview->Shadow().OnRepaint = nullptr;
}

QSize TKXPPreviewControl::PageImageSize(int AZoom) const
{
  const long double Ppi = ZoomedPpi(ScreenPixelsPerInch(), AZoom);
  const int ShadowPx = FPageImage->Shadow().Width();
  const auto Extent = [&](const TKXPValue& Length) {
    // A side of 8 inches at 25 pixels per inch with a shadow of 5 comes to 200 + 40 + 5 = 245
    // pixels.
    return static_cast<int>(Round(Length.AsInches() * Ppi + 2 * ImageBorderPx)) + ShadowPx;
  };
  return QSize(Extent(FPreview->PageWidth()), Extent(FPreview->PageHeight()));
}

void TKXPPreviewControl::UpdatePreview()
{
  FPageImage->resize(PageImageSize(FZoom));
  // A resize to the same size paints nothing, so the repaint is asked for separately.
  FPageImage->update();
}

void TKXPPreviewControl::SetZoom(int Value)
{
  // A call made while a zoom is under way, for instance from OnZoom, is dropped and not queued.
  if (FPreview->PreviewState() != KXPIdle || FZooming)
    return;
  // std::clamp needs its bounds in order; with MaxZoom below MinZoom, MinZoom wins.
  const int Z = std::clamp(Value, MinZoom, std::max(MinZoom, MaxZoom));
  if (Z == FZoom)
    return;
  FZooming = true;
  FPreview->SetPreviewState(KXPZooming);
  // The view keeps the same share of the page scrolled past.
  const auto Share = [](const QScrollBar* Bar) {
    return Bar->maximum() > 0 ? static_cast<long double>(Bar->value()) / Bar->maximum() : 0.0L;
  };
  // Both shares are read before the resize moves the maxima. A value of 50 out of 200 is a
  // quarter, and comes back as 150 when the maximum grows to 600.
  const long double Fx = Share(horizontalScrollBar());
  const long double Fy = Share(verticalScrollBar());
  FPageImage->resize(PageImageSize(Z));
  horizontalScrollBar()->setValue(static_cast<int>(Round(horizontalScrollBar()->maximum() * Fx)));
  verticalScrollBar()->setValue(static_cast<int>(Round(verticalScrollBar()->maximum() * Fy)));
  const int Old = FZoom;
  // FZoom is set after this call, so Zoom() still gives the old value inside the handler.
  if (OnZoom)
    OnZoom(Old, Z);
  FZoom = Z;
  FPreview->SetPreviewState(KXPIdle);
  FZooming = false;
  FPreview->UpdatePreview();
}

void TKXPPreviewControl::ZoomIn()
{
  SetZoom(FZoom + ZoomIncrement);
}

void TKXPPreviewControl::ZoomOut()
{
  SetZoom(FZoom - ZoomIncrement);
}

// The zoom at which a page side plus both borders fills Available, rounded down so that it does
// not spill over. On a 96 pixel per inch screen 8.5 inches are 816 pixels, and 448 available give
// 408 / 816, or 50. A page without size keeps the present zoom; a control smaller than the borders
// gives a negative number, which SetZoom raises to MinZoom.
int TKXPPreviewControl::FitZoom(long double Available, long double PageInches) const
{
  const long double PagePx = PageInches * ScreenPixelsPerInch();
  if (PagePx <= 0)
    return FZoom;
  return static_cast<int>(std::trunc((Available - 2 * ImageBorderPx) / PagePx * 100));
}

void TKXPPreviewControl::FitWidth()
{
  SetZoom(FitZoom(width(), FPreview->PageWidth().AsInches()) - 5);
}

void TKXPPreviewControl::FitHeight()
{
  SetZoom(FitZoom(height(), FPreview->PageHeight().AsInches()));
}

void TKXPPreviewControl::FitWholePage()
{
  // The tighter of the two directions decides, so that both sides fit.
  SetZoom(std::min(FitZoom(width(), FPreview->PageWidth().AsInches()),
                   FitZoom(height(), FPreview->PageHeight().AsInches())));
}

void TKXPPreviewControl::resizeEvent(QResizeEvent* Event)
{
  QScrollArea::resizeEvent(Event);
  UpdatePreview();
}
