/*
 * Opens design files of several generations into the page. LoadFromFile reads the head and chooses
 * the path by file kind: the version-5 and version-6 converters reopen the file themselves, a
 * container goes to the host's handler, and a one-page file is read on the spot. The one-page and
 * version-6 paths meet in ReadOnePage, and every generation hands its sheet header to
 * TakeSheetHeader. The page is cleared only once the file is open and any question about a newer
 * version is answered, and the stream versions are set after that, before the records are read.
 */
#include "designer/KXDesigner.h"

#include "common/KXLanguageResource.h"
#include "designer/KXDOld5Objects.h"
#include "designer/KXDPageHeader.h"
#include "document/KXDDesignFileHead.h"
#include "document/KXDOld6Records.h"
#include "document/KXDOldRecords.h"
#include "platform/Exceptions.h"
#include "platform/LittleEndianReader.h"
#include "platform/MessagePresenter.h"

#include <QFile>

#include <algorithm>

namespace {

// A file above this version is read only if the user confirms it; version-6 files have their own
// limit.
constexpr uint16_t NewestVersion = 430;
constexpr uint16_t NewestOld6Version = 230;
constexpr uint8_t WholePageKind = 1;
constexpr uint8_t PerLabelKind = 2;
constexpr uint8_t LastOld6PerLabelKind = 5;
// A version-5 file's head: its signature and five bytes.
constexpr qint64 Old5HeadBytes = 37;
constexpr long double TenthsPerMM = 10;
constexpr long double A4WidthMM = 210;
constexpr long double A4HeightMM = 297;

// The divisor is a long double, so fractions survive: 254 tenths become 25.4 mm.
long double TenthsToMM(int32_t Tenths)
{
  return Tenths / TenthsPerMM;
}

// A version-5 sheet header as the current one: an A4 sheet of a grid of
// labels, the margins right and bottom worked out from the grid.
TSheetHeaderRecord HeaderOfOld5(const TOldSheetHeaderRecord& Old)
{
  TSheetHeaderRecord Header;
  if (Old.DataSource != 0) {
    Header.CurrentMDBFile = Old.DataFile;
    Header.CurrentDataMode = LanguageText(33);
  } else
    Header.CurrentSelectMode = 1;
  Header.CompName = QStringLiteral("Quorvel");
  Header.TypeName = Old.TypeName;
  Header.CodeName = Old.CodeName;
  Header.LabelDescription = Old.LabelDescription;
  Header.SheetCode = QStringLiteral("A4");
  Header.SheetWidth = A4WidthMM;
  Header.SheetHeight = A4HeightMM;
  Header.RoundWidth = Header.RoundHeight = TenthsToMM(Old.CornerTenthMM);
  // Red takes the lowest byte, then green, then blue: 255, 128, 0 gives 33023. The masks keep an
  // out-of-range component from spilling into its neighbours.
  Header.SheetColor = Header.LabelColor = (Old.Red & 0xFF) | (Old.Green & 0xFF) << 8 | (Old.Blue & 0xFF) << 16;
  Header.LabelRows = Old.LabelRows;
  Header.LabelCols = Old.LabelCols;
  Header.LeftMargin = TenthsToMM(Old.LeftTenthMM);
  Header.TopMargin = TenthsToMM(Old.TopTenthMM);
  // Rows here counts the labels across the sheet and Cols those down it, so the gap across goes
  // with the rows.
  Header.DistRows = TenthsToMM(Old.GapAcrossTenthMM);
  Header.DistCols = TenthsToMM(Old.GapDownTenthMM);
  // What is left of the sheet after the left margin, the labels and the gaps between them. Three
  // labels of 63.5 mm with gaps of 2.5 mm and a left margin of 7.2 mm leave 210 - 7.2 - 190.5 - 5
  // = 7.3 mm.
  Header.RightMargin = A4WidthMM - Header.LeftMargin - TenthsToMM(Old.LabelWTenthMM) * Old.LabelRows -
                       (Old.LabelRows - 1) * Header.DistRows;
  Header.BottomMargin = A4HeightMM - Header.TopMargin - TenthsToMM(Old.LabelHTenthMM) * Old.LabelCols -
                        (Old.LabelCols - 1) * Header.DistCols;
  Header.HoleLeft = Header.HoleTop = Header.HoleWidth = Header.HoleHeight = TenthsToMM(Old.HoleTenthMM);
  Header.HoleRoundWidth = Header.HoleRoundHeight = TenthsToMM(Old.HoleCornerTenthMM);
  Header.ProtectCode = QStringLiteral("0000000000");
  Header.PrinterOrientation = Old.Orientation == 0 ? 0 : 1;
  return Header;
}

} // namespace

