#include "document/KXDAutoCD.h"
#include "editors/KXMP3Tracks.h"
#include "editors/UReadMP3.h"
#include "platform/Registry.h"
#include "platform/UserCodePage.h"
#include "support/AnsweringFileChooser.h"
#include "support/AnsweringMessagePresenter.h"
#include "support/Mp3Files.h"
#include "support/ScopedEnvironment.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

const QString Korean = QStringLiteral("아침 이슬");
const QString KoreanArtist = QStringLiteral("김민기");

void WriteBytes(const QString& Path, const QByteArray& Bytes)
{
  QFile File(Path);
  ASSERT_TRUE(File.open(QIODevice::WriteOnly));
  File.write(Bytes);
}

QByteArray ReadBytes(const QString& Path)
{
  QFile File(Path);
  return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray();
}

class ReadMP3 : public testing::Test {
protected:
  void SetUp() override { SetRegistryFolder(FSettings.path()); }
  void TearDown() override { SetRegistryFolder(QString()); }

  QString Path(const QString& Name) const { return QDir(FFolder.path()).filePath(Name); }

  // One file of every kind the reader meets, named so that they sort in this order.
  void WriteEveryKind()
  {
    Mp3Files::Write(Path("01 Tagged.mp3"), 10);
    Mp3Files::TagVersion1(Path("01 Tagged.mp3"), QStringLiteral("Morning"), QStringLiteral("The Band"));
    Mp3Files::Write(Path("02.Song.mp3"), 5);
    Mp3Files::Write(Path("03 Korean.mp3"), 3);
    Mp3Files::TagVersion1(Path("03 Korean.mp3"), Korean, KoreanArtist, 949);
    // A tag cut short by a copy that stopped early is no tag.
    Mp3Files::Write(Path("04 Cut.mp3"), 10);
    Mp3Files::TagVersion1(Path("04 Cut.mp3"), QStringLiteral("Lost"), QStringLiteral("Lost"));
    WriteBytes(Path("04 Cut.mp3"), ReadBytes(Path("04 Cut.mp3")).chopped(20));
    WriteBytes(Path("05 Short.mp3"), QByteArray("TAG") + QByteArray(60, 'A'));
    WriteBytes(Path("06 Noise.MP3"), QByteArray("no audio at all ").repeated(200));
    Mp3Files::Write(Path("07 Version2.mp3"), 4);
    Mp3Files::TagVersion2(Path("07 Version2.mp3"), QStringLiteral("Only in v2"), QStringLiteral("Someone"));
    WriteBytes(Path("notes.txt"), "not a track");
  }

  QTemporaryDir FFolder;
  QTemporaryDir FSettings;
  // Korean tags are read as a Korean user's program reads them.
  TScopedLocaleEnvironment FLocale{"ko_KR.UTF-8"};
};

TEST(MP3TimeText, MinutesSecondsAndHundredths)
{
  const struct {
    int MS;
    const char* Text;
  } Cases[] = {{0, "0:00:00"},      {5, "0:00:00"},     {45, "0:00:04"},     {61045, "1:01:04"},
               {245123, "4:05:12"}, {59999, "0:59:99"}, {600000, "10:00:00"}};
  for (const auto& Case : Cases)
    EXPECT_EQ(MP3TimeText(Case.MS), QLatin1String(Case.Text)) << Case.MS;
}

