// Sets the help manual: the chapters' Markdown, in the order given, as one
// document with the pictures of the windows and a contents page after the
// first chapter, printed to A4 pages by Qt's own text document and PDF
// writer. Each chapter begins a page; the file gets a bookmark for every
// chapter and section, and the contents lead to them.
//
//   build_manual <manual.pdf> <picture folder> <chapter.md>...

#include "ManualOutline.h"

#include "platform/PdfRepair.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QList>
#include <QPageSize>
#include <QPainter>
#include <QPair>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextImageFormat>
#include <QTextLayout>
#include <QTextTable>
#include <QUrl>

#include <cstdio>

namespace {

// The document's units are 1/96 inch.
constexpr double UnitsPerPoint = 96.0 / 72.0;
const QSizeF PageSize = QPageSize(QPageSize::A4).size(QPageSize::Point) * UnitsPerPoint;
// 2 cm around the text of every page.
constexpr double PageMargin = 2 / 2.54 * 96;
// Windows are pictured at one scale, so that a small dialog does not look
// larger than the main window; none is wider than the text, less a little,
// or taller than about two thirds of a page.
constexpr double PictureScale = 0.6;
constexpr double PictureWidth = 600;
constexpr double PictureHeight = 640;
const QString AnchorPrefix = QStringLiteral("#heading-");

QStringList ReadChapters(const QStringList& Files)
{
  QStringList Chapters;
  for (const QString& Name : Files) {
    QFile File(Name);
    if (!File.open(QIODevice::ReadOnly)) {
      std::fprintf(stderr, "build_manual: cannot read %s\n", qPrintable(Name));
      return {};
    }
    Chapters << QString::fromUtf8(File.readAll()) + QStringLiteral("\n\n");
  }
  return Chapters;
}

bool IsListedHeading(const QTextBlock& Block)
{
  const int Level = Block.blockFormat().headingLevel();
  return Level == 1 || Level == 2;
}

// The chapters' and sections' headings of a piece of Markdown, in order.
TManualHeadings HeadingsOf(const QString& Markdown)
{
  QTextDocument Parsed;
  Parsed.setMarkdown(Markdown);
  TManualHeadings Headings;
  for (QTextBlock Block = Parsed.begin(); Block.isValid(); Block = Block.next()) {
    if (IsListedHeading(Block))
      Headings.append({Block.text(), Block.blockFormat().headingLevel(), {}, 0, 0});
  }
  return Headings;
}

// The whole manual's Markdown: the first chapter, then the contents with a
// link to every heading that follows them, then the other chapters. Gives
// every heading of the manual its anchor, in order.
QString WithContents(const QStringList& Chapters, TManualHeadings& Headings)
{
  const QString Rest = Chapters.mid(1).join(QString());
  Headings = HeadingsOf(Chapters.front());
  const QString ContentsTitle = QStringLiteral("Contents");
  Headings.append({ContentsTitle, 1, {}, 0, 0});
  const qsizetype FirstListed = Headings.size();
  Headings.append(HeadingsOf(Rest));
  for (qsizetype Index = 0; Index < Headings.size(); ++Index)
    Headings[Index].Anchor = AnchorPrefix + QString::number(Index);

  QString Contents = QStringLiteral("# ") + ContentsTitle + QStringLiteral("\n\n");
  for (qsizetype Index = FirstListed; Index < Headings.size(); ++Index)
    Contents += QStringLiteral("[%1](%2)\n\n").arg(Headings[Index].Title, Headings[Index].Anchor);
  return Chapters.front() + Contents + Rest;
}

QSizeF PictureSize(const QSize& Pixels)
{
  QSizeF Size = QSizeF(Pixels) * PictureScale;
  if (Size.width() > PictureWidth || Size.height() > PictureHeight)
    Size.scale(PictureWidth, PictureHeight, Qt::KeepAspectRatio);
  return Size;
}

// Gives the document each picture it names, at the pictures' scale; false
// when a picture is missing.
bool PlacePictures(QTextDocument& Document, const QDir& Pictures)
{
  // Formats change after the walk: a changed fragment would move the walk's place.
  QList<QPair<int, QTextImageFormat>> Placed;
  for (QTextBlock Block = Document.begin(); Block.isValid(); Block = Block.next()) {
    for (auto Fragment = Block.begin(); !Fragment.atEnd(); ++Fragment) {
      if (Fragment.fragment().charFormat().isImageFormat())
        Placed.append({Fragment.fragment().position(), Fragment.fragment().charFormat().toImageFormat()});
    }
  }
  for (auto& [Position, Picture] : Placed) {
    const QImage Image(Pictures.filePath(Picture.name()));
    if (Image.isNull()) {
      std::fprintf(stderr, "build_manual: no picture %s\n", qPrintable(Pictures.filePath(Picture.name())));
      return false;
    }
    Document.addResource(QTextDocument::ImageResource, QUrl(Picture.name()), Image);
    const QSizeF Size = PictureSize(Image.size());
    Picture.setWidth(Size.width());
    Picture.setHeight(Size.height());
    QTextCursor Cursor(&Document);
    Cursor.setPosition(Position);
    Cursor.setPosition(Position + 1, QTextCursor::KeepAnchor);
    Cursor.setCharFormat(Picture);
    // A picture that stands alone stands in the middle of the page.
    if (Cursor.block().length() == 2) {
      QTextBlockFormat Centred = Cursor.blockFormat();
      Centred.setAlignment(Qt::AlignHCenter);
      Cursor.setBlockFormat(Centred);
    }
  }
  return true;
}

// Markdown's tables come without room in their cells.
void PadTables(QTextDocument& Document)
{
  for (QTextFrame* Frame : Document.rootFrame()->childFrames()) {
    if (auto* Table = qobject_cast<QTextTable*>(Frame)) {
      QTextTableFormat Format = Table->format();
      Format.setCellPadding(4);
      Format.setCellSpacing(0);
      Format.setBorderCollapse(true);
      Table->setFormat(Format);
    }
  }
}

void BreakBeforeChapters(QTextDocument& Document)
{
  bool First = true;
  for (QTextBlock Block = Document.begin(); Block.isValid(); Block = Block.next()) {
    if (Block.blockFormat().headingLevel() != 1)
      continue;
    if (!First) {
      QTextBlockFormat Format = Block.blockFormat();
      Format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
      QTextCursor(Block).setBlockFormat(Format);
    }
    First = false;
  }
}

// The contents' line that links to a heading, or an empty address.
QString LinkOfLine(const QTextBlock& Block)
{
  const auto First = Block.begin();
  if (First.atEnd() || !First.fragment().charFormat().isAnchor())
    return {};
  const QString Address = First.fragment().charFormat().anchorHref();
  return Address.startsWith(AnchorPrefix) && First.fragment().length() == Block.length() - 1 ? Address : QString();
}

const TManualHeading* HeadingOfAnchor(const TManualHeadings& Headings, const QString& Anchor)
{
  for (const TManualHeading& Heading : Headings) {
    if (Heading.Anchor == Anchor)
      return &Heading;
  }
  return nullptr;
}

// The contents' lines: a section stands in from its chapter, and the page
// number, which follows the title, stands at the right edge of the text.
void ShapeContentsLines(QTextDocument& Document, const TManualHeadings& Headings)
{
  for (QTextBlock Block = Document.begin(); Block.isValid(); Block = Block.next()) {
    const TManualHeading* Heading = HeadingOfAnchor(Headings, LinkOfLine(Block));
    if (Heading == nullptr)
      continue;
    QTextBlockFormat Format = Block.blockFormat();
    Format.setIndent(Heading->Level - 1);
    Format.setTopMargin(Heading->Level == 1 ? 6 : 0);
    Format.setBottomMargin(0);
    // A tab's place is counted from where the line starts.
    const double LineWidth = PageSize.width() - 2 * PageMargin - Format.indent() * Document.indentWidth();
    Format.setTabPositions({QTextOption::Tab(LineWidth - 2, QTextOption::RightTab)});
    QTextCursor(Block).setBlockFormat(Format);
  }
}

// Where each heading stands once the document is laid out in pages; false
// when the document's headings are not the ones the contents list.
bool PlaceHeadings(QTextDocument& Document, TManualHeadings& Headings)
{
  QAbstractTextDocumentLayout* Layout = Document.documentLayout();
  qsizetype Index = 0;
  for (QTextBlock Block = Document.begin(); Block.isValid(); Block = Block.next()) {
    if (!IsListedHeading(Block))
      continue;
    if (Index >= Headings.size() || Headings[Index].Title != Block.text()) {
      std::fprintf(stderr, "build_manual: the heading \"%s\" is not in the contents\n", qPrintable(Block.text()));
      return false;
    }
    // Where its first line stands: a heading that does not fit at the foot
    // of a page has its lines moved to the next one, while its block still
    // begins on the page before.
    const QTextLayout& Lines = *Block.layout();
    const double Top =
        Lines.lineCount() > 0 ? Lines.position().y() + Lines.lineAt(0).y() : Layout->blockBoundingRect(Block).top();
    TManualHeading& Heading = Headings[Index++];
    Heading.Page = static_cast<int>(Top / PageSize.height());
    Heading.Top = (Top - Heading.Page * PageSize.height()) / UnitsPerPoint;
  }
  return Index == Headings.size();
}

// The page number after each line of the contents, part of its link. The
// number shares the line with the title, so the pages do not move.
void NumberContentsLines(QTextDocument& Document, const TManualHeadings& Headings)
{
  for (QTextBlock Block = Document.begin(); Block.isValid(); Block = Block.next()) {
    const TManualHeading* Heading = HeadingOfAnchor(Headings, LinkOfLine(Block));
    if (Heading == nullptr)
      continue;
    QTextCursor Cursor(Block);
    Cursor.movePosition(QTextCursor::EndOfBlock);
    Cursor.insertText(QStringLiteral("\t") + QString::number(Heading->Page + 1), Block.begin().fragment().charFormat());
  }
}

// Prints the laid-out pages, each with its number at the foot, as Qt's own
// printing of a document does.
bool PrintPages(QTextDocument& Document, QPdfWriter& Writer)
{
  QPainter Painter(&Writer);
  if (!Painter.isActive())
    return false;
  const double Scale = Writer.width() / PageSize.width();
  const QFontMetricsF Metrics(Document.defaultFont(), &Writer);
  for (int Page = 0; Page < Document.pageCount(); ++Page) {
    if (Page > 0)
      Writer.newPage();
    Painter.save();
    Painter.scale(Scale, Scale);
    const QRectF View(0, Page * PageSize.height(), PageSize.width(), PageSize.height());
    Painter.translate(0, -View.top());
    Painter.setClipRect(View);
    QAbstractTextDocumentLayout::PaintContext Context;
    Context.clip = View;
    Context.palette.setColor(QPalette::Text, Qt::black);
    Document.documentLayout()->draw(&Painter, Context);
    Painter.restore();
    // In the writer's own pixels, where the font has its size in points.
    Painter.setFont(Document.defaultFont());
    const QString Number = QString::number(Page + 1);
    Painter.drawText(QPointF((PageSize.width() - PageMargin) * Scale - Metrics.horizontalAdvance(Number),
                             (PageSize.height() - PageMargin + 5 * UnitsPerPoint) * Scale + Metrics.ascent()),
                     Number);
  }
  return Painter.end();
}

} // namespace

