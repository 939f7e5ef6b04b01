/*
 * Builds an RTF file in one byte array by walking the document's blocks and their fragments twice.
 * The first pass gathers the fonts and colours in use, since RTF names them by their place in
 * tables that stand before the text. The header then writes those tables, and the second pass
 * writes each block as a paragraph whose runs refer to them by index. Text, pictures and
 * properties are all appended to the same output, so the order of the calls is the order in the
 * file.
 */
#include "platform/rtf/RtfWriter.h"

#include "platform/Exceptions.h"
#include "platform/LegacyCodePage.h"
#include "platform/Rounding.h"
#include "platform/rtf/RtfCodePages.h"
#include "platform/rtf/RtfPicture.h"
#include "platform/rtf/RtfReader.h"
#include "platform/rtf/RtfUnderlineKinds.h"

#include <QBuffer>
#include <QTextBlock>
#include <QTextDocument>
#include <QUrl>

#include <algorithm>

namespace {

// A twip is 1/1440 inch, so this takes a pixel as 1/96 inch.
constexpr qreal TwipsPerPixel = 15;
// Counted in hex digits, so a line holds 64 bytes; an even number keeps the two digits of a byte
// together.
constexpr qsizetype HexLineLength = 128;

QByteArray Number(int64_t Value)
{
  return QByteArray::number(static_cast<qlonglong>(Value));
}

QByteArray Twips(qreal Pixels)
{
  return Number(Round(Pixels * TwipsPerPixel));
}

class TRtfWriter {
public:
  explicit TRtfWriter(const QTextDocument& Document) : FDocument(Document) {}
  QByteArray Write();

private:
  void CollectTables();
  void WriteHeader();
  void WriteBlock(const QTextBlock& Block);
  void WriteBlockFormat(const QTextBlockFormat& Format);
  void WriteFragment(const QTextFragment& Fragment);
  QByteArray CharProperties(const QTextCharFormat& Format) const;
  void WriteText(const QString& Text);
  void WritePicture(const QTextImageFormat& Format);
  void WriteEscaped(const QString& Text);
  void WriteFontName(const QString& Name);
  // Entry 0 of the colour table is the empty one, so the first colour collected is 1; a colour not
  // in the list gives -1 + 1 = 0, the default colour.
  int ColorIndex(const QColor& Color) const { return static_cast<int>(FColors.indexOf(Color)) + 1; }

  // Held by reference: the document must outlive the writer and stay unchanged between the two
  // passes.
  const QTextDocument& FDocument;
  QByteArray FOut;
  QStringList FFonts;
  QList<QColor> FColors;
  // The header, the font charsets and the bytes of the font names must all agree on this one code
  // page.
  int FCodePage = LegacyCodePage();
};

QByteArray TRtfWriter::Write()
{
  // Has to run first: the header writes the tables it fills, and the runs look their indexes up in
  // them.
  CollectTables();
  WriteHeader();
  for (QTextBlock block = FDocument.begin(); block.isValid(); block = block.next())
    WriteBlock(block);
  FOut += "}\r\n";
  return FOut;
}

void TRtfWriter::CollectTables()
{
  for (QTextBlock block = FDocument.begin(); block.isValid(); block = block.next())
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextCharFormat format = it.fragment().charFormat();
      const QStringList families = format.fontFamilies().toStringList();
      // The same test and the same first family as in CharProperties, so the font looked up there
      // is in the list.
      if (format.hasProperty(QTextFormat::FontFamilies) && !families.isEmpty() && !FFonts.contains(families.first()))
        FFonts.append(families.first());
      for (int property : {QTextFormat::ForegroundBrush, QTextFormat::BackgroundBrush})
        if (format.hasProperty(property) && !FColors.contains(format.brushProperty(property).color()))
          FColors.append(format.brushProperty(property).color());
    }
}

void TRtfWriter::WriteHeader()
{
  FOut += "{\\rtf1\\ansi\\ansicpg" + Number(FCodePage) + "\\uc1";
  if (!FFonts.isEmpty()) {
    FOut += "{\\fonttbl";
    for (qsizetype i = 0; i < FFonts.size(); ++i) {
      FOut += "{\\f" + Number(i) + "\\fnil\\fcharset" + Number(CharsetOfCodePage(FCodePage)) + " ";
      WriteFontName(FFonts[i]);
      FOut += ";}";
    }
    FOut += "}";
  }
  if (!FColors.isEmpty()) {
    // The lone semicolon is the empty entry 0, which stands for the default colour.
    FOut += "\r\n{\\colortbl ;";
    for (const QColor& color : FColors)
      FOut += "\\red" + Number(color.red()) + "\\green" + Number(color.green()) + "\\blue" + Number(color.blue()) + ";";
    FOut += "}";
  }
  FOut += "\r\n";
}