// Title and artist come from a version-1 tag in the legacy code page, else
// the name up to its first full stop and "Non Artist"; a file that is no
// MPEG audio has no time.
TEST_F(ReadMP3, EveryKindOfFileGivesItsTrack)
{
  WriteEveryKind();
  const QStringList Files = MP3FilesOf(FFolder.path());
  ASSERT_EQ(Files.size(), 7);
  EXPECT_TRUE(Files[5].endsWith(QStringLiteral("06 Noise.MP3")));
  std::vector<TCDContent> Read;
  for (const QString& File : Files)
    Read.push_back(*ReadMP3Track(File, static_cast<int>(Read.size()) + 1));
  const std::vector<TCDContent> Expected = {
      {"1", "Morning", "The Band", "0:00:24"},      {"2", "02", "Non Artist", "0:00:12"},
      {"3", Korean, KoreanArtist, "0:00:07"},       {"4", "04 Cut", "Non Artist", Read[3].Time},
      {"5", "05 Short", "Non Artist", "MCI Error"}, {"6", "06 Noise", "Non Artist", "MCI Error"},
      {"7", "07 Version2", "Non Artist", "0:00:09"}};
  for (size_t Index = 0; Index < Expected.size(); ++Index) {
    EXPECT_EQ(Read[Index].No, Expected[Index].No);
    EXPECT_EQ(Read[Index].Song_Title, Expected[Index].Song_Title) << Index;
    EXPECT_EQ(Read[Index].Artist, Expected[Index].Artist) << Index;
    EXPECT_EQ(Read[Index].Time, Expected[Index].Time) << Index;
  }
  // The frames of the cut file still play.
  EXPECT_TRUE(Read[3].Time.startsWith(QStringLiteral("0:00:2"))) << Read[3].Time.toStdString();
  EXPECT_FALSE(ReadMP3Track(Path("gone.mp3"), 8));
}

// A Korean title that fills its 30 bytes and is cut inside a character loses
// that half character, not the whole title.
TEST_F(ReadMP3, ATitleCutInsideACharacterKeepsTheWholeOnes)
{
  Mp3Files::Write(Path("Long.mp3"), 2);
  Mp3Files::TagVersion1(Path("Long.mp3"), QStringLiteral("a") + QString(15, QChar(0xB098)), QStringLiteral("x"), 949);
  const std::optional<TID3v1Names> Names = ReadID3v1Names(Path("Long.mp3"));
  ASSERT_TRUE(Names);
  EXPECT_EQ(Names->Title, QStringLiteral("a") + QString(14, QChar(0xB098)));
}

// Each combination of the column boxes, the widths counted in the columns a
// monospaced font gives (a Korean syllable takes two).
TEST(UserCodePage, TheLocaleGivesItsLanguagesWindowsCodePage)
{
  const struct {
    const char* Locale;
    int CodePage;
  } Cases[] = {{"ko_KR.UTF-8", 949},
               {"ko_KR.eucKR", 949},
               {"en_GB.UTF-8", 1252},
               {"de_DE.ISO-8859-1", 1252},
               {"C.UTF-8", 1252},
               {"POSIX", 1252},
               {"", 1252},
               {"ja_JP.UTF-8", 932},
               {"zh_CN.UTF-8", 936},
               {"zh_TW.Big5", 950},
               {"ru_RU.UTF-8", 1251},
               {"pl_PL", 1250},
               {"el_GR.UTF-8", 1253},
               {"sr_RS@latin", 1251}};
  for (const auto& Case : Cases)
    EXPECT_EQ(CodePageOfLocale(QLatin1String(Case.Locale)), Case.CodePage) << Case.Locale;
  const TScopedLocaleEnvironment Korean("ko_KR.UTF-8");
  EXPECT_EQ(UserCodePage(), 949);
  const TScopedLocaleEnvironment Western("fr_FR.UTF-8");
  EXPECT_EQ(UserCodePage(), 1252);
}

