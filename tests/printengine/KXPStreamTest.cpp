#include "printengine/KXPStream.h"
#include "PreviewDocumentBytes.h"
#include "platform/Exceptions.h"
#include "platform/LittleEndianReader.h"
#include "platform/LittleEndianWriter.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace {

QByteArray Written(TKXPExtValueList& Values)
{
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  TLittleEndianWriter writer(buffer);
  Values.SaveToStream(writer);
  return bytes;
}

TKXPExtValueList Read(QByteArray Bytes)
{
  QBuffer buffer(&Bytes);
  buffer.open(QIODevice::ReadOnly);
  TLittleEndianReader reader(buffer);
  TKXPExtValueList values;
  values.LoadFromStream(reader);
  return values;
}

TEST(KXPExtValueList, WritesOneIntegerRecordWithItsKeyAsAnExtended)
{
  TKXPExtValueList values;
  values.AddInt(2.01L, 7);
  EXPECT_EQ(Written(values).toHex(' '),
            QByteArray("12 00 00 00 e9 03 00 00 d7 a3 70 3d 0a d7 a3 80 00 40 07 00 00 00"));
  EXPECT_TRUE(values.IsEmpty());
}

TEST(KXPExtValueList, WritesExtendedsThenIntegersThenTextsAndReadsThemInAnyOrder)
{
  TKXPExtValueList values;
  values.AddStr(50, "ab");
  values.AddInt(10, 3);
  values.AddExt(5.01L, 46000.5L);
  values.AddInt(50, 9);
  values.AddInt(10, 4);
  const QByteArray bytes = Written(values);
  const QByteArray expected =
      TBlockBytes().Ext(5.01L, 46000.5L).Int(10, 3).Int(50, 9).Int(10, 4).Str(50, "ab").Records();
  EXPECT_EQ(bytes.toHex(), (Int32Bytes(static_cast<int32_t>(expected.size())) + expected).toHex());

  const TKXPExtValueList back =
      Read(Int32Bytes(static_cast<int32_t>(expected.size())) +
           TBlockBytes().Str(50, "ab").Int(10, 3).Ext(5.01L, 46000.5L).Int(50, 9).Int(10, 4).Records());
  EXPECT_EQ(back.GetInt(10), 3);
  EXPECT_EQ(back.GetInt(50), 9);
  EXPECT_EQ(back.GetStr(50), "ab");
  EXPECT_EQ(back.GetExt(5.01L), 46000.5L);
  EXPECT_EQ(back.GetInt(5.01L), 0);
  EXPECT_EQ(back.GetStr(10), "");
  EXPECT_EQ(back.GetInt(10.0000001L), 0);
}

TEST(KXPExtValueList, FontStylesAreLettersInAFixedOrderReadAnywhere)
{
  TKXPExtValueList values;
  values.AddMcFont(TKXPFont{clRed, "Arial", 9, TFontStyles().With(fsStrikeOut).With(fsBold).With(fsItalic)});
  EXPECT_TRUE(Written(values).contains(ExtendedBytes(30.02L) + Int32Bytes(3) + Utf16Bytes("BIS")));

  const QByteArray records = TBlockBytes().Font("Tahoma", 11, "xSUb?IB", 0x0102).Records();
  const TKXPFont font = Read(Int32Bytes(static_cast<int32_t>(records.size())) + records).GeTKXPFont();
  EXPECT_EQ(font, (TKXPFont{0x0102, "Tahoma", 11,
                            TFontStyles().With(fsBold).With(fsItalic).With(fsUnderline).With(fsStrikeOut)}));
}

TEST(KXPExtValueList, DamagedBlocksRaise)
{
  const QByteArray record = TBlockBytes().Int(1, 1).Records();
  const QByteArray unknownKind = Int32Bytes(1003) + ExtendedBytes(1) + Int32Bytes(1);
  for (const QByteArray& damaged :
       {Int32Bytes(static_cast<int32_t>(record.size() + 1)) + record, Int32Bytes(-1) + record,
        Int32Bytes(static_cast<int32_t>(record.size() - 1)) + record, Int32Bytes(18) + unknownKind,
        Int32Bytes(20) + Int32Bytes(1002) + ExtendedBytes(1) + Int32Bytes(2) + QByteArray(2, 'a')}) {
    SCOPED_TRACE(damaged.toHex().toStdString());
    EXPECT_THROW(Read(damaged), EReadError);
  }
}

TEST(KXPExtValueList, OrdinalsOutsideTheirEnumerationRaise)
{
  const QByteArray records = TBlockBytes().Brush(0, 8).Pen(0, 9, 1).Records();
  const TKXPExtValueList values = Read(Int32Bytes(static_cast<int32_t>(records.size())) + records);
  EXPECT_THROW(values.GeTKXPBrush(), EReadError);
  EXPECT_THROW(values.GeTKXPPen(), EReadError);
}

} // namespace
