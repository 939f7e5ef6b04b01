#include "editors/UReadMP3.h"
#include "platform/FileChooser.h"
#include "platform/Registry.h"
#include "support/BenchSupport.h"
#include "support/Mp3Files.h"

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int TrackCount = 500;
constexpr int FramesPerTrack = 40;

// A version-1 tag written byte by byte: title, artist, and zeros to 128 bytes.
QByteArray Tag(int No)
{
  QByteArray Bytes("TAG");
  Bytes += QByteArray("Track ") + QByteArray::number(No);
  Bytes.resize(33, '\0');
  Bytes += QByteArray("Artist ") + QByteArray::number(No % 17);
  Bytes.resize(128, '\0');
  return Bytes;
}

// Answers the folder dialog with the bench's folder.
class TFolderAnswer : public TFileChooser {
public:
  explicit TFolderAnswer(QString Folder) : FFolder(std::move(Folder)) {}
  std::optional<TFileChoice> Choose(const TFileRequest&) override { return TFileChoice{FFolder, 1}; }

private:
  QString FFolder;
};

// Choosing a folder of 500 tagged tracks in the MP3 dialog until its list shows.
void ReadFolderIntoTrackList(benchmark::State& State)
{
  QTemporaryDir Folder;
  const QByteArray Frames = Mp3Files::SilentFrames(FramesPerTrack);
  for (int No = 1; No <= TrackCount; ++No) {
    QFile File(QDir(Folder.path()).filePath(QStringLiteral("%1 Track.mp3").arg(No, 3, 10, QLatin1Char('0'))));
    if (!File.open(QIODevice::WriteOnly) || File.write(Frames + Tag(No)) < 0) {
      State.SkipWithError("cannot write the tracks");
      return;
    }
  }
  // No remembered folder of the machine's user stands in for the chosen one.
  QTemporaryDir Settings;
  SetRegistryFolder(Settings.path());
  auto Replaced = SetFileChooser(std::make_unique<TFolderAnswer>(Folder.path()));
  for (auto _ : State) {
    TfrmReadMP3 Dialog;
    Dialog.Load({});
    Dialog.btnReadMP3->click();
    benchmark::DoNotOptimize(Dialog.memMP3Dsp->document()->lineCount());
    if (Dialog.Tracks.size() != TrackCount)
      State.SkipWithError("the folder was not read whole");
  }
  SetFileChooser(std::move(Replaced));
  SetRegistryFolder(QString());
  State.counters["tracks/s"] = benchmark::Counter(TrackCount, benchmark::Counter::kIsIterationInvariantRate);
  State.counters["peak_MB"] = PeakMemoryMB();
}

} // namespace

BENCHMARK(ReadFolderIntoTrackList)->Unit(benchmark::kMillisecond);
