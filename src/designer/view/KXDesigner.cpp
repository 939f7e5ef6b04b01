/*
 * Keeps one page model on screen and passes on what changes between the page, the sheet outline,
 * the rulers, the scroll bars and the host's events. The page owns the objects, resolution and
 * ruler unit, while the surface owns the zoom, the scroll position and the selection, so a page
 * can be swapped under a standing surface. Objects, paint box and clip region are held in client
 * pixels, which already have the scroll taken off. A change of zoom, scroll or page therefore has
 * to update the sheet first, then the ranges and rulers that are read from it. Painting goes
 * bottom up: background, outline, objects, then the shapes of a running gesture.
 */
#include "designer/view/KXDesigner.h"

#include "common/KXBarcodeService.h"
#include "common/KXLanguageResource.h"
#include "designer/view/KXDGrabHandles.h"
#include "designer/view/KXDMemoBox.h"
#include "designer/view/KXDObjectCreation.h"
#include "designer/view/KXDPaintBox.h"
#include "designer/view/KXDRuler.h"
#include "designer/view/KXDesignerGestures.h"
#include "designer/view/KXDesignerUndo.h"
#include "platform/Units.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

TKXDesigner::TKXDesigner(QWidget* Parent) : TKXDesigner(std::make_unique<TKXPageModel>(), nullptr, Parent) {}

TKXDesigner::TKXDesigner(TKXPageModel& Page, QWidget* Parent) : TKXDesigner(nullptr, &Page, Parent) {}

// The public constructors pass either an owned page or a document's page, and the other argument
// is null. FOwnPage is declared before FPage, so it already holds the page when FPage is taken
// from it.
TKXDesigner::TKXDesigner(std::unique_ptr<TKXPageModel> OwnPage, TKXPageModel* Shown, QWidget* Parent)
    : QAbstractScrollArea(Parent), FOwnPage(std::move(OwnPage)), FPage(FOwnPage ? FOwnPage.get() : Shown)
{
  // Made before AttachPage, which hands this undo view to the page.
  FUndoView = std::make_unique<TKXDesignerUndoView>(*this);
  AttachPage();
  setFrameStyle(QFrame::NoFrame);
  resize(400, 250);
  viewport()->setMouseTracking(true);
  // Qt no longer clears the background, so PaintClientArea must fill the whole area it is given.
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::StrongFocus);
  horizontalScrollBar()->setTracking(true);
  verticalScrollBar()->setTracking(true);
  horizontalScrollBar()->setSingleStep(20);
  verticalScrollBar()->setSingleStep(20);
  // The sheet comes before the label images, which are built on a reference to it.
  FSheet = std::make_unique<TKXSheet>(*this);
  FLabelImages = std::make_unique<TKXLabelImages>(*FPage, *FSheet);
  FKeptPictures = new TKXPKeptPictures(this);
  // A costly picture is drawn away from the window's thread; this repaint brings it onto the
  // surface once it is ready.
  connect(FKeptPictures, &TKXPKeptPictures::Ready, viewport(), qOverload<>(&QWidget::update));
  FClipboard = std::make_unique<TKXDesignerClipboard>(*this);
  FCreation = std::make_unique<TKXObjectCreation>(*this);
  FGestures = std::make_unique<TKXDesignerGestures>(*this);
  setFont(QFont(LanguageText(1), 10));
  // A new page shows shape 1, which without mixed records is a 0 x 0 label.
  SetMixLblNo(1);
}

TKXDesigner::~TKXDesigner()
{
  // The editor's text goes with the page: nothing is told of its end.
  FInPlaceEnded = nullptr;
  FInPlaceChanged = nullptr;
  if (FMemoBox) {
    FMemoBox->OnExit = nullptr;
    // OnExit is taken off first, so that the closing editor cannot call back into a surface that
    // is being destroyed.
    delete FMemoBox.data();
  }
  fGrabHandles.clear();
  // Done in the destructor's body, while the undo view and barcode service lent to the page still
  // exist; the members go only after it.
  DetachPage();
}

void TKXDesigner::AttachPage()
{
  FPage->SetView(this);
  FPage->Undo().SetView(FUndoView.get());
  FPage->SetBarcodeService(FBarcodeService.get());
}

