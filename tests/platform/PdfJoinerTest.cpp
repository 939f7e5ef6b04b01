#include "platform/PdfJoiner.h"

#include "platform/Exceptions.h"
#include "platform/PdfRepair.h"
#include "platform/TrueTypeTables.h"
#include "support/Oracles.h"
#include "support/PdfWords.h"
#include "support/ProgramRun.h"

#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QHashSeed>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <qpdf/Buffer.hh>
#include <qpdf/Pl_Discard.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include <cstdlib>
#include <vector>

namespace {

// One page of a part: its words, drawn half in a sans and half in a serif
// font, and Chinese names in a font of many glyphs.
struct TPartPage {
  QString Sans;
  QString Serif;
  bool Landscape = false;
  bool Picture = false;
  QString Chinese = {};
};

// A part as the print job's workers write one: a whole PDF file of a few pages.
void WritePart(const QString& File, const QString& Title, const std::vector<TPartPage>& Pages)
{
  QPrinter Printer(QPrinter::HighResolution);
  Printer.setOutputFormat(QPrinter::PdfFormat);
  Printer.setOutputFileName(File);
  Printer.setDocName(Title);
  Printer.setCreator(QStringLiteral("Label printing"));
  QImage Picture(40, 30, QImage::Format_RGB32);
  Picture.fill(Qt::darkCyan);
  QPainter Painter;
  for (const TPartPage& Page : Pages) {
    Printer.setPageOrientation(Page.Landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    if (Painter.isActive())
      Printer.newPage();
    else
      Painter.begin(&Printer);
    Painter.setFont(QFont(QStringLiteral("Liberation Sans"), 20));
    Painter.drawText(400, 400, Page.Sans);
    Painter.setFont(QFont(QStringLiteral("Liberation Serif"), 20));
    Painter.drawText(400, 900, Page.Serif);
    QPainterPath Frame;
    Frame.addRoundedRect(300, 200, 2000, 900, 50, 50);
    Painter.drawPath(Frame);
    if (Page.Picture)
      Painter.drawImage(QRect(400, 1200, 800, 600), Picture);
    Painter.setFont(QFont(QStringLiteral("Droid Sans Fallback"), 20));
    Painter.drawText(400, 2400, Page.Chinese);
  }
}

QByteArray Join(const QString& Out, const QStringList& Parts, int& Pages)
{
  QFile File(Out);
  EXPECT_TRUE(File.open(QIODevice::WriteOnly | QIODevice::Truncate));
  TPdfJoiner Joiner(File);
  for (const QString& Part : Parts)
    Joiner.Append(Part);
  Joiner.End();
  Pages = Joiner.Pages();
  File.close();
  return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray();
}

QString TextOf(const std::vector<TPdfWord>& Page)
{
  QStringList Texts;
  for (const TPdfWord& Word : Page)
    Texts << Word.Text;
  return Texts.join(QLatin1Char(' '));
}

// Width and height in points of each page, as pdfinfo reads them.
std::vector<QSizeF> PageSizes(const QString& Pdf, int Pages)
{
  const QString Info =
      QString::fromUtf8(RunProgram(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"),
                                                               QStringLiteral("-l"), QString::number(Pages), Pdf})
                            .Output);
  static const QRegularExpression Size(QStringLiteral("Page +\\d+ size: +([\\d.]+) x ([\\d.]+) pts"));
  std::vector<QSizeF> Sizes;
  for (auto Match = Size.globalMatch(Info); Match.hasNext();) {
    const auto Found = Match.next();
    Sizes.emplace_back(Found.captured(1).toDouble(), Found.captured(2).toDouble());
  }
  return Sizes;
}

class PdfJoinerTest : public testing::Test {
protected:
  void SetUp() override
  {
    WritePart(Part(1), QStringLiteral("Shipping labels"),
              {{QStringLiteral("Alpha one"), QStringLiteral("serif one"), false, true},
               {QStringLiteral("Alpha two"), QStringLiteral("serif two")}});
    WritePart(Part(2), QStringLiteral("Second part"),
              {{QStringLiteral("Bravo three"), QStringLiteral("serif three")},
               {QStringLiteral("Bravo four"), QStringLiteral("serif four"), true},
               {QStringLiteral("Bravo five"), QStringLiteral("serif five"), false, true}});
    WritePart(Part(3), QStringLiteral("Third part"), {{QStringLiteral("Charlie six"), QStringLiteral("serif six")}});
  }

  QString Part(int Number) const { return FFolder.filePath(QStringLiteral("part%1.pdf").arg(Number)); }
  QStringList Parts() const { return {Part(1), Part(2), Part(3)}; }
  QString JoinedFile() const { return FFolder.filePath(QStringLiteral("joined.pdf")); }

