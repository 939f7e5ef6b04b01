#include "platform/PdfPageJoin.h"
#include "platform/Exceptions.h"
#include "support/Oracles.h"
#include "support/PdfWords.h"

#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A PDF of one page per word, each word drawn at its own place on the page.
QString WritePdf(const QString& File, const QStringList& Words, const QString& Family)
{
  QPdfWriter Writer(File);
  Writer.setTitle(QStringLiteral("Words ") + Words.join(' '));
  QPainter Painter(&Writer);
  Painter.setFont(QFont(Family, 14));
  for (int n = 0; n < Words.size(); ++n) {
    if (n > 0)
      Writer.newPage();
    Painter.drawText(600 + 400 * n, 900 + 300 * n, Words.at(n));
  }
  return File;
}

QString ProgramOutput(const QString& Program, const QStringList& Arguments, int* ExitCode = nullptr)
{
  QProcess Process;
  Process.setProcessChannelMode(QProcess::MergedChannels);
  Process.start(Program, Arguments);
  Process.waitForFinished(60000);
  if (ExitCode != nullptr)
    *ExitCode = Process.exitCode();
  return QString::fromUtf8(Process.readAll());
}

QByteArray ReadAll(const QString& File)
{
  QFile In(File);
  return In.open(QIODevice::ReadOnly) ? In.readAll() : QByteArray();
}

QString WriteBytes(const QString& File, const QByteArray& Bytes)
{
  QFile Out(File);
  Out.open(QIODevice::WriteOnly);
  Out.write(Bytes);
  return File;
}

// Where the data of the first page's content stream begins and ends.
std::pair<qsizetype, qsizetype> FirstContentStream(const QByteArray& Pdf)
{
  const QRegularExpressionMatch Contents =
      QRegularExpression(QStringLiteral("/Contents (\\d+) 0 R")).match(QString::fromLatin1(Pdf));
  const qsizetype Object = Pdf.indexOf("\n" + Contents.captured(1).toLatin1() + " 0 obj");
  const qsizetype Begin = Pdf.indexOf("stream\n", Object) + 7;
  return {Begin, Pdf.indexOf("endstream", Begin)};
}

class PdfPageJoin : public ::testing::Test {
protected:
  void SetUp() override
  {
    A = WritePdf(Temp.filePath(QStringLiteral("a.pdf")), {"Alpha1", "Alpha2", "Alpha3"}, "Liberation Sans");
    B = WritePdf(Temp.filePath(QStringLiteral("b.pdf")), {"Beta1", "Beta2"}, "Liberation Sans");
  }

  QTemporaryDir Temp;
  QString A;
  QString B;
};

// Pages of two files joined in any order keep their words where they were
// and their fonts, and the joined file passes an independent check.
TEST_F(PdfPageJoin, PagesOfSeveralFilesJoinInTheGivenOrder)
{
  REQUIRE_PROGRAM("pdftotext", "poppler-utils");
  REQUIRE_PROGRAM("qpdf", "qpdf");
  const auto WordsA = PdfWords(A);
  const auto WordsB = PdfWords(B);
  const QString Out = Temp.filePath(QStringLiteral("joined.pdf"));
  JoinPdfPages({A, B}, {{1, 1}, {0, 0}, {1, 0}, {0, 2}}, Out);

  const auto Joined = PdfWords(Out);
  ASSERT_EQ(Joined.size(), 4U);
  const std::vector<const std::vector<TPdfWord>*> Expected{&WordsB[1], &WordsA[0], &WordsB[0], &WordsA[2]};
  for (size_t Page = 0; Page < Joined.size(); ++Page) {
    ASSERT_EQ(Joined[Page].size(), 1U) << Page;
    EXPECT_EQ(Joined[Page][0].Text, Expected[Page]->at(0).Text);
    EXPECT_EQ(Joined[Page][0].XMin, Expected[Page]->at(0).XMin);
    EXPECT_EQ(Joined[Page][0].YMin, Expected[Page]->at(0).YMin);
  }
  int Check = -1;
  const QString Report = ProgramOutput(QStringLiteral("qpdf"), {QStringLiteral("--check"), Out}, &Check);
  EXPECT_EQ(Check, 0) << Report.toStdString();
  // The document information is the first page's file's.
  EXPECT_TRUE(ProgramOutput(QStringLiteral("pdfinfo"), {Out}).contains(QStringLiteral("Words Beta1 Beta2")));

  // The files' font comes along embedded, once.
  QStringList Embedded;
  for (const QString& Line : ProgramOutput(QStringLiteral("pdffonts"), {Out}).split('\n'))
    if (Line.startsWith(QStringLiteral("LiberationSans")))
      Embedded << Line.simplified().section(' ', -5, -5);
  EXPECT_EQ(Embedded, QStringList({"yes"}));
}