bool TKXDesigner::LoadFromFile(const QString& FileName)
{
  FPage->isOld6KvnFile = false;
  QFile File(FileName);
  if (!File.open(QIODevice::ReadOnly))
    return false;
  TLittleEndianReader Reader(File);
  TDesignFileHead Head;
  try {
    Head.Read(Reader);
  } catch (const EReadError&) {
    // The read may have stopped with the head partly filled; clearing the signature keeps a
    // half-read one from deciding the file kind.
    Head.Signature.clear();
  }
  switch (Head.FileKind()) {
  case TDesignFileKind::NotDesign:
    PresentMessage(nullptr, LanguageText(5), LanguageText(4), TMessageIcon::Information, TMessageButtons::Ok);
    return false;
  case TDesignFileKind::Version5:
    return ConvertOldVersionKvnFile(FileName);
  case TDesignFileKind::Version6: {
    FPage->isOld6KvnFile = true;
    const bool Converted = ConvertOld6VersionKvnFile(FileName);
    if (Converted && FEvents.AfterLoadFromFile)
      FEvents.AfterLoadFromFile(this);
    return Converted;
  }
  case TDesignFileKind::Container:
    // With no handler installed the answer is false, and the current page is left alone.
    return FEvents.LoadFromQuorvelFile && FEvents.LoadFromQuorvelFile(FileName);
  case TDesignFileKind::OnePage:
    break;
  }
  // The question comes before the page is emptied, so declining keeps it.
  if (Head.Version > NewestVersion && !ConfirmNewerVersion())
    return false;
  Clear();
  // Must be set before ReadOnePage, which passes this context to the header reader.
  FPage->StreamContext.DesignStreamVersion = Head.Version;
  // These design types ask for the per-label reading whatever the head says, but a whole-page kind
  // still wins because ReadOnePage tests it first.
  const bool PerLabel = Head.Kind == PerLabelKind || DesignType() == TDesignType::dtKVO ||
                        DesignType() == TDesignType::dtKVD || DesignType() == TDesignType::dtKVF;
  return ReadOnePage(Reader, Head.Kind == WholePageKind, PerLabel, false);
}

bool TKXDesigner::ConvertOld6VersionKvnFile(const QString& FileName)
{
  QFile File(FileName);
  if (!File.open(QIODevice::ReadOnly))
    return false;
  TLittleEndianReader Reader(File);
  TDesignFileHead Head;
  try {
    Head.Read(Reader);
  } catch (const EReadError&) {
    // The page has not been cleared yet, so a file whose head cannot be read leaves the current
    // design in place. Declining the version question below does the same.
    return false;
  }
  if (Head.Version > NewestOld6Version && !ConfirmNewerVersion())
    return false;
  Clear();
  FPage->StreamContext.Old6StreamVersion = Head.Version;
  FPage->SourceStreamVersion = Head.Version;
  FPage->OrgOpenType = FPage->DesignFileType;
  // Version 6 spreads its per-label files over kinds 2 to 5, where the current format has only
  // kind 2.
  return ReadOnePage(Reader, Head.Kind == WholePageKind, Head.Kind >= PerLabelKind && Head.Kind <= LastOld6PerLabelKind,
                     true);
}

void TKXDesigner::TakeSheetHeader(const TSheetHeaderRecord& Header)
{
  ApplySheetHeader(*FPage, Header, {TakesOrientation(), FPage->ImageDir});
}

