#include "platform/PdfJoiner.h"
#include "printengine/KXPPdfPart.h"
#include "printengine/KXPPdfPartPrinter.h"
#include "printengine/KXPPreview.h"
#include "printengine/KXPPrintJob.h"
#include "printengine/KXPPrinter.h"
#include "support/Oracles.h"
#include "support/ProgramRun.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

#include <QBitmap>
#include <QFile>
#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPrinter>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

using TDrawing = std::function<void(QPainter&)>;

// Draws Drawing on the one page of Device, a PDF printer writing File.
void DrawOn(QPrinter& Device, const QString& File, const TDrawing& Drawing)
{
  Device.setResolution(1200);
  Device.setFullPage(true);
  Device.setPageLayout(QPageLayout(QPageSize(QPageSize::A6), QPageLayout::Portrait, QMarginsF()));
  Device.setOutputFileName(File);
  QPainter Painter(&Device);
  Drawing(Painter);
}

// The page Drawing makes through the part writer, joined into a document as
// a print joins its parts; Missed: whether the writer left the page to Qt's.
QString ThroughThePartWriter(const QTemporaryDir& Folder, const TDrawing& Drawing, bool& Missed)
{
  const QString Part = Folder.filePath(QStringLiteral("part.pdf"));
  TKXPPdfPartPrinter Device;
  DrawOn(Device, Part, [&](QPainter& Painter) {
    Drawing(Painter);
    Missed = Device.Engine().PageMissesSomething();
  });
  const QString Joined = Folder.filePath(QStringLiteral("joined.pdf"));
  QFile Out(Joined);
  EXPECT_TRUE(Out.open(QIODevice::WriteOnly));
  TPdfJoiner Joiner(Out);
  Joiner.Append(Part);
  Joiner.End();
  return Joined;
}

QString ThroughQt(const QTemporaryDir& Folder, const TDrawing& Drawing)
{
  const QString File = Folder.filePath(QStringLiteral("qt.pdf"));
  QPrinter Device(QPrinter::HighResolution);
  Device.setOutputFormat(QPrinter::PdfFormat);
  DrawOn(Device, File, Drawing);
  return File;
}

// The share of pixels of the two pictures whose colours differ by more than
// antialiasing makes them differ.
double DifferingShare(const QImage& A, const QImage& B)
{
  if (A.size() != B.size())
    return 1;
  const QImage First = A.convertToFormat(QImage::Format_RGB32);
  const QImage Second = B.convertToFormat(QImage::Format_RGB32);
  qint64 Differing = 0;
  for (int y = 0; y < First.height(); ++y)
    for (int x = 0; x < First.width(); ++x) {
      const QRgb P = First.pixel(x, y);
      const QRgb Q = Second.pixel(x, y);
      if (std::abs(qRed(P) - qRed(Q)) > 96 || std::abs(qGreen(P) - qGreen(Q)) > 96 ||
          std::abs(qBlue(P) - qBlue(Q)) > 96)
        ++Differing;
    }
  return double(Differing) / (double(First.width()) * First.height());
}

QString ToolOutput(const QString& Program, const QStringList& Arguments)
{
  return QString::fromUtf8(RunProgram(Program, Arguments).Output);
}

QFont FontOf(const QString& Family, int Points)
{
  QFont Font(Family);
  Font.setPointSize(Points);
  return Font;
}

const QString KoreanText = QStringLiteral("고객 1042 홍길동 님 테헤란로 12번길");

QImage PictureWithSoftEdges()
{
  QImage Picture(60, 40, QImage::Format_ARGB32);
  for (int y = 0; y < Picture.height(); ++y)
    for (int x = 0; x < Picture.width(); ++x)
      Picture.setPixel(x, y, qRgba(x * 4, 200 - y * 4, 90, std::min(255, 60 + x * 8)));
  return Picture;
}

struct TDrawingCase {
  const char* Name;
  TDrawing Draw;
};