// Pages of address labels, each page's lines in a regular and a bold face,
// with accented letters that fonts build from parts.
QStringList LabelPage(int Page)
{
  return {QStringLiteral("Customer %1").arg(Page * 4711 + 3), QStringLiteral("%1 Rue d'Hôtel Zürich").arg(Page * 37),
          QStringLiteral("Björk Ærø %1").arg(Page % 7)};
}

void DrawLabelPage(QPainter& Painter, int Page)
{
  for (int Line = 0; Line < 3; ++Line) {
    QFont Font(QStringLiteral("DejaVu Sans"), 11);
    Font.setBold(Line == 2);
    Painter.setFont(Font);
    Painter.drawText(500, 700 + 250 * Line, LabelPage(Page).at(Line));
  }
}

// Pages First .. Last of the labels in one file, as one writer draws them.
QString WriteLabelPages(const QString& File, int First, int Last)
{
  QPdfWriter Writer(File);
  QPainter Painter(&Writer);
  for (int Page = First; Page <= Last; ++Page) {
    if (Page > First)
      Writer.newPage();
    DrawLabelPage(Painter, Page);
  }
  return File;
}

QStringList EmbeddedFonts(const QString& Pdf)
{
  QStringList Fonts;
  for (const QString& Line : ProgramOutput(QStringLiteral("pdffonts"), {Pdf}).split('\n').mid(2))
    if (!Line.trimmed().isEmpty())
      Fonts << Line.section(' ', 0, 0);
  return Fonts;
}