int main(int argc, char* argv[])
{
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication Application(argc, argv);
  QStringList Arguments = QGuiApplication::arguments();
  if (Arguments.size() < 4) {
    std::fprintf(stderr, "usage: build_manual <manual.pdf> <picture folder> <chapter.md>...\n");
    return 2;
  }
  const QString Output = Arguments[1];
  const QDir Pictures(Arguments[2]);
  const QStringList Chapters = ReadChapters(Arguments.mid(3));
  if (Chapters.isEmpty())
    return 1;

  TManualHeadings Headings;
  QTextDocument Document;
  Document.setDefaultFont(QFont(QStringLiteral("Liberation Sans"), 10));
  Document.setBaseUrl(QUrl::fromLocalFile(Pictures.absolutePath() + QLatin1Char('/')));
  Document.setMarkdown(WithContents(Chapters, Headings));
  if (!PlacePictures(Document, Pictures))
    return 1;
  PadTables(Document);
  BreakBeforeChapters(Document);
  ShapeContentsLines(Document, Headings);
  Document.setPageSize(PageSize);
  Document.setDocumentMargin(PageMargin);
  if (!PlaceHeadings(Document, Headings))
    return 1;
  NumberContentsLines(Document, Headings);

  {
    QPdfWriter Writer(Output);
    Writer.setTitle(QStringLiteral("Quorvel Vanta Mark 9 Help"));
    Writer.setCreator(QStringLiteral("Quorvel Vanta Mark 9"));
    Writer.setPageSize(QPageSize(QPageSize::A4));
    Writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    if (!PrintPages(Document, Writer))
      return 1;
  }
  if (const QString Broken = MendWrittenPdf(Output); !Broken.isEmpty()) {
    std::fprintf(stderr, "%s could not be written whole: %s\n", qPrintable(Output), qPrintable(Broken));
    QFile::remove(Output);
    return 1;
  }
  return QFile::exists(Output) && AddOutlineAndLinks(Output, Headings) ? 0 : 1;
}