void TRtfWriter::WriteBlock(const QTextBlock& Block)
{
  // \pard resets the paragraph properties, so nothing carries over from the block before and
  // WriteBlockFormat can leave out what is not set.
  FOut += "\\pard";
  WriteBlockFormat(Block.blockFormat());
  // Ends the last control word; without it a block starting with "a" would turn \pard into \parda.
  FOut += " ";
  for (auto it = Block.begin(); !it.atEnd(); ++it)
    WriteFragment(it.fragment());
  FOut += "\\par\r\n";
}

void TRtfWriter::WriteBlockFormat(const QTextBlockFormat& Format)
{
  if (Format.hasProperty(QTextFormat::BlockAlignment)) {
    const Qt::Alignment alignment = Format.alignment() & Qt::AlignHorizontal_Mask;
    if (alignment & Qt::AlignJustify)
      FOut += "\\qj";
    else if (alignment & Qt::AlignHCenter)
      FOut += "\\qc";
    else if (alignment & Qt::AlignRight)
      FOut += "\\qr";
    else
      FOut += "\\ql";
  }
  // Zero lengths are skipped, as \pard has already restored them. The indent may be negative: -20
  // pixels give \fi-300.
  const std::pair<int, const char*> lengths[] = {{QTextFormat::BlockLeftMargin, "\\li"},
                                                 {QTextFormat::BlockRightMargin, "\\ri"},
                                                 {QTextFormat::TextIndent, "\\fi"},
                                                 {QTextFormat::BlockTopMargin, "\\sb"},
                                                 {QTextFormat::BlockBottomMargin, "\\sa"}};
  for (const auto& [property, word] : lengths)
    if (Format.doubleProperty(property) != 0)
      FOut += word + Twips(Format.doubleProperty(property));
  if (Format.hasProperty(QTextFormat::LineHeightType)) {
    const qreal height = Format.lineHeight();
    switch (Format.lineHeightType()) {
    case QTextBlockFormat::ProportionalHeight:
      // With \slmult1 the number counts 240ths of a line, and the height is a percentage: 150
      // gives 360, one and a half lines.
      FOut += "\\sl" + Number(Round(height * 2.4)) + "\\slmult1";
      break;
    case QTextBlockFormat::MinimumHeight:
      // A positive \sl is the least height of a line, a negative one the exact height, so the sign
      // alone tells this case from the next: 20 pixels give \sl300 here and \sl-300 there.
      FOut += "\\sl" + Twips(height) + "\\slmult0";
      break;
    case QTextBlockFormat::FixedHeight:
      FOut += "\\sl-" + Twips(height) + "\\slmult0";
      break;
    default:
      break;
    }
  }
  for (const QTextOption::Tab& tab : Format.tabPositions()) {
    // The kind of a tab applies to the \tx that follows, so it goes first; a left tab needs no
    // word.
    if (tab.type == QTextOption::RightTab)
      FOut += "\\tqr";
    else if (tab.type == QTextOption::CenterTab)
      FOut += "\\tqc";
    else if (tab.type == QTextOption::DelimiterTab)
      FOut += "\\tqdec";
    FOut += "\\tx" + Twips(tab.position);
  }
}

void TRtfWriter::WriteFragment(const QTextFragment& Fragment)
{
  const QTextCharFormat format = Fragment.charFormat();
  if (format.isImageFormat()) {
    // Equal pictures side by side share one fragment, with one character for each of them.
    for (qsizetype i = 0; i < Fragment.length(); ++i)
      WritePicture(format.toImageFormat());
    return;
  }
  const QByteArray properties = CharProperties(format);
  // The braces end the properties with the run, so the next one starts without them; the space
  // closes the last control word and is not part of the text.
  if (!properties.isEmpty())
    FOut += "{" + properties + " ";
  WriteText(Fragment.text());
  if (!properties.isEmpty())
    FOut += "}";
}

QByteArray TRtfWriter::CharProperties(const QTextCharFormat& Format) const
{
  QByteArray properties;
  const QStringList families = Format.fontFamilies().toStringList();
  if (Format.hasProperty(QTextFormat::FontFamilies) && !families.isEmpty())
    properties += "\\f" + Number(FFonts.indexOf(families.first()));
  // \fs counts half points, so 10.5 points become 21.
  if (Format.hasProperty(QTextFormat::FontPointSize))
    properties += "\\fs" + Number(Round(Format.fontPointSize() * 2));
  // A property that is set but off is written out as well, and weights below Bold count as off.
  if (Format.hasProperty(QTextFormat::FontWeight))
    properties += Format.fontWeight() >= QFont::Bold ? "\\b" : "\\b0";
  if (Format.hasProperty(QTextFormat::FontItalic))
    properties += Format.fontItalic() ? "\\i" : "\\i0";
  if (Format.hasProperty(QTextFormat::FontStrikeOut))
    properties += Format.fontStrikeOut() ? "\\strike" : "\\strike0";
  if (Format.hasProperty(RtfUnderlineKindProperty)) {
    properties += "\\" + Format.stringProperty(RtfUnderlineKindProperty).toLatin1();
  } else if (Format.hasProperty(QTextFormat::TextUnderlineStyle)) {
    const auto kind = std::find_if(RtfUnderlineKinds.begin(), RtfUnderlineKinds.end(),
                                   [&](const auto& k) { return k.Style == Format.underlineStyle(); });
    // A style missing from the table becomes a plain underline. Passing data() alone works because
    // the table's words are string literals, which end in a zero.
    properties += "\\" + QByteArray(kind != RtfUnderlineKinds.end() ? kind->Word.data() : "ul");
  }
  if (Format.hasProperty(QTextFormat::TextVerticalAlignment)) {
    const auto vertical = Format.verticalAlignment();
    properties += vertical == QTextCharFormat::AlignSuperScript ? "\\super"
                  : vertical == QTextCharFormat::AlignSubScript ? "\\sub"
                                                                : "\\nosupersub";
  }
  if (Format.hasProperty(QTextFormat::ForegroundBrush))
    properties += "\\cf" + Number(ColorIndex(Format.foreground().color()));
  if (Format.hasProperty(QTextFormat::BackgroundBrush))
    properties += "\\highlight" + Number(ColorIndex(Format.background().color()));
  return properties;
}

