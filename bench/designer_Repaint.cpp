#include "designer/view/KXDObjectCreation.h"
#include "designer/view/KXDesigner.h"
#include "designer/view/KXDesignerGestures.h"
#include "document/KXDLabel.h"
#include "support/AddressStock.h"

#include <QImage>
#include <QPainter>
#include <QScrollBar>

#include <benchmark/benchmark.h>

namespace {

// A page of 500 small objects on an A4-sized label, half of them texts.
std::unique_ptr<TKXDesigner> MakePage(int Zoom)
{
  auto Designer = std::make_unique<TKXDesigner>();
  Designer->SetPixelsPerInch(96);
  Designer->resize(1280, 900);
  Designer->Page().FollowStoredOrientation();
  TKXSheetInfo Info;
  Info.LabelName = "A4";
  Info.SheetWidth = 210;
  Info.SheetHeight = 297;
  Info.LabelRows = Info.LabelCols = 1;
  TakeSheet(Designer->Page(), Info);
  for (int i = 0; i < 500; ++i) {
    // Texts between rectangles, rounded rectangles, ellipses, gradients and arrows in turn.
    static constexpr TObjectType Kinds[] = {TObjectType::otRect,     TObjectType::otLabel,   TObjectType::otRoundRect,
                                            TObjectType::otLabel,    TObjectType::otEllipse, TObjectType::otLabel,
                                            TObjectType::otGradRect, TObjectType::otLabel,   TObjectType::otArrow,
                                            TObjectType::otLabel};
    TKXGraphic* Object = Designer->AdoptObject(Designer->Creation().CreateObject(Kinds[i % 10]));
    Object->SetObjectBounds((i % 20) * 10, (i / 20) * 11, 8, 9);
    if (auto* Text = dynamic_cast<TKXCustomLabel*>(Object))
      Text->SetCaption(QStringLiteral("Text %1 한글 라벨").arg(i));
    else
      Object->SetBrush({0x4080FF, bsSolid});
  }
  Designer->SetZoom(Zoom);
  // At high zoom the label lies right of the window: scroll to its corner.
  Designer->horizontalScrollBar()->setValue(Designer->Unit2Pixel(Designer->Sheet().LeftMM()));
  Designer->verticalScrollBar()->setValue(Designer->Unit2Pixel(Designer->Sheet().TopMM()));
  return Designer;
}

void FullRepaint(benchmark::State& State)
{
  const auto Designer = MakePage(static_cast<int>(State.range(0)));
  QImage Page(Designer->viewport()->size(), QImage::Format_RGB32);
  for (auto _ : State) {
    QPainter Painter(&Page);
    Designer->PaintClientArea(Painter, Page.rect());
  }
}
BENCHMARK(FullRepaint)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond);

// One drag step: the move outline follows the mouse and only the area it
// covered and covers now is painted again.
void DragStep(benchmark::State& State)
{
  const auto Designer = MakePage(100);
  TKXGraphic* Dragged = Designer->Objects()[250].get();
  QImage Page(Designer->viewport()->size(), QImage::Format_RGB32);
  const QPoint Start = Dragged->BoundsRect().ToQRect().center();
  TKXDesignerGestures& Gestures = Designer->Gestures();
  Gestures.KXMouseDown(Qt::LeftButton, {}, Start.x(), Start.y(), Dragged->ObjectType());
  int Step = 0;
  for (auto _ : State) {
    ++Step;
    const TRect Before = Dragged->BoundsRect();
    Gestures.MoveTo(Start.x() + Step % 200, Start.y() + Step % 150);
    const QRect Changed = QRect(Before.Left - 2, Before.Top - 2, 260, 210);
    QPainter Painter(&Page);
    Painter.setClipRect(Changed);
    Designer->PaintClientArea(Painter, Changed);
  }
  Gestures.CancelGesture();
}
BENCHMARK(DragStep)->Unit(benchmark::kMicrosecond);

} // namespace
