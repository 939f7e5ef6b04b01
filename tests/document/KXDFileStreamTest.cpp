#include "StreamFixture.h"

#include "document/KXDFileStream.h"
#include "platform/Exceptions.h"

#include <gtest/gtest.h>

namespace {

const TDesignFont Arial12{QStringLiteral("Arial"), 12, 0x800000, 3};

} // namespace

TEST(KXDFileStreamTest, ExtendedOneIsStoredAsTheX87Pattern)
{
  const QByteArray One = THexFixture().Field(Ext::One).Bytes();
  EXPECT_EQ(WriteAll([](TLittleEndianWriter& Writer) { Writer.WriteExtended(1.0L); }), One);
  long double Value = 0;
  ReadAll(One, [&](TLittleEndianReader& Reader) { Value = Reader.ReadExtended(); });
  EXPECT_EQ(Value, 1.0L);
}

// Each text encoding read from its hex form and written back identically.
TEST(KXDFileStreamTest, TextsReadAndWriteBackIdentically)
{
  const struct {
    const char* Name;
    QByteArray Hex;
    QString Text;
    bool Wide;
  } Cases[] = {
      {"empty ANSI", "00000000", QString(), false},
      {"ASCII", "03000000414243", QStringLiteral("ABC"), false},
      {"Korean", "04000000c7d1b1db", QStringLiteral("한글"), false},
      {"empty UTF-16", "00000000", QString(), true},
      {"UTF-16", "020000004800a9ac", QStringLiteral("H격"), true},
      {"surrogate pair", "020000003dd800de", QStringLiteral("😀"), true},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    const QByteArray Bytes = QByteArray::fromHex(Case.Hex);
    QString Text;
    const qint64 Left = ReadAll(Bytes, [&](TLittleEndianReader& Reader) {
      Text = Case.Wide ? ReadDesignText(Reader, ContextAt(430)) : ReadAnsiText(Reader);
    });
    EXPECT_EQ(Left, 0);
    EXPECT_EQ(Text, Case.Text);
    EXPECT_EQ(WriteAll([&](TLittleEndianWriter& Writer) {
                if (Case.Wide)
                  WriteWideText(Writer, Case.Text);
                else
                  WriteAnsiText(Writer, Case.Text);
              }),
              Bytes);
  }
}

TEST(KXDFileStreamTest, DesignTextsAreAnsiUpTo410AndUtf16Above)
{
  const QByteArray Wide = QByteArray::fromHex("020000004800690000");
  QString Text;
  ReadAll(Wide, [&](TLittleEndianReader& Reader) { Text = ReadDesignText(Reader, ContextAt(411)); });
  EXPECT_EQ(Text, "Hi");
  // An older word takes the same bytes for two ANSI characters, leaving the rest.
  const qint64 Left =
      ReadAll(Wide, [&](TLittleEndianReader& Reader) { Text = ReadDesignText(Reader, ContextAt(410)); });
  EXPECT_EQ(Text, QStringLiteral("H").append(QChar(0)));
  EXPECT_EQ(Left, 3);
}

TEST(KXDFileStreamTest, AnsiWriterReplacesWhatTheCodePageLacks)
{
  EXPECT_EQ(WriteAll([](TLittleEndianWriter& Writer) { WriteAnsiText(Writer, QStringLiteral("a😀ภ")); }),
            QByteArray::fromHex("03000000613f3f"));
}

TEST(KXDFileStreamTest, UndecodableAnsiBytesAreAReadError)
{
  EXPECT_THROW(ReadAll(QByteArray::fromHex("01000000ff"), [](TLittleEndianReader& Reader) { ReadAnsiText(Reader); }),
               EReadError);
}

// The font's size is an int32 from 300 on and in .kvo clip saves; one byte
// otherwise, which keeps only the low bits of large sizes.
TEST(KXDFileStreamTest, FontSizeWidthFollowsTheVersionWord)
{
  const QByteArray Long = FontFixture().Bytes();
  TDesignFont Font;
  EXPECT_EQ(ReadAll(Long, [&](TLittleEndianReader& Reader) { Font = ReadDesignFont(Reader); }), 0);
  EXPECT_EQ(Font, Arial12);
  EXPECT_EQ(WriteAll([](TLittleEndianWriter& Writer) { WriteDesignFont(Writer, Arial12, ContextAt(300)); }), Long);

  TDesignStreamContext ClipSave = ContextAt(222);
  ClipSave.IsKVOPage = true;
  ClipSave.IsClipSave = true;
  EXPECT_EQ(WriteAll([&](TLittleEndianWriter& Writer) { WriteDesignFont(Writer, Arial12, ClipSave); }), Long);

  const QByteArray Short =
      THexFixture().AnsiText("41 72 69 61 6C").Field("0C").Field("00 00 80 00").Field("03").Bytes();
  EXPECT_EQ(WriteAll([](TLittleEndianWriter& Writer) { WriteDesignFont(Writer, Arial12, ContextAt(299)); }), Short);
  EXPECT_EQ(ReadAll(Short, [&](TLittleEndianReader& Reader) { Font = ReadOld6Font(Reader); }), 0);
  EXPECT_EQ(Font, Arial12);

  TDesignFont Large = Arial12;
  Large.Size = 300;
  ReadAll(WriteAll([&](TLittleEndianWriter& Writer) { WriteDesignFont(Writer, Large, ContextAt(222)); }),
          [&](TLittleEndianReader& Reader) { Font = ReadOld6Font(Reader); });
  EXPECT_EQ(Font.Size, 300 - 256);
}

