/*
 * Converts between the page's stock and data link and the flat header record that is stored.
 * Writing collects the page into a record and writes it in the current layout. Reading fills a
 * record, lays it over a copy of the page's stock, checks its lengths, starts the page on the
 * result and only then takes the data link. One list of field pairs serves both directions and the
 * length check, so a field added there is covered by all three.
 */
#include "designer/page/KXDPageHeader.h"

#include "designer/page/KXDPageModel.h"
#include "document/KXDFileStream.h"
#include "platform/Exceptions.h"

#include <cmath>
#include <type_traits>

namespace {

const QString MakerWord = QStringLiteral("QUORVEL");
// The maker word and the blank after it.
constexpr qsizetype MakerPrefixLength = 8;

QString StoredCodeName(const QString& CodeName)
{
  // The eight characters of word and blank are cut off: the maker word, a blank and "AB-100" are
  // stored as "AB-100". Reading does not put the word back.
  return CodeName.startsWith(MakerWord) ? CodeName.mid(MakerPrefixLength).trimmed() : CodeName;
}

// The stock fields the header and the stock record share, handed to Copy
// as (header field, stock field) pairs in stored order.
template <class THeader, class TStock, class TCopy> void ForEachStockField(THeader& Header, TStock& Stock, TCopy Copy)
{
  // Both record types are deduced, so the list works with either side const: StockOf fills the
  // stock from a const header, SheetHeaderOf the reverse.
  Copy(Header.LabelDescription, Stock.LabelDescription);
  Copy(Header.LabelStyle, Stock.LabelStyle);
  Copy(Header.LabelGubun, Stock.LabelGubun);
  Copy(Header.SheetCode, Stock.SheetCode);
  Copy(Header.SheetWidth, Stock.SheetWidth);
  Copy(Header.SheetHeight, Stock.SheetHeight);
  Copy(Header.RoundWidth, Stock.RoundWidth);
  Copy(Header.RoundHeight, Stock.RoundHeight);
  Copy(Header.SheetColor, Stock.SheetColor);
  Copy(Header.LabelColor, Stock.LabelColor);
  Copy(Header.LabelRows, Stock.LabelRows);
  Copy(Header.LabelCols, Stock.LabelCols);
  Copy(Header.LeftMargin, Stock.LeftMargin);
  Copy(Header.TopMargin, Stock.TopMargin);
  Copy(Header.RightMargin, Stock.RightMargin);
  Copy(Header.BottomMargin, Stock.BottomMargin);
  Copy(Header.DistRows, Stock.DistRows);
  Copy(Header.DistCols, Stock.DistCols);
  Copy(Header.ImagePath, Stock.ImagePath);
  Copy(Header.HoleStyle, Stock.HoleStyle);
  Copy(Header.HoleLeft, Stock.HoleLeft);
  Copy(Header.HoleTop, Stock.HoleTop);
  Copy(Header.HoleWidth, Stock.HoleWidth);
  Copy(Header.HoleHeight, Stock.HoleHeight);
  Copy(Header.HoleRoundWidth, Stock.HoleRoundWidth);
  Copy(Header.HoleRoundHeight, Stock.HoleRoundHeight);
  Copy(Header.ClipAdjustX, Stock.ClipAdjustX);
  Copy(Header.ClipAdjustY, Stock.ClipAdjustY);
  Copy(Header.ProtectCode, Stock.ProtectCode);
  Copy(Header.MixLBLCnt, Stock.MixLBLCnt);
}

TKXSheetInfo StockOf(const TSheetHeaderRecord& Header, const TKXSheetInfo& Before)
{
  // Starting from the former stock keeps the values of fields that the header does not hold.
  TKXSheetInfo Info = Before;
  Info.LabelName = Header.CodeName;
  ForEachStockField(Header, Info, [](const auto& Stored, auto& Field) {
    // The two sides may differ in type, so the value is converted to the type of the field that
    // receives it.
    Field = static_cast<std::remove_reference_t<decltype(Field)>>(Stored);
  });
  // The shapes' picture names are not stored.
  const QString ImageName = Info.MixLBLInfo.ImageName;
  Info.MixLBLInfo = Header.MixLBLInfo;
  Info.MixLBLInfo.ImageName = ImageName;
  // The position is not taken from the header, and the copy would otherwise carry over the one
  // from the former sheet.
  Info.FirstLabelPos = QPoint(0, 0);
  return Info;
}

} // namespace

