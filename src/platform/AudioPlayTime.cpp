#include "platform/AudioPlayTime.h"

#include <QFile>

#include <taglib/mpegfile.h>
#include <taglib/mpegheader.h>
#include <taglib/mpegproperties.h>

#include <cmath>

namespace {

// The play time the frames themselves give: every frame header from the
// first is read and its samples counted, until one does not follow. Each
// step moves past a whole frame, so the walk ends within the file.
std::optional<int> CountedPlayTimeMS(TagLib::MPEG::File& File)
{
  long Offset = File.firstFrameOffset();
  const long End = File.length();
  qint64 Samples = 0;
  int SampleRate = 0;
  while (Offset >= 0 && Offset < End) {
    const TagLib::MPEG::Header Frame(&File, Offset, false);
    if (!Frame.isValid() || Frame.frameLength() <= 0 || Frame.sampleRate() <= 0 ||
        (SampleRate != 0 && Frame.sampleRate() != SampleRate))
      break;
    SampleRate = Frame.sampleRate();
    Samples += Frame.samplesPerFrame();
    Offset += Frame.frameLength();
  }
  if (SampleRate == 0)
    return std::nullopt;
  return int(std::llround(Samples * 1000.0 / SampleRate));
}

} // namespace

std::optional<int> MpegPlayTimeMS(const QString& Path)
{
  const QByteArray Name = QFile::encodeName(Path);
  // Tags are not read: the track list takes them from the file's last bytes.
  TagLib::MPEG::File File(Name.constData(), true, TagLib::AudioProperties::Fast);
  if (!File.isValid() || File.firstFrameOffset() < 0 || File.audioProperties() == nullptr)
    return std::nullopt;
  // Without a Xing or VBRI header TagLib reckons the time from the first
  // frame's bit rate, which is wrong for a stream whose rate varies: the
  // frames are counted instead.
  if (File.audioProperties()->xingHeader() == nullptr)
    if (const std::optional<int> Counted = CountedPlayTimeMS(File))
      return Counted;
  return File.audioProperties()->lengthInMilliseconds();
}
