#pragma once

#include "printengine/KXPHeaderFooter.h"
#include "printengine/KXPObjects.h"
#include "printengine/KXPPageSetup.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TKXPPreview;
class TLittleEndianReader;
class TLittleEndianWriter;

// The first version whose documents are blocks of keyed values.
constexpr long double KXPFirstBlockVersion = 2.1L;
// The version this program writes.
constexpr long double KXPDocumentVersion = 2.12L;

// Everything a preview document held, read whole before it replaces what a
// preview shows, so that a damaged document changes nothing. What the
// document does not hold stays empty and is left as it is.
struct TKXPPreviewDocument {
  struct TPageSetup {
    int Width = 0;
    int Height = 0;
    TKXPOrientation Orientation = KXPPortrait;
    std::optional<TKXPPaperSize> PaperSize;
  };
  struct TMarginSetup {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    bool Visible = true;
    TKXPPen Pen;
  };
  struct TShadowSetup {
    TColor Color = clBlack;
    int Width = 0;
    bool Visible = true;
  };
  struct TLineSetup {
    std::optional<TAlignment> Alignment;
    QString Caption;
    bool ShowLine = true;
    bool Visible = true;
    TKXPFont Font;
    TKXPPen Pen;
  };
  using TPage = std::vector<std::unique_ptr<TKXPBaseObject>>;

  std::optional<TPageSetup> PageSetup;
  std::optional<TMarginSetup> Margins;
  std::optional<TShadowSetup> Shadow;
  std::optional<TLineSetup> Header;
  std::optional<TLineSetup> Footer;
  std::vector<TPage> Pages;
};

using TKXPPercentEvent = std::function<void(int Percent)>;

// The version and every block of APreview; Progress hears after each page.
void WritePreviewDocument(TKXPPreview& APreview, TLittleEndianWriter& Writer, const TKXPPercentEvent& Progress);

// Blocks to the end of the stream. Blocks of unknown kinds and printables of
// kinds not read back are stepped over; printables before the first page get
// a page of their own.
TKXPPreviewDocument ReadPreviewBlocks(TLittleEndianReader& Reader, const TKXPPercentEvent& Progress);

// The fixed layout of documents before the block version, after the version.
// An unknown printable ends the reading: what was read until then is kept.
TKXPPreviewDocument ReadOldPreview(TLittleEndianReader& Reader, long double FileVersion);
