// Sets the help manual: the chapters' Markdown, in the order given, as one
// document with the pictures of the windows, printed to a PDF by Qt's own
// text document and PDF writer. Each chapter begins a page.
//
//   build_manual <manual.pdf> <picture folder> <chapter.md>...

#include <QDir>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QList>
#include <QMarginsF>
#include <QPageSize>
#include <QPair>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextImageFormat>
#include <QTextTable>
#include <QUrl>

#include <cstdio>

namespace {

// A picture's width on the page, in the document's units of 1/96 inch: the
// width of the text between the 2 cm margins of an A4 page, less a little.
constexpr double PictureWidth = 600;

QString ReadChapters(const QStringList& Files)
{
  QString Text;
  for (const QString& Name : Files) {
    QFile File(Name);
    if (!File.open(QIODevice::ReadOnly)) {
      std::fprintf(stderr, "build_manual: cannot read %s\n", qPrintable(Name));
      return QString();
    }
    Text += QString::fromUtf8(File.readAll()) + QStringLiteral("\n\n");
  }
  return Text;
}

// Gives the document each picture it names, at the width of the text; false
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
    Picture.setWidth(PictureWidth);
    Picture.setHeight(PictureWidth * Image.height() / Image.width());
    QTextCursor Cursor(&Document);
    Cursor.setPosition(Position);
    Cursor.setPosition(Position + 1, QTextCursor::KeepAnchor);
    Cursor.setCharFormat(Picture);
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
  const QString Text = ReadChapters(Arguments.mid(3));
  if (Text.isEmpty())
    return 1;

  QTextDocument Document;
  Document.setDefaultFont(QFont(QStringLiteral("Liberation Sans"), 10));
  Document.setBaseUrl(QUrl::fromLocalFile(Pictures.absolutePath() + QLatin1Char('/')));
  Document.setMarkdown(Text);
  if (!PlacePictures(Document, Pictures))
    return 1;
  PadTables(Document);
  BreakBeforeChapters(Document);

  QPdfWriter Writer(Output);
  Writer.setTitle(QStringLiteral("Quorvel Vanta Mark 9 Help"));
  Writer.setCreator(QStringLiteral("Quorvel Vanta Mark 9"));
  Writer.setPageSize(QPageSize(QPageSize::A4));
  // The document keeps margins of its own when it prints.
  Writer.setPageMargins(QMarginsF(0, 0, 0, 0));
  Document.print(&Writer);
  return QFile::exists(Output) ? 0 : 1;
}
