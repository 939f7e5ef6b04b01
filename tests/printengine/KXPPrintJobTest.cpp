#include "printengine/KXPPrintJob.h"
#include "platform/FreeMemory.h"
#include "printengine/KXPPreview.h"
#include "printengine/KXPPrinter.h"
#include "support/Oracles.h"
#include "support/PdfWords.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QHash>
#include <QImage>
#include <QPainterPath>
#include <QPrinter>
#include <QProcess>
#include <QRawFont>
#include <QRegularExpression>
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

// The characters of Font from First to Last that a reader finds in the
// order drawn: a glyph of their own, ink to show, written left to right.
QString DrawnCharacters(const QRawFont& Font, char32_t First, char32_t Last)
{
  QString Characters;
  for (char32_t Code = First; Code <= Last; ++Code) {
    if (QChar::isSpace(Code) || QChar::isMark(Code) || !QChar::isPrint(Code) ||
        QChar::category(Code) == QChar::Other_PrivateUse || QChar::direction(Code) != QChar::DirL ||
        !Font.supportsCharacter(uint(Code)))
      continue;
    Characters += QString::fromUcs4(&Code, 1);
  }
  return Characters;
}

// Text as the glyphs of Font that draw it, so that characters sharing a glyph are one.
QList<quint32> GlyphsOf(const QRawFont& Font, const QString& Text)
{
  QString Drawn = Text;
  Drawn.remove(QRegularExpression(QStringLiteral("\\s")));
  return Font.glyphIndexesForString(Drawn);
}

// The characters of Text whose glyphs in Font look like no other's: a reader
// tells characters apart by their glyphs alone.
QString WithoutLookAlikes(const QRawFont& Font, const QString& Text)
{
  QStringList Characters;
  for (const char32_t Character : Text.toUcs4())
    Characters << QString::fromUcs4(&Character, 1);
  QHash<QByteArray, int> Looks;
  QList<QByteArray> Shapes;
  for (const QString& Character : Characters) {
    const QList<quint32> Glyph = Font.glyphIndexesForString(Character);
    const QPainterPath Path = Font.pathForGlyph(Glyph.value(0));
    QByteArray Shape = QByteArray::number(Font.advancesForGlyphIndexes(Glyph).value(0).x());
    for (int n = 0; n < Path.elementCount(); ++n)
      Shape += ' ' + QByteArray::number(Path.elementAt(n).x) + ',' + QByteArray::number(Path.elementAt(n).y);
    ++Looks[Shape];
    Shapes << Shape;
  }
  QString Unique;
  for (qsizetype n = 0; n < Characters.size(); ++n)
    if (Looks[Shapes[n]] == 1)
      Unique += Characters[n];
  return Unique;
}

// Each page's text as pdftotext finds it.
QStringList PdfPageTexts(const QString& File)
{
  QProcess Reader;
  Reader.start(QStringLiteral("pdftotext"),
               {QStringLiteral("-enc"), QStringLiteral("UTF-8"), File, QStringLiteral("-")});
  Reader.waitForFinished(120000);
  QStringList Pages = QString::fromUtf8(Reader.readAllStandardOutput()).split(QLatin1Char('\f'));
  if (!Pages.isEmpty() && Pages.back().trimmed().isEmpty())
    Pages.removeLast();
  return Pages;
}

// qpdf's complaints of File; empty when it finds none.
QString QpdfComplaints(const QString& File)
{
  QProcess Checker;
  Checker.setProcessChannelMode(QProcess::MergedChannels);
  Checker.start(QStringLiteral("qpdf"), {QStringLiteral("--check"), File});
  Checker.waitForFinished(120000);
  const QString Said = QString::fromLocal8Bit(Checker.readAll());
  return Checker.exitCode() == 0 && !Said.contains(QStringLiteral("WARNING")) ? QString() : Said;
}

// Sheets of Text in Family, as many characters to a sheet as fit.
void FillSheetsWith(TKXPPreview& Preview, const QString& Family, const QString& Text)
{
  constexpr int PerLine = 40;
  constexpr int PerSheet = 30 * PerLine;
  Preview.Canvas().Font().Name = Family;
  Preview.Canvas().Font().Size = 8;
  for (qsizetype Sheet = 0; Sheet * PerSheet < Text.size(); ++Sheet) {
    if (Sheet > 0)
      Preview.NewPage();
    const QString Part = Text.mid(Sheet * PerSheet, PerSheet);
    for (qsizetype Line = 0; Line * PerLine < Part.size(); ++Line)
      Preview.Canvas().TextOut(10, 10 + 8 * static_cast<long double>(Line), Part.mid(Line * PerLine, PerLine),
                               KXPMillimeters);
  }
}

// Text printed to a PDF file in Folder in the font of FontFile, as many sheets as it fills.
QString PrintedInFont(const QTemporaryDir& Folder, const QString& FontFile, const QString& Text)
{
  const QString File = Folder.filePath(QStringLiteral("printed.pdf"));
  TKXPPreview Preview;
  FillSheetsWith(Preview, QFontDatabase::applicationFontFamilies(QFontDatabase::addApplicationFont(FontFile)).value(0),
                 Text);
  TKXPPrinter Printer(PdfDevice(File));
  TKXPPrintJob Job(Printer, QStringLiteral("Characters"));
  Job.AddPages(Preview);
  Job.Finish();
  return File;
}