const std::vector<TDrawingCase>& PlainDrawings()
{
  static const std::vector<TDrawingCase> Cases = {
      {"Korean and Latin text, turned and scaled",
       [](QPainter& P) {
         P.setFont(FontOf(QStringLiteral("NanumGothic"), 14));
         P.drawText(QPointF(300, 600), KoreanText);
         P.setFont(FontOf(QStringLiteral("Liberation Sans"), 11));
         P.setPen(QColor(20, 90, 160));
         P.drawText(QPointF(300, 1100), QStringLiteral("Große Hafenstraße 12, Lüdenscheid"));
         P.translate(1500, 2500);
         P.rotate(-30);
         P.scale(1.5, 1);
         P.drawText(QPointF(0, 0), QStringLiteral("turned"));
       }},
      {"Lines, shapes and fill rules",
       [](QPainter& P) {
         P.setPen(QPen(Qt::darkGreen, 24, Qt::DashDotLine, Qt::RoundCap, Qt::BevelJoin));
         P.drawLine(QPointF(200, 200), QPointF(4000, 900));
         P.setPen(QPen(Qt::black, 0));
         P.setBrush(QColor(250, 200, 40));
         P.drawEllipse(QRectF(400, 1200, 1800, 900));
         P.setPen(QPen(Qt::red, 40, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
         P.setBrush(Qt::NoBrush);
         P.drawRoundedRect(QRectF(2400, 1200, 1800, 900), 200, 200);
         QPainterPath Star;
         Star.setFillRule(Qt::OddEvenFill);
         Star.moveTo(1200, 2600);
         for (int n = 1; n < 5; ++n)
           Star.lineTo(1200 + 900 * std::sin(n * 4 * M_PI / 5), 3500 - 900 * std::cos(n * 4 * M_PI / 5));
         Star.closeSubpath();
         P.setPen(Qt::NoPen);
         P.setBrush(Qt::blue);
         P.drawPath(Star);
         P.setBrush(Qt::black);
         for (int Bar = 0; Bar < 30; ++Bar)
           P.drawRect(QRectF(2600 + Bar * 45, 2700, 10 + Bar % 3 * 12, 700));
       }},
      {"Clipped and scaled",
       [](QPainter& P) {
         QPainterPath Oval;
         Oval.addEllipse(QRectF(500, 500, 3000, 2000));
         P.setClipPath(Oval);
         P.scale(2, 2);
         P.fillRect(QRectF(0, 0, 1200, 800), QColor(30, 160, 90));
         P.setFont(FontOf(QStringLiteral("NanumGothic"), 20));
         P.drawText(QPointF(200, 700), KoreanText);
         P.setClipRect(QRectF(200, 900, 1200, 400), Qt::IntersectClip);
         P.fillRect(QRectF(0, 0, 3000, 3000), Qt::magenta);
       }},
      {"Text in CFF outlines",
       [](QPainter& P) {
         P.setFont(FontOf(QStringLiteral("Unifont"), 16));
         P.drawText(QPointF(300, 600), QStringLiteral("Unifont, Große Straße"));
       }},
      {"A picture with soft edges, stretched",
       [](QPainter& P) {
         P.fillRect(QRectF(300, 300, 3000, 2000), QColor(230, 230, 255));
         P.drawImage(QRectF(400, 400, 2400, 1600), PictureWithSoftEdges());
         P.drawImage(QRectF(400, 2600, 1200, 800), PictureWithSoftEdges(), QRectF(10, 10, 30, 20));
       }},
  };
  return Cases;
}

// What Qt's writer puts on paper, the part writer puts there too: the same
// drawings written both ways and drawn by poppler differ only where
// antialiasing falls otherwise, and the text reads the same.
TEST(KXPPdfPartEngine, DrawsWhatQtsWriterDraws)
{
  REQUIRE_PROGRAM("pdftoppm", "poppler-utils");
  REQUIRE_PROGRAM("pdftotext", "poppler-utils");
  REQUIRE_PROGRAM("qpdf", "qpdf");
  for (const TDrawingCase& Case : PlainDrawings()) {
    SCOPED_TRACE(Case.Name);
    const QTemporaryDir Folder;
    bool Missed = true;
    const QString Ours = ThroughThePartWriter(Folder, Case.Draw, Missed);
    EXPECT_FALSE(Missed);
    const QString Qts = ThroughQt(Folder, Case.Draw);
    const QImage OursDrawn = PdfPageImage(Ours, 150);
    const QImage QtsDrawn = PdfPageImage(Qts, 150);
    ASSERT_FALSE(OursDrawn.isNull());
    EXPECT_LT(DifferingShare(OursDrawn, QtsDrawn), 0.004);
    EXPECT_EQ(
        ToolOutput(QStringLiteral("pdftotext"), {Ours, QStringLiteral("-")}).simplified(),
        ToolOutput(QStringLiteral("pdftotext"), {Qts, QStringLiteral("-")}).simplified().replace(QChar(1), QChar(' ')));
    EXPECT_EQ(RunProgram(QStringLiteral("qpdf"), {QStringLiteral("--check"), Ours}).ExitCode, 0);
  }
}

// A part as text to read: the date blanked, each page's content inflated, a
// picture's data by its length, and any other byte than a printable one or a
// line's end as \x and its hexadecimal digits.
QByteArray ReadablePart(const QString& File)
{
  QByteArray Part = ReadTestFile(File);
  const QByteArray Date = "/CreationDate (";
  const qsizetype DateAt = Part.indexOf(Date) + Date.size();
  Part.replace(DateAt, Part.indexOf(')', DateAt) - DateAt, "date");
  QByteArray Readable;
  qsizetype From = 0;
  const QByteArray Begins = ">>\nstream\n";
  for (qsizetype Start; (Start = Part.indexOf(Begins, From)) >= 0;) {
    Start += Begins.size();
    const qsizetype End = Part.indexOf("\nendstream\n", Start);
    const QByteArray Keys = Part.mid(From, Start - From);
    const QByteArray Data = Part.mid(Start, End - Start);
    Readable += Keys;
    if (Keys.contains("/Subtype /Image")) {
      Readable += QByteArray::number(Data.size()) + " bytes";
    } else {
      QByteArray Sized(4, '\0');
      qToBigEndian(quint32(1 << 22), Sized.data());
      Readable += qUncompress(Sized + Data);
    }
    From = End;
  }
  Readable += Part.mid(From);
  QByteArray Text;
  for (const char Byte : std::as_const(Readable)) {
    if (Byte == '\n' || (Byte >= ' ' && Byte <= '~'))
      Text += Byte;
    else
      Text += "\\x" + QByteArray::number(uchar(Byte), 16).rightJustified(2, '0');
  }
  return Text;
}

// Every plain drawing and a sheet of labels, in colour and in grey, is
// written to the byte as the part writer has always written it: the
// joiner takes its pages as they are, and prints are compared byte for byte.
TEST(KXPPdfPartEngine, WritesItsPagesAsItAlwaysHas)
{
  const auto Labels = [](QPainter& P) {
    for (int Label = 0; Label < 6; ++Label) {
      const QPointF At(200 + Label % 2 * 2000, 300 + Label / 2 * 1200);
      P.setPen(Label % 3 == 0 ? QColor(Qt::black) : QColor(200, 30, 60));
      P.setFont(FontOf(QStringLiteral("Liberation Sans"), 9 + Label % 2));
      P.drawText(At, QStringLiteral("Customer C%1").arg(1042 + Label, 8, 10, QLatin1Char('0')));
      QFont Bold = FontOf(QStringLiteral("Droid Sans Fallback"), 9);
      Bold.setBold(true);
      Bold.setItalic(Label % 2 == 1);
      P.setFont(Bold);
      P.drawText(At + QPointF(0, 160), QStringLiteral("고객 Straße %1").arg(Label));
      P.setPen(Qt::NoPen);
      P.setBrush(Qt::white);
      P.drawRect(QRectF(At + QPointF(0, 250), QSizeF(1600.5, 300)));
      P.setBrush(Label % 2 == 0 ? QColor(Qt::black) : QColor(0, 0, 120));
      for (int Bar = 0; Bar < 24; ++Bar)
        P.drawRect(QRectF(At + QPointF(40 + Bar * 61.7, 270), QSizeF(15.5 + Bar % 4 * 15.25, 260)));
    }
  };
  std::vector<TDrawingCase> Cases = PlainDrawings();
  Cases.push_back({"A sheet of labels", Labels});
  QByteArray Written;
  for (const QPrinter::ColorMode Mode : {QPrinter::Color, QPrinter::GrayScale}) {
    const QTemporaryDir Folder;
    const QString Part = Folder.filePath(QStringLiteral("part.pdf"));
    TKXPPdfPartPrinter Device;
    Device.setColorMode(Mode);
    DrawOn(Device, Part, [&](QPainter& Painter) {
      for (std::size_t n = 0; n < Cases.size(); ++n) {
        if (n > 0)
          Device.newPage();
        Painter.save();
        Cases[n].Draw(Painter);
        Painter.restore();
      }
    });
    Written += ReadablePart(Part);
  }
  const QString Reference = TestDataPath(QStringLiteral("printengine/part_writer_pages.txt"));
  if (qEnvironmentVariableIsSet("VM_WRITE_REFERENCES"))
    WriteTestFile(Reference, Written);
  const QList<QByteArray> Expected = ReadTestFile(Reference).split('\n');
  const QList<QByteArray> Lines = Written.split('\n');
  ASSERT_FALSE(Expected.size() < 2) << Reference.toStdString();
  for (qsizetype n = 0; n < std::min(Lines.size(), Expected.size()); ++n)
    ASSERT_EQ(Lines[n].toStdString(), Expected[n].toStdString()) << "line " << n + 1;
  EXPECT_EQ(Lines.size(), Expected.size());
}

// Boxes of whole pixels, as a barcode's bars come, are written as the same
// boxes given as real numbers are, filled and outlined, in the device's
// pixels and under a matrix of the painter's own.
TEST(KXPPdfPartEngine, WritesBoxesOfWholePixelsAsTheSameBoxesGivenAsReals)
{
  const QRect Boxes[] = {{100, 200, 31, 284}, {-40, 0, 1, 1}, {2000, 3000, 1888, 2}, {7, 9, 0, 5}};
  const auto Drawn = [&](bool AsReals) {
    const QTemporaryDir Folder;
    const QString Part = Folder.filePath(QStringLiteral("part.pdf"));
    TKXPPdfPartPrinter Device;
    DrawOn(Device, Part, [&](QPainter& Painter) {
      for (const QTransform& Matrix : {QTransform(), QTransform::fromScale(0.5, 2).translate(3.25, 0)}) {
        Painter.setTransform(Matrix);
        for (const QPen& Pen : {QPen(Qt::NoPen), QPen(QColor(200, 30, 60), 3)}) {
          Painter.setPen(Pen);
          Painter.setBrush(QColor(0, 0, 120));
          for (const QRect& Box : Boxes) {
            if (AsReals)
              Painter.drawRect(QRectF(Box));
            else
              Painter.drawRect(Box);
          }
        }
      }
    });
    return ReadablePart(Part);
  };
  const QByteArray Written = Drawn(false);
  EXPECT_TRUE(Written.contains("100 200 31 284 re\nf\n")) << Written.toStdString();
  EXPECT_EQ(Written.toStdString(), Drawn(true).toStdString());
}

// What the part writer does not draw itself marks the page, for Qt's writer
// to draw it again; plain drawing leaves it unmarked.
TEST(KXPPdfPartEngine, MarksThePagesItLeavesToQtsWriter)
{
  QLinearGradient Gradient(0, 0, 100, 0);
  Gradient.setColorAt(0, Qt::red);
  Gradient.setColorAt(1, Qt::blue);
  const struct {
    const char* Name;
    TDrawing Draw;
    bool Missed;
  } Cases[] = {
      {"a gradient", [&](QPainter& P) { P.fillRect(QRectF(0, 0, 500, 500), Gradient); }, true},
      {"a hatch", [](QPainter& P) { P.fillRect(QRectF(0, 0, 500, 500), QBrush(Qt::black, Qt::DiagCrossPattern)); },
       true},
      {"half opacity",
       [](QPainter& P) {
         P.setOpacity(0.5);
         P.fillRect(QRectF(0, 0, 500, 500), Qt::black);
       },
       true},
      {"a see-through colour", [](QPainter& P) { P.fillRect(QRectF(0, 0, 500, 500), QColor(0, 0, 0, 100)); }, true},
      {"a bitmap",
       [](QPainter& P) {
         QBitmap Bits(16, 16);
         Bits.clear();
         P.drawPixmap(0, 0, Bits);
       },
       true},
      {"another composition",
       [](QPainter& P) {
         P.setCompositionMode(QPainter::CompositionMode_Multiply);
         P.fillRect(QRectF(0, 0, 500, 500), Qt::black);
       },
       true},
      {"plain drawing",
       [](QPainter& P) {
         P.fillRect(QRectF(0, 0, 500, 500), Qt::black);
         P.drawLine(0, 0, 300, 300);
       },
       false},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    const QTemporaryDir Folder;
    TKXPPdfPartPrinter Device;
    bool Missed = false;
    DrawOn(Device, Folder.filePath(QStringLiteral("part.pdf")), [&](QPainter& Painter) {
      Case.Draw(Painter);
      Missed = Device.Engine().PageMissesSomething();
    });
    EXPECT_EQ(Missed, Case.Missed);
  }
}

// A picture every label shows is written once, whether it comes as a
// pixmap (whose image a painter makes anew each time) or as an image.
TEST(KXPPdfPartEngine, APictureDrawnOnEveryLabelIsWrittenOnce)
{
  const QTemporaryDir Folder;
  QImage Logo(24, 16, QImage::Format_RGB32);
  Logo.fill(QColor(200, 40, 40));
  const QPixmap Stamp = QPixmap::fromImage(Logo.mirrored());
  bool Missed = true;
  const QString Joined = ThroughThePartWriter(
      Folder,
      [&](QPainter& P) {
        for (int Label = 0; Label < 10; ++Label) {
          P.drawImage(QRectF(100 + Label * 300, 100, 240, 160), Logo);
          P.drawPixmap(QRectF(100 + Label * 300, 400, 240, 160), Stamp, QRectF(Stamp.rect()));
        }
      },
      Missed);
  EXPECT_FALSE(Missed);
  QFile Read(Joined);
  ASSERT_TRUE(Read.open(QIODevice::ReadOnly));
  EXPECT_EQ(Read.readAll().count("/Subtype /Image"), 2);
}

// Sheets First to Last of a print, each saying its number, sheet
// HatchedSheet with a hatched box that only Qt's writer draws.
void FillSheetsWithAHatchedOne(TKXPPreview& Preview, int First, int Last, int HatchedSheet)
{
  Preview.Canvas().Font().Name = QStringLiteral("NanumGothic");
  Preview.Canvas().Font().Size = 12;
  for (int Sheet = First; Sheet <= Last; ++Sheet) {
    if (Sheet > First)
      Preview.NewPage();
    Preview.Canvas().TextOut(10, 10, QStringLiteral("Sheet%1 고객 %1").arg(Sheet), KXPMillimeters);
    if (Sheet == HatchedSheet) {
      Preview.Canvas().Brush() = {clBlack, bsDiagCross};
      Preview.Canvas().Rectangle(10, 30, 60, 60, KXPMillimeters);
      // Text is drawn over the brush's colour: the next sheets get the white one back.
      Preview.Canvas().Brush() = {};
    }
  }
}

QString PrintedSheets(const QTemporaryDir& Folder, const QString& Name, int First, int Last, int HatchedSheet)
{
  const QString File = Folder.filePath(Name);
  auto Device = std::make_unique<QPrinter>(QPrinter::HighResolution);
  Device->setOutputFormat(QPrinter::PdfFormat);
  Device->setOutputFileName(File);
  TKXPPrinter Printer(std::move(Device));
  TKXPPreview Preview;
  FillSheetsWithAHatchedOne(Preview, First, Last, HatchedSheet);
  TKXPPrintJob Job(Printer, QStringLiteral("Sheets"));
  Job.AddPages(Preview);
  Job.Finish();
  return File;
}

// A sheet in the middle of a part that the part writer leaves to Qt's goes
// in its place: every sheet reads as it was printed, the hatched one and
// those beside it look as they look printed alone, and the Korean text of
// the sheets the part writer wrote reads back with its spaces (Qt's writer
// names the font's space U+0001).
TEST(KXPPdfPartEngine, ASheetLeftToQtsWriterKeepsItsPlaceInThePrint)
{
  REQUIRE_PROGRAM("pdftotext", "poppler-utils");
  REQUIRE_PROGRAM("pdftoppm", "poppler-utils");
  const QTemporaryDir Folder;
  constexpr int Sheets = 40;
  constexpr int Hatched = 36;
  const QString Whole = PrintedSheets(Folder, QStringLiteral("whole.pdf"), 1, Sheets, Hatched);
  const QStringList Pages = ToolOutput(QStringLiteral("pdftotext"),
                                       {QStringLiteral("-enc"), QStringLiteral("UTF-8"), Whole, QStringLiteral("-")})
                                .split(QLatin1Char('\f'), Qt::SkipEmptyParts);
  ASSERT_GE(Pages.size(), Sheets);
  for (int Sheet = 1; Sheet <= Sheets; ++Sheet) {
    const QString Read = Pages[Sheet - 1].trimmed();
    EXPECT_EQ(Sheet == Hatched ? QString(Read).replace(QChar(1), QChar(' ')) : Read,
              QStringLiteral("Sheet%1 고객 %1").arg(Sheet));
  }
  for (const int Sheet : {Hatched - 1, Hatched, Hatched + 1}) {
    SCOPED_TRACE(Sheet);
    const QString Alone = PrintedSheets(Folder, QStringLiteral("alone%1.pdf").arg(Sheet), Sheet, Sheet, Hatched);
    const QString Page = Folder.filePath(QStringLiteral("page%1.pdf").arg(Sheet));
    ToolOutput(QStringLiteral("qpdf"),
               {Whole, QStringLiteral("--pages"), Whole, QString::number(Sheet), QStringLiteral("--"), Page});
    EXPECT_LT(DifferingShare(PdfPageImage(Page, 100), PdfPageImage(Alone, 100)), 0.002);
  }
}

// Under a Qt other than the one the part writer was built with, whose
// private structures it would misread, every sheet goes to Qt's writer and
// reads back as printed; under its own Qt the part writer writes them.
TEST(KXPPdfPartEngine, DrawsOnlyUnderTheQtItWasBuiltWith)
{
  REQUIRE_PROGRAM("pdftotext", "poppler-utils");
  const QByteArray Built = QT_VERSION_STR;
  for (const QByteArray& Running : {Built, Built + ".1", QByteArray("6.4.3"), QByteArray("6.5.0"), QByteArray()}) {
    SCOPED_TRACE(Running.toStdString());
    const QTemporaryDir Folder;
    TKXPPartSettings Settings;
    Settings.Folder = Folder.path();
    Settings.RunningQt = Running;
    const std::unique_ptr<TKXPPrinter> Device = Settings.NewDevice();
    TKXPPreview Preview;
    FillSheetsWithAHatchedOne(Preview, 1, 3, 0);
    const QString Joined = Folder.filePath(QStringLiteral("joined.pdf"));
    bool OwnWriter = false;
    {
      TKXPPdfPart Part(*Device, Settings, 0, TKXPFreePages::GiveBack);
      for (int Page = 1; Page <= 3; ++Page)
        Part.Send(Preview, Page);
      Part.End();
      QFile Out(Joined);
      ASSERT_TRUE(Out.open(QIODevice::WriteOnly));
      TPdfJoiner Joiner(Out);
      for (const QString& File : Part.Files()) {
        OwnWriter = OwnWriter || ReadTestFile(File).contains("/GlyphFaceFile");
        Joiner.Append(File);
      }
      Joiner.End();
    }
    EXPECT_EQ(OwnWriter, Running == Built);
    const QStringList Pages = ToolOutput(QStringLiteral("pdftotext"),
                                         {QStringLiteral("-enc"), QStringLiteral("UTF-8"), Joined, QStringLiteral("-")})
                                  .split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_GE(Pages.size(), 3);
    for (int Sheet = 1; Sheet <= 3; ++Sheet)
      EXPECT_EQ(Pages[Sheet - 1].trimmed().replace(QChar(1), QChar(' ')), QStringLiteral("Sheet%1 고객 %1").arg(Sheet));
  }
}

} // namespace