  QTemporaryDir FFolder;
};

} // namespace

// The joined file reads as one document: every page in order, with its
// text, its paper, its pictures and the first part's title.
TEST_F(PdfJoinerTest, PartsReadAsOneDocument)
{
  REQUIRE_PROGRAM("pdftotext", "poppler-utils");
  REQUIRE_PROGRAM("pdfinfo", "poppler-utils");
  REQUIRE_PROGRAM("pdfimages", "poppler-utils");
  int Pages = 0;
  const QByteArray Joined = Join(JoinedFile(), Parts(), Pages);
  EXPECT_EQ(Pages, 6);

  QPDF Pdf;
  Pdf.setSuppressWarnings(true);
  Pdf.processFile(QFile::encodeName(JoinedFile()).constData());
  EXPECT_EQ(QPDFPageDocumentHelper(Pdf).getAllPages().size(), 6u);
  // Every stream decodes, as qpdf --check reads them.
  for (QPDFObjectHandle Object : Pdf.getAllObjects()) {
    Pl_Discard Decoded;
    bool Filtered = false;
    EXPECT_TRUE(!Object.isStream() || Object.pipeStreamData(&Decoded, &Filtered, 0, qpdf_dl_generalized));
  }
  EXPECT_TRUE(Pdf.getWarnings().empty());
  EXPECT_EQ(Pdf.getTrailer().getKey("/Info").getKey("/Title").getUTF8Value(), "Shipping labels");

  const std::vector<std::vector<TPdfWord>> Words = PdfWords(JoinedFile());
  const QStringList Expected = {QStringLiteral("Alpha one serif one"),     QStringLiteral("Alpha two serif two"),
                                QStringLiteral("Bravo three serif three"), QStringLiteral("Bravo four serif four"),
                                QStringLiteral("Bravo five serif five"),   QStringLiteral("Charlie six serif six")};
  ASSERT_EQ(Words.size(), std::size_t(Expected.size()));
  for (qsizetype Page = 0; Page < Expected.size(); ++Page)
    EXPECT_EQ(TextOf(Words[std::size_t(Page)]), Expected[Page]) << "page " << Page + 1;

  const std::vector<QSizeF> Sizes = PageSizes(JoinedFile(), Pages);
  ASSERT_EQ(Sizes.size(), 6u);
  for (std::size_t Page = 0; Page < Sizes.size(); ++Page)
    EXPECT_EQ(Sizes[Page].width() > Sizes[Page].height(), Page == 3) << "page " << Page + 1;

  const QString Images =
      QString::fromUtf8(RunProgram(QStringLiteral("pdfimages"), {QStringLiteral("-list"), JoinedFile()}).Output);
  static const QRegularExpression ImageRow(QStringLiteral("^ +(\\d+) +\\d+ image +40 +30 "),
                                           QRegularExpression::MultilineOption);
  QStringList ImagePages;
  for (auto Match = ImageRow.globalMatch(Images); Match.hasNext();)
    ImagePages << Match.next().captured(1);
  EXPECT_EQ(ImagePages, QStringList({QStringLiteral("1"), QStringLiteral("5")}));

  // The joined file stays in the form the mending after a print reads, and the same parts join to the same bytes.
  int Again = 0;
  EXPECT_TRUE(Join(FFolder.filePath(QStringLiteral("again.pdf")), Parts(), Again) == Joined);
  EXPECT_EQ(MendWrittenPdf(JoinedFile()), QString());
}

// The same sheets of Chinese names and German streets written in many parts
// or in one: Chinese names, as in a mailing, draw on new glyphs on every
// sheet, so that each part embeds a subset of its own.
// The box of every glyph, as the header of the program embedded for the
// font Name gives it; empty when no such program is found.
QByteArray GlyphBoxOf(const QString& Pdf, const QString& Name)
{
  QPDF Document;
  Document.processFile(QFile::encodeName(Pdf).constData());
  for (QPDFObjectHandle Object : Document.getAllObjects()) {
    if (!Object.isDictionary() || !Object.getKey("/FontName").isName() ||
        !QString::fromStdString(Object.getKey("/FontName").getName()).endsWith(Name) ||
        !Object.getKey("/FontFile2").isStream())
      continue;
    const std::shared_ptr<Buffer> Data = Object.getKey("/FontFile2").getStreamData();
    const QByteArray Program(reinterpret_cast<const char*>(Data->getBuffer()), qsizetype(Data->getSize()));
    const std::vector<TTrueTypeTable> Tables = ReadTrueTypeTables(Program);
    if (const QByteArray* Head = FindTrueTypeTable(Tables, "head"))
      return Head->mid(36, 8);
  }
  return {};
}

