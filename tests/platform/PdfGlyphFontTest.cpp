#include "platform/PdfGlyphFont.h"

#include "platform/TrueTypeTables.h"
#include "support/Oracles.h"
#include "support/ProgramRun.h"

#include <QFile>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <thread>
#include <vector>

namespace {

// The page the test documents draw on, in points; the text's baseline from its bottom left.
constexpr int PageWidth = 400;
constexpr int PageHeight = 100;
constexpr int TextSize = 24;
const QPoint Baseline(20, 40);
// The font's objects follow the catalogue, page tree, page and content.
constexpr int FontFirst = 5;

using TObjects = std::map<int, QByteArray>;

const QString Nanum = QStringLiteral("/usr/share/fonts/truetype/nanum/NanumGothic.ttf");
const QString Liberation = QStringLiteral("/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf");
const QString Droid = QStringLiteral("/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf");
const QString DejaVuBold = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf");
// CFF outlines: a program that is not CID-keyed, and a CID-keyed one whose CIDs are its glyph numbers.
const QString NimbusSans = QStringLiteral("/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf");
const QString UnifontUpper = QStringLiteral("/usr/share/fonts/opentype/unifont/unifont_upper.otf");

TObjects WrittenFont(const TPdfGlyphFace& Face, const QByteArray& Name, const std::set<int>& Glyphs, bool* Written)
{
  TObjects Objects;
  *Written = WritePdfGlyphFont(Face, Name, Glyphs, FontFirst,
                               [&Objects](int Number, const QByteArray& Object) { Objects[Number] = Object; });
  return Objects;
}

// A one-page document whose text draws Glyphs by their numbers in the font of Objects.
QByteArray OnePageDocument(const std::vector<quint32>& Glyphs, TObjects Objects)
{
  QByteArray Codes;
  for (const quint32 Glyph : Glyphs)
    Codes += QByteArray::number(Glyph, 16).rightJustified(4, '0');
  const QByteArray Content = "BT\n/F1 " + QByteArray::number(TextSize) + " Tf\n" + QByteArray::number(Baseline.x()) +
                             ' ' + QByteArray::number(Baseline.y()) + " Td\n<" + Codes + "> Tj\nET";
  Objects[1] = "1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj";
  Objects[2] = "2 0 obj\n<< /Type /Pages /Kids [3 0 R] /Count 1 >>\nendobj";
  Objects[3] = "3 0 obj\n<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + QByteArray::number(PageWidth) + ' ' +
               QByteArray::number(PageHeight) + "] /Resources << /Font << /F1 " + QByteArray::number(FontFirst) +
               " 0 R >> >> /Contents 4 0 R >>\nendobj";
  Objects[4] =
      "4 0 obj\n<< /Length " + QByteArray::number(Content.size()) + " >>\nstream\n" + Content + "\nendstream\nendobj";
  QByteArray Pdf = "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n";
  QByteArray Table = "xref\n0 " + QByteArray::number(qsizetype(Objects.size()) + 1) + "\n0000000000 65535 f \n";
  for (const auto& [Number, Object] : Objects) {
    Table += QByteArray::number(Pdf.size()).rightJustified(10, '0') + " 00000 n \n";
    Pdf += Object + '\n';
  }
  return Pdf + Table + "trailer\n<< /Size " + QByteArray::number(qsizetype(Objects.size()) + 1) +
         " /Root 1 0 R >>\nstartxref\n" + QByteArray::number(Pdf.size()) + "\n%%EOF\n";
}

// The data of a stream object the writer deflated, inflated to Size bytes at most.
QByteArray InflatedStream(const QByteArray& Object, qsizetype Size = 1 << 20)
{
  const qsizetype Start = Object.indexOf("stream\n") + 7;
  const qsizetype End = Object.lastIndexOf("\nendstream");
  QByteArray Sized(4, '\0');
  PutTrueType32(Sized, 0, quint32(Size));
  return qUncompress(Sized + Object.mid(Start, End - Start));
}

// The box of what is darker than mid-grey.
QRect InkOf(const QImage& Image)
{
  QRect Ink;
  const QImage Grey = Image.convertToFormat(QImage::Format_Grayscale8);
  for (int y = 0; y < Grey.height(); ++y)
    for (int x = 0; x < Grey.width(); ++x)
      if (qGray(Grey.pixel(x, y)) < 128)
        Ink |= QRect(x, y, 1, 1);
  return Ink;
}

// The same glyphs drawn by Qt from the font file, at the page's size and one pixel a point.
QImage DrawnByQt(const QRawFont& Font, const std::vector<quint32>& Glyphs)
{
  QImage Image(PageWidth, PageHeight, QImage::Format_RGB32);
  Image.fill(Qt::white);
  QGlyphRun Run;
  Run.setRawFont(Font);
  const QList<quint32> Indexes(Glyphs.begin(), Glyphs.end());
  Run.setGlyphIndexes(Indexes);
  QList<QPointF> Positions;
  QPointF At;
  for (const QPointF& Advance : Font.advancesForGlyphIndexes(Indexes)) {
    Positions << At;
    At += Advance;
  }
  Run.setPositions(Positions);
  QPainter Painter(&Image);
  Painter.setPen(Qt::black);
  Painter.drawGlyphRun(QPointF(Baseline.x(), PageHeight - Baseline.y()), Run);
  return Image;
}

class PdfGlyphFontTest : public ::testing::Test {
protected:
  QString Saved(const QString& Name, const QByteArray& Pdf)
  {
    const QString Path = FFolder.filePath(Name);
    QFile File(Path);
    EXPECT_TRUE(File.open(QIODevice::WriteOnly) && File.write(Pdf) == Pdf.size());
    return Path;
  }