void TKXDesigner::DetachPage()
{
  // A document's page outlives its view and forgets what the view lent it.
  FPage->SetBarcodeService(nullptr);
  FPage->Undo().SetView(nullptr);
  FPage->SetView(nullptr);
}

// The page is made on first use and kept, so later calls show the same one again.
void TKXDesigner::ShowOwnPage()
{
  if (!FOwnPage)
    FOwnPage = std::make_unique<TKXPageModel>();
  ShowPage(*FOwnPage);
}

// The order matters: the editor closes and the selection is stored while FPage is still the old
// page, then the page is swapped, and only then do sheet, clip region, strip, scroll range and
// rulers follow. The selection comes back last, when the handles can be laid over the new layout.
void TKXDesigner::ShowPage(TKXPageModel& Page)
{
  if (&Page == FPage)
    return;
  CloseInPlaceEditor();
  FSelectionLeft[FPage] = fSelectedObjects;
  fSelectedObjects.clear();
  fGrabHandles.clear();
  FGestures->ForgetAll();
  // PixelsPerInch asks the page, so it is read before the swap. A surface shown at 96 stays at 96
  // even if the new page was last set to 120.
  const int ShownPpi = PixelsPerInch();
  DetachPage();
  FPage = &Page;
  AttachPage();
  FPage->SetPixelsPerInch(ShownPpi);
  // The ruler unit belongs to the page, so the rulers take the new one; their zoom is the
  // surface's and stays as it is.
  if (FTopRuler)
    FTopRuler->SetRulerUnit(RulerUnit());
  if (FLeftRuler)
    FLeftRuler->SetRulerUnit(RulerUnit());
  FSheet->FollowPage();
  UpdateClipRgn();
  FLabelImages->ShowPage(Page);
  UpdateScrollRange();
  UpdateRulerIndents();
  if (const auto Left = FSelectionLeft.find(FPage); Left != FSelectionLeft.end()) {
    for (const TObjectOrGroup& Entry : StillOnPage(Left->second))
      AppendEntry(Entry);
    // The stored list is dropped once used, so it cannot be restored a second time after objects
    // have been deleted.
    FSelectionLeft.erase(Left);
  }
  viewport()->update();
  DoSelectedChange();
}

// Besides freeing the list, this keeps a later page allocated at the same address from being given
// a selection that was never its own.
void TKXDesigner::ForgetPage(const TKXPageModel& Page)
{
  FSelectionLeft.erase(&Page);
}

// Entries are matched by address against the page's groups or objects, and those that remain keep
// their order.
std::vector<TObjectOrGroup> TKXDesigner::StillOnPage(const std::vector<TObjectOrGroup>& Selection) const
{
  // The page may have changed while away: only what it still holds comes back.
  std::vector<TObjectOrGroup> Standing;
  for (const TObjectOrGroup& Entry : Selection) {
    bool Found = false;
    if (const TGroupInfo* Group = AsGroup(Entry)) {
      for (int i = 0; i < Groups().Count() && !Found; ++i)
        Found = Groups().GetItem(i) == Group;
    } else {
      const auto& All = Objects();
      Found = std::any_of(All.begin(), All.end(), [&](const auto& Object) { return Object.get() == AsObject(Entry); });
    }
    if (Found)
      Standing.push_back(Entry);
  }
  return Standing;
}

int TKXDesigner::HorzScrollPosition() const
{
  return horizontalScrollBar()->value();
}

int TKXDesigner::VertScrollPosition() const
{
  return verticalScrollBar()->value();
}

TKXPixelGrid TKXDesigner::PixelGrid() const
{
  return {PixelsPerInch(), FZoom, HorzScrollPosition(), VertScrollPosition(), FSheet->LeftMM(), FSheet->TopMM()};
}

void TKXDesigner::SetPixelsPerInch(int Value)
{
  FPage->SetPixelsPerInch(Value);
  if (FTopRuler)
    FTopRuler->SetPixelsPerInch(Value);
  if (FLeftRuler)
    FLeftRuler->SetPixelsPerInch(Value);
  FSheet->SetPaintBoxSize();
  viewport()->update();
}

// The surface owns the service and the page only borrows it, so the page's pointer is renewed with
// every change; null takes the service away.
void TKXDesigner::SetBarcodeService(std::unique_ptr<TKXBarcodeService> Service)
{
  FBarcodeService = std::move(Service);
  FPage->SetBarcodeService(FBarcodeService.get());
}