// Tags as taggers write them: TagLib's own Latin-1, UTF-8, and the Korean
// code page of Korean players. Each reads back whole under the locale of its
// user, and UTF-8 under any locale; a UTF-8 title cut by the tag's 30 bytes
// inside a letter loses that letter only. Under a Korean locale a name valid
// in code page 949 reads in it even where its bytes are valid UTF-8 too
// ("황홀" is "ȲȦ" as UTF-8), and UTF-8 where 949 cannot read them.
TEST_F(ReadMP3, TagsFromARealTaggerReadInTheUsersCodePage)
{
  const QString Long = QStringLiteral("Übermäßig schöne Grüße übär");
  const struct {
    const char* Locale;
    int TagCodePage;
    QString Title;
    QString Artist;
    QString ReadTitle;
  } Cases[] = {
      {"en_GB.UTF-8", Mp3Files::Latin1Tags, "Café Olé", "Jürgen Müller", "Café Olé"},
      {"C.UTF-8", Mp3Files::Latin1Tags, "Über den Wolken", "Jürgen Müller", "Über den Wolken"},
      {"de_DE.UTF-8", Mp3Files::Utf8Tags, "Über den Wolken", "Jürgen Müller", "Über den Wolken"},
      {"de_DE.UTF-8", Mp3Files::Utf8Tags, Long, "Jürgen Müller", QStringLiteral("Übermäßig schöne Grüße")},
      {"ko_KR.UTF-8", 949, Korean, KoreanArtist, Korean},
      {"ko_KR.UTF-8", Mp3Files::Utf8Tags, Korean, KoreanArtist, Korean},
      {"ko_KR.UTF-8", 949, QStringLiteral("황홀"), QStringLiteral("황홀"), QStringLiteral("황홀")},
      {"ko_KR.UTF-8", Mp3Files::Utf8Tags, QStringLiteral("황홀"), QStringLiteral("황홀"), QStringLiteral("황홀")},
      {"ko_KR.UTF-8", Mp3Files::Latin1Tags, "Morning", "The Band", "Morning"},
  };
  ASSERT_GT(Long.toUtf8().size(), 30);
  int No = 0;
  for (const auto& Case : Cases) {
    SCOPED_TRACE(testing::Message() << Case.Locale << " " << Case.TagCodePage << " " << Case.Title.toStdString());
    const QString File = Path(QStringLiteral("%1.mp3").arg(++No));
    Mp3Files::Write(File, 2);
    Mp3Files::TagVersion1(File, Case.Title, Case.Artist, Case.TagCodePage);
    const TScopedLocaleEnvironment User(Case.Locale);
    const std::optional<TCDContent> Track = ReadMP3Track(File, No);
    ASSERT_TRUE(Track);
    EXPECT_EQ(Track->Song_Title, Case.ReadTitle);
    EXPECT_EQ(Track->Artist, Case.Artist);
  }
}

TEST(TrackListLines, EveryColumnCombinationLinesUp)
{
  const std::vector<TCDContent> Tracks = {{"1", "Morning", "The Band", "0:00:24"},
                                          {"2", "02", "Non Artist", "0:00:12"},
                                          {"3", Korean, KoreanArtist, "MCI Error"}};
  const QStringList Head = {"MP3 Files", "", QString(37, QLatin1Char('=')), ""};
  const struct {
    TTrackColumns Columns;
    QStringList Lines;
  } Cases[] = {
      {{true, true, true},
       {" 1.  Morning / The Band     0:00:24 ", " 2.  02 / Non Artist        0:00:12 ",
        " 3.  아침 이슬 / 김민기     MCI Error"}},
      {{true, true, false},
       {" 1.  Morning / The Band    ", " 2.  02 / Non Artist       ", " 3.  아침 이슬 / 김민기    "}},
      {{true, false, true}, {" 1.  Morning   0:00:24 ", " 2.  02        0:00:12 ", " 3.  아침 이슬 MCI Error"}},
      {{true, false, false}, {" 1.  Morning  ", " 2.  02       ", " 3.  아침 이슬"}},
      {{false, true, true}, {" 1.  The Band   0:00:24 ", " 2.  Non Artist 0:00:12 ", " 3.  김민기     MCI Error"}},
      {{false, true, false}, {" 1.  The Band           ", " 2.  Non Artist         ", " 3.  김민기             "}},
      {{false, false, true}, {" 1.             0:00:24 ", " 2.             0:00:12 ", " 3.             MCI Error"}},
      {{false, false, false}, {"", "", ""}},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(testing::Message() << Case.Columns.Title << Case.Columns.Artist << Case.Columns.Time);
    EXPECT_EQ(TrackListLines(Tracks, Case.Columns), Head + Case.Lines);
  }
}

