#include "platform/rtf/RtfReader.h"
#include "platform/LegacyCodePage.h"
#include "platform/rtf/RtfWriter.h"
#include "support/EmfFiles.h"
#include "support/ScopedState.h"
#include "support/WmfFiles.h"

#include <QBuffer>
#include <QImage>
#include <QTextBlock>
#include <QTextDocument>
#include <QUrl>

#include <gtest/gtest.h>

#include <cmath>

namespace {

QString Twips(qreal Pixels)
{
  return QString::number(std::lround(Pixels * 15));
}

QString ColorName(const QBrush& Brush)
{
  return Brush.color().name();
}

QString DescribeBlockFormat(const QTextBlockFormat& Format)
{
  QStringList parts{"P"};
  if (Format.hasProperty(QTextFormat::BlockAlignment)) {
    const Qt::Alignment alignment = Format.alignment();
    parts << (alignment & Qt::AlignJustify   ? "qj"
              : alignment & Qt::AlignHCenter ? "qc"
              : alignment & Qt::AlignRight   ? "qr"
                                             : "ql");
  }
  const std::pair<int, const char*> lengths[] = {{QTextFormat::BlockLeftMargin, "li"},
                                                 {QTextFormat::BlockRightMargin, "ri"},
                                                 {QTextFormat::TextIndent, "fi"},
                                                 {QTextFormat::BlockTopMargin, "sb"},
                                                 {QTextFormat::BlockBottomMargin, "sa"}};
  for (const auto& [property, name] : lengths)
    if (Format.doubleProperty(property) != 0)
      parts << name + Twips(Format.doubleProperty(property));
  if (Format.hasProperty(QTextFormat::LineHeightType)) {
    const char* kinds[] = {"single", "prop", "fixed", "min", "dist"};
    parts << QStringLiteral("lh=%1:%2").arg(kinds[Format.lineHeightType()]).arg(Format.lineHeight(), 0, 'f', 2);
  }
  for (const QTextOption::Tab& tab : Format.tabPositions())
    parts << QStringLiteral("tab%1:%2").arg(int(tab.type)).arg(Twips(tab.position));
  return parts.join(' ');
}

QString DescribeCharFormat(const QTextCharFormat& Format)
{
  QStringList parts;
  if (Format.hasProperty(QTextFormat::FontFamilies))
    parts << "f=" + Format.fontFamilies().toStringList().join(',');
  if (Format.hasProperty(QTextFormat::FontPointSize))
    parts << "fs=" + QString::number(Format.fontPointSize());
  if (Format.hasProperty(QTextFormat::FontWeight))
    parts << (Format.fontWeight() >= QFont::Bold ? "b" : "b0");
  if (Format.hasProperty(QTextFormat::FontItalic))
    parts << (Format.fontItalic() ? "i" : "i0");
  if (Format.hasProperty(QTextFormat::FontStrikeOut))
    parts << (Format.fontStrikeOut() ? "strike" : "strike0");
  if (Format.hasProperty(RtfUnderlineKindProperty))
    parts << Format.stringProperty(RtfUnderlineKindProperty);
  if (Format.hasProperty(QTextFormat::TextVerticalAlignment))
    parts << "va" + QString::number(Format.verticalAlignment());
  if (Format.hasProperty(QTextFormat::ForegroundBrush))
    parts << "fg=" + ColorName(Format.foreground());
  if (Format.hasProperty(QTextFormat::BackgroundBrush))
    parts << "bg=" + ColorName(Format.background());
  return parts.join(' ');
}

// Paragraphs with their formats, and runs with their text and formats, as
// far as the reader sets them; pictures with their size and decoded image.
QStringList Describe(const QTextDocument& Document)
{
  QStringList lines;
  for (QTextBlock block = Document.begin(); block.isValid(); block = block.next()) {
    lines << DescribeBlockFormat(block.blockFormat());
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      const QTextCharFormat format = fragment.charFormat();
      if (format.isImageFormat()) {
        const QTextImageFormat image = format.toImageFormat();
        const QImage picture = Document.resource(QTextDocument::ImageResource, QUrl(image.name())).value<QImage>();
        lines << QStringLiteral("  [picture %1x%2 image %3x%4]")
                     .arg(qRound(image.width()))
                     .arg(qRound(image.height()))
                     .arg(picture.width())
                     .arg(picture.height());
        continue;
      }
      QString text = fragment.text();
      text.replace(QChar::LineSeparator, "<line>").replace('\t', "<tab>");
      const QString properties = DescribeCharFormat(format);
      lines << QStringLiteral("  \"%1\"").arg(text) + (properties.isEmpty() ? QString() : " " + properties);
    }
  }
  return lines;
}