  QTemporaryDir FFolder;
};

struct TTextCase {
  QString File;
  QByteArray PostScriptName;
  QString Text;
  // How pdffonts names the font's kind.
  const char* Kind = "CID TrueType";
};

// A document drawing a font's own glyph numbers with the font written once
// from its file: it passes qpdf's check, poppler lists the font embedded as a
// subset, reads the exact text back (a space as a space, however many
// characters the font maps to its glyph, and characters past U+FFFF), and
// draws the glyphs where Qt draws them from the file, TrueType and CFF outlines alike.
TEST_F(PdfGlyphFontTest, DocumentReadsAndDrawsBackItsText)
{
  REQUIRE_PROGRAM("qpdf", "qpdf");
  REQUIRE_PROGRAM("pdffonts", "poppler-utils");
  REQUIRE_PROGRAM("pdftotext", "poppler-utils");
  REQUIRE_PROGRAM("pdftoppm", "poppler-utils");
  const std::vector<TTextCase> Cases = {
      {Nanum, "NanumGothic", QStringLiteral("안녕하세요 세계, 김철수 님")},
      {Liberation, "LiberationSans", QStringLiteral("Hello, World 42")},
      {Droid, "DroidSansFallbackFull", QStringLiteral("中文字体 測試 日本語")},
      {DejaVuBold, "DejaVuSerif-Bold", QStringLiteral("Bold A and %1").arg(QString::fromUcs4(U"\U0001D400", 1))},
      {NimbusSans, "NimbusSans-Regular", QStringLiteral("Nimbus in CFF"), "CID Type 0C \\(OT\\)"},
      {UnifontUpper, "UnifontUpper", QString::fromUcs4(U"\U0001D11E\U0001D122 \U0001B000", 4), "CID Type 0C \\(OT\\)"},
  };
  for (const TTextCase& Case : Cases) {
    SCOPED_TRACE(Case.File.toStdString());
    const QRawFont Raw(Case.File, TextSize);
    ASSERT_TRUE(Raw.isValid());
    const QList<quint32> Indexes = Raw.glyphIndexesForString(Case.Text);
    ASSERT_EQ(Indexes.size(), Case.Text.toUcs4().size());
    ASSERT_FALSE(Indexes.contains(0u));
    const std::vector<quint32> Glyphs(Indexes.begin(), Indexes.end());
    bool Written = false;
    const TObjects Font =
        WrittenFont({Case.File, 0}, Case.PostScriptName, std::set<int>(Glyphs.begin(), Glyphs.end()), &Written);
    ASSERT_TRUE(Written);
    ASSERT_EQ(Font.size(), 6u);
    EXPECT_EQ(Font.begin()->first, FontFirst);
    const QString Pdf =
        Saved(QString::fromLatin1(Case.PostScriptName) + QStringLiteral(".pdf"), OnePageDocument(Glyphs, Font));

    const TProgramRun Check = RunProgram(QStringLiteral("qpdf"), {QStringLiteral("--check"), Pdf});
    EXPECT_EQ(Check.ExitCode, 0) << Check.Output.toStdString();
    EXPECT_TRUE(Check.Output.contains("No syntax or stream encoding errors")) << Check.Output.toStdString();

    const QString Listed = QString::fromUtf8(RunProgram(QStringLiteral("pdffonts"), {Pdf}).Output);
    const QRegularExpression Embedded(
        QStringLiteral(R"(^[A-Z]{6}\+%1 +%2 +Identity-H +yes +yes +yes +%3 +0$)")
            .arg(QRegularExpression::escape(QString::fromLatin1(Case.PostScriptName)), QLatin1String(Case.Kind))
            .arg(FontFirst),
        QRegularExpression::MultilineOption);
    EXPECT_EQ(Listed.count(Embedded), 1) << Listed.toStdString();
    EXPECT_EQ(Listed.trimmed().split(QLatin1Char('\n')).size(), 3) << Listed.toStdString();

    const QString Text = QString::fromUtf8(RunProgram(QStringLiteral("pdftotext"), {Pdf, QStringLiteral("-")}).Output);
    EXPECT_EQ(Text.trimmed(), Case.Text);

    const QImage Page = PdfPageImage(Pdf, 72);
    ASSERT_EQ(Page.size(), QSize(PageWidth, PageHeight));
    const QRect Drawn = InkOf(Page);
    const QRect Expected = InkOf(DrawnByQt(Raw, Glyphs));
    ASSERT_FALSE(Expected.isEmpty());
    for (const auto& [Poppler, Qt] : {std::pair{Drawn.left(), Expected.left()},
                                      {Drawn.top(), Expected.top()},
                                      {Drawn.right(), Expected.right()},
                                      {Drawn.bottom(), Expected.bottom()}})
      EXPECT_NEAR(Poppler, Qt, 3) << "poppler's ink " << Drawn.x() << ',' << Drawn.y() << ' ' << Drawn.width() << 'x'
                                  << Drawn.height() << " against Qt's " << Expected.x() << ',' << Expected.y() << ' '
                                  << Expected.width() << 'x' << Expected.height();
  }
}

// The program keeps every glyph's number: the glyphs asked for keep their
// outlines, those between them are empty, and nothing a reader of PDF does
// not use (the character map, the layout tables) is kept. The widths are the
// font's, in thousandths of an em, and the same call gives the same bytes.
TEST_F(PdfGlyphFontTest, ProgramKeepsGlyphNumbersAndWidths)
{
  const QRawFont Raw(Liberation, TextSize);
  const QList<quint32> Letters = Raw.glyphIndexesForString(QStringLiteral("Hax"));
  ASSERT_EQ(Letters.size(), 3);
  const int H = int(Letters[0]);
  const int Between = int(Letters[1]);
  const int X = int(Letters[2]);
  ASSERT_TRUE(H < Between && Between < X);
  bool Written = false;
  const TObjects Font = WrittenFont({Liberation, 0}, "LiberationSans", {H, X}, &Written);
  ASSERT_TRUE(Written);
  EXPECT_EQ(WrittenFont({Liberation, 0}, "LiberationSans", {H, X}, &Written), Font);

  const QByteArray& ProgramObject = Font.at(FontFirst + 3);
  const QRegularExpressionMatch Length1 =
      QRegularExpression(QStringLiteral("/Length1 (\\d+)")).match(QString::fromLatin1(ProgramObject));
  ASSERT_TRUE(Length1.hasMatch());
  const QByteArray Program = InflatedStream(ProgramObject, Length1.captured(1).toInt());
  ASSERT_EQ(Program.size(), Length1.captured(1).toInt());
  const std::vector<TTrueTypeTable> Tables = ReadTrueTypeTables(Program);
  for (const char* Dropped : {"cmap", "GSUB", "GPOS", "GDEF"})
    EXPECT_EQ(FindTrueTypeTable(Tables, Dropped), nullptr) << Dropped;
  const QByteArray* Maxima = FindTrueTypeTable(Tables, "maxp");
  const QByteArray* Head = FindTrueTypeTable(Tables, "head");
  const QByteArray* Locations = FindTrueTypeTable(Tables, "loca");
  ASSERT_TRUE(Maxima && Head && Locations);
  EXPECT_EQ(TrueTypeU16(*Maxima, 4), X + 1);
  const bool Long = TrueTypeU16(*Head, 50) != 0;
  const auto OutlineBytes = [&](int Glyph) {
    return Long ? qint64(TrueTypeU32(*Locations, 4 * (Glyph + 1))) - TrueTypeU32(*Locations, 4 * Glyph)
                : 2 * (qint64(TrueTypeU16(*Locations, 2 * (Glyph + 1))) - TrueTypeU16(*Locations, 2 * Glyph));
  };
  EXPECT_GT(OutlineBytes(H), 0);
  EXPECT_GT(OutlineBytes(X), 0);
  EXPECT_EQ(OutlineBytes(Between), 0);
  EXPECT_EQ(OutlineBytes(1), 0);

  // Liberation Sans is metric-compatible with Helvetica: H is 722 wide, x 500.
  EXPECT_TRUE(
      Font.at(FontFirst + 1).contains("/W [" + QByteArray::number(H) + " [722]\n" + QByteArray::number(X) + " [500]]"))
      << Font.at(FontFirst + 1).toStdString();
  // The glyph set marks glyph 0 and the two letters.
  QByteArray Set((X / 8) + 1, '\0');
  for (const int Glyph : {0, H, X})
    Set[Glyph / 8] = char(Set[Glyph / 8] | (0x80 >> (Glyph % 8)));
  EXPECT_EQ(InflatedStream(Font.at(FontFirst + 5), Set.size()).toHex(), Set.toHex());
}

struct TNamedGlyph {
  QString File;
  int Glyph;
  // The characters the text map names the glyph by, in hex UTF-16; empty for none.
  QByteArray Named;
};

// The text map names each glyph by the lowest character the face maps to it
// that is not a control character: NanumGothic maps every control character
// to its space, which must read as a space; a character past U+FFFF is named
// by its surrogate pair; a glyph only a control character maps to is left out.
TEST_F(PdfGlyphFontTest, TextMapNamesEachGlyphByItsLowestPrintableCharacter)
{
  const auto GlyphOf = [](const QString& File, const QString& Text) {
    const QList<quint32> Glyphs = QRawFont(File, TextSize).glyphIndexesForString(Text);
    return Glyphs.size() == 1 ? int(Glyphs[0]) : 0;
  };
  const std::vector<TNamedGlyph> Cases = {
      {Nanum, GlyphOf(Nanum, QStringLiteral(" ")), "0020"},
      {Nanum, GlyphOf(Nanum, QStringLiteral("한")), "D55C"},
      {DejaVuBold, GlyphOf(DejaVuBold, QString::fromUcs4(U"\U0001D400", 1)), "D835DC00"},
      {Droid, 1, {}},
  };
  for (const TNamedGlyph& Case : Cases) {
    SCOPED_TRACE(Case.File.toStdString() + " glyph " + std::to_string(Case.Glyph));
    ASSERT_GT(Case.Glyph, 0);
    bool Written = false;
    const TObjects Font = WrittenFont({Case.File, 0}, "Named", {Case.Glyph}, &Written);
    ASSERT_TRUE(Written);
    const QByteArray Map = InflatedStream(Font.at(FontFirst + 4));
    const QByteArray Code = '<' + QByteArray::number(Case.Glyph, 16).rightJustified(4, '0').toUpper() + '>';
    if (Case.Named.isEmpty())
      EXPECT_FALSE(Map.contains(Code)) << Map.toStdString();
    else
      EXPECT_TRUE(Map.contains(Code + ' ' + Code + " <" + Case.Named + ">\n")) << Map.toStdString();
  }
}

// A copy of Liberation Sans with its embedding permissions set to Permissions.
QByteArray LiberationWithPermissions(quint16 Permissions)
{
  QFile File(Liberation);
  EXPECT_TRUE(File.open(QIODevice::ReadOnly));
  std::vector<TTrueTypeTable> Tables = ReadTrueTypeTables(File.readAll());
  QByteArray* Os2 = FindTrueTypeTable(Tables, "OS/2");
  EXPECT_NE(Os2, nullptr);
  if (Os2)
    PutTrueType16(*Os2, 8, Permissions);
  return AssembleTrueType(Tables, 0x00010000);
}

struct TRefusedCase {
  const char* What;
  TPdfGlyphFace Face;
  bool Readable;
  std::set<int> Glyphs = {3};
};

// A face the writer cannot write, or glyphs its face does not have, write
// nothing; a face that may be embedded with its bitmaps only, or not at all,
// is not writable though it is a whole TrueType font.
TEST_F(PdfGlyphFontTest, FacesItCannotWriteWriteNothing)
{
  const QString Restricted = Saved(QStringLiteral("restricted.ttf"), LiberationWithPermissions(0x0002));
  const QString BitmapsOnly = Saved(QStringLiteral("bitmaps.ttf"), LiberationWithPermissions(0x0208));
  const QString Previewable = Saved(QStringLiteral("preview.ttf"), LiberationWithPermissions(0x0006));
  const QString NoFont = Saved(QStringLiteral("no font.ttf"), "This is a letter, not a font.\n");
  std::vector<TRefusedCase> Cases = {
      {"missing file", {FFolder.filePath(QStringLiteral("gone.ttf")), 0}, false},
      {"not a font", {NoFont, 0}, false},
      {"face past the file's one", {Liberation, 1}, false},
      {"restricted licence", {Restricted, 0}, false},
      {"bitmaps only", {BitmapsOnly, 0}, false},
      {"glyph past the face's count", {Liberation, 0}, true, {3, 0xFFFF}},
      {"negative glyph", {Liberation, 0}, true, {-1, 3}},
  };
  for (const TRefusedCase& Case : Cases) {
    SCOPED_TRACE(Case.What);
    EXPECT_EQ(CanWritePdfGlyphFont(Case.Face), Case.Readable);
    bool Written = true;
    EXPECT_TRUE(WrittenFont(Case.Face, "Refused", Case.Glyphs, &Written).empty());
    EXPECT_FALSE(Written);
  }
  // Preview-and-print permission lifts a restricted bit that older fonts set beside it.
  EXPECT_TRUE(CanWritePdfGlyphFont({Previewable, 0}));
  EXPECT_TRUE(CanWritePdfGlyphFont({Nanum, 0}));
}

// A font replaced under its name while the designer runs, as an update
// replaces it, is asked about again: its answer is the new file's.
TEST_F(PdfGlyphFontTest, AFontReplacedUnderItsNameIsAskedAboutAgain)
{
  const TPdfGlyphFace Face{FFolder.filePath(QStringLiteral("replaced.ttf")), 0};
  QFile Original(Liberation);
  ASSERT_TRUE(Original.open(QIODevice::ReadOnly));
  const QByteArray Embeddable = Original.readAll();
  const QByteArray Restricted = LiberationWithPermissions(0x0002);
  for (const bool Can : {true, false, true}) {
    QSaveFile Replacing(Face.File);
    ASSERT_TRUE(Replacing.open(QIODevice::WriteOnly));
    Replacing.write(Can ? Embeddable : Restricted);
    ASSERT_TRUE(Replacing.commit());
    EXPECT_EQ(CanWritePdfGlyphFont(Face), Can);
  }
}

// The print's workers ask about and write the same faces at once: each gets
// the answer and the bytes one alone gets.
TEST_F(PdfGlyphFontTest, ThreadsAskingAtOnceGetWhatOneAloneGets)
{
  // A copy nothing asked about yet, so that the threads meet before any answer is kept.
  const QString Copy = FFolder.filePath(QStringLiteral("copy.ttf"));
  ASSERT_TRUE(QFile::copy(Liberation, Copy));
  const TPdfGlyphFace Missing{FFolder.filePath(QStringLiteral("missing.ttf")), 0};
  const std::set<int> Glyphs = {36, 37, 38};
  bool Written = false;
  const TObjects Alone = WrittenFont({Liberation, 0}, "LiberationSans", Glyphs, &Written);
  ASSERT_TRUE(Written);
  std::atomic<int> Wrong = 0;
  std::vector<std::thread> Workers;
  for (int Worker = 0; Worker < 8; ++Worker)
    Workers.emplace_back([&] {
      bool Own = false;
      if (!CanWritePdfGlyphFont({Copy, 0}) || CanWritePdfGlyphFont(Missing) ||
          WrittenFont({Copy, 0}, "LiberationSans", Glyphs, &Own) != Alone || !Own)
        ++Wrong;
    });
  for (std::thread& Worker : Workers)
    Worker.join();
  EXPECT_EQ(Wrong, 0);
}

} // namespace