TEST(TrackListLines, NumbersAreRightAlignedToTwoPlaces)
{
  std::vector<TCDContent> Tracks;
  for (int No = 1; No <= 10; ++No)
    Tracks.push_back({QString::number(No), "T", "A", "0:00:01"});
  const QStringList Lines = TrackListLines(Tracks, {});
  ASSERT_EQ(Lines.size(), 14);
  EXPECT_TRUE(Lines[4].startsWith(" 1. "));
  EXPECT_TRUE(Lines[12].startsWith(" 9. "));
  EXPECT_TRUE(Lines[13].startsWith("10. "));
  EXPECT_EQ(Lines[4].size(), Lines[13].size());
}

// The user chooses the folder; the list, progress and folder box follow.
TEST_F(ReadMP3, TheChosenFolderIsReadIntoTheList)
{
  WriteEveryKind();
  TfrmReadMP3 Dialog;
  TKXTrackListFields Shown;
  Shown.Caption = QStringLiteral("MP3 automatic reading Registration information");
  Dialog.Load(Shown);
  EXPECT_EQ(Dialog.windowTitle(), Shown.Caption);
  EXPECT_FALSE(Dialog.chkMP3PSave->isChecked());
  TestFileChooser().QueueChoice(FFolder.path());
  QTest::mouseClick(Dialog.btnReadMP3, Qt::LeftButton);
  ASSERT_EQ(TestFileChooser().Shown().size(), 1);
  EXPECT_EQ(TestFileChooser().Shown()[0].Kind, TFileDialogKind::Folder);
  EXPECT_EQ(TestFileChooser().Shown()[0].Title, QStringLiteral("Choose a folder with mp3 files"));
  EXPECT_EQ(Dialog.Tracks.size(), 7u);
  EXPECT_EQ(Dialog.memMP3Dsp->toPlainText(), TrackListLines(Dialog.Tracks, {}).join('\n'));
  EXPECT_EQ(Dialog.ggProcess->value(), 100);
  EXPECT_EQ(Dialog.odMP3->text(), FFolder.path() + '/');
  EXPECT_TRUE(Dialog.btnOk->isEnabled());
  EXPECT_TRUE(TestPresenter().Shown().isEmpty());

  TKXTrackListFields Fields;
  Dialog.Save(Fields);
  EXPECT_EQ(Fields.Lines, TrackListLines(Dialog.Tracks, {}));
  EXPECT_EQ(Fields.Folder, FFolder.path() + '/');
  EXPECT_TRUE(QFontDatabase::hasFamily(Fields.Font.family())) << Fields.Font.family().toStdString();
  const QFontMetrics Monospaced(Fields.Font);
  EXPECT_EQ(Monospaced.horizontalAdvance('i'), Monospaced.horizontalAdvance('M'));

  // Clearing every column is refused and keeps the list; one column lays it out again.
  const QString Before = Dialog.memMP3Dsp->toPlainText();
  Dialog.chkArtist->click();
  Dialog.chkTime->click();
  EXPECT_EQ(Dialog.memMP3Dsp->toPlainText(), TrackListLines(Dialog.Tracks, {true, false, false}).join('\n'));
  Dialog.chkTitle->click();
  ASSERT_EQ(TestPresenter().Shown().size(), 1);
  EXPECT_EQ(TestPresenter().Shown()[0].Text, QStringLiteral("Title, Artist, either of Time, you need to check."));
  EXPECT_NE(Dialog.memMP3Dsp->toPlainText(), Before);
  EXPECT_EQ(Dialog.memMP3Dsp->toPlainText(), TrackListLines(Dialog.Tracks, {true, false, false}).join('\n'));
}

