/*
 * Saves a preview as a document and loads it again, from keyed blocks or from an older layout of
 * fields in a fixed order. Saving writes a version and then the blocks, with the objects of a page
 * following its page block. Loading first gathers everything in a TKXPPreviewDocument, and only
 * ApplyDocument changes the preview's contents, so data that raises while it is read leaves them
 * as they were. LoadFromFile reads the version and picks the reader by it. While either runs, the
 * preview's state says so, and it returns to idle afterwards.
 */
#include "printengine/KXPPreviewFile.h"

#include "platform/Exceptions.h"
#include "platform/FileReplacement.h"
#include "platform/LittleEndianReader.h"
#include "platform/LittleEndianWriter.h"
#include "platform/Rounding.h"
#include "printengine/KXPObjectRecords.h"
#include "printengine/KXPPreview.h"
#include "printengine/KXPStream.h"

#include <QBuffer>
#include <QDate>
#include <QFile>

#include <algorithm>

namespace {

// These numbers stand in saved documents, so changing one makes existing files unreadable. The
// header and footer blocks, 6 and 7, are in the line keys below.
enum : int { PageBlock = 1, PageSetupBlock = 2, MarginBlock = 3, ShadowBlock = 4, InformationBlock = 5 };

// The whole part of a key is the number of its block, so 2.01 belongs to block 2. Writer and
// reader share these constants because 2.01 as a double is another value than 2.01L where long
// double is wider.
constexpr long double PageWidthKey = 2.01L;
constexpr long double PageHeightKey = 2.02L;
constexpr long double PaperSizeKey = 2.03L;
constexpr long double OrientationKey = 2.04L;
constexpr long double MarginLeftKey = 3.01L;
constexpr long double MarginTopKey = 3.02L;
constexpr long double MarginRightKey = 3.03L;
constexpr long double MarginBottomKey = 3.04L;
constexpr long double MarginVisibleKey = 3.05L;
constexpr long double ShadowColorKey = 4.01L;
constexpr long double ShadowWidthKey = 4.02L;
constexpr long double ShadowVisibleKey = 4.03L;
constexpr long double SavedDateKey = 5.01L;
constexpr long double PageCountKey = 5.02L;
// Shared by header and footer, which the block kind tells apart.
constexpr long double CaptionKey = 50;

// The keys of the header's block and of the footer's.
struct TLineKeys {
  int Block;
  long double Alignment;
  long double ShowLine;
  long double Visible;
};
constexpr TLineKeys HeaderKeys{6, 6.01L, 6.03L, 6.04L};
constexpr TLineKeys FooterKeys{7, 7.01L, 7.03L, 7.04L};

int Percent(int Done, int Total)
{
  // The cap matters when a document holds more pages than it announced: 5 of 4 would be 125. Total
  // must not be 0.
  return static_cast<int>(std::min<int64_t>(Round(static_cast<long double>(Done) / Total * 100), 100));
}

void WritePageSetup(const TKXPPreview& APreview, TKXPExtValueList& Values)
{
  Values.AddInt(KXPBlockKindKey, PageSetupBlock);
  Values.AddInt(PageWidthKey, APreview.PageWidth().AsUnits());
  Values.AddInt(PageHeightKey, APreview.PageHeight().AsUnits());
  Values.AddInt(PaperSizeKey, APreview.PaperSize());
  Values.AddInt(OrientationKey, APreview.Orientation());
}

void WriteMargins(const TKXPMargins& Margins, TKXPExtValueList& Values)
{
  Values.AddInt(KXPBlockKindKey, MarginBlock);
  Values.AddInt(MarginLeftKey, Margins.Left().AsUnits());
  Values.AddInt(MarginTopKey, Margins.Top().AsUnits());
  Values.AddInt(MarginRightKey, Margins.Right().AsUnits());
  Values.AddInt(MarginBottomKey, Margins.Bottom().AsUnits());
  Values.AddInt(MarginVisibleKey, Margins.Visible());
  Values.AddMcPen(Margins.Pen());
}

void WriteShadow(const TKXPShadow& Shadow, TKXPExtValueList& Values)
{
  Values.AddInt(KXPBlockKindKey, ShadowBlock);
  Values.AddInt(ShadowColorKey, Shadow.Color());
  Values.AddInt(ShadowWidthKey, Shadow.Width());
  Values.AddInt(ShadowVisibleKey, Shadow.Visible());
}

void WriteInformation(int PageCount, TKXPExtValueList& Values)
{
  Values.AddInt(KXPBlockKindKey, InformationBlock);
  // Stored as days since 30 December 1899, so 1 January 1900 is day 2. ReadPreviewBlocks does not
  // read it back.
  Values.AddExt(SavedDateKey, QDate(1899, 12, 30).daysTo(QDate::currentDate()));
  Values.AddInt(PageCountKey, PageCount);
}

void WriteLine(const TKXPHeaderFooter& Line, const TLineKeys& Keys, TKXPExtValueList& Values)
{
  Values.AddInt(KXPBlockKindKey, Keys.Block);
  Values.AddInt(Keys.Alignment, Line.Alignment());
  Values.AddStr(CaptionKey, Line.Caption());
  Values.AddInt(Keys.ShowLine, Line.ShowLine());
  Values.AddInt(Keys.Visible, Line.Visible());
  Values.AddMcFont(Line.Font());
  Values.AddMcPen(Line.Pen());
}

TKXPPreviewDocument::TPageSetup ReadPageSetup(const TKXPExtValueList& Values)
{
  TKXPPreviewDocument::TPageSetup Setup;
  Setup.Width = Values.GetInt(PageWidthKey);
  Setup.Height = Values.GetInt(PageHeightKey);
  // A page without a positive width and height is refused here, before the preview has been
  // touched.
  if (Setup.Width <= 0 || Setup.Height <= 0)
    ThrowDamagedPreview(QStringLiteral("page size %1 x %2").arg(Setup.Width).arg(Setup.Height));
  Setup.PaperSize = CheckedOrdinal(Values.GetInt(PaperSizeKey), Custom, "paper size");
  Setup.Orientation = CheckedOrdinal(Values.GetInt(OrientationKey), KXPLandscape, "orientation");
  return Setup;
}

TKXPPreviewDocument::TMarginSetup ReadMargins(const TKXPExtValueList& Values)
{
  TKXPPreviewDocument::TMarginSetup Margins;
  Margins.Left = Values.GetInt(MarginLeftKey);
  Margins.Top = Values.GetInt(MarginTopKey);
  Margins.Right = Values.GetInt(MarginRightKey);
  Margins.Bottom = Values.GetInt(MarginBottomKey);
  Margins.Visible = Values.GetInt(MarginVisibleKey) != 0;
  Margins.Pen = Values.GeTKXPPen();
  return Margins;
}

TKXPPreviewDocument::TShadowSetup ReadShadow(const TKXPExtValueList& Values)
{
  // The values fill the struct by position, so their order has to stay that of its members:
  // colour, width, visible.
  return {Values.GetInt(ShadowColorKey), Values.GetInt(ShadowWidthKey), Values.GetInt(ShadowVisibleKey) != 0};
}

TKXPPreviewDocument::TLineSetup ReadLine(const TKXPExtValueList& Values, const TLineKeys& Keys)
{
  TKXPPreviewDocument::TLineSetup Line;
  Line.Alignment = CheckedOrdinal(Values.GetInt(Keys.Alignment), taCenter, "alignment");
  Line.Caption = Values.GetStr(CaptionKey);
  Line.ShowLine = Values.GetInt(Keys.ShowLine) != 0;
  Line.Visible = Values.GetInt(Keys.Visible) != 0;
  Line.Font = Values.GeTKXPFont();
  Line.Pen = Values.GeTKXPPen();
  return Line;
}

// These fields carry no keys, so the order of the reads is the file layout. There is no alignment
// among them; it stays unset, and ApplyLine then keeps the one the line has.
TKXPPreviewDocument::TLineSetup ReadOldLine(TLittleEndianReader& Reader)
{
  TKXPPreviewDocument::TLineSetup Line;
  Line.Caption = ReadKXPString(Reader);
  Line.Font = ReadOldFont(Reader);
  Line.Pen = ReadOldPen(Reader);
  Line.ShowLine = Reader.ReadByte() != 0;
  Line.Visible = Reader.ReadByte() != 0;
  return Line;
}

// The count of a list whose every entry takes at least EntryBytes.
int ReadOldCount(TLittleEndianReader& Reader, const char* What, qint64 EntryBytes)
{
  const int Count = Reader.ReadInt32();
  if (Count < 0)
    ThrowDamagedPreview(QStringLiteral("%1 %2").arg(QLatin1String(What)).arg(Count));
  // Checked before the caller loops: a count of 1000 entries of 4 bytes calls for 4000 bytes still
  // to come.
  Reader.RequireRemaining(Count, EntryBytes);
  return Count;
}

void ApplyLine(TKXPHeaderFooter& Line, const TKXPPreviewDocument::TLineSetup& Setup)
{
  if (Setup.Alignment)
    Line.SetAlignment(*Setup.Alignment);
  Line.SetCaption(Setup.Caption);
  Line.SetShowLine(Setup.ShowLine);
  Line.SetVisible(Setup.Visible);
  Line.SetFont(Setup.Font);
  Line.SetPen(Setup.Pen);
}

// Sets the preview's state for a load or a save and leaves it idle at the end,
// also when the work raises.
class TPreviewStateScope {
public:
  TPreviewStateScope(TKXPPreview& APreview, TPreviewState Working) : FPreview(APreview)
  {
    FPreview.SetPreviewState(Working);
  }
  // Idle is set whatever the state was before, so scopes must not be nested: the inner one would
  // end the outer one's state early.
  ~TPreviewStateScope() { FPreview.SetPreviewState(KXPIdle); }
  // A copy would set the preview idle a second time, while the work might still be going on.
  TPreviewStateScope(const TPreviewStateScope&) = delete;
  TPreviewStateScope& operator=(const TPreviewStateScope&) = delete;

private:
  TKXPPreview& FPreview;
};

} // namespace