std::vector<TPartPage> MailingSheets(int First, int Count)
{
  const QString Surnames = QStringLiteral("王李张刘陈杨黄赵吴周徐孙马朱胡郭何高林罗郑梁谢宋唐许韩冯邓曹彭曾");
  const QString Given = QStringLiteral("伟芳娜秀英敏静丽强磊军洋勇艳杰娟涛明超兰霞平刚桂华玉萍红娥玲芬燕彬鹏辉");
  std::vector<TPartPage> Sheets;
  for (int Sheet = First; Sheet < First + Count; ++Sheet) {
    TPartPage Page{QStringLiteral("Müller Straße %1").arg(Sheet), QStringLiteral("Köln %1").arg(Sheet)};
    for (int Label = 0; Label < 4; ++Label) {
      const int Record = Sheet * 4 + Label;
      Page.Chinese += Surnames[Record % Surnames.size()] + QString(Given[(Record * 7) % Given.size()]) + ' ';
    }
    Sheets.push_back(Page);
  }
  return Sheets;
}

// However many parts a document is written in, each font is embedded once
// with the glyphs of every part: its text reads and draws as that of the
// same sheets written as one part, at much the same size.
TEST_F(PdfJoinerTest, EachFontIsEmbeddedOnceWhateverTheParts)
{
  REQUIRE_PROGRAM("pdftotext", "poppler-utils");
  REQUIRE_PROGRAM("pdffonts", "poppler-utils");
  REQUIRE_PROGRAM("pdftoppm", "poppler-utils");
  REQUIRE_PROGRAM("qpdf", "qpdf");
  constexpr int Parts = 4;
  constexpr int SheetsEach = 6;
  QStringList Written;
  for (int Part = 0; Part < Parts; ++Part) {
    Written << FFolder.filePath(QStringLiteral("mailing%1.pdf").arg(Part));
    WritePart(Written.back(), QStringLiteral("Mailing"), MailingSheets(Part * SheetsEach, SheetsEach));
  }
  const QString Whole = FFolder.filePath(QStringLiteral("whole.pdf"));
  WritePart(Whole, QStringLiteral("Mailing"), MailingSheets(0, Parts * SheetsEach));
  int Pages = 0;
  const QByteArray Joined = Join(JoinedFile(), Written, Pages);
  const QString OnePart = FFolder.filePath(QStringLiteral("one part.pdf"));
  const QByteArray JoinedWhole = Join(OnePart, {Whole}, Pages);

  const QString Fonts = QString::fromUtf8(RunProgram(QStringLiteral("pdffonts"), {JoinedFile()}).Output);
  for (const char* Font : {"DroidSansFallback", "LiberationSans", "LiberationSerif"})
    EXPECT_EQ(Fonts.count(QRegularExpression(QStringLiteral("^%1 ").arg(QLatin1String(Font)),
                                             QRegularExpression::MultilineOption)),
              1)
        << Fonts.toStdString();
  const TProgramRun Check = RunProgram(QStringLiteral("qpdf"), {QStringLiteral("--check"), JoinedFile()});
  EXPECT_EQ(Check.ExitCode, 0) << Check.Output.toStdString();
  EXPECT_LT(std::abs(Joined.size() - JoinedWhole.size()), JoinedWhole.size() / 10)
      << Joined.size() << " against " << JoinedWhole.size();
  // The merged program's header boxes the glyphs of every part, as the one part's boxes them all.
  const QByteArray Box = GlyphBoxOf(OnePart, QStringLiteral("DroidSansFallback"));
  EXPECT_EQ(Box.size(), 8);
  EXPECT_EQ(GlyphBoxOf(JoinedFile(), QStringLiteral("DroidSansFallback")).toHex(), Box.toHex());

  const auto Text = [](const QString& Pdf) {
    return QString::fromUtf8(RunProgram(QStringLiteral("pdftotext"), {Pdf, QStringLiteral("-")}).Output);
  };
  const QString Read = Text(JoinedFile());
  EXPECT_EQ(Read, Text(OnePart));
  for (const TPartPage& Sheet : MailingSheets(0, Parts * SheetsEach))
    for (const QString& Words : {Sheet.Sans, Sheet.Serif, Sheet.Chinese.trimmed()})
      EXPECT_TRUE(Read.contains(Words)) << Words.toStdString();
  // The last sheet, whose glyphs the first part never drew, draws as in one part.
  const auto Drawn = [this](const QString& Pdf) {
    const QString Prefix = FFolder.filePath(QFileInfo(Pdf).baseName());
    RunProgram(QStringLiteral("pdftoppm"),
               {QStringLiteral("-r"), QStringLiteral("50"), QStringLiteral("-f"), QString::number(Parts * SheetsEach),
                QStringLiteral("-singlefile"), QStringLiteral("-png"), Pdf, Prefix});
    return QImage(Prefix + QStringLiteral(".png"));
  };
  const QImage Last = Drawn(JoinedFile());
  EXPECT_FALSE(Last.isNull());
  EXPECT_TRUE(Last == Drawn(OnePart));
}