void TKXDesigner::SetServices(const TKXPageServices& Services)
{
  FPage->SetServices(Services);
  SetBarcodeService(Services.BarcodeFactory ? Services.BarcodeFactory(this) : nullptr);
}

// Zero and negative lengths give 0, so this suits sizes, not positions left of or above the
// origin. MM2PixelAtZoom has no such floor.
int TKXDesigner::Unit2Pixel(long double Value) const
{
  if (Value <= 0)
    return 0;
  return RulerUnitToPixels(Value, RulerUnit(), ZoomedPpi(PixelsPerInch(), FZoom));
}

long double TKXDesigner::Pixel2Unit(int Value) const
{
  if (Value <= 0)
    return 0;
  return PixelsToRulerUnit(Value, RulerUnit(), ZoomedPpi(PixelsPerInch(), FZoom));
}

int TKXDesigner::MM2PixelAtZoom(int AZoom, long double MM) const
{
  return MMToPixels(MM, ZoomedPpi(PixelsPerInch(), AZoom));
}

TKXGraphic* TKXDesigner::AdoptObject(std::unique_ptr<TKXGraphic> Object)
{
  TKXGraphic* Adopted = FPage->AdoptObject(std::move(Object));
  UpdateScrollRange();
  return Adopted;
}

// A pointer the page does not hold is ignored. Selection, handle and gestures let go of the object
// before the page releases it, so the host hears of the changed selection while the object still
// exists.
void TKXDesigner::DeleteObject(TKXGraphic* Object)
{
  const bool OnPage = std::any_of(FPage->Objects().begin(), FPage->Objects().end(),
                                  [Object](const std::unique_ptr<TKXGraphic>& Owned) { return Owned.get() == Object; });
  if (!OnPage)
    return;
  const auto Entry = std::find(fSelectedObjects.begin(), fSelectedObjects.end(), TObjectOrGroup(Object));
  if (Entry != fSelectedObjects.end()) {
    // Handles and selection run in parallel: the handle of entry 2 is handle 2. The index is taken
    // from Entry, so this must come before the erase that invalidates it.
    fGrabHandles.erase(fGrabHandles.begin() + (Entry - fSelectedObjects.begin()));
    fSelectedObjects.erase(Entry);
    DoSelectedChange();
  }
  FGestures->Forget(Object);
  FPage->ReleaseObject(Object);
}

void TKXDesigner::DeleteAll()
{
  FPage->DeleteAll();
  viewport()->update();
  // Last, so that the emptied page counts as unmodified whatever the deletion marked.
  SetModified(false);
}

void TKXDesigner::ClearLabels()
{
  FPage->ClearLabels();
  viewport()->update();
  SetModified(false);
}

// Called by the page before its objects go. Everything pointing at them is dropped here, without a
// selection event to the host.
void TKXDesigner::ObjectsDeleting()
{
  fSelectedObjects.clear();
  fGrabHandles.clear();
  FGestures->ForgetAll();
}

void TKXDesigner::ObjectsPlaced()
{
  // The scroll bars reach objects placed beyond the outline.
  UpdateScrollRange();
}

void TKXDesigner::Clear()
{
  FPage->Clear();
}

void TKXDesigner::PageCleared()
{
  FSheet->SetVisible(false);
  viewport()->update();
}

void TKXDesigner::SetZoom(int Value)
{
  if (Value == FZoom)
    return;
  // Set before anything else, as the conversions below read FZoom. The paint box is resized before
  // the scroll range, which is taken from its bounds.
  FZoom = Value;
  if (FTopRuler)
    FTopRuler->SetZoom(Value);
  if (FLeftRuler)
    FLeftRuler->SetZoom(Value);
  FSheet->SetPaintBoxSize();
  UpdateRulerIndents();
  UpdateScrollRange();
  viewport()->update();
  UpdateAllGrabHandles();
}

// With the outline hidden the extents become 0 and the indents keep their last values.
void TKXDesigner::UpdateRulerIndents()
{
  const bool Shown = FSheet->Visible();
  if (FTopRuler)
    FTopRuler->SetExtent(Shown ? MM2PixelAtZoom(FZoom, FSheet->WidthMM()) : 0);
  if (FLeftRuler)
    FLeftRuler->SetExtent(Shown ? MM2PixelAtZoom(FZoom, FSheet->HeightMM()) : 0);
  if (!Shown)
    return;
  if (FTopRuler)
    FTopRuler->SetIndent(MM2PixelAtZoom(FZoom, FSheet->LeftMM()));
  if (FLeftRuler)
    FLeftRuler->SetIndent(MM2PixelAtZoom(FZoom, FSheet->TopMM()));
}