void WritePreviewDocument(TKXPPreview& APreview, TLittleEndianWriter& Writer, const TKXPPercentEvent& Progress)
{
  // LoadFromFile takes the version off before it hands on the blocks. LoadFromStream expects none,
  // so a caller loading what SaveToStream wrote has to read past it first.
  Writer.WriteExtended(KXPDocumentVersion);
  // One list serves all the blocks, which relies on SaveToStream leaving it empty for the next.
  TKXPExtValueList Values;
  WritePageSetup(APreview, Values);
  Values.SaveToStream(Writer);
  WriteMargins(APreview.Margins(), Values);
  Values.SaveToStream(Writer);
  WriteShadow(APreview.Shadow(), Values);
  Values.SaveToStream(Writer);
  // Goes ahead of the pages, because the reader needs the page count to report progress on them.
  WriteInformation(APreview.NumPages(), Values);
  Values.SaveToStream(Writer);
  WriteLine(APreview.Header(), HeaderKeys, Values);
  Values.SaveToStream(Writer);
  WriteLine(APreview.Footer(), FooterKeys, Values);
  Values.SaveToStream(Writer);
  for (int PageNum = 1; PageNum <= APreview.NumPages(); ++PageNum) {
    // A page block holds nothing but its kind. The objects after it belong to that page up to the
    // next page block, so page, object, object, page means two objects on the first page and none
    // on the second.
    Values.AddInt(KXPBlockKindKey, PageBlock);
    Values.SaveToStream(Writer);
    for (const auto& Object : APreview.GetPage(PageNum).Objects())
      SaveObjectBlock(*Object, Writer);
    if (Progress)
      Progress(Percent(PageNum, APreview.NumPages()));
  }
}

