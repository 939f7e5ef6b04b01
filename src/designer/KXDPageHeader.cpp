#include "designer/KXDPageHeader.h"

#include "designer/KXDesigner.h"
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
  return CodeName.startsWith(MakerWord) ? CodeName.mid(MakerPrefixLength).trimmed() : CodeName;
}

// The stock fields the header and the stock record share, handed to Copy
// as (header field, stock field) pairs in stored order.
template <class THeader, class TStock, class TCopy> void ForEachStockField(THeader& Header, TStock& Stock, TCopy Copy)
{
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
  TKXSheetInfo Info = Before;
  Info.LabelName = Header.CodeName;
  ForEachStockField(Header, Info, [](const auto& Stored, auto& Field) {
    Field = static_cast<std::remove_reference_t<decltype(Field)>>(Stored);
  });
  // The shapes' picture names are not stored.
  const QString ImageName = Info.MixLBLInfo.ImageName;
  Info.MixLBLInfo = Header.MixLBLInfo;
  Info.MixLBLInfo.ImageName = ImageName;
  Info.FirstLabelPos = QPoint(0, 0);
  return Info;
}

} // namespace

TSheetHeaderRecord SheetHeaderOf(const TKXDesigner& Designer)
{
  const TKXSheetInfo& Info = Designer.SheetInfo;
  const TKXSheet& Sheet = Designer.Sheet();
  TSheetHeaderRecord Header;
  Header.CompName = Sheet.CompName;
  Header.TypeName = Sheet.TypeName;
  Header.CodeName = StoredCodeName(Sheet.CodeName);
  ForEachStockField(Header, Info, [](auto& Stored, const auto& Field) {
    Stored = static_cast<std::remove_reference_t<decltype(Stored)>>(Field);
  });
  Header.MixLBLInfo = Info.MixLBLInfo;
  Header.PrinterOrientation = Designer.PrinterOrientation() == QPageLayout::Landscape ? 1 : 0;
  Header.CurrentDataMode = Designer.CurrentDataMode;
  Header.CurrentMDBFile = Designer.CurrentMDBFile;
  Header.CurrentSelectMode = Designer.CurrentSelectMode;
  Header.CurrentGroupID = Designer.CurrentGroupID;
  Header.CurrentIndexField = Designer.CurrentIndexField;
  Header.CurrentTableName = Designer.CurrentTableName;
  return Header;
}

void ApplySheetHeader(TKXDesigner& Designer, const TSheetHeaderRecord& Header)
{
  TKXSheetInfo Stock = StockOf(Header, Designer.SheetInfo);
  // Lengths no stock has would overflow the outline's pixels.
  ForEachStockField(Header, Stock, [](const auto& Stored, auto&) {
    if constexpr (std::is_same_v<std::decay_t<decltype(Stored)>, long double>)
      if (!std::isfinite(Stored) || std::fabs(Stored) > MaxSheetLengthMM)
        throw EReadError(QStringLiteral("A stored length of the label stock is out of range"));
  });
  const QString Error = SheetInfoError(Stock);
  if (!Error.isEmpty())
    throw EReadError(Error);
  if (!Designer.ApplySheetInfo(Stock))
    throw EReadError(QStringLiteral("The stored label stock cannot be used"));
  TKXSheet& Sheet = Designer.Sheet();
  Sheet.CompName = Header.CompName;
  Sheet.TypeName = Header.TypeName;
  Sheet.CodeName = Header.CodeName;
  Designer.FileLabelCode = Header.CodeName;
  Designer.FileLabelComp = Header.CompName;
  Sheet.SetStyle(Stock.LabelStyle);
  try {
    if (Stock.MixLBLCnt > 0)
      Designer.SetMixLblNo(1);
    Designer.SetPrinterOrientation(Header.PrinterOrientation == 1 ? QPageLayout::Landscape : QPageLayout::Portrait);
  } catch (const EConvertError& Damage) {
    throw EReadError(Damage.Message());
  }
  TBrush Brush = Sheet.Brush();
  Brush.Color = Stock.LabelColor;
  Sheet.SetBrush(Brush);
  Sheet.SetVisible(true);
  Designer.CurrentDataMode = Header.CurrentDataMode;
  Designer.CurrentMDBFile = Header.CurrentMDBFile;
  Designer.CurrentSelectMode = Header.CurrentSelectMode;
  Designer.CurrentGroupID = Header.CurrentGroupID;
  Designer.CurrentIndexField = Header.CurrentIndexField;
  if (Designer.isVantaMark9)
    Designer.CurrentTableName = Header.CurrentTableName;
  if (!Header.CurrentMDBFile.isEmpty())
    Designer.UsedDB = true;
  Designer.viewport()->update();
}

void WriteSheetHeader(TLittleEndianWriter& Writer, const TKXDesigner& Designer)
{
  SheetHeaderOf(Designer).Write(Writer, TDesignStreamContext{});
}

void ReadSheetHeader(TLittleEndianReader& Reader, TKXDesigner& Designer, const TDesignStreamContext& Context)
{
  TDesignStreamContext Page = Context;
  Page.isVantaMark9 = Designer.isVantaMark9;
  TSheetHeaderRecord Header;
  Header.Read(Reader, Page);
  ApplySheetHeader(Designer, Header);
}
