#include "printengine/KXPKeptPictures.h"

#include "platform/Picture.h"

#include <QDeadlineTimer>
#include <QFutureWatcher>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPromise>
#include <QThreadPool>

#include <algorithm>
#include <cmath>

namespace {

// Where a kept image shows the same pixels as drawing there: images and
// windows under a painter that only moves.
bool DrawsPixelsAsKept(const QPainter& Painter)
{
  const int Device = Painter.device()->devType();
  const bool PixelDevice = Device == QInternal::Image || Device == QInternal::Widget || Device == QInternal::Pixmap;
  return PixelDevice && Painter.worldTransform().type() <= QTransform::TxTranslate;
}

qint64 PixelsOf(QSize Size)
{
  return qint64(Size.width()) * Size.height();
}

// An image shown within this time is not dropped, so that the pictures of
// one window never push each other out in turn.
constexpr qint64 RecentlyShownMs = 2000;

qint64 NowMs()
{
  return QDeadlineTimer::current().deadline();
}

// The size a picture shown in Size is kept at.
QSize KeptSize(QSize Size)
{
  if (PixelsOf(Size) <= TKXPKeptPictures::KeptImagePixels)
    return Size;
  const double Scale = std::sqrt(double(TKXPKeptPictures::KeptImagePixels) / double(PixelsOf(Size)));
  return QSize(int(Size.width() * Scale), int(Size.height() * Scale)).expandedTo(QSize(1, 1));
}

// A worker plays its own copy: playing a picture moves the read position of
// the data it shares with its copies.
std::shared_ptr<const QPicture> OwnCopy(const QPicture& Vectors)
{
  auto Copy = std::make_shared<QPicture>();
  Copy->setData(Vectors.data(), Vectors.size());
  Copy->setBoundingRect(Vectors.boundingRect());
  return Copy;
}

// Plays a recording without drawing, to learn whether it mixes what it draws
// with what lies beneath: a composition other than drawing over it.
class TMixingProbe : public QPaintDevice, private QPaintEngine {
public:
  explicit TMixingProbe(const QPicture& Vectors) : QPaintEngine(AllFeatures)
  {
    // Playing moves the read position of the data a picture shares.
    QPicture Own;
    Own.setData(Vectors.data(), Vectors.size());
    QPainter Painter(this);
    Own.play(&Painter);
  }

  bool Mixes() const { return FMixes; }

  QPaintEngine* paintEngine() const override { return const_cast<TMixingProbe*>(this); }

private:
  using QPaintEngine::drawEllipse;
  using QPaintEngine::drawLines;
  using QPaintEngine::drawPoints;
  using QPaintEngine::drawPolygon;
  using QPaintEngine::drawRects;

  int metric(PaintDeviceMetric Metric) const override
  {
    switch (Metric) {
    case PdmDepth:
      return 32;
    case PdmDevicePixelRatio:
      return 1;
    case PdmDevicePixelRatioScaled:
      return int(devicePixelRatioFScale());
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
      return 96;
    default:
      return 1000;
    }
  }
  bool begin(QPaintDevice*) override { return true; }
  bool end() override { return true; }
  void updateState(const QPaintEngineState& State) override
  {
    if ((State.state() & DirtyCompositionMode) && State.compositionMode() != QPainter::CompositionMode_SourceOver)
      FMixes = true;
  }
  void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
  void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
  void drawPath(const QPainterPath&) override {}
  void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
  void drawRects(const QRectF*, int) override {}
  void drawLines(const QLineF*, int) override {}
  void drawEllipse(const QRectF&) override {}
  void drawPoints(const QPointF*, int) override {}
  void drawTextItem(const QPointF&, const QTextItem&) override {}
  void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override {}
  Type type() const override { return User; }

  bool FMixes = false;
};

} // namespace