void TKXDesigner::StockChanged()
{
  FSheet->SetStyle(FPage->Stock().SheetInfo.LabelStyle);
  FSheet->FollowOutline();
  // Brush is a copy, so the new colour has no effect until SetBrush hands it back.
  TBrush Brush = FSheet->Brush();
  Brush.Color = FPage->Stock().SheetInfo.LabelColor;
  FSheet->SetBrush(Brush);
  FSheet->SetVisible(true);
  UpdateScrollRange();
  viewport()->update();
}

// Reads what follows the head, as one object list or as entries per label. A damaged file returns
// false but keeps what was read before the error, and the flags are reset and AfterLoadFromFile
// runs in either case.
bool TKXDesigner::ReadOnePage(TLittleEndianReader& Reader, bool WholePage, bool PerLabel, bool Old6)
{
  // Both generations end in the same record type, so the code after the header need not know which
  // one was read.
  const auto ReadHeader = [&] {
    if (!Old6) {
      TakeSheetHeader(ReadSheetHeader(Reader, Page(), FPage->StreamContext));
      return;
    }
    TSheetHeaderRecord Header;
    ReadOld6SheetHeader(Reader, FPage->StreamContext, Header);
    TakeSheetHeader(Header);
  };
  bool Read = true;
  try {
    if (WholePage) {
      SetDesignTypeOnReading(TDesignType::dtKVN);
      ReadHeader();
      std::vector<TKXGraphic*> Objects;
      if (Old6)
        TKXObjectStream(Page()).LoadObject6(Reader, StreamSettings(), Objects);
      else
        TKXObjectStream(Page()).LoadObject(Reader, StreamSettings(), Objects);
      FLabelImages->CurrentLabelToLabelImage();
    } else if (PerLabel) {
      SetDesignTypeOnReading(TDesignType::dtKVM);
      ReadHeader();
      if (Old6) {
        // The label files keep their version-6 lists until each is written again.
        FPage->StreamContext.DesignStreamVersion = FPage->StreamContext.Old6StreamVersion;
        // The product is taken in 64 bits so that large row and column counts from a file cannot
        // overflow, then held to the last index of Labels. A 3 by 7 sheet with 22 entries gives
        // 21; with only 11 entries it gives 10. Labels needs at least one entry, or the upper
        // bound would fall below the lower.
        const int64_t LabelCount =
            std::clamp<int64_t>(int64_t{FPage->Stock().SheetInfo.LabelRows} * FPage->Stock().SheetInfo.LabelCols, 0,
                                static_cast<int64_t>(FPage->Labels.size()) - 1);
        Page().IsNewSaved.assign(static_cast<size_t>(LabelCount), false);
      }
      // Two bytes lie between the sheet header and the label entries.
      Reader.Skip(2);
      ReadLabelEntries(Reader, Old6);
    }
  } catch (const EKXError&) {
    Read = false;
  }
  FPage->isOldKvnFile = false;
  FPage->isOld6KvnFile = false;
  // Comes after the reading, so that opening a file does not count as an edit.
  SetModified(false);
  if (FEvents.AfterLoadFromFile)
    FEvents.AfterLoadFromFile(this);
  return Read;
}

// A damaged record ends the file and what was read before it is the design;
// a file whose sheet header cannot be read is not read.
bool TKXDesigner::ConvertOldVersionKvnFile(const QString& FileName)
{
  QFile File(FileName);
  if (!File.open(QIODevice::ReadOnly))
    return false;
  Clear();
  TLittleEndianReader Reader(File);
  bool Read = true;
  try {
    // LoadFromFile has already judged the head, and this reader starts again at the beginning of
    // the file, so the head is stepped over.
    Reader.Skip(Old5HeadBytes);
    TOldSheetHeaderRecord Old;
    Old.Read(Reader);
    TakeSheetHeader(HeaderOfOld5(Old));
    Reader.Skip(8);
    TKXOld5ObjectReader(Page()).ReadRecords(Reader);
  } catch (const EKXError&) {
    Read = false;
  }
  SetModified(false);
  // Set before the event, so the handler can tell a version-5 design; ReadOnePage clears the same
  // flag for the other formats.
  FPage->isOldKvnFile = true;
  if (FEvents.AfterLoadFromFile)
    FEvents.AfterLoadFromFile(this);
  return Read;
}