TSheetHeaderRecord SheetHeaderOf(const TKXPageModel& Page)
{
  const TKXPageStock& Stock = Page.Stock();
  const TKXSheetInfo& Info = Stock.SheetInfo;
  TSheetHeaderRecord Header;
  Header.CompName = Stock.CompName;
  Header.TypeName = Stock.TypeName;
  Header.CodeName = StoredCodeName(Stock.CodeName);
  ForEachStockField(Header, Info, [](auto& Stored, const auto& Field) {
    Stored = static_cast<std::remove_reference_t<decltype(Stored)>>(Field);
  });
  Header.MixLBLInfo = Info.MixLBLInfo;
  // Landscape is stored as 1 and anything else as 0. ApplySheetHeader reads it the same way, so an
  // unknown number becomes portrait.
  Header.PrinterOrientation = Stock.Orientation == QPageLayout::Landscape ? 1 : 0;
  const TKXPageDataLink& Link = Page.DataLink();
  Header.CurrentDataMode = Link.CurrentDataMode;
  Header.CurrentMDBFile = Link.CurrentMDBFile;
  Header.CurrentSelectMode = Link.CurrentSelectMode;
  Header.CurrentGroupID = Link.CurrentGroupID;
  Header.CurrentIndexField = Link.CurrentIndexField;
  Header.CurrentTableName = Link.CurrentTableName;
  return Header;
}

void ApplySheetHeader(TKXPageModel& Page, const TSheetHeaderRecord& Header)
{
  // The new stock is a separate copy, so an error raised by the checks leaves the page untouched.
  TKXSheetInfo Stock = StockOf(Header, Page.Stock().SheetInfo);
  // Lengths no stock has would overflow the outline's pixels.
  ForEachStockField(Header, Stock, [](const auto& Stored, auto&) {
    // The stored value is checked, not the converted one. The test for finite values is needed
    // because a NaN compares false with any limit and would pass the second test.
    if constexpr (std::is_same_v<std::decay_t<decltype(Stored)>, long double>)
      if (!std::isfinite(Stored) || std::fabs(Stored) > MaxSheetLengthMM)
        throw EReadError(QStringLiteral("A stored length of the label stock is out of range"));
  });
  TKXStockChoice Choice;
  Choice.SheetInfo = Stock;
  Choice.CompName = Header.CompName;
  Choice.TypeName = Header.TypeName;
  Choice.CodeName = Header.CodeName;
  Choice.Orientation = Header.PrinterOrientation == 1 ? QPageLayout::Landscape : QPageLayout::Portrait;
  QString Error;
  try {
    // StartOnStock reports trouble in two ways, by a returned text and by EConvertError. Both
    // become EReadError, so that the readers treat them as a damaged record.
    Error = Page.StartOnStock(Choice);
  } catch (const EConvertError& Damage) {
    throw EReadError(Damage.Message());
  }
  if (!Error.isEmpty())
    throw EReadError(Error);
  // The link is changed only after the stock was accepted, and starts from the page's own, so
  // fields not set here keep their values.
  TKXPageDataLink Link = Page.DataLink();
  Link.CurrentDataMode = Header.CurrentDataMode;
  Link.CurrentMDBFile = Header.CurrentMDBFile;
  Link.CurrentSelectMode = Header.CurrentSelectMode;
  Link.CurrentGroupID = Header.CurrentGroupID;
  Link.CurrentIndexField = Header.CurrentIndexField;
  // On other pages the table name in the header is ignored and the page keeps its own.
  if (Page.IsVantaMark9())
    Link.CurrentTableName = Header.CurrentTableName;
  // UsedDB is only ever switched on here; a header without a data file leaves it as it was.
  if (!Header.CurrentMDBFile.isEmpty())
    Link.UsedDB = true;
  Page.TakeDataLink(Link);
}

void WriteSheetHeader(TLittleEndianWriter& Writer, const TKXPageModel& Page)
{
  // A default context is passed instead of the page's, so a page read at an older version is still
  // written in the current layout.
  SheetHeaderOf(Page).Write(Writer, TDesignStreamContext{});
}

TSheetHeaderRecord ReadSheetHeader(TLittleEndianReader& Reader, const TKXPageModel& Page,
                                   const TDesignStreamContext& Context)
{
  // The context is copied because the mark has to come from the page, which knows the container's
  // format, while the caller's context stays unchanged.
  TDesignStreamContext Stream = Context;
  Stream.isVantaMark9 = Page.IsVantaMark9();
  TSheetHeaderRecord Header;
  Header.Read(Reader, Stream);
  return Header;
}