TEST(KXDFileStreamTest, BrushAndPenReadAndWriteBack)
{
  const QByteArray Bytes =
      THexFixture().Field("FF 00 00 00").Field("07").Field("00 00 FF 00").Field("05").Field(Ext::OneAndHalf).Bytes();
  TDesignBrush Brush;
  TDesignPen Pen;
  ReadAll(Bytes, [&](TLittleEndianReader& Reader) {
    Brush = ReadDesignBrush(Reader);
    Pen = ReadDesignPen(Reader);
  });
  EXPECT_EQ(Brush, (TDesignBrush{0xFF, 7}));
  EXPECT_EQ(Pen, (TDesignPen{0xFF0000, 5, 1.5L}));
  EXPECT_EQ(WriteAll([&](TLittleEndianWriter& Writer) {
              WriteDesignBrush(Writer, Brush);
              WriteDesignPen(Writer, Pen);
            }),
            Bytes);
}

// Bitmaps and icons end where their own headers say, so the byte behind them
// is left for the next field; the sized kinds carry their length; kind 0 and
// unknown kinds carry nothing.
TEST(KXDFileStreamTest, PictureDataOfEveryKindReadsExactlyItsBytes)
{
  const QByteArray Png = QByteArray::fromHex("89504e470d0a1a0a");
  const struct {
    uint8_t Kind;
    QByteArray Stored;
    QByteArray Data;
  } Cases[] = {
      {pkNone, {}, {}},
      {pkBitmap, BitmapFixture().Bytes(), BitmapFixture().Bytes()},
      {pkIcon, IconFixture().Bytes(), IconFixture().Bytes()},
      {pkMetafile, QByteArray::fromHex("0200000001d7"), QByteArray::fromHex("01d7")},
      {pkJPEG, QByteArray::fromHex("04000000ffd8ffd9"), QByteArray::fromHex("ffd8ffd9")},
      {pkGIF, QByteArray::fromHex("03000000474946"), "GIF"},
      {pkPNG, QByteArray::fromHex("08000000") + Png, Png},
      {7, {}, {}},
      {255, {}, {}},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Kind);
    TDesignPicture Picture{Case.Kind, {}};
    const qint64 Left = ReadAll(
        Case.Stored + "\x2A", [&](TLittleEndianReader& Reader) { Picture.Data = ReadPictureData(Reader, Case.Kind); });
    EXPECT_EQ(Left, 1);
    EXPECT_EQ(Picture.Data, Case.Data);
    EXPECT_EQ(WriteAll([&](TLittleEndianWriter& Writer) { WritePictureData(Writer, Picture); }), Case.Stored);
  }
}

// Headers that do not describe a file inside the stream are damage, not a
// reason to read on into the next record.
TEST(KXDFileStreamTest, BitmapAndIconHeadersThatDoNotFitAreReadErrors)
{
  QByteArray NotBitmap = BitmapFixture().Bytes();
  NotBitmap[0] = 'X';
  QByteArray LongBitmap = BitmapFixture().Bytes();
  LongBitmap[2] = 0x3B;
  QByteArray TinyBitmap = BitmapFixture().Bytes();
  TinyBitmap[2] = 0x20;
  QByteArray NoImages = IconFixture().Bytes();
  NoImages[4] = 0;
  QByteArray CursorBeyond = IconFixture().Bytes();
  CursorBeyond[2] = 2;
  CursorBeyond[14] = 0x09;
  QByteArray ImageInsideDirectory = IconFixture().Bytes();
  ImageInsideDirectory[18] = 0x04;
  const struct {
    const char* Name;
    uint8_t Kind;
    QByteArray Bytes;
  } Cases[] = {
      {"no BM", pkBitmap, NotBitmap},
      {"bfSize past the end", pkBitmap, LongBitmap},
      {"bfSize below its headers", pkBitmap, TinyBitmap},
      {"icon without images", pkIcon, NoImages},
      {"image past the end", pkIcon, CursorBeyond},
      {"image inside the directory", pkIcon, ImageInsideDirectory},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    EXPECT_THROW(ReadAll(Case.Bytes, [&](TLittleEndianReader& Reader) { ReadPictureData(Reader, Case.Kind); }),
                 EReadError);
  }
}
