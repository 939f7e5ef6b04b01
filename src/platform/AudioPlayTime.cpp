#include "platform/AudioPlayTime.h"

#include <QFile>

#include <taglib/mpegfile.h>
#include <taglib/mpegproperties.h>

std::optional<int> MpegPlayTimeMS(const QString& Path)
{
  const QByteArray Name = QFile::encodeName(Path);
  // Tags are not read: the track list takes them from the file's last bytes.
  TagLib::MPEG::File File(Name.constData(), true, TagLib::AudioProperties::Fast);
  if (!File.isValid() || File.firstFrameOffset() < 0 || File.audioProperties() == nullptr)
    return std::nullopt;
  return File.audioProperties()->lengthInMilliseconds();
}