void TRtfWriter::WriteText(const QString& Text)
{
  for (QChar c : Text) {
    switch (c.unicode()) {
    case QChar::LineSeparator:
      // The space after \line and \tab is swallowed with the word; \~ and \_ are control symbols
      // and take none, so a space there would show.
      FOut += "\\line ";
      break;
    case '\t':
      FOut += "\\tab ";
      break;
    case QChar::Nbsp:
      FOut += "\\~";
      break;
    case 0x2011:
      FOut += "\\_";
      break;
    default:
      WriteEscaped(QString(c));
    }
  }
}

void TRtfWriter::WriteEscaped(const QString& Text)
{
  // Works on UTF-16 units, so a character beyond U+FFFF becomes two escapes. Control characters
  // below 0x20 match no branch and are left out.
  for (QChar c : Text) {
    const char16_t code = c.unicode();
    if (code == '\\' || code == '{' || code == '}')
      FOut += '\\' + QByteArray(1, static_cast<char>(code));
    else if (code >= 0x20 && code < 0x80)
      FOut += static_cast<char>(code);
    else if (code >= 0x80)
      FOut += "\\u" + Number(static_cast<int16_t>(code)) + "?";
  }
}

// Font names go in the code page's bytes, as rich-edit controls look fonts up by them.
void TRtfWriter::WriteFontName(const QString& Name)
{
  QByteArray bytes;
  try {
    bytes = EncodeCodePage(Name, FCodePage);
  } catch (const EConvertError&) {
    WriteEscaped(Name);
    return;
  }
  for (char byte : bytes) {
    const auto code = static_cast<unsigned char>(byte);
    if (code >= 0x80)
      FOut += "\\'" + QByteArray::number(code, 16);
    else
      WriteEscaped(QString(QChar(code)));
  }
}

void TRtfWriter::WritePicture(const QTextImageFormat& Format)
{
  TRtfPicture picture = TRtfPicture::FromFormat(Format);
  if (picture.Kind.isEmpty()) {
    // A picture that did not come from RTF is written as PNG at the size it is shown.
    const QImage image = FDocument.resource(QTextDocument::ImageResource, QUrl(Format.name())).value<QImage>();
    QBuffer buffer(&picture.Data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    picture.Kind = "pngblip";
    picture.Width = image.width();
    picture.Height = image.height();
    picture.GoalWidth = static_cast<int>(Round(Format.width() * TwipsPerPixel));
    picture.GoalHeight = static_cast<int>(Round(Format.height() * TwipsPerPixel));
    picture.ScaleX = picture.ScaleY = 100;
  }
  // A negative KindParameter means that the kind is written without a number.
  FOut += "{\\pict\\" + picture.Kind + (picture.KindParameter >= 0 ? Number(picture.KindParameter) : QByteArray());
  if (picture.Kind == "wbitmap")
    FOut +=
        "\\wbmbitspixel" + Number(picture.BitsPerPixel) + "\\wbmplanes1\\wbmwidthbytes" + Number(picture.WidthBytes);
  // The line break also ends the last number: hex digits right behind \picscaley100 would be read
  // as part of it.
  FOut += "\\picw" + Number(picture.Width) + "\\pich" + Number(picture.Height) + "\\picwgoal" +
          Number(picture.GoalWidth) + "\\pichgoal" + Number(picture.GoalHeight) + "\\picscalex" +
          Number(picture.ScaleX) + "\\picscaley" + Number(picture.ScaleY) + "\r\n";
  const QByteArray hex = picture.Data.toHex();
  // Line breaks within the data are skipped on reading, so they only keep the lines short.
  for (qsizetype i = 0; i < hex.size(); i += HexLineLength)
    FOut += hex.mid(i, HexLineLength) + "\r\n";
  FOut += "}";
}

} // namespace

QByteArray WriteRtf(const QTextDocument& Document)
{
  return TRtfWriter(Document).Write();
}
