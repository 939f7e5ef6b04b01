/*
 * Checks that WriteAnsiString puts a four-byte little-endian count before the bytes, and that
 * ReadAnsiString gives them back or throws on short input.
 */
#include "common/uCommon.h"
#include "platform/Exceptions.h"

#include <QBuffer>

#include <gtest/gtest.h>

TEST(AnsiString, RoundTripWithLittleEndianCount)
{
  QBuffer buffer;
  buffer.open(QIODevice::ReadWrite);
  const QByteArray version("9.0.0.1 \xb9\xf6\xc0\xfc");
  WriteAnsiString(buffer, version);
  WriteAnsiString(buffer, "");
  WriteAnsiString(buffer, QByteArray(300, 'a'));

  // Eight ASCII characters and four high bytes make 12, or 0x0c; count and text fill the first 16
  // bytes.
  EXPECT_EQ(buffer.data().left(16), QByteArray("\x0c\x00\x00\x00", 4) + version);
  EXPECT_EQ(buffer.data().mid(16, 4), QByteArray(4, '\0'));
  // 300 is 0x012c, stored low byte first.
  EXPECT_EQ(buffer.data().mid(20, 4), QByteArray("\x2c\x01\x00\x00", 4));
  EXPECT_EQ(buffer.size(), 4 + 12 + 4 + 4 + 300);

  buffer.seek(0);
  EXPECT_EQ(ReadAnsiString(buffer), version);
  EXPECT_EQ(ReadAnsiString(buffer), "");
  EXPECT_EQ(ReadAnsiString(buffer), QByteArray(300, 'a'));
  EXPECT_THROW(ReadAnsiString(buffer), EReadError);
}

TEST(AnsiString, ShortStreamsRaiseReadErrors)
{
  // A cut-off count, five bytes promised with three present, and a count of all ones with nothing
  // behind it. The literal is split so that abc is not read as part of the hex escape.
  for (const QByteArray& bytes : {QByteArray("\x05\x00", 2),
                                  QByteArray("\x05\x00\x00\x00"
                                             "abc",
                                             7),
                                  QByteArray("\xff\xff\xff\xff", 4)}) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    EXPECT_THROW(ReadAnsiString(buffer), EReadError) << bytes.toHex().constData();
  }
}

TEST(AnsiString, WritingToAClosedStreamRaisesWriteError)
{
  QBuffer buffer;
  buffer.open(QIODevice::ReadOnly);
  EXPECT_THROW(WriteAnsiString(buffer, "text"), EWriteError);
}
