#pragma once

#include "document/KXDSheetHeader.h"

#include <QString>

class TKXPageModel;
class TLittleEndianReader;
class TLittleEndianWriter;
struct TDesignStreamContext;

// The sheet header of a page as it is stored: the stock, its names and the
// link to a data file. A CodeName that starts with the maker word is stored
// without it.
TSheetHeaderRecord SheetHeaderOf(const TKXPageModel& Page);

// Takes a read header for the page as the page starts on a stock: the sheet
// and its names, the outline's shape and, on a page that follows it, the
// stored orientation; then the data link. A stock that has no label (no row
// or no column) or unreadable mixed shapes is damage: a read error, and the
// page keeps its own stock.
void ApplySheetHeader(TKXPageModel& Page, const TSheetHeaderRecord& Header);

// The header in the current layout, at version 430.
void WriteSheetHeader(TLittleEndianWriter& Writer, const TKXPageModel& Page);
// Reads a header of the current layout at the context's version, for the page's kind.
TSheetHeaderRecord ReadSheetHeader(TLittleEndianReader& Reader, const TKXPageModel& Page,
                                   const TDesignStreamContext& Context);
