#pragma once

#include "document/KXDSheetHeader.h"

class TKXDesigner;
class TLittleEndianReader;
class TLittleEndianWriter;
struct TDesignStreamContext;

// The sheet header of a page as it is stored: the stock, the outline's
// names and the link to a data file. A CodeName that starts with the maker
// word is stored without it.
TSheetHeaderRecord SheetHeaderOf(const TKXDesigner& Designer);

// Takes a read header for the page: the stock and the outline's names,
// shape, orientation and colour, and the data link. A stock that has no
// label (no row or no column) or unreadable mixed shapes is damage: a read
// error, and the page keeps its own stock.
void ApplySheetHeader(TKXDesigner& Designer, const TSheetHeaderRecord& Header);

// The header in the current layout, at version 430.
void WriteSheetHeader(TLittleEndianWriter& Writer, const TKXDesigner& Designer);
// Reads a header of the current layout at the context's version and applies it.
void ReadSheetHeader(TLittleEndianReader& Reader, TKXDesigner& Designer, const TDesignStreamContext& Context);