TKXPPreviewDocument ReadPreviewBlocks(TLittleEndianReader& Reader, const TKXPPercentEvent& Progress)
{
  TKXPPreviewDocument Document;
  int PageCount = 0;
  TKXPExtValueList Values;
  while (!Reader.AtEnd()) {
    Values.LoadFromStream(Reader);
    switch (Values.GetInt(KXPBlockKindKey)) {
    case PageBlock:
      Document.Pages.emplace_back();
      // PageCount is 0 until an information block has been read; without one, no progress is
      // reported and nothing is divided by 0.
      if (Progress && PageCount > 0)
        Progress(Percent(static_cast<int>(Document.Pages.size()), PageCount));
      break;
    case PageSetupBlock:
      Document.PageSetup = ReadPageSetup(Values);
      break;
    case MarginBlock:
      Document.Margins = ReadMargins(Values);
      break;
    case ShadowBlock:
      Document.Shadow = ReadShadow(Values);
      break;
    case InformationBlock:
      PageCount = Values.GetInt(PageCountKey);
      break;
    case HeaderKeys.Block:
      Document.Header = ReadLine(Values, HeaderKeys);
      break;
    case FooterKeys.Block:
      Document.Footer = ReadLine(Values, FooterKeys);
      break;
    case KXPObjectBlock:
      // An object block that yields no object is passed over, and reading goes on.
      if (auto Object = LoadObjectBlock(Values, Reader)) {
        // An object ahead of the first page block gets a page made for it.
        if (Document.Pages.empty())
          Document.Pages.emplace_back();
        Document.Pages.back().push_back(std::move(Object));
      }
      break;
    // A block of an unknown kind has already been read into the list, so it can be ignored and the
    // next one follows.
    default:
      break;
    }
  }
  return Document;
}