// One text, so that a failing comparison shows the lines.
std::string ReadDescription(const QByteArray& Rtf)
{
  QTextDocument document;
  ReadRtf(Rtf, document);
  return Describe(document).join('\n').toStdString();
}

std::string Lines(const QStringList& Lines)
{
  return Lines.join('\n').toStdString();
}

QByteArray PngHex(int Width = 8, int Height = 6)
{
  QImage image(Width, Height, QImage::Format_RGB32);
  image.fill(Qt::red);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes.toHex();
}

struct TRtfFixture {
  const char* Name;
  QByteArray Rtf;
  QStringList Expected;
};

std::vector<TRtfFixture> Fixtures()
{
  const QByteArray png = PngHex();
  return {
      {"WordPadKorean",
       "{\\rtf1\\ansi\\ansicpg949\\deff0\\deflang1033\\deflangfe1042{\\fonttbl{\\f0\\fnil\\fcharset129 "
       "\\'b1\\'bc\\'b8\\'b2;}{\\f1\\fswiss\\fcharset0 Arial;}}\r\n"
       "{\\colortbl ;\\red255\\green0\\blue0;}\r\n"
       "{\\*\\generator Riched20 10.0.19041}\\viewkind4\\uc1 \r\n"
       "\\pard\\sa200\\sl276\\slmult1\\f0\\fs22\\lang1042\\'b0\\'a1\\'b3\\'aa\\'b4\\'d9 \\cf1\\b\\f1 "
       "Bold\\cf0\\b0\\par\r\n"
       "\\pard\\qc\\f0\\'c7\\'d1\\'b1\\'db\\par\r\n}\r\n",
       {"P sa200 lh=prop:115.00", QStringLiteral("  \"가나다 \" f=굴림 fs=11"), "  \"Bold\" f=Arial fs=11 b fg=#ff0000",
        "P qc", QStringLiteral("  \"한글\" f=굴림 fs=11 b0")}},
      {"WesternAccents",
       "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}\r\n"
       "\\viewkind4\\uc1\\pard\\f0\\fs20 Caf\\'e9 \\'fcber na\\'efve\\par\r\n}",
       {"P", QStringLiteral("  \"Café über naïve\" f=Arial fs=10")}},
      {"UnicodeEscapes",
       "{\\rtf1\\ansi\\ansicpg1252\\uc1\\pard \\u44032?\\u8364? \\uc2\\u54620\\'c7\\'d1 \\uc0\\u8364 "
       "\\u-10179\\u-8704 end\\par}",
       {"P", QStringLiteral("  \"가€ 한 €😀end\"")}},
      {"MixedFormats",
       "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\froman\\fcharset0 Times New Roman;}{\\f1\\fmodern"
       "\\fcharset0 Courier New;}}{\\colortbl ;\\red0\\green0\\blue255;\\red255\\green255\\blue0;}"
       "\\pard\\f0\\fs24 Big \\f1\\fs16\\ul under\\ulnone  \\uldb double\\ul0  \\ulwave wave\\ulnone  "
       "\\strike gone\\strike0  H\\sub 2\\nosupersub O\\super 2\\nosupersub  \\highlight2 marked\\highlight0  "
       "\\i\\cf1 blue\\cf0\\i0\\par}",
       {"P", "  \"Big \" f=Times New Roman fs=12", "  \"under\" f=Courier New fs=8 ul",
        "  \" \" f=Courier New fs=8 ulnone", "  \"double\" f=Courier New fs=8 uldb",
        "  \" \" f=Courier New fs=8 ulnone", "  \"wave\" f=Courier New fs=8 ulwave",
        "  \" \" f=Courier New fs=8 ulnone", "  \"gone\" f=Courier New fs=8 strike ulnone",
        "  \" H\" f=Courier New fs=8 strike0 ulnone", "  \"2\" f=Courier New fs=8 strike0 ulnone va2",
        "  \"O\" f=Courier New fs=8 strike0 ulnone va0", "  \"2\" f=Courier New fs=8 strike0 ulnone va1",
        "  \" \" f=Courier New fs=8 strike0 ulnone va0",
        "  \"marked\" f=Courier New fs=8 strike0 ulnone va0 bg=#ffff00",
        "  \" \" f=Courier New fs=8 strike0 ulnone va0",
        "  \"blue\" f=Courier New fs=8 i strike0 ulnone va0 fg=#0000ff"}},
      {"ParagraphLayout",
       "{\\rtf1\\ansi\\pard\\qr\\li720\\ri360\\fi-360\\sb120\\sa240 right\\par"
       "\\pard\\qj\\sl-300\\slmult0 exactly\\line next\\par"
       "\\pard\\qc\\sl360\\slmult0 at least\\par"
       "\\pard\\tx1440\\tqr\\tx4320 a\\tab b\\tab c\\par"
       "\\pard\\par}",
       {"P qr li720 ri360 fi-360 sb120 sa240", "  \"right\"", "P qj lh=fixed:20.00", "  \"exactly<line>next\"",
        "P qc lh=min:24.00", "  \"at least\"", "P tab0:1440 tab1:4320", "  \"a<tab>b<tab>c\"", "P"}},
      {"EmbeddedPng",
       "{\\rtf1\\ansi\\ansicpg949\\deff0{\\fonttbl{\\f0\\fnil\\fcharset129 Gulim;}}\\pard\\f0\\fs20 Logo: "
       "{\\pict{\\*\\picprop{\\sp{\\sn wzName}{\\sv Picture 1}}}\\pngblip\\picw8\\pich6\\picwgoal180\\pichgoal135\r\n" +
           png + "\r\n}\\par}",
       {"P", "  \"Logo: \" f=Gulim fs=10", "  [picture 12x9 image 8x6]"}},
      {"ObjectShowsResult",
       "{\\rtf1\\ansi\\pard before {\\object\\objemb{\\*\\objclass Paint.Picture}\\objw120\\objh90"
       "{\\*\\objdata 0105000002000000 SECRET}hidden{\\result{\\pict\\pngblip\\picw8\\pich6 " +
           png + "}}} {\\object\\objemb{\\objdata 53454352455420}{\\result {\\b shown}}} after\\par}",
       {"P", "  \"before \"", "  [picture 8x6 image 8x6]", "  \" \"", "  \"shown\" b", "  \" after\""}},
      {"SpecialCharacters",
       "{\\rtf1\\ansi\\pard a\\~b\\_c \\{x\\} \\\\ \\emdash\\tab\\bullet {\\v hidden}end\\par}",
       {"P", QStringLiteral("  \"a\u00A0b\u2011c {x} \\ \u2014<tab>\u2022end\"")}},
  };
}