void TKXDesigner::SetRulerUnit(TRulerUnit Value)
{
  if (Value != RulerUnit()) {
    FPage->SetRulerUnit(Value);
    if (FTopRuler)
      FTopRuler->SetRulerUnit(Value);
    if (FLeftRuler)
      FLeftRuler->SetRulerUnit(Value);
  }
  viewport()->update();
}

void TKXDesigner::SetShowRuler(bool Value)
{
  if (Value != FShowRuler) {
    FShowRuler = Value;
    if (FTopRuler)
      FTopRuler->setVisible(Value);
    if (FLeftRuler)
      FLeftRuler->setVisible(Value);
  }
  viewport()->update();
}

// The ruler is not owned, and null detaches it. A new ruler is brought up to the current
// resolution, zoom, scroll and unit here; its indent and extent come from UpdateRulerIndents.
void TKXDesigner::SetTopRuler(TKXRuler* Value)
{
  FTopRuler = Value;
  if (Value == nullptr)
    return;
  Value->SetPixelsPerInch(PixelsPerInch());
  Value->SetZoom(FZoom);
  Value->SetScroll(HorzScrollPosition());
  Value->SetRulerUnit(RulerUnit());
}

void TKXDesigner::SetLeftRuler(TKXRuler* Value)
{
  FLeftRuler = Value;
  if (Value == nullptr)
    return;
  Value->SetPixelsPerInch(PixelsPerInch());
  Value->SetZoom(FZoom);
  Value->SetScroll(VertScrollPosition());
  Value->SetRulerUnit(RulerUnit());
}

void TKXDesigner::SetShowSheet(bool Value)
{
  if (Value == FShowSheet)
    return;
  FShowSheet = Value;
  UpdateClipRgn();
}

void TKXDesigner::SetClipping(bool Value)
{
  if (Value == FClipping)
    return;
  FClipping = Value;
  viewport()->update();
}

void TKXDesigner::SetTextBorder(bool tbShow, int tbLength, TColor tbColor)
{
  FPage->SetTextBorder({tbShow, tbLength, tbColor});
  viewport()->update();
}

void TKXDesigner::SetColor(TColor Value)
{
  FColor = Value;
  viewport()->update();
}

void TKXDesigner::ModifiedChanged()
{
  // Every edit marks the page modified; the strip's picture of the label follows it.
  if (Modified() && !FFileLoad)
    FLabelImages->CurrentLabelToLabelImage();
  if (FEvents.ChangeModified)
    FEvents.ChangeModified(this);
}

// Takes client pixels. The rulers get them as they are, since they know the scroll, while the host
// gets millimetres with the scroll added: x 50 at scroll 46 is content pixel 96, which is 25.4 mm
// at 96 pixels per inch.
void TKXDesigner::SetMousePosition(int x, int y)
{
  if (FTopRuler)
    FTopRuler->SetMousePosition(x);
  if (FLeftRuler)
    FLeftRuler->SetMousePosition(y);
  if (FEvents.SetRulerPosition) {
    const long double Ppi = ZoomedPpi(PixelsPerInch(), FZoom);
    FEvents.SetRulerPosition(this, PixelsToMM(x + HorzScrollPosition(), Ppi),
                             PixelsToMM(y + VertScrollPosition(), Ppi));
  }
}

void TKXDesigner::InvalidateRect(const TRect& R)
{
  // One pixel more at the right and bottom, so that what is drawn on those edges is repainted too.
  viewport()->update(R.ToQRect().adjusted(0, 0, 1, 1));
}

// Uses the whole widget's width rather than the viewport's, so a scroll bar that appears or goes
// does not shift the centre. A centring size with either side at zero or below counts as not set.
int TKXDesigner::ClientWidthForCentring() const
{
  return FCentringSize.isEmpty() ? width() : FCentringSize.width();
}

int TKXDesigner::ClientHeightForCentring() const
{
  return FCentringSize.isEmpty() ? height() : FCentringSize.height();
}

