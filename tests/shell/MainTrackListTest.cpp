#include "MainWindowPage.h"
#include "support/AnsweringFileChooser.h"
#include "support/ModalDialogs.h"
#include "support/Mp3Files.h"
#include "support/ScopedEnvironment.h"

#include "document/KXDAutoCD.h"
#include "editors/UReadMP3.h"

#include <QAbstractButton>
#include <QDir>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>

namespace {

class TrackListInTheMainWindow : public TMainWindowPage {};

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
    TestFileChooser().QueueChoice(Music.path());
    WhenDialogShows([](QDialog& Dialog) {
      auto& Reader = dynamic_cast<TfrmReadMP3&>(Dialog);
      Reader.btnReadMP3->click();
      Reader.btnOk->click();
    });
    const int Before = Designer->ObjectCount();
    Press("btnMp3");
    ASSERT_EQ(Designer->ObjectCount(), Before + 1);
    Designer->CloseInPlaceEditor();
    const auto* Tracks = dynamic_cast<const TKXAutoCD*>(Designer->Objects().back().get());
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