QImage DrawnPicture(const QPicture& Vectors, QSize Size, QPainter::RenderHints Hints)
{
  // Paper is white beneath a picture: one that mixes its colours with what
  // lies beneath is drawn over white, as on paper, into an image without
  // transparency that is shown multiplied with the page, so that where it
  // leaves the white the page shows through.
  const bool OverPaper = TMixingProbe(Vectors).Mixes();
  QImage Image(Size, OverPaper ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
  Image.fill(OverPaper ? Qt::white : Qt::transparent);
  QPainter Painter(&Image);
  Painter.setRenderHints(Hints);
  DrawVectorsInto(Painter, QRectF(QPointF(0, 0), QSizeF(Size)), Vectors);
  return Image;
}

TKXPKeptPictures::TKXPKeptPictures(QObject* Parent) : QObject(Parent) {}

TKXPKeptPictures::~TKXPKeptPictures() = default;

void TKXPKeptPictures::Draw(QPainter& Painter, const QRect& Box, const std::shared_ptr<const QPicture>& Vectors)
{
  if (!Vectors || Box.isEmpty())
    return;
  if (PixelsOf(Box.size()) <= DrawnAtOncePixels || !DrawsPixelsAsKept(Painter)) {
    DrawVectorsInto(Painter, Box, *Vectors);
    return;
  }
  const QPainter::RenderHints Hints = Painter.renderHints();
  TKept* Kept = Find(Vectors.get(), Box.size(), Hints);
  if (Kept == nullptr) {
    FKept.push_back({Vectors, Box.size(), Hints, QImage(), true, false, NowMs()});
    Kept = &FKept.back();
    Ask(Vectors.get(), Box.size(), Hints);
    Kept = Find(Vectors.get(), Box.size(), Hints);
  }
  Kept->LastUseMs = NowMs();
  const TKept* Shown = Kept->Pending ? AnyDrawnOf(Vectors.get()) : Kept;
  if (Shown == nullptr) {
    Painter.fillRect(Box, QColor(224, 224, 224));
    return;
  }
  const QPainter::CompositionMode Mode = Painter.compositionMode();
  if (!Shown->Image.hasAlphaChannel())
    Painter.setCompositionMode(QPainter::CompositionMode_Multiply);
  if (Shown->Image.size() == Box.size())
    Painter.drawImage(Box.topLeft(), Shown->Image);
  else
    Painter.drawImage(Box, Shown->Image);
  Painter.setCompositionMode(Mode);
}

bool TKXPKeptPictures::Drawing() const
{
  return std::any_of(FKept.begin(), FKept.end(), [](const TKept& Kept) { return Kept.Pending; });
}

TKXPKeptPictures::TKept* TKXPKeptPictures::Find(const QPicture* Vectors, QSize Size, QPainter::RenderHints Hints)
{
  const auto Found = std::find_if(FKept.begin(), FKept.end(), [&](const TKept& Kept) {
    return Kept.Vectors.get() == Vectors && Kept.Size == Size && Kept.Hints == Hints;
  });
  return Found == FKept.end() ? nullptr : &*Found;
}

const TKXPKeptPictures::TKept* TKXPKeptPictures::AnyDrawnOf(const QPicture* Vectors) const
{
  const TKept* Latest = nullptr;
  for (const TKept& Kept : FKept)
    if (Kept.Vectors.get() == Vectors && !Kept.Pending && (Latest == nullptr || Kept.LastUseMs > Latest->LastUseMs))
      Latest = &Kept;
  return Latest;
}

// A size asked for takes the place of those of the same picture still
// waiting, and waits itself while another is being drawn.
void TKXPKeptPictures::Ask(const QPicture* Vectors, QSize Size, QPainter::RenderHints Hints)
{
  const auto Asked = [&](const TKept& Kept) { return Kept.Size == Size && Kept.Hints == Hints; };
  std::erase_if(FKept, [&](const TKept& Kept) {
    return Kept.Vectors.get() == Vectors && Kept.Pending && !Kept.Running && !Asked(Kept);
  });
  const bool Busy = std::any_of(FKept.begin(), FKept.end(),
                                [&](const TKept& Kept) { return Kept.Vectors.get() == Vectors && Kept.Running; });
  if (!Busy)
    Start(*Find(Vectors, Size, Hints));
}

void TKXPKeptPictures::Start(TKept& Kept)
{
  Kept.Running = true;
  auto Promise = std::make_shared<QPromise<QImage>>();
  auto* Watcher = new QFutureWatcher<QImage>(this);
  connect(Watcher, &QFutureWatcherBase::finished, this,
          [this, Watcher, Vectors = Kept.Vectors, Size = Kept.Size, Hints = Kept.Hints] {
            if (TKept* Drawn = Find(Vectors.get(), Size, Hints))
              Drawn->Running = false;
            if (Watcher->future().resultCount() > 0)
              Take(Vectors, Size, Hints, Watcher->result());
            Watcher->deleteLater();
            StartNextOf(Vectors.get());
          });
  Watcher->setFuture(Promise->future());
  QThreadPool::globalInstance()->start(
      [Promise, Copy = OwnCopy(*Kept.Vectors), Size = KeptSize(Kept.Size), Hints = Kept.Hints] {
        Promise->start();
        Promise->addResult(DrawnPicture(*Copy, Size, Hints));
        Promise->finish();
      });
}

void TKXPKeptPictures::Take(const std::shared_ptr<const QPicture>& Vectors, QSize Size, QPainter::RenderHints Hints,
                            const QImage& Image)
{
  TKept* Kept = Find(Vectors.get(), Size, Hints);
  if (Kept == nullptr)
    return;
  Kept->Image = Image;
  Kept->Pending = false;
  Forget();
  emit Ready();
}

// The size asked for last of a picture no worker draws now.
void TKXPKeptPictures::StartNextOf(const QPicture* Vectors)
{
  TKept* Next = nullptr;
  for (TKept& Kept : FKept) {
    if (Kept.Vectors.get() != Vectors || !Kept.Pending)
      continue;
    if (Kept.Running)
      return;
    if (Next == nullptr || Kept.LastUseMs >= Next->LastUseMs)
      Next = &Kept;
  }
  if (Next != nullptr)
    Start(*Next);
}

void TKXPKeptPictures::Forget()
{
  // A picture only this object still holds belongs to nothing shown.
  std::erase_if(FKept, [](const TKept& Kept) { return !Kept.Pending && Kept.Vectors.use_count() == 1; });
  std::sort(FKept.begin(), FKept.end(), [](const TKept& A, const TKept& B) { return A.LastUseMs > B.LastUseMs; });
  qint64 Pixels = 0;
  const qint64 Now = NowMs();
  std::erase_if(FKept, [&Pixels, Now](const TKept& Kept) {
    if (Kept.Pending)
      return false;
    Pixels += PixelsOf(Kept.Image.size());
    return Pixels > KeptPixels && Now - Kept.LastUseMs > RecentlyShownMs;
  });
}