TKXPPreviewDocument ReadOldPreview(TLittleEndianReader& Reader, long double FileVersion)
{
  TKXPPreviewDocument Document;
  TKXPPreviewDocument::TPageSetup Setup;
  Setup.Orientation = CheckedOrdinal<TKXPOrientation>(Reader.ReadByte(), KXPLandscape, "orientation");
  // Height comes before width in this layout. It has no paper size either, so ApplyDocument leaves
  // the preview's own in place.
  Setup.Height = Reader.ReadInt32();
  Setup.Width = Reader.ReadInt32();
  if (Setup.Width <= 0 || Setup.Height <= 0)
    ThrowDamagedPreview(QStringLiteral("page size %1 x %2").arg(Setup.Width).arg(Setup.Height));
  Document.PageSetup = Setup;
  Document.Header = ReadOldLine(Reader);
  Document.Footer = ReadOldLine(Reader);
  // Each page takes at least the 4 bytes of its object count, and each object at least the 4 bytes
  // of its leading number; those are the minimum sizes passed here and below.
  const int PageCount = ReadOldCount(Reader, "page count", 4);
  for (int Page = 0; Page < PageCount; ++Page) {
    Document.Pages.emplace_back();
    const int ObjectCount = ReadOldCount(Reader, "object count", 4);
    for (int Index = 0; Index < ObjectCount; ++Index) {
      auto Object = ReadOldObject(Reader.ReadInt32(), Reader, FileVersion);
      // Reading ends at the first object that comes back empty, and the pages and objects gathered
      // so far become the document.
      if (!Object)
        return Document;
      Document.Pages.back().push_back(std::move(Object));
    }
  }
  return Document;
}

void TKXPPreview::SaveToFile(const QString& AFileName)
{
  TFileReplacement File(AFileName);
  if (!File.open(QIODevice::WriteOnly))
    throw EWriteError(File.errorString());
  SaveToStream(File);
  // Reached only when everything has been written; an exception from SaveToStream skips it.
  if (!File.Commit())
    throw EWriteError(File.errorString());
}

void TKXPPreview::SaveToStream(QIODevice& AStream)
{
  // While this lasts, LoadFromFile and the control's SetZoom return without doing anything.
  const TPreviewStateScope State(*this, KXPSaving);
  TLittleEndianWriter Writer(AStream);
  WritePreviewDocument(*this, Writer, OnSaveProgress);
}

