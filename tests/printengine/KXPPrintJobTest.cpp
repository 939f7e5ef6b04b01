#include "printengine/KXPPrintJob.h"
#include "printengine/KXPPreview.h"
#include "printengine/KXPPrinter.h"
#include "support/Oracles.h"
#include "support/PdfWords.h"

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <thread>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

// A preview of Sheets pages, each saying its number.
void FillSheets(TKXPPreview& Preview, int Sheets)
{
  for (int Sheet = 1; Sheet <= Sheets; ++Sheet) {
    if (Sheet > 1)
      Preview.NewPage();
    Preview.Canvas().TextOut(10, 10, QStringLiteral("Sheet%1").arg(Sheet), KXPMillimeters);
  }
}

std::unique_ptr<QPrinter> PdfDevice(const QString& File)
{
  auto Device = std::make_unique<QPrinter>(QPrinter::HighResolution);
  Device->setOutputFormat(QPrinter::PdfFormat);
  Device->setOutputFileName(File);
  return Device;
}

QByteArray Content(const QString& File)
{
  QFile Read(File);
  return Read.open(QIODevice::ReadOnly) ? Read.readAll() : QByteArray();
}

// A job ended each way over a PDF file that was there before: only a
// finished one replaces it; a stopped job, and one given up by a failure
// (destroyed unfinished), leave it byte for byte, with nothing of the new
// file beside it, and the printer keeps the name it was given.
TEST(KXPPrintJobTest, OnlyAFinishedJobReplacesThePdfFile)
{
  REQUIRE_PROGRAM("pdftotext", "poppler-utils");
  const struct {
    const char* Name;
    std::function<void(TKXPPrintJob&)> End;
    bool Replaced;
  } Cases[] = {
      {"finished", [](TKXPPrintJob& Job) { Job.Finish(); }, true},
      {"stopped", [](TKXPPrintJob& Job) { Job.Stop(); }, false},
      {"given up", [](TKXPPrintJob&) {}, false},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    QTemporaryDir Folder;
    const QString File = Folder.filePath(QStringLiteral("labels.pdf"));
    const QByteArray Old = "%PDF-1.4 the user's own file";
    {
      QFile Write(File);
      ASSERT_TRUE(Write.open(QIODevice::WriteOnly));
      Write.write(Old);
    }
    TKXPPrinter Printer(PdfDevice(File));
    {
      TKXPPreview Preview;
      FillSheets(Preview, 3);
      TKXPPrintJob Job(Printer, QStringLiteral("Labels"));
      Job.AddPages(Preview);
      EXPECT_EQ(Content(File), Old) << "the file is replaced only at the end";
      Case.End(Job);
    }
    EXPECT_EQ(Printer.Device().outputFileName(), File);
    EXPECT_EQ(QDir(Folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"labels.pdf"});
    if (Case.Replaced) {
      const auto Pages = PdfWords(File);
      ASSERT_EQ(Pages.size(), 3U);
      EXPECT_EQ(Pages.back().front().Text, QStringLiteral("Sheet3"));
    } else {
      EXPECT_EQ(Content(File), Old);
    }
  }
}

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
// How the allocator treats a block of a size: whether it maps it from the
// system, and whether the next one of that size is mapped too. While the
// allocator follows its own defaults, freeing a mapped block raises the
// mapping threshold to its size, so the next one comes from the heap; a
// threshold set by hand stays where it was set.
struct TBlockHandling {
  bool Mapped;
  bool NextMapped;
  bool operator==(const TBlockHandling&) const = default;
};

bool MapsBlockOf(size_t Bytes)
{
  const size_t Before = mallinfo2().hblks;
  void* volatile Block = malloc(Bytes);
  const bool Mapped = mallinfo2().hblks > Before;
  free(Block);
  return Mapped;
}

TBlockHandling HandlingOf(size_t Bytes)
{
  const bool Mapped = MapsBlockOf(Bytes);
  return {Mapped, MapsBlockOf(Bytes)};
}

// A PDF print long enough to hand its free memory back on the way leaves
// the allocator's settings as it found them: the threshold still follows
// the blocks freed, for a size larger than any the print used.
TEST(KXPPrintJobTest, APdfPrintLeavesTheAllocatorsSettingsAsItFoundThem)
{
  constexpr size_t MB = 1024 * 1024;
  // Each probe is larger than every block freed before it.
  const TBlockHandling Before = HandlingOf(20 * MB);
  QTemporaryDir Folder;
  // The print runs on a thread of its own: the heap it leaves free on its
  // thread would otherwise serve the probe before any mapping is asked for.
  std::thread Print([&] {
    TKXPPrinter Printer(PdfDevice(Folder.filePath(QStringLiteral("long.pdf"))));
    TKXPPreview Preview;
    FillSheets(Preview, 40);
    TKXPPrintJob Job(Printer, QStringLiteral("Long"));
    Job.AddPages(Preview);
    Job.Finish();
  });
  Print.join();
  const TBlockHandling After = HandlingOf(24 * MB);
  EXPECT_EQ(Before, (TBlockHandling{true, false}));
  EXPECT_EQ(After, Before);
}
#endif

} // namespace