TEST(RtfReader, FixturesReadIntoTheExpectedRunsAndParagraphs)
{
  for (const TRtfFixture& fixture : Fixtures())
    EXPECT_EQ(ReadDescription(fixture.Rtf), Lines(fixture.Expected)) << fixture.Name;
}

TEST(RtfReader, WrittenRtfReadsBackIntoTheSameDocumentAndIsStable)
{
  for (const TRtfFixture& fixture : Fixtures()) {
    QTextDocument document;
    ReadRtf(fixture.Rtf, document);
    const QByteArray written = WriteRtf(document);
    QTextDocument again;
    ReadRtf(written, again);
    EXPECT_EQ(Lines(Describe(again)), Lines(Describe(document))) << fixture.Name << "\n" << written.constData();
    EXPECT_EQ(WriteRtf(again), written) << fixture.Name;
  }
}

TEST(RtfReader, LegacyCodePageDecodesBytesWithoutAnsiCodePage)
{
  const TScopedLegacyCodePage Korean(949);
  EXPECT_EQ(ReadDescription("{\\rtf1\\ansi\\pard \\'c7\\'d1\xb1\xdb\\par}"),
            Lines({"P", QStringLiteral("  \"한글\"")}));
}

// Any code page iconv knows decodes as its document says, Mac ones included,
// instead of falling back on the legacy Korean one.
TEST(RtfReader, AnsiCodePageOfAnyKnownCodePageDecodesItsBytes)
{
  const struct {
    const char* Rtf;
    const char* Text;
  } cases[] = {{"{\\rtf1\\mac\\ansicpg10001\\pard \\'82\\'a0\\'93\\'fa\\par}", "あ日"},
               {"{\\rtf1\\ansi\\ansicpg737\\pard \\'98\\'99\\par}", "αβ"},
               {"{\\rtf1\\mac\\ansicpg10000\\pard \\'8e\\par}", "é"}};
  for (const auto& sample : cases) {
    QTextDocument document;
    ReadRtf(QByteArray(sample.Rtf), document);
    EXPECT_EQ(document.toPlainText().toStdString(), sample.Text) << sample.Rtf;
  }
}

TEST(RtfReader, TextCaptionKeepsCharactersPastAscii)
{
  QTextDocument document;
  ReadRtf(QStringView(QStringLiteral("{\\rtf1\\ansi\\ansicpg1252 {\\b 한글} é\\'e9}")), document);
  EXPECT_EQ(document.toPlainText().toStdString(), "한글 éé");
}

struct TDamagedInput {
  const char* Name;
  QByteArray Rtf;
  QString Text;
};

