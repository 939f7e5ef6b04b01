#include "editors/KXMP3Tracks.h"

#include "platform/AudioPlayTime.h"
#include "platform/Exceptions.h"
#include "platform/LegacyCodePage.h"
#include "platform/UserCodePage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

constexpr qint64 TagSize = 128;
constexpr int TitleOffset = 3;
constexpr int ArtistOffset = 33;
constexpr int NameSize = 30;
constexpr int TimeWidth = 8;
constexpr int RuleExtra = 18;

const QString NonArtist = QStringLiteral("Non Artist");

// A double-byte character cut by the field's end is dropped rather than
// shown as a broken one.
QByteArray WithoutCutCharacter(QByteArray Field, int CodePage)
{
  qsizetype Index = 0;
  while (Index < Field.size())
    Index += IsLeadByte(static_cast<unsigned char>(Field[Index]), CodePage) ? 2 : 1;
  if (Index > Field.size())
    Field.chop(1);
  return Field;
}

std::optional<QString> ValidInCodePage(const QByteArray& Bytes, int CodePage)
{
  try {
    return DecodeCodePage(Bytes, CodePage);
  } catch (const EConvertError&) {
    return std::nullopt;
  }
}

// A tag field up to its first zero byte, in the user's code page or in UTF-8
// where a tagger wrote that; which of the two is tried first depends on the
// code page.
QString TagText(const QByteArray& Tag, int Offset, int CodePage)
{
  QByteArray Field = Tag.mid(Offset, NameSize);
  const qsizetype Zero = Field.indexOf('\0');
  if (Zero >= 0)
    Field.truncate(Zero);
  const QByteArray Whole = WithoutCutCharacter(Field, CodePage);
  if (ReadsCodePageBeforeUtf8(CodePage))
    if (std::optional<QString> Text = ValidInCodePage(Whole, CodePage))
      return *Text;
  if (std::optional<QString> Utf8 = RecogniseUtf8(Field))
    return *Utf8;
  return DecodeCodePageLeniently(Whole, CodePage);
}

// East Asian wide characters take two columns of a monospaced font.
bool IsWide(char32_t Code)
{
  return (Code >= 0x1100 && Code <= 0x115F) || (Code >= 0x2E80 && Code <= 0xA4CF && Code != 0x303F) ||
         (Code >= 0xAC00 && Code <= 0xD7A3) || (Code >= 0xF900 && Code <= 0xFAFF) ||
         (Code >= 0xFE30 && Code <= 0xFE4F) || (Code >= 0xFF00 && Code <= 0xFF60) ||
         (Code >= 0xFFE0 && Code <= 0xFFE6) || (Code >= 0x20000 && Code <= 0x3FFFD);
}

// The columns a text takes in a monospaced font.
qsizetype DisplayWidth(const QString& Text)
{
  qsizetype Width = 0;
  for (const char32_t Code : Text.toUcs4())
    Width += IsWide(Code) ? 2 : 1;
  return Width;
}

QString Padded(const QString& Text, qsizetype Width)
{
  return Text + QString(std::max<qsizetype>(0, Width - DisplayWidth(Text)), QLatin1Char(' '));
}

// The number, right-aligned to two characters, and ". ".
QString NumberText(const QString& No)
{
  return (No.size() == 1 ? QStringLiteral(" ") : QString()) + No + QStringLiteral(". ");
}

