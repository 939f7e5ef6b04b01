/*
 * Checks that a sheet header read from fixture bytes gives the expected field values and that
 * writing it again reproduces the same bytes. PageContext supplies a context with isVantaMark9
 * set, ReadHeader runs the reader and reports how many bytes it left, and the tests compare the
 * record and the written bytes. The leftover count matters because a header that reads too much or
 * too little would shift whatever follows it in the stream.
 */
#include "StreamFixture.h"

#include "document/KXDSheetHeader.h"

#include <gtest/gtest.h>

namespace {

TDesignStreamContext PageContext(uint16_t Version)
{
  TDesignStreamContext Context = ContextAt(Version);
  Context.isVantaMark9 = true;
  return Context;
}

TSheetHeaderRecord ExpectedHeader()
{
  // Fields not assigned here keep the defaults of a new record. The values must stay in step with
  // the bytes of SheetHeaderFixture, since a change to only one side breaks the equality check.
  TSheetHeaderRecord Header;
  Header.CompName = "Quorvel";
  Header.TypeName = "Address";
  Header.CodeName = "A4-21";
  Header.LabelDescription = "21 up";
  Header.LabelGubun = "Labels";
  Header.SheetCode = "A4";
  Header.SheetWidth = 210;
  Header.SheetHeight = 297;
  Header.RoundWidth = 2;
  Header.RoundHeight = 3;
  Header.SheetColor = 0xFFFFFF;
  Header.LabelColor = 0xFFFF00;
  Header.LabelRows = 3;
  Header.LabelCols = 7;
  Header.LeftMargin = 7;
  Header.TopMargin = 12;
  Header.RightMargin = 6;
  Header.BottomMargin = 10;
  Header.DistRows = 0.5L;
  Header.ImagePath = "a.bmp";
  Header.HoleStyle = 1;
  Header.HoleLeft = 1;
  Header.HoleTop = 2;
  Header.HoleWidth = 3;
  Header.HoleHeight = 4;
  Header.HoleRoundWidth = 0.5L;
  Header.HoleRoundHeight = 1.5L;
  Header.ClipAdjustX = 0.1L;
  Header.ProtectCode = "12";
  Header.MixLBLCnt = 2;
  Header.MixLBLInfo.Style = "0,1";
  Header.MixLBLInfo.Left = "5";
  Header.MixLBLInfo.HoleWRound = "9";
  Header.PrinterOrientation = 1;
  Header.CurrentDataMode = "M";
  Header.CurrentMDBFile = "d.sqlite";
  Header.CurrentSelectMode = 1;
  Header.CurrentGroupID = 5;
  Header.CurrentIndexField = "ID";
  Header.CurrentTableName = "T1";
  return Header;
}

TSheetHeaderRecord ReadHeader(const QByteArray& Bytes, const TDesignStreamContext& Context, qint64* Left = nullptr)
{
  TSheetHeaderRecord Header;
  const qint64 Remaining = ReadAll(Bytes, [&](TLittleEndianReader& Reader) { Header.Read(Reader, Context); });
  if (Left)
    *Left = Remaining;
  return Header;
}

} // namespace

TEST(KXDSheetHeaderTest, CurrentHeaderReadsEveryFieldAndWritesBackIdentically)
{
  const QByteArray Bytes = SheetHeaderFixture().Bytes();
  // Starts at -1 so that a zero can only come from the reader having consumed all the bytes.
  qint64 Left = -1;
  const TSheetHeaderRecord Header = ReadHeader(Bytes, PageContext(430), &Left);
  EXPECT_EQ(Left, 0);
  EXPECT_EQ(Header, ExpectedHeader());
  EXPECT_EQ(WriteAll([&](TLittleEndianWriter& Writer) { Header.Write(Writer, PageContext(430)); }), Bytes);
}

// The mixed-label block is stored from 301 on; empty texts give the sizes of the layouts.
TEST(KXDSheetHeaderTest, EmptyHeadersHaveTheirLayoutSizes)
{
  // With the texts empty, 301 and 430 both take 315 bytes and 300 takes 255, so the mixed-label
  // block accounts for 60 bytes.
  const struct {
    uint16_t Version;
    bool Mixed;
    qsizetype Bytes;
  } Cases[] = {{430, true, 315}, {301, true, 315}, {300, false, 255}};
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Version);
    const QByteArray Bytes = EmptySheetHeaderFixture(Case.Mixed).Bytes();
    EXPECT_EQ(Bytes.size(), Case.Bytes);
    qint64 Left = -1;
    const TSheetHeaderRecord Header = ReadHeader(Bytes, PageContext(Case.Version), &Left);
    EXPECT_EQ(Left, 0);
    EXPECT_EQ(Header, TSheetHeaderRecord());
    EXPECT_EQ(WriteAll([&](TLittleEndianWriter& Writer) { Header.Write(Writer, PageContext(Case.Version)); }), Bytes);
  }
}

// Without isVantaMark9 the header stops before CurrentTableName, whose bytes
// are left for the records behind it; the writer always stores it.
TEST(KXDSheetHeaderTest, CurrentTableNameIsReadOnlyForCurrentVersionPages)
{
  const QByteArray Bytes = SheetHeaderFixture().Bytes();
  qint64 Left = -1;
  TSheetHeaderRecord Header = ReadHeader(Bytes, ContextAt(430), &Left);
  EXPECT_EQ(Left, 6);
  EXPECT_TRUE(Header.CurrentTableName.isEmpty());
  // The read left this field empty, so it is filled in again to get the fixture's bytes back; the
  // six unread bytes are its stored form.
  Header.CurrentTableName = "T1";
  EXPECT_EQ(WriteAll([&](TLittleEndianWriter& Writer) { Header.Write(Writer, ContextAt(430)); }), Bytes);
}