void TKXPPreview::LoadFromFile(const QString& AFileName)
{
  // A load asked for while the preview is busy is dropped silently, before the file is opened or
  // BeforeLoad is asked.
  if (FPreviewState != KXPIdle)
    return;
  QFile File(AFileName);
  if (!File.open(QIODevice::ReadOnly))
    throw EReadError(QStringLiteral("Cannot open file \"%1\". %2").arg(AFileName, File.errorString()));
  // The buffer below works on this array without copying it, so the array has to outlive the
  // buffer.
  QByteArray Contents = File.readAll();
  File.close();
  QBuffer Buffer(&Contents);
  Buffer.open(QIODevice::ReadOnly);
  TLittleEndianReader Reader(Buffer);
  const long double Version = Reader.ReadExtended();
  bool LoadFile = true;
  // The handler sees the version while the preview is still unchanged, and clearing LoadFile
  // leaves it so.
  if (BeforeLoad)
    BeforeLoad(Version, LoadFile);
  if (!LoadFile)
    return;
  if (Version >= KXPFirstBlockVersion) {
    // The buffer stands just behind the version, and LoadFromStream goes on from there with a
    // reader of its own.
    LoadFromStream(Buffer);
    return;
  }
  {
    // The inner braces end the loading state before UpdatePreview runs, so the repaint finds the
    // preview idle.
    const TPreviewStateScope State(*this, KXPLoading);
    ApplyDocument(ReadOldPreview(Reader, Version));
  }
  UpdatePreview();
}

void TKXPPreview::LoadFromStream(QIODevice& AStream)
{
  {
    const TPreviewStateScope State(*this, KXPLoading);
    TLittleEndianReader Reader(AStream);
    // The blocks are read to the end before ApplyDocument starts; an exception on the way also
    // skips the repaint.
    ApplyDocument(ReadPreviewBlocks(Reader, OnLoadProgess));
  }
  UpdatePreview();
}

void TKXPPreview::ApplyDocument(TKXPPreviewDocument&& Document)
{
  // Parts that the document lacks keep their present values; the pages are replaced in any case.
  if (Document.PageSetup) {
    FPageWidth.SetAsUnits(Document.PageSetup->Width);
    FPageHeight.SetAsUnits(Document.PageSetup->Height);
    FOrientation = Document.PageSetup->Orientation;
    if (Document.PageSetup->PaperSize)
      FPageSize = *Document.PageSetup->PaperSize;
  }
  if (Document.Margins) {
    FMargins.Left().SetAsUnits(Document.Margins->Left);
    FMargins.Top().SetAsUnits(Document.Margins->Top);
    FMargins.Right().SetAsUnits(Document.Margins->Right);
    FMargins.Bottom().SetAsUnits(Document.Margins->Bottom);
    FMargins.SetVisible(Document.Margins->Visible);
    FMargins.SetPen(Document.Margins->Pen);
  }
  if (Document.Shadow) {
    FShadow.SetColor(Document.Shadow->Color);
    FShadow.SetWidth(Document.Shadow->Width);
    FShadow.SetVisible(Document.Shadow->Visible);
  }
  if (Document.Header)
    ApplyLine(*FHeader, *Document.Header);
  if (Document.Footer)
    ApplyLine(*FFooter, *Document.Footer);
  // Comes before the pages are cleared, as that destroys the objects recorded on them.
  FCanvas->ForgetLastObject();
  FPages.clear();
  // Points into FPages, so it must not survive the clearing.
  FCurrentPage = nullptr;
  FCurrentPageNum = 0;
  // A preview always has a page to record on and show.
  if (Document.Pages.empty())
    Document.Pages.emplace_back();
  for (auto& Objects : Document.Pages) {
    // Relies on NewPage making the new page current, since the objects are moved to FCurrentPage.
    NewPage();
    for (auto& Object : Objects)
      FCurrentPage->AddObject(std::move(Object));
  }
}
