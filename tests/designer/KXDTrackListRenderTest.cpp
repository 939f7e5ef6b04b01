#include "ReferenceImages.h"
#include "ScreenAndPaper.h"
#include "document/KXDAutoCD.h"
#include "support/Oracles.h"

#include <QPainterPath>

#include <gtest/gtest.h>

namespace {

constexpr long double DiscMM = 116;
constexpr long double HoleMM = 41;

// One disc to a sheet: round, with a round hole in its middle.
TKXSheetInfo OneDisc()
{
  TKXSheetInfo Info;
  Info.LabelName = QStringLiteral("Disc");
  Info.SheetWidth = Info.SheetHeight = DiscMM;
  Info.LabelRows = Info.LabelCols = 1;
  Info.LabelStyle = TKXSheetStyle::stEllipse;
  Info.HoleStyle = TKXHoleStyle::hsEllipse;
  Info.HoleLeft = Info.HoleTop = (DiscMM - HoleMM) / 2;
  Info.HoleWidth = Info.HoleHeight = HoleMM;
  return Info;
}

// A disc page holding a track list of twenty tracks, placed below the hole
// as the MP3 tool places it: its last lines run past the disc's round edge.
class TDiscPage : public TScreenAndPaperPage {
public:
  TDiscPage() : TScreenAndPaperPage(QStringLiteral("Disc"), DiscMM, DiscMM)
  {
    // The whole disc in view at every zoom the test takes.
    Designer.resize(1000, 1000);
    TakeSheet(Designer.Page(), OneDisc());
    HideOutline();
    Tracks = Add<TKXAutoCD>(0, 0, 10, 10);
    Tracks->SetFont(QFont(QStringLiteral("Liberation Mono"), 11));
    QString Text = QStringLiteral("MP3 Files\r\n\r\n");
    for (int No = 1; No <= 20; ++No)
      Text += QStringLiteral("%1. A song with a long title / The Band  4:05:12\r\n").arg(No, 2);
    Tracks->SetCaption(Text);
    Tracks->PlaceAsNewList();
    Tracks->SetVisible(true);
  }

  // The disc at Ppi in an image whose origin lies at Origin on the page's pixel grid.
  QPainterPath DiscArea(double Ppi, QPoint Origin) const
  {
    QPainterPath Disc;
    Disc.addEllipse(QRectF(LabelArea(Ppi, Origin)));
    return Disc;
  }

  TKXAutoCD* Tracks = nullptr;
};

// Inked pixels of Image outside Disc, leaving out a band of two pixels along
// its edge where the edge's own pixels are shaded.
int InkOutside(const QImage& Image, const QPainterPath& Disc)
{
  QPainterPathStroker Band;
  Band.setWidth(4);
  const QPainterPath Edge = Band.createStroke(Disc);
  int Ink = 0;
  for (int y = 0; y < Image.height(); ++y)
    for (int x = 0; x < Image.width(); ++x) {
      const QPointF At(x + 0.5, y + 0.5);
      if (!Disc.contains(At) && !Edge.contains(At) && Image.pixelColor(x, y).lightness() < 200)
        ++Ink;
    }
  return Ink;
}

// A track list whose lines run past the disc's edge is cut at the edge on
// paper where the page cuts it, whether the page's own clipping is on or
// off, at every zoom; the printed PDF leaves nothing outside the disc.
TEST(TrackListRender, PaperCutsTheListAtTheDiscsEdgeAsThePageDoes)
{
  TDiscPage Page;
  const QRectF Box(static_cast<double>(Page.Tracks->ObjectLeftMM()), static_cast<double>(Page.Tracks->ObjectTopMM()),
                   static_cast<double>(Page.Tracks->ObjectWidthMM()),
                   static_cast<double>(Page.Tracks->ObjectHeightMM()));
  QPainterPath DiscMMPath;
  DiscMMPath.addEllipse(QRectF(0, 0, static_cast<double>(DiscMM), static_cast<double>(DiscMM)));
  ASSERT_FALSE(DiscMMPath.contains(Box)) << "the list reaches past the disc's edge";

  const struct {
    const char* Name;
    bool PageClipping;
    int Zoom;
  } Cases[] = {{"clipped", true, 100}, {"clipped", true, 150}, {"unclipped", false, 100}};
  for (const auto& Case : Cases) {
    SCOPED_TRACE(testing::Message() << Case.Name << " " << Case.Zoom);
    Page.Designer.SetClipping(Case.PageClipping);
    const auto Views =
        Page.ScreenAndPaperAt(Case.Zoom, {0, 0}, QStringLiteral("tracklist_%1").arg(QLatin1String(Case.Name)));
    const double Ppi = static_cast<double>(ZoomedPpi(96, Case.Zoom));
    const QPainterPath Disc = Page.DiscArea(Ppi, {0, 0}).translated(-Page.LabelArea(Ppi, {0, 0}).topLeft());
    EXPECT_EQ(InkOutside(Views.Shown, Disc), 0);
    EXPECT_EQ(InkOutside(Views.Paper, Disc), 0);
    EXPECT_LT(DifferingShare(Views.Shown, Views.Paper), 0.002);
  }

  REQUIRE_PROGRAM("pdftoppm", "poppler-utils");
  const QImage Printed = Page.PdfImage(96, QStringLiteral("tracklist_pdf"));
  ASSERT_FALSE(Printed.isNull());
  const QRect Label = Page.LabelArea(96, {0, 0});
  const QImage OnDisc = Printed.copy(Label);
  const QPainterPath Disc = Page.DiscArea(96, {0, 0}).translated(-Label.topLeft());
  EXPECT_EQ(InkOutside(OnDisc, Disc), 0);
  // The list is printed: its ink covers about as much of the disc as paper drawn here gives it.
  const auto Inked = [](const QImage& Image) {
    int Ink = 0;
    for (int y = 0; y < Image.height(); ++y)
      for (int x = 0; x < Image.width(); ++x)
        Ink += Image.pixelColor(x, y).lightness() < 200 ? 1 : 0;
    return Ink;
  };
  const int Drawn = Inked(Page.Paper(96, Label));
  EXPECT_NEAR(Inked(OnDisc), Drawn, Drawn / 5);
}

} // namespace