// Every character of a font of tens of thousands of glyphs, printed over two
// dozen sheets, is found again on its sheet, and the file holds nothing
// qpdf complains of (Qt's writer leaves process memory in such a font's text map).
TEST(KXPPrintJobTest, EveryCharacterOfAVeryLargeFontIsFoundOnItsSheet)
{
  REQUIRE_PROGRAM("pdftotext", "poppler-utils");
  REQUIRE_PROGRAM("qpdf", "qpdf");
  const QString FontFile = QStringLiteral("/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf");
  REQUIRE_ORACLE(QFile::exists(FontFile), "DroidSansFallbackFull.ttf (fonts-droid-fallback)");
  const QRawFont Font(FontFile, 12);
  const QString Characters = DrawnCharacters(Font, 0x21, 0xFFFD);
  ASSERT_GT(Characters.size(), 28000);

  const QTemporaryDir Folder;
  const QString File = PrintedInFont(Folder, FontFile, Characters);
  EXPECT_EQ(QpdfComplaints(File), QString());
  const QStringList Pages = PdfPageTexts(File);
  ASSERT_EQ(Pages.size(), 24);
  constexpr qsizetype PerSheet = 1200;
  for (qsizetype Sheet = 0; Sheet < Pages.size(); ++Sheet) {
    SCOPED_TRACE(Sheet + 1);
    EXPECT_EQ(GlyphsOf(Font, Pages[Sheet]), GlyphsOf(Font, Characters.mid(Sheet * PerSheet, PerSheet)));
  }
}

// The characters past U+FFFF that a font has (letters of old scripts and of
// mathematics), whose glyphs Qt's writer leaves out of the font's text map,
// are found again on the sheet, each that looks like no other.
TEST(KXPPrintJobTest, CharactersPastTheBasicPlaneAreFoundOnTheSheet)
{
  REQUIRE_PROGRAM("pdftotext", "poppler-utils");
  const QString FontFile = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  REQUIRE_ORACLE(QFile::exists(FontFile), "DejaVuSans.ttf (fonts-dejavu-core)");
  const QRawFont Font(FontFile, 12);
  const QString Characters = WithoutLookAlikes(Font, DrawnCharacters(Font, 0x10000, 0x10FFFF));
  ASSERT_GT(Characters.size(), 100);

  const QTemporaryDir Folder;
  const QStringList Pages = PdfPageTexts(PrintedInFont(Folder, FontFile, Characters));
  ASSERT_EQ(Pages.size(), 1);
  EXPECT_EQ(GlyphsOf(Font, Pages.front()), GlyphsOf(Font, Characters));
}

// What a reader draws of the sheet's corner where the text stands, at the
// resolution Qt drew the font's pixels at; Complaints gets what it said.
int InkAtTheTextsCorner(const QString& File, QString& Complaints)
{
  QProcess Renderer;
  const QString Image = File + QStringLiteral(".corner");
  Renderer.start(QStringLiteral("pdftoppm"),
                 {QStringLiteral("-r"), QStringLiteral("1200"), QStringLiteral("-gray"), QStringLiteral("-singlefile"),
                  QStringLiteral("-x"), QStringLiteral("400"), QStringLiteral("-y"), QStringLiteral("400"),
                  QStringLiteral("-W"), QStringLiteral("1200"), QStringLiteral("-H"), QStringLiteral("300"), File,
                  Image});
  Renderer.waitForFinished(120000);
  Complaints = QString::fromLocal8Bit(Renderer.readAllStandardError());
  const QImage Drawn(Image + QStringLiteral(".pgm"));
  int Ink = 0;
  for (int Y = 0; Y < Drawn.height(); ++Y)
    for (int X = 0; X < Drawn.width(); ++X)
      Ink += qGray(Drawn.pixel(X, Y)) < 128 ? 1 : 0;
  return Ink;
}

// A font of bitmaps only (Unifont's sample), which Qt's writer embeds with
// no glyph outlines and no sizes, gives a file that passes qpdf's check,
// whose text is found and which a reader draws without a complaint.
TEST(KXPPrintJobTest, AFontOfBitmapsOnlyGivesAWholeFileThatDrawsItsText)
{
  REQUIRE_PROGRAM("pdftotext", "poppler-utils");
  REQUIRE_PROGRAM("qpdf", "qpdf");
  const QString FontFile = QStringLiteral("/usr/share/fonts/truetype/unifont/unifont_sample.ttf");
  REQUIRE_ORACLE(QFile::exists(FontFile), "unifont_sample.ttf (fonts-unifont)");
  const QTemporaryDir Folder;
  const QString File = PrintedInFont(Folder, FontFile, QStringLiteral("HelloUnifont"));
  EXPECT_EQ(QpdfComplaints(File), QString());
  const QStringList Pages = PdfPageTexts(File);
  ASSERT_EQ(Pages.size(), 1);
  EXPECT_EQ(Pages.front().trimmed(), QStringLiteral("HelloUnifont"));
  QString Complaints;
  EXPECT_GT(InkAtTheTextsCorner(File, Complaints), 100);
  EXPECT_EQ(Complaints, QString());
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
  // Each probe is larger than every block freed before it, and starts from
  // a heap whose top is handed back: the top of a heap that printed before
  // keeps enough free to serve it.
  GiveBackFreeMemory();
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
  GiveBackFreeMemory();
  const TBlockHandling After = HandlingOf(24 * MB);
  EXPECT_EQ(Before, (TBlockHandling{true, false}));
  EXPECT_EQ(After, Before);
}
#endif

} // namespace
