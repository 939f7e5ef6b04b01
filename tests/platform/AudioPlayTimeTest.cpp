#include "platform/AudioPlayTime.h"
#include "support/Mp3Files.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString Written(const QTemporaryDir& Folder, const QString& Name, const QByteArray& Bytes)
{
  const QString Path = Folder.filePath(Name);
  QFile File(Path);
  EXPECT_TRUE(File.open(QIODevice::WriteOnly));
  File.write(Bytes);
  return Path;
}

// A stream whose bit rate varies and that has no Xing or VBRI header plays
// for as long as its frames last, not as long as its first frame's rate
// would make its bytes last; tags before and after the frames are no frames.
TEST(AudioPlayTime, TheFramesGiveThePlayTime)
{
  using namespace Mp3Files;
  QTemporaryDir Folder;
  // 10 frames at 320 kbit/s, then 90 at 32 kbit/s: 100 frames, 2.4 s; the
  // first frame's rate would give 0.456 s.
  const QByteArray Variable = SilentFramesAt(320, 10) + SilentFramesAt(32, 90);
  struct TCase {
    const char* Name;
    QByteArray Bytes;
    bool Tagged;
    int WantMS;
  } const Cases[] = {
      {"a constant rate", SilentFrames(50), false, 50 * FrameMS},
      {"a varying rate", Variable, false, 100 * FrameMS},
      {"a varying rate between tags", Variable, true, 100 * FrameMS},
      {"a rate falling", SilentFramesAt(32, 20) + SilentFramesAt(256, 5), false, 25 * FrameMS},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    const QString Path = Written(Folder, QStringLiteral("track.mp3"), Case.Bytes);
    if (Case.Tagged) {
      TagVersion2(Path, QStringLiteral("Title"), QStringLiteral("Artist"));
      TagVersion1(Path, QStringLiteral("Title"), QStringLiteral("Artist"));
    }
    EXPECT_EQ(MpegPlayTimeMS(Path), std::optional<int>(Case.WantMS));
  }
  EXPECT_EQ(MpegPlayTimeMS(Written(Folder, QStringLiteral("text.mp3"), QByteArray("no audio here", 13))), std::nullopt);
}

} // namespace