QString TrackLine(const TCDContent& Track, TTrackColumns Columns, qsizetype TitleWidth, qsizetype ArtistWidth)
{
  const QString N = Padded(NumberText(Track.No), 3) + QLatin1Char(' ');
  const QString T = Columns.Title ? Track.Song_Title : QString();
  const QString A = Columns.Artist ? Track.Artist : QString();
  const QString M = Columns.Time ? Track.Time : QString();
  if (Columns.Title && Columns.Artist) {
    const QString Both = Padded(T + QStringLiteral(" / ") + A, TitleWidth + ArtistWidth + 3);
    return Columns.Time ? N + Both + QLatin1Char(' ') + Padded(M, TimeWidth) : N + Both;
  }
  if (Columns.Title)
    return Columns.Time ? N + Padded(T, TitleWidth) + QLatin1Char(' ') + Padded(M, TimeWidth)
                        : N + Padded(T, TitleWidth);
  if (Columns.Artist || Columns.Time)
    return N + Padded(A, ArtistWidth) + QLatin1Char(' ') + Padded(M, TimeWidth);
  return QString();
}

} // namespace

std::optional<TID3v1Names> ReadID3v1Names(const QString& Path)
{
  QFile File(Path);
  if (!File.open(QIODevice::ReadOnly) || File.size() < TagSize || !File.seek(File.size() - TagSize))
    return std::nullopt;
  const QByteArray Tag = File.read(TagSize);
  if (Tag.size() != TagSize || !Tag.startsWith("TAG"))
    return std::nullopt;
  const int CodePage = UserCodePage();
  return TID3v1Names{TagText(Tag, TitleOffset, CodePage), TagText(Tag, ArtistOffset, CodePage)};
}

QString MP3TimeText(int Milliseconds)
{
  const int Minutes = Milliseconds / 60000;
  const int Seconds = Milliseconds / 1000 % 60;
  const int Hundredths = Milliseconds % 1000 / 10;
  return QStringLiteral("%1:%2:%3")
      .arg(Minutes)
      .arg(Seconds, 2, 10, QLatin1Char('0'))
      .arg(Hundredths, 2, 10, QLatin1Char('0'));
}

QStringList MP3FilesOf(const QString& Folder)
{
  QDir Dir(Folder);
  Dir.setNameFilters({QStringLiteral("*.mp3")});
  Dir.setFilter(QDir::Files | QDir::Hidden);
  Dir.setSorting(QDir::Name | QDir::IgnoreCase);
  QStringList Files;
  for (const QString& Name : Dir.entryList())
    Files << Dir.filePath(Name);
  return Files;
}

std::optional<TCDContent> ReadMP3Track(const QString& Path, int No)
{
  const QFileInfo Info(Path);
  if (!Info.isFile())
    return std::nullopt;
  const QString Name = Info.fileName();
  const qsizetype Stop = Name.indexOf(QLatin1Char('.'));
  const QString BaseName = (Stop < 0 ? QString() : Name.left(Stop)).trimmed();
  const std::optional<TID3v1Names> Tag = ReadID3v1Names(Path);
  const QString Title = Tag ? Tag->Title.trimmed() : QString();
  const QString Artist = Tag ? Tag->Artist.trimmed() : QString();
  const std::optional<int> PlayTime = MpegPlayTimeMS(Path);
  TCDContent Track;
  Track.No = QString::number(No);
  Track.Song_Title = Title.isEmpty() ? BaseName : Title;
  Track.Artist = Artist.isEmpty() ? NonArtist : Artist;
  Track.Time = PlayTime ? MP3TimeText(*PlayTime) : QStringLiteral("MCI Error");
  return Track;
}

QStringList TrackListLines(const std::vector<TCDContent>& Tracks, TTrackColumns Columns)
{
  qsizetype TitleWidth = 0;
  qsizetype ArtistWidth = 0;
  for (const TCDContent& Track : Tracks) {
    TitleWidth = std::max(TitleWidth, DisplayWidth(Track.Song_Title));
    ArtistWidth = std::max(ArtistWidth, DisplayWidth(Track.Artist));
  }
  QStringList Lines{QStringLiteral("MP3 Files"), QString(),
                    QString(TitleWidth + ArtistWidth + RuleExtra, QLatin1Char('=')), QString()};
  for (const TCDContent& Track : Tracks)
    Lines << TrackLine(Track, Columns, TitleWidth, ArtistWidth);
  return Lines;
}