// A file removed while the folder is being read is left out and the numbers
// close up; the progress never passes 100 however many files there are, and
// the buttons come back.
TEST_F(ReadMP3, AFileGoneWhileReadingIsLeftOutAndProgressStopsAtAHundred)
{
  for (int No = 1; No <= 120; ++No)
    Mp3Files::Write(Path(QStringLiteral("%1.mp3").arg(No, 3, 10, QLatin1Char('0'))), 1);
  TfrmReadMP3 Dialog;
  Dialog.Load({});
  std::vector<int> Progress;
  QObject::connect(Dialog.ggProcess, &QProgressBar::valueChanged, [&](int Value) {
    Progress.push_back(Value);
    if (Progress.size() == 2)
      QFile::remove(Path(QStringLiteral("003.mp3")));
  });
  TestFileChooser().QueueChoice(FFolder.path());
  Dialog.btnReadMP3->click();

  ASSERT_EQ(Dialog.Tracks.size(), 119u);
  EXPECT_EQ(Dialog.Tracks[1].Song_Title, QStringLiteral("002"));
  EXPECT_EQ(Dialog.Tracks[2].Song_Title, QStringLiteral("004"));
  EXPECT_EQ(Dialog.Tracks[2].No, QStringLiteral("3"));
  EXPECT_EQ(Dialog.Tracks.back().No, QStringLiteral("119"));
  EXPECT_LE(*std::max_element(Progress.begin(), Progress.end()), 100);
  EXPECT_EQ(Dialog.ggProcess->value(), 100);
  EXPECT_TRUE(Dialog.btnReadMP3->isEnabled());
  EXPECT_TRUE(Dialog.btnOk->isEnabled());
  EXPECT_TRUE(TestPresenter().Shown().isEmpty());
}

TEST_F(ReadMP3, AFolderWithoutTracksOrACancelledChoiceReadsNothing)
{
  WriteBytes(Path("notes.txt"), "not a track");
  TfrmReadMP3 Dialog;
  Dialog.Load({});
  TestFileChooser().QueueChoice(FFolder.path());
  Dialog.btnReadMP3->click();
  ASSERT_EQ(TestPresenter().Shown().size(), 1);
  EXPECT_EQ(TestPresenter().Shown()[0].Text, QStringLiteral("Selected folder does not exist MP3 files."));
  EXPECT_EQ(Dialog.ggProcess->value(), 0);
  EXPECT_TRUE(Dialog.memMP3Dsp->toPlainText().isEmpty());

  Dialog.memMP3Dsp->setPlainText(QStringLiteral("kept"));
  TestFileChooser().QueueCancel();
  Dialog.btnReadMP3->click();
  EXPECT_EQ(Dialog.memMP3Dsp->toPlainText(), QStringLiteral("kept"));
  EXPECT_EQ(TestPresenter().Shown().size(), 1);
  TKXTrackListFields Fields;
  Dialog.Save(Fields);
  EXPECT_TRUE(Fields.Folder.isEmpty());
}

// A remembered folder is read without asking; a remembered folder that is
// gone is said so and forgotten.
TEST_F(ReadMP3, ARememberedFolderIsReadWithoutAsking)
{
  Mp3Files::Write(Path("a.mp3"), 2);
  WriteMP3PathSetting(true, FFolder.path() + '/');
  TfrmReadMP3 Dialog;
  Dialog.Load({});
  EXPECT_TRUE(Dialog.chkMP3PSave->isChecked());
  Dialog.btnReadMP3->click();
  EXPECT_TRUE(TestFileChooser().Shown().isEmpty());
  EXPECT_EQ(Dialog.Tracks.size(), 1u);

  WriteMP3PathSetting(true, Path("gone/"));
  TfrmReadMP3 Again;
  Again.Load({});
  Again.btnReadMP3->click();
  ASSERT_EQ(TestPresenter().Shown().size(), 1);
  EXPECT_TRUE(TestPresenter().Shown()[0].Text.startsWith(QStringLiteral("Saved path has been deleted move.")));
  EXPECT_FALSE(Again.chkMP3PSave->isChecked());
  EXPECT_TRUE(Again.odMP3->text().isEmpty());
  EXPECT_TRUE(TestFileChooser().Shown().isEmpty());

  WriteMP3PathSetting(false, FFolder.path());
  TfrmReadMP3 Unticked;
  Unticked.Load({});
  EXPECT_FALSE(Unticked.chkMP3PSave->isChecked());
  TRegistry Registry(TRegistryRoot::LocalMachine);
  ASSERT_TRUE(Registry.OpenKeyReadOnly(QStringLiteral("\\Software\\Quorvel\\Vanta Mark9_ENG")));
  EXPECT_TRUE(Registry.ReadString(QStringLiteral("MP3Path")).isEmpty());
  EXPECT_FALSE(Registry.ReadBool(QStringLiteral("MP3PathSave")));
}

} // namespace