void TKXDesigner::UpdateScrollRange()
{
  int Right = FSheet->PaintBox().Visible() ? FSheet->PaintBox().Bounds().Right : 0;
  int Bottom = FSheet->PaintBox().Visible() ? FSheet->PaintBox().Bounds().Bottom : 0;
  // The outline never starts before the origin, but objects may stick out
  // above or left of a label that fills the view: the bars reach them below
  // zero. They reach all of an object's ink, which may lie past its box.
  int Left = -HorzScrollPosition();
  // Minus the scroll position is where content pixel 0 lies in the client area, so the range
  // starts at 0 unless an object lies further out.
  int Top = -VertScrollPosition();
  for (const auto& Object : FPage->Objects()) {
    const TRect Bounds = Object->InkBounds();
    Right = std::max(Right, Bounds.Right);
    Bottom = std::max(Bottom, Bounds.Bottom);
    Left = std::min(Left, Bounds.Left);
    Top = std::min(Top, Bounds.Top);
  }
  // Bounds are client pixels; the range covers them in content pixels.
  const int FirstX = Left + HorzScrollPosition();
  const int FirstY = Top + VertScrollPosition();
  // In a 400 pixel wide viewport scrolled by 100, an object from client pixel -130 to 450 gives a
  // first position of -130 + 100 = -30 and a last of 450 + 100 - 400 = 150.
  const int LastX = std::max(0, Right + HorzScrollPosition() - viewport()->width());
  const int LastY = std::max(0, Bottom + VertScrollPosition() - viewport()->height());
  // A new range may clamp the bar's value and so scroll the surface through scrollContentsBy,
  // which shifts client positions. All four limits are therefore worked out beforehand.
  horizontalScrollBar()->setRange(FirstX, LastX);
  verticalScrollBar()->setRange(FirstY, LastY);
  horizontalScrollBar()->setPageStep(viewport()->width());
  verticalScrollBar()->setPageStep(viewport()->height());
}

void TKXDesigner::scrollContentsBy(int dx, int dy)
{
  // The paint box lies in client pixels and has to move with the content; the clip region, also in
  // client pixels, is rebuilt after it.
  FSheet->PaintBox().ScrollBy(dx, dy);
  UpdateClipRgn();
  // Moves the grab-handle windows along with the pixels.
  viewport()->scroll(dx, dy);
  DesignerScrolling();
}

void TKXDesigner::DesignerScrolling()
{
  if (FTopRuler)
    FTopRuler->SetScroll(HorzScrollPosition());
  if (FLeftRuler)
    FLeftRuler->SetScroll(VertScrollPosition());
}

void TKXDesigner::resizeEvent(QResizeEvent* Event)
{
  QAbstractScrollArea::resizeEvent(Event);
  UpdateScrollRange();
  if (FEvents.OnResize)
    FEvents.OnResize(this);
}

void TKXDesigner::wheelEvent(QWheelEvent* Event)
{
  // Some systems turn a wheel with Shift into a sideways delta.
  const QPoint Delta = Event->angleDelta();
  // A notch is 120, so 240 gives 2 steps and -120 gives -1. A delta below 120 gives 0 and is not
  // carried over to the next event.
  const int Steps = (Delta.y() != 0 ? Delta.y() : Delta.x()) / 120;
  if (Event->modifiers().testFlag(Qt::ControlModifier)) {
    if (FEvents.OnZoomWheel && Steps != 0)
      FEvents.OnZoomWheel(this, Steps);
    Event->accept();
    return;
  }
  // Shift turns the wheel sideways; a notch moves as many lines as the desktop says.
  QScrollBar* Bar = Event->modifiers().testFlag(Qt::ShiftModifier) ? horizontalScrollBar() : verticalScrollBar();
  // With a single step of 20 and 3 lines per notch, one notch away from the user lowers the value
  // by 60; the bar keeps the result within its range.
  Bar->setValue(Bar->value() - Bar->singleStep() * QApplication::wheelScrollLines() * Steps);
  Event->accept();
}

