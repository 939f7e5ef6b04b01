#include "MainWindowPage.h"
#include "support/AnsweringFileChooser.h"
#include "support/ModalDialogs.h"
#include "support/Mp3Files.h"
#include "support/Oracles.h"
#include "support/ScopedEnvironment.h"

#include "designer/view/KXDSheet.h"
#include "document/KXDAutoCD.h"
#include "editors/UReadMP3.h"
#include "platform/Units.h"
#include "shell/uPrnPreview.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSlider>
#include <QTemporaryDir>

#include <algorithm>

namespace {

class TrackListInTheMainWindow : public TMainWindowPage {
protected:
  // Reads the folder Music with the MP3 tool and takes the list; the track
  // list placed, its in-place editor closed.
  const TKXAutoCD* ReadTrackList(const QString& Music)
  {
    TestFileChooser().QueueChoice(Music);
    WhenDialogShows([](QDialog& Dialog) {
      auto& Reader = dynamic_cast<TfrmReadMP3&>(Dialog);
      Reader.btnReadMP3->click();
      Reader.btnOk->click();
    });
    const int Before = Page()->ObjectCount();
    Press("btnMp3");
    if (Page()->ObjectCount() != Before + 1)
      return nullptr;
    Page()->CloseInPlaceEditor();
    return dynamic_cast<const TKXAutoCD*>(Page()->Objects().back().get());
  }
};

bool IsText(QRgb Pixel)
{
  // Darker than the desk and the label's outline: the text's own ink.
  return qGray(Pixel) < 110;
}

// Where an image holds text: the box around its ink, and how many pixels are inked.
struct TInk {
  QRect Box;
  int Pixels = 0;
};

// The ink of Image within Area alone, or everywhere with none.
TInk InkOf(const QImage& Image, const QPainterPath& Area = {})
{
  TInk Ink;
  for (int y = 0; y < Image.height(); ++y)
    for (int x = 0; x < Image.width(); ++x)
      if (IsText(Image.pixel(x, y)) && (Area.isEmpty() || Area.contains(QPointF(x + 0.5, y + 0.5)))) {
        Ink.Box |= QRect(x, y, 1, 1);
        ++Ink.Pixels;
      }
  return Ink;
}

// The MP3 tool reads the folder the user chooses; OK places the list as a
// transparent text that opens for typing, and the selection tool returns.
TEST_F(TrackListInTheMainWindow, TheMP3ToolInsertsTheTrackListForEditing)
{
  QTemporaryDir Music;
  for (const char* Name : {"01 One.mp3", "02 Two.mp3", "03 Three.mp3"})
    Mp3Files::Write(QDir(Music.path()).filePath(Name), 5);
  Mp3Files::TagVersion1(QDir(Music.path()).filePath("02 Two.mp3"), "Second", "Band");
  TKXDesigner* Designer = AddPage(AddressStock());
  Window->show();
  TestFileChooser().QueueChoice(Music.path());
  QString Listed;
  WhenDialogShows([&Listed](QDialog& Dialog) {
    auto& Reader = dynamic_cast<TfrmReadMP3&>(Dialog);
    Reader.btnReadMP3->click();
    Listed = Reader.memMP3Dsp->toPlainText();
    Reader.btnOk->click();
  });
  Press("btnMp3");

  ASSERT_EQ(Designer->ObjectCount(), 1);
  const auto* Tracks = dynamic_cast<const TKXAutoCD*>(Designer->Objects().back().get());
  ASSERT_NE(Tracks, nullptr);
  ASSERT_EQ(Listed.count('\n'), 6);
  EXPECT_TRUE(Listed.contains(" 2.  Second / Band"));
  EXPECT_EQ(Tracks->Caption(), QString(Listed).replace('\n', "\r\n") + "\r\n");
  EXPECT_TRUE(Tracks->Transparent());
  EXPECT_EQ(Tracks->Alignment(), taLeftJustify);
  EXPECT_TRUE(Tracks->Editing);
  EXPECT_TRUE(Designer->InPlaceEditorOpen());
  EXPECT_EQ(Designer->DrawObjectType(), TObjectType::otNone);
  EXPECT_TRUE(Designer->Modified());
}

// An album tagged by a real tagger, in Latin-1 and in UTF-8, read by a
// Western user and, with Korean tags, by a Korean one: every name reads
// whole, the list is set in a monospaced font the machine has, its time
// column lines up, its box holds every line unwrapped and it lies below the
// disc's hole.
TEST_F(TrackListInTheMainWindow, AnAlbumsTagsGiveATidyListBelowTheHole)
{
  const struct {
    const char* Locale;
    int TagCodePage;
    std::vector<std::pair<QString, QString>> Tags;
  } Albums[] = {
      {"en_US.UTF-8",
       Mp3Files::Latin1Tags,
       {{"Café Olé", "Jürgen Müller"}, {"Über den Wolken", "Jürgen Müller"}, {"Ça ira", "Zoë"}}},
      {"en_US.UTF-8", Mp3Files::Utf8Tags, {{"Café Olé", "Jürgen Müller"}, {"Über den Wolken", "Zoë"}}},
      // "황홀" in code page 949 is valid UTF-8 as well, and reads as Korean.
      {"ko_KR.UTF-8",
       949,
       {{QStringLiteral("아침 이슬"), QStringLiteral("김민기")},
        {QStringLiteral("황홀"), QStringLiteral("김민기")},
        {"Morning", "The Band"}}},
  };
  StartOnChosenStock("Avery", "CD/DVD Labels", "8676");
  ASSERT_FALSE(HasFatalFailure());
  TKXDesigner* Designer = Page();
  const TKXLabelClipShape Disc = Designer->Page().LabelClipShape();
  ASSERT_NE(Disc.InnerType, ctNone) << "a disc has a hole";
  for (const auto& Album : Albums) {
    SCOPED_TRACE(testing::Message() << Album.Locale << " " << Album.TagCodePage);
    const TScopedLocaleEnvironment User(Album.Locale);
    QTemporaryDir Music;
    int No = 0;
    for (const auto& [Title, Artist] : Album.Tags) {
      const QString File = QDir(Music.path()).filePath(QStringLiteral("%1.mp3").arg(++No, 2, 10, QLatin1Char('0')));
      Mp3Files::Write(File, 40 * No);
      Mp3Files::TagVersion1(File, Title, Artist, Album.TagCodePage);
    }
    const TKXAutoCD* Tracks = ReadTrackList(Music.path());
    ASSERT_NE(Tracks, nullptr);

    // The heading, an empty line, the rule, an empty line, then the tracks.
    const QStringList Lines = Tracks->Caption().split("\r\n");
    ASSERT_EQ(Lines.size(), 5 + static_cast<int>(Album.Tags.size()));
    QList<qsizetype> TimeColumns;
    for (int Track = 0; Track < static_cast<int>(Album.Tags.size()); ++Track) {
      const QString& Line = Lines[4 + Track];
      EXPECT_TRUE(Line.contains(Album.Tags[Track].first + " / " + Album.Tags[Track].second)) << Line.toStdString();
      EXPECT_FALSE(Line.contains(QChar::ReplacementCharacter));
      // A Korean syllable takes two columns of a monospaced font.
      const QString BeforeTime = Line.left(Line.indexOf(QStringLiteral("0:0")));
      TimeColumns << BeforeTime.size() + BeforeTime.count(QRegularExpression(QStringLiteral("\\p{Hangul}")));
    }
    EXPECT_EQ(TimeColumns.count(TimeColumns.front()), TimeColumns.size()) << "the times line up";

    const QFont Font(Tracks->FontName());
    EXPECT_TRUE(QFontDatabase::hasFamily(Tracks->FontName())) << Tracks->FontName().toStdString();
    const QFontMetrics Monospaced(Font);
    EXPECT_EQ(Monospaced.horizontalAdvance('i'), Monospaced.horizontalAdvance('M')) << Tracks->FontName().toStdString();
    for (const QString& Line : Lines)
      EXPECT_TRUE(std::any_of(Tracks->DisplayLines().begin(), Tracks->DisplayLines().end(),
                              [&Line](const QString& Shown) { return Shown.trimmed() == Line.trimmed(); }))
          << "wrapped: " << Line.toStdString();
    EXPECT_GE(Tracks->ObjectTopMM(), Disc.HoleTop + Disc.HoleHeight);
    EXPECT_NEAR(Tracks->ObjectLeftMM() + Tracks->ObjectWidthMM() / 2, Disc.Width / 2, 0.5);
    Designer->RemoveSelectedObject();
  }
}

// A long album's list on a CD stock runs past the disc's round edge. The
// print window's PDF, with its clipping options as they come, cuts it at the
// disc's edge where the page does: the same lines, each as long as the page
// shows it, and no ink outside the disc.
TEST_F(TrackListInTheMainWindow, APrintedListIsCutAtTheDiscsEdgeAsThePageShowsIt)
{
  REQUIRE_PROGRAM("pdftoppm", "poppler-utils");
  StartOnChosenStock("Avery", "CD/DVD Labels", "8676");
  ASSERT_FALSE(HasFatalFailure());
  QTemporaryDir Music;
  for (int No = 1; No <= 20; ++No) {
    const QString File = QDir(Music.path()).filePath(QStringLiteral("%1.mp3").arg(No, 2, 10, QLatin1Char('0')));
    Mp3Files::Write(File, 40);
    Mp3Files::TagVersion1(File, QStringLiteral("A song with a long title"), QStringLiteral("The Band"));
  }
  const TKXAutoCD* Tracks = ReadTrackList(Music.path());
  ASSERT_NE(Tracks, nullptr);
  const TKXLabelClipShape Disc = Page()->Page().LabelClipShape();
  const auto MMRect = [](long double L, long double T, long double W, long double H) {
    return QRectF(static_cast<double>(L), static_cast<double>(T), static_cast<double>(W), static_cast<double>(H));
  };
  QPainterPath DiscMM;
  DiscMM.addEllipse(MMRect(0, 0, Disc.Width, Disc.Height));
  ASSERT_FALSE(DiscMM.contains(
      MMRect(Tracks->ObjectLeftMM(), Tracks->ObjectTopMM(), Tracks->ObjectWidthMM(), Tracks->ObjectHeightMM())))
      << "the list runs past the disc's edge";

  // The page at 100 per cent without the list's handles, as the user sees it.
  Window->findChild<QSlider*>("ZoomBar")->setValue(100);
  ASSERT_EQ(Page()->Zoom(), 100);
  Page()->UnselectAll();
  QCoreApplication::processEvents();
  const QImage Screen = Page()->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const TKXSheet& Label = Page()->Sheet();
  const QRect ShownLabel(
      QPoint(Page()->MM2PixelAtZoom(100, Label.LeftMM()) - Page()->horizontalScrollBar()->value(),
             Page()->MM2PixelAtZoom(100, Label.TopMM()) - Page()->verticalScrollBar()->value()),
      QSize(Page()->MM2PixelAtZoom(100, Label.WidthMM()), Page()->MM2PixelAtZoom(100, Label.HeightMM())));
  ASSERT_TRUE(Screen.rect().contains(ShownLabel));
  const QImage Shown = Screen.copy(ShownLabel);

  QTemporaryDir Output;
  const QString Pdf = Output.filePath(QStringLiteral("tracks.pdf"));
  ASSERT_TRUE(PrintToPdf(Pdf, [](TfrmPrnPreview& Print) {
    EXPECT_FALSE(Print.cbClipping->isChecked()) << "the clipping options as they come";
    Print.cbPrnLine->setChecked(false);
  }));
  const double Ppi = static_cast<double>(ZoomedPpi(Page()->PixelsPerInch(), 100));
  const QImage Sheet = PdfPageImage(Pdf, Ppi).convertToFormat(QImage::Format_RGB32);
  ASSERT_FALSE(Sheet.isNull());
  // The list on the page: the disc below its hole, without the outlines of
  // the edge and the hole and the shadow the desk gives the disc.
  QPainterPath ShownDisc;
  ShownDisc.addEllipse(QRectF(Shown.rect()).adjusted(5, 5, -5, -5));
  QPainterPath BelowTheHole;
  BelowTheHole.addRect(
      QRectF(Shown.rect()).adjusted(0, Page()->MM2PixelAtZoom(100, Label.HoleTop() + Label.HoleHeight()) + 3, 0, 0));
  const TInk OnScreen = InkOf(Shown, ShownDisc.intersected(BelowTheHole));
  // The sheet holds the list alone: the disc lies where the list's heading
  // and rule, which no edge cuts, put it.
  const TInk OnPaper = InkOf(Sheet);
  ASSERT_GT(OnScreen.Pixels, 0);
  ASSERT_GT(OnPaper.Pixels, 0);
  const QRect PrintedLabel =
      ShownLabel.translated(-ShownLabel.topLeft() - OnScreen.Box.topLeft() + OnPaper.Box.topLeft());
  ASSERT_TRUE(Sheet.rect().contains(PrintedLabel));
  const QImage Paper = Sheet.copy(PrintedLabel);
  QDir().mkpath(VM_TEST_OUTPUT_DIR);
  Shown.save(VM_TEST_OUTPUT_DIR "/shell_TrackListAtTheEdge_screen.png");
  Paper.save(VM_TEST_OUTPUT_DIR "/shell_TrackListAtTheEdge_paper.png");

  // Nothing of the sheet is inked outside the disc but for its edge's own pixels.
  QPainterPath DiscPx;
  DiscPx.addEllipse(QRectF(PrintedLabel).adjusted(-2, -2, 2, 2));
  int InkOutside = 0;
  for (int y = 0; y < Sheet.height(); ++y)
    for (int x = 0; x < Sheet.width(); ++x)
      if (IsText(Sheet.pixel(x, y)) && !DiscPx.contains(QPointF(x + 0.5, y + 0.5)))
        ++InkOutside;
  EXPECT_EQ(InkOutside, 0);
  // The list ends where the disc's edge cuts it on the page, and paper holds about as much of it.
  const TInk OnDisc = InkOf(Paper);
  EXPECT_NEAR(OnDisc.Box.bottom(), OnScreen.Box.bottom(), 3);
  EXPECT_NEAR(OnDisc.Box.right(), OnScreen.Box.right(), 3);
  EXPECT_NEAR(OnDisc.Pixels, OnScreen.Pixels, OnScreen.Pixels / 5);
}

TEST_F(TrackListInTheMainWindow, CancelLeavesNoObjectAndTheSelectionTool)
{
  TKXDesigner* Designer = AddPage(AddressStock());
  Window->show();
  WhenDialogShows([](QDialog& Dialog) { Dialog.findChild<QPushButton*>("btnCancel")->click(); });
  Press("btnMp3");
  EXPECT_EQ(Designer->ObjectCount(), 0);
  EXPECT_EQ(Designer->DrawObjectType(), TObjectType::otNone);
  EXPECT_FALSE(Window->findChild<QAbstractButton*>("btnMp3")->isChecked());
}

} // namespace