// A joined document names its fonts' subsets from what it prints, not from
// the order in which a hash Qt's writer seeds anew in every program hands
// out its fonts: the same parts, written again under other seeds, join into
// the same bytes.
TEST_F(PdfJoinerTest, PartsWrittenUnderAnotherHashSeedJoinIntoTheSameBytes)
{
  const auto Joined = [this](const QString& Name) {
    QStringList Written;
    for (int Part = 0; Part < 2; ++Part) {
      Written << FFolder.filePath(QStringLiteral("%1%2.pdf").arg(Name).arg(Part));
      WritePart(Written.back(), QStringLiteral("Mailing"), MailingSheets(Part * 3, 3));
    }
    int Pages = 0;
    static const QRegularExpression Date(QStringLiteral("/CreationDate \\(D:[^)]*\\)"));
    return QString::fromLatin1(Join(FFolder.filePath(Name + QStringLiteral(".pdf")), Written, Pages))
        .remove(Date)
        .toLatin1();
  };
  QHashSeed::setDeterministicGlobalSeed();
  const QByteArray First = Joined(QStringLiteral("first"));
  EXPECT_EQ(First.count("/FontFile2"), 3);
  constexpr int Seeds = 6;
  for (int Seed = 0; Seed < Seeds; ++Seed) {
    SCOPED_TRACE(Seed);
    QHashSeed::resetRandomGlobalSeed();
    EXPECT_TRUE(Joined(QStringLiteral("seed%1").arg(Seed)) == First);
  }
}

// A part that cannot be read is named in the error, and nothing more is written.
TEST_F(PdfJoinerTest, ADamagedPartIsNamedAndEndsTheDocument)
{
  QFile Whole(Part(2));
  ASSERT_TRUE(Whole.open(QIODevice::ReadOnly));
  const QByteArray Bytes = Whole.readAll();
  QByteArray NoPageTree = Bytes;
  NoPageTree.replace("/Type /Pages", "/Type /Paper");
  const struct {
    const char* Damage;
    QByteArray Bytes;
  } Cases[] = {
      {"cut in half", Bytes.left(Bytes.size() / 2)},
      {"not a PDF", QByteArray("Name;Street;City\nAnn;Main Street 1;Springfield\n")},
      {"no page tree", NoPageTree},
      {"empty", QByteArray()},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Damage);
    const QString Damaged = FFolder.filePath(QStringLiteral("damaged part.pdf"));
    QFile Out(Damaged);
    ASSERT_TRUE(Out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    Out.write(Case.Bytes);
    Out.close();
    QFile Joined(JoinedFile());
    ASSERT_TRUE(Joined.open(QIODevice::WriteOnly | QIODevice::Truncate));
    TPdfJoiner Joiner(Joined);
    Joiner.Append(Part(1));
    try {
      Joiner.Append(Damaged);
      ADD_FAILURE() << "the damaged part was joined";
    } catch (const EKXError& Error) {
      EXPECT_TRUE(Error.Message().contains(Damaged)) << Error.Message().toStdString();
    }
    const qint64 Written = Joined.size();
    EXPECT_THROW(Joiner.Append(Part(3)), EKXError);
    EXPECT_THROW(Joiner.End(), EKXError);
    EXPECT_EQ(Joined.size(), Written);
  }
}

// Ending with nothing joined, or into a device that takes no bytes, is an error, never a document.
TEST_F(PdfJoinerTest, NoDocumentIsReportedAsWritten)
{
  QFile Joined(JoinedFile());
  ASSERT_TRUE(Joined.open(QIODevice::WriteOnly | QIODevice::Truncate));
  EXPECT_THROW(TPdfJoiner(Joined).End(), EKXError);

  QFile Full(QStringLiteral("/dev/full"));
  ASSERT_TRUE(Full.open(QIODevice::WriteOnly));
  TPdfJoiner Joiner(Full);
  EXPECT_THROW(
      {
        Joiner.Append(Part(1));
        Joiner.End();
      },
      EKXError);
}
