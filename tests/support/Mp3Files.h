#pragma once

#include <QByteArray>
#include <QString>

// MPEG-1 Layer III frames of silence at 48 kHz and 128 kbit/s: 384 bytes and
// exactly 24 ms each, so a file of N frames plays N x 24 ms.
namespace Mp3Files {

constexpr int FrameMS = 24;
constexpr int FrameBytes = 384;

inline QByteArray SilentFrames(int Frames)
{
  QByteArray Frame(FrameBytes, '\0');
  Frame[0] = '\xFF';
  Frame[1] = '\xFB';
  Frame[2] = '\x94';
  Frame[3] = '\xC4';
  return Frame.repeated(Frames);
}

// Silent frames of the same kind at another bit rate, one MPEG-1 Layer III
// rate in kbit/s (32 to 320): 3 bytes a frame for each kbit/s, still 24 ms.
inline QByteArray SilentFramesAt(int Kbps, int Frames)
{
  const int Rates[] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
  int Index = 0;
  while (Index < 14 && Rates[Index] != Kbps)
    ++Index;
  QByteArray Frame(3 * Kbps, '\0');
  Frame[0] = '\xFF';
  Frame[1] = '\xFB';
  Frame[2] = char((Index << 4) | 0x04);
  Frame[3] = '\xC4';
  return Frame.repeated(Frames);
}

// Writes Frames silent frames to Path.
void Write(const QString& Path, int Frames);

// Code pages a tagger writes version-1 tags in: TagLib's own Latin-1, UTF-8
// as some taggers write it, or any other Windows code page (949 as Korean
// players wrote them).
constexpr int Latin1Tags = 28591;
constexpr int Utf8Tags = 65001;

// Adds an ID3 version 1 tag (title and artist in CodePage) or a version 2
// tag through TagLib.
void TagVersion1(const QString& Path, const QString& Title, const QString& Artist, int CodePage = Latin1Tags);
void TagVersion2(const QString& Path, const QString& Title, const QString& Artist);

} // namespace Mp3Files