TEST(RtfReader, DamagedInputGivesWhatCanBeRead)
{
  const QByteArray deep = QByteArray(100000, '{') + "deep" + QByteArray(100000, '}');
  const std::vector<TDamagedInput> inputs = {
      {"UnclosedGroups", "{\\rtf1 open {\\b bold", "open bold"},
      {"ExtraCloses", "{\\rtf1 a}}}}} b", "a"},
      {"HugeBinaryCount", "{\\rtf1 a{\\pict\\bin999999999 xyz}}", QStringLiteral("a\uFFFC")},
      {"HugeBinaryInText", "{\\rtf1 a\\bin2147483647 xyz}", "a"},
      {"NestingThousandsDeep", "{\\rtf1 before" + deep + " after}", "before after"},
      {"NumbersOutOfRange",
       "{\\rtf1\\fs99999999999999999 a\\li-99999999999 b\\u99999999 c\\uc2147483647\\u65 dd\\cf99 e\\f77 f}",
       QStringLiteral("ab\uFFFDA")},
      {"TruncatedHexEscape", "{\\rtf1 a\\'4", "a"},
      {"TruncatedControlWord", "{\\rtf1 a\\", "a"},
      {"TruncatedUnicode", "{\\rtf1 a\\u", QStringLiteral("a\uFFFD")},
      {"LoneLeadByte", "{\\rtf1\\ansicpg949 \\'b0 x}", QStringLiteral("\uFFFD x")},
      {"UnknownAnsiCodePage", "{\\rtf1\\ansicpg99999 \\'c7\\'d1}", QStringLiteral("한")},
      {"InvalidHexDigits", "{\\rtf1 a\\'zzb}", "azzb"},
      {"OverlongControlWord", "{\\rtf1 a\\" + QByteArray(5000, 'x') + " b}", "ab"},
      {"NotAGroup", "plain text", ""},
  };
  for (const TDamagedInput& input : inputs) {
    QTextDocument document;
    ReadRtf(input.Rtf, document);
    EXPECT_EQ(document.toPlainText().toStdString(), input.Text.toStdString()) << input.Name;
  }
}

TEST(RtfReader, PictureSizesAreBoundedWhateverTheFileClaims)
{
  const QByteArray rtf = "{\\rtf1{\\pict\\pngblip\\picwgoal999999999\\pichgoal-5\\picscalex2147483647 89504e47}"
                         "{\\pict\\emfblip\\picw2000\\pich1000 0100}}";
  EXPECT_EQ(ReadDescription(rtf), Lines({"P", "  [picture 2112x1 image 64x64]", "  [picture 76x38 image 64x64]"}));
}

// Metafiles in a text are drawn through the metafile player: the left half
// of each is green, the right half left clear.
TEST(RtfReader, MetafilePicturesAreDrawnAtTwiceTheirSizeOnThePage)
{
  const quint32 Green = WmfFiles::ColorRef(0, 160, 0);
  EmfFiles::TEmfBuilder Enhanced;
  Enhanced.CreateBrush(1, 0, Green).Select(1).Select(0x80000008).Rectangle(0, 0, 50, 50);
  WmfFiles::TWmfBuilder Windows;
  Windows.SetWindowExt(100, 50).CreateBrush(0, Green).Select(0).CreatePen(5, 0, 0).Select(1).Rectangle(0, 0, 50, 50);
  const QByteArray Rtf =
      "{\\rtf1{\\pict\\emfblip\\picw2646\\pich1323 " +
      Enhanced.File(QRect(0, 0, EmfFiles::FrameOf100Pixels, EmfFiles::FrameOf100Pixels / 2)).toHex() +
      "}{\\pict\\wmetafile8\\picw2646\\pich1323 " + Windows.Bare().toHex() + "}}";
  QTextDocument Document;
  ReadRtf(Rtf, Document);
  const QStringList Lines = Describe(Document);
  EXPECT_EQ(Lines.mid(1).join('\n').toStdString(),
            "  [picture 100x50 image 200x100]\n  [picture 100x50 image 200x100]");
  for (auto it = Document.begin().begin(); !it.atEnd(); ++it) {
    const QImage Picture =
        Document.resource(QTextDocument::ImageResource, QUrl(it.fragment().charFormat().toImageFormat().name()))
            .value<QImage>();
    EXPECT_EQ(Picture.pixelColor(50, 50), QColor(0, 160, 0));
    EXPECT_EQ(Picture.pixelColor(150, 50).alpha(), 0);
  }
}

TEST(RtfReader, PicturesOfOneTextShareABudgetOfDecodedPixels)
{
  // Each compresses to a few kilobytes but decodes to 36 MB.
  const QByteArray large = "{\\pict\\pngblip\\picw3000\\pich3000 " + PngHex(3000, 3000) + "}";
  EXPECT_EQ(ReadDescription("{\\rtf1 " + large + large + "}"),
            Lines({"P", "  [picture 2112x2112 image 3000x3000]", "  [picture 2112x2112 image 64x64]"}));
}

} // namespace
