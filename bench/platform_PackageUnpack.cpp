// A package at the entry limit (a design, its data and 99,998 pictures)
// unpacked into a staging folder, as opening a .kvz package does.
#include "platform/ZipArchive.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int PictureCount = static_cast<int>(MaxZipEntries) - 2;

// The package's entries: the pictures folder and its pictures, and one design file.
QString WritePackage(const QTemporaryDir& Folder)
{
  const QString Parts = Folder.filePath(QStringLiteral("parts"));
  QDir().mkpath(Parts + QStringLiteral("/Pictures"));
  QFile Design(Parts + QStringLiteral("/label.kvd"));
  Design.open(QIODevice::WriteOnly);
  Design.write("design");
  Design.close();
  for (int n = 0; n < PictureCount; ++n) {
    QFile Picture(Parts + QStringLiteral("/Pictures/p%1.png").arg(n, 6, 10, QLatin1Char('0')));
    Picture.open(QIODevice::WriteOnly);
    Picture.write(QByteArray::number(n));
  }
  const QString Package = Folder.filePath(QStringLiteral("large.kvz"));
  ZipFolder(Parts, Package);
  QDir(Parts).removeRecursively();
  return Package;
}

int FilesBelow(const QString& Folder)
{
  int Count = 0;
  for (QDirIterator Walker(Folder, QDir::Files, QDirIterator::Subdirectories); Walker.hasNext(); Walker.next())
    ++Count;
  return Count;
}

void BM_UnpackPackageIntoStaging(benchmark::State& State)
{
  const QTemporaryDir Folder;
  const QString Package = WritePackage(Folder);
  const QString Staging = Folder.filePath(QStringLiteral("staging"));
  UnzipArchive(Package, Staging, TFileReplacement::TDurability::WorkingCopy);
  if (FilesBelow(Staging) != PictureCount + 1) {
    State.SkipWithError("the staging folder does not hold every entry of the package");
    return;
  }
  for (auto _ : State) {
    State.PauseTiming();
    QDir(Staging).removeRecursively();
    State.ResumeTiming();
    UnzipArchive(Package, Staging, TFileReplacement::TDurability::WorkingCopy);
  }
}

} // namespace

BENCHMARK(BM_UnpackPackageIntoStaging)->Unit(benchmark::kSecond)->Iterations(3);