void TKXDesigner::PaintPlaceholder(QPainter& Painter, const QRect& Box)
{
  Painter.save();
  Painter.setPen(QPen(Qt::red, 0));
  Painter.setBrush(Qt::NoBrush);
  // An outline drawn with a one pixel pen reaches one pixel past the rectangle's width and height,
  // so the box is shrunk to keep the mark inside.
  const QRect Inner = Box.adjusted(0, 0, -1, -1);
  Painter.drawRect(Inner);
  Painter.drawLine(Inner.topLeft(), Inner.bottomRight());
  Painter.drawLine(Inner.topRight(), Inner.bottomLeft());
  Painter.restore();
}

void TKXDesigner::PaintClientArea(QPainter& Painter, const QRect& Area)
{
  Painter.fillRect(Area, TColorToQColor(FColor));
  TKXPaintBox& PaintBox = FSheet->PaintBox();
  if (PaintBox.Visible() && PaintBox.Bounds().ToQRect().intersects(Area))
    PaintBox.Paint(Painter);
  const double Ppi = static_cast<double>(ZoomedPpi(PixelsPerInch(), FZoom));
  const QPoint Scroll(HorzScrollPosition(), VertScrollPosition());
  for (const auto& Object : FPage->Objects()) {
    // Tested against the ink and not the box, as ink may reach past the box and would otherwise be
    // cut off at the edge of a repaint.
    if (!Object->Visible() || !Object->InkBounds().ToQRect().intersects(Area))
      continue;
    Object->DrawInk(Painter, Ppi, Scroll, FClipping, FKeptPictures);
    Object->PaintScreenMarks(Painter);
    if (Object->ShowsPlaceholder())
      PaintPlaceholder(Painter, Object->BoundsRect().ToQRect());
  }
  for (const TKXTrackingShape& Shape : FGestures->TrackingShapes()) {
    // A drag up or to the left gives swapped edges, which the box shapes need in order. The line
    // below uses the raw bounds instead, as sorting them would lose its slope.
    const TRect B = NormalizeRect(Shape.Bounds);
    Painter.save();
    // Inverting the pixels keeps the outline visible on any colour.
    Painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    // XOR with white flips every colour bit: a 0x999999 background shows the outline as 0x666666.
    QPen Pen(Qt::white, 0, Shape.Dotted ? Qt::DotLine : Qt::SolidLine);
    Painter.setPen(Pen);
    Painter.setBrush(Qt::NoBrush);
    const QRect R(B.Left, B.Top, B.Width() - 1, B.Height() - 1);
    switch (Shape.Kind) {
    case TKXTrackingKind::Rectangle:
      Painter.drawRect(R);
      break;
    case TKXTrackingKind::Line:
      Painter.drawLine(Shape.Bounds.Left, Shape.Bounds.Top, Shape.Bounds.Right, Shape.Bounds.Bottom);
      break;
    case TKXTrackingKind::Ellipse:
      Painter.drawEllipse(R);
      break;
    case TKXTrackingKind::RoundRect:
      // Qt takes radii while the shape holds full corner widths and heights, so a corner width of
      // 20 becomes a radius of 10.
      Painter.drawRoundedRect(R, Shape.RoundWidthPx / 2.0, Shape.RoundHeightPx / 2.0);
      break;
    }
    Painter.restore();
  }
}

bool TKXDesigner::DrawingPictures() const
{
  return FKeptPictures->Drawing();
}

void TKXDesigner::paintEvent(QPaintEvent* Event)
{
  QPainter Painter(viewport());
  PaintClientArea(Painter, Event->rect());
}

void TKXDesigner::DragAcceptFiles(bool Accept)
{
  setAcceptDrops(Accept);
  viewport()->setAcceptDrops(Accept);
}

// Only the presence of URLs is checked here; whether the first is a local file is decided at the
// drop.
void TKXDesigner::dragEnterEvent(QDragEnterEvent* Event)
{
  if (Event->mimeData()->hasUrls())
    Event->acceptProposedAction();
}

void TKXDesigner::dropEvent(QDropEvent* Event)
{
  const QList<QUrl> Urls = Event->mimeData()->urls();
  // If the first URL is not a local file the whole drop is left unaccepted, even when later ones
  // are local.
  if (Urls.isEmpty() || !Urls.first().isLocalFile())
    return;
  // Only the first file of a drop is taken, with its whole path.
  const QString FileName = Urls.first().toLocalFile();
  if (FEvents.OnDropFiles)
    FEvents.OnDropFiles(this, FileName);
  Event->acceptProposedAction();
}