QByteArray RenderedPages(const QString& Pdf, const QString& Prefix)
{
  ProgramOutput(QStringLiteral("pdftoppm"),
                {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-gray"), Pdf, Prefix});
  QByteArray Pages;
  for (int Page = 1; QFile::exists(QStringLiteral("%1-%2.pgm").arg(Prefix).arg(Page)); ++Page)
    Pages += ReadAll(QStringLiteral("%1-%2.pgm").arg(Prefix).arg(Page));
  return Pages;
}

// The label pages 0 .. 8 written side by side in three segments of three pages.
struct TLabelSegments {
  std::vector<QString> Files;
  std::vector<TPdfPageRef> Pages;
};
TLabelSegments LabelSegments(const QTemporaryDir& Temp)
{
  TLabelSegments Segments;
  for (const auto& [First, Last] : {std::pair{0, 2}, {3, 5}, {6, 8}}) {
    Segments.Files.push_back(WriteLabelPages(Temp.filePath(QStringLiteral("segment%1.pdf").arg(First)), First, Last));
    for (int Page = 0; Page <= Last - First; ++Page)
      Segments.Pages.push_back({static_cast<int>(Segments.Files.size()) - 1, Page});
  }
  return Segments;
}

// The joined pages read and look as the pages one writer wrote.
void ExpectSamePages(const QString& Joined, const QString& OneWriter, const QTemporaryDir& Temp)
{
  const auto Words = PdfWords(Joined);
  const auto Expected = PdfWords(OneWriter);
  ASSERT_EQ(Words.size(), Expected.size());
  for (size_t Page = 0; Page < Words.size(); ++Page) {
    ASSERT_EQ(Words[Page].size(), Expected[Page].size()) << Page;
    for (size_t Word = 0; Word < Words[Page].size(); ++Word) {
      EXPECT_EQ(Words[Page][Word].Text, Expected[Page][Word].Text);
      EXPECT_EQ(Words[Page][Word].XMin, Expected[Page][Word].XMin);
      EXPECT_EQ(Words[Page][Word].YMax, Expected[Page][Word].YMax);
    }
  }
  EXPECT_TRUE(RenderedPages(Joined, Temp.filePath("joined")) == RenderedPages(OneWriter, Temp.filePath("one")));
}

// Segments written side by side each embed the glyphs they showed; joined,
// every font is there once, the file is no larger than one writer's file of
// the same pages, and its pages look and read the same.
TEST_F(PdfPageJoin, FontsOfSeveralSegmentsAreEmbeddedOnce)
{
  REQUIRE_PROGRAM("pdftotext", "poppler-utils");
  REQUIRE_PROGRAM("pdffonts", "poppler-utils");
  const QString OneWriter = WriteLabelPages(Temp.filePath(QStringLiteral("one.pdf")), 0, 8);
  const QString Out = Temp.filePath(QStringLiteral("joined.pdf"));
  const TLabelSegments Segments = LabelSegments(Temp);
  JoinPdfPages(Segments.Files, Segments.Pages, Out);

  EXPECT_EQ(EmbeddedFonts(Out), EmbeddedFonts(OneWriter));
  EXPECT_EQ(EmbeddedFonts(Out).size(), 2);
  EXPECT_LE(QFileInfo(Out).size(), QFileInfo(OneWriter).size());
  ExpectSamePages(Out, OneWriter, Temp);
}

// A font whose merged copies would hold more glyphs than a font may does not
// fail the join: each segment's copy stays embedded, and the pages read and
// look the same.
TEST_F(PdfPageJoin, AFontTooLargeToMergeStaysInEachSegment)
{
  REQUIRE_PROGRAM("pdftotext", "poppler-utils");
  REQUIRE_PROGRAM("pdffonts", "poppler-utils");
  const QString OneWriter = WriteLabelPages(Temp.filePath(QStringLiteral("one.pdf")), 0, 8);
  const QString Out = Temp.filePath(QStringLiteral("joined.pdf"));
  constexpr int OneGlyph = 1;
  const TLabelSegments Segments = LabelSegments(Temp);
  JoinPdfPages(Segments.Files, Segments.Pages, Out, OneGlyph);

  EXPECT_EQ(EmbeddedFonts(Out).size(), 2 * 3);
  ExpectSamePages(Out, OneWriter, Temp);
}

// The joined file may replace one of the files its pages come from, and a
// listed file no page comes from (a segment a print made but did not fill)
// is not read.
TEST_F(PdfPageJoin, TheJoinedFileMayReplaceOneOfItsSources)
{
  REQUIRE_PROGRAM("pdftotext", "poppler-utils");
  JoinPdfPages({A, Temp.filePath(QStringLiteral("unfilled.pdf")), B}, {{0, 1}, {2, 0}, {0, 0}}, A);
  const auto Joined = PdfWords(A);
  ASSERT_EQ(Joined.size(), 3U);
  EXPECT_EQ(Joined[0].at(0).Text, QStringLiteral("Alpha2"));
  EXPECT_EQ(Joined[1].at(0).Text, QStringLiteral("Beta1"));
  EXPECT_EQ(Joined[2].at(0).Text, QStringLiteral("Alpha1"));
}

// A page that is not there or a file that is no PDF is refused with a
// reason, and the file that was to be replaced stays as it was.
TEST_F(PdfPageJoin, AMissingPageOrADamagedFileLeavesTheOutputAsItWas)
{
  const QString Damaged = Temp.filePath(QStringLiteral("damaged.pdf"));
  QFile Half(Damaged);
  ASSERT_TRUE(Half.open(QIODevice::WriteOnly));
  Half.write(QByteArray("%PDF-1.4\n1 0 obj\n<< /Type /Catalog"));
  Half.close();
  const QString Out = Temp.filePath(QStringLiteral("kept.pdf"));
  QFile Kept(Out);
  ASSERT_TRUE(Kept.open(QIODevice::WriteOnly));
  Kept.write("what was there");
  Kept.close();
  const std::vector<QString> Files{A, B, Damaged, Temp.filePath(QStringLiteral("none.pdf"))};
  const std::vector<std::pair<const char*, std::vector<TPdfPageRef>>> Cases{
      {"a page past the end", {{0, 0}, {0, 3}}},    {"a page before the first", {{1, -1}}},
      {"a file that is no PDF", {{0, 0}, {2, 0}}},  {"a file that is not there", {{3, 0}}},
      {"a file not in the list", {{0, 0}, {4, 0}}}, {"a file before the first", {{-1, 0}}},
  };
  for (const auto& [Name, Pages] : Cases) {
    SCOPED_TRACE(Name);
    EXPECT_THROW(JoinPdfPages(Files, Pages, Out), EKXError);
    ASSERT_TRUE(Kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(Kept.readAll(), QByteArray("what was there"));
    Kept.close();
  }
}

} // namespace

namespace {

// Segments damaged as a disk, a crash or a stray write damages them are
// refused with a reason naming the segment, and the output stays as it was;
// each of them joined as though whole would print wrong.
TEST_F(PdfPageJoin, ADamagedSegmentFailsTheJoinAndLeavesTheOutputAsItWas)
{
  const QByteArray Whole = ReadAll(A);
  const auto [Begin, End] = FirstContentStream(Whole);
  ASSERT_GT(Begin, 7);
  ASSERT_GT(End, Begin + 8);
  const auto Flipped = [&Whole, Begin = Begin, End = End] {
    QByteArray Bytes = Whole;
    for (qsizetype At = Begin + (End - Begin) / 2; At < std::min(End, Begin + (End - Begin) / 2 + 4); ++At)
      Bytes[At] = static_cast<char>(~Bytes.at(At));
    return Bytes;
  };
  const qsizetype StartXref = Whole.lastIndexOf("startxref\n") + 10;
  const struct {
    const char* Name;
    QByteArray Bytes;
  } Cases[] = {
      {"cut in half", Whole.left(Whole.size() / 2)},
      {"cut before its cross-reference table", Whole.left(Whole.lastIndexOf("xref"))},
      {"bytes flipped in a content stream", Flipped()},
      {"the cross-reference table's place wrong",
       QByteArray(Whole).replace(StartXref, 1, Whole.at(StartXref) == '1' ? "2" : "1")},
      {"bytes lost before its objects' places", QByteArray(Whole).remove(Begin - 40, 7)},
      {"a page count one short", QByteArray(Whole).replace("/Count 3", "/Count 2")},
      {"a page count one long", QByteArray(Whole).replace("/Count 3", "/Count 4")},
  };
  const QString Out = WriteBytes(Temp.filePath(QStringLiteral("kept.pdf")), "what was there");
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    ASSERT_NE(Case.Bytes, Whole);
    const QString Segment = WriteBytes(Temp.filePath(QStringLiteral("segment.pdf")), Case.Bytes);
    try {
      JoinPdfPages({B, Segment}, {{0, 0}, {1, 0}, {1, 1}, {1, 2}, {0, 1}}, Out);
      ADD_FAILURE() << "joined";
    } catch (const EKXError& Error) {
      EXPECT_TRUE(Error.Message().contains(Segment)) << Error.Message().toStdString();
    }
    EXPECT_EQ(ReadAll(Out), QByteArray("what was there"));
  }

  // The segment whole joins.
  JoinPdfPages({B, WriteBytes(Temp.filePath(QStringLiteral("segment.pdf")), Whole)}, {{0, 0}, {1, 0}}, Out);
  EXPECT_TRUE(ReadAll(Out).startsWith("%PDF-"));
}

} // namespace
