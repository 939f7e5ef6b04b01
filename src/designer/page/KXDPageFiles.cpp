/*
 * Moves one page between the page model and its stored forms. On reading, the head or kind byte
 * picks the layout and the sheet header is applied before the objects, because the stock it brings
 * fixes how many labels there may be. Per-label forms pass through the label files: each entry is
 * checked and written to its file, and then just the master and the current label are loaded onto
 * the page. Saving runs the other way, storing the label being edited before the files are copied
 * out. The page's stream version is shared state that steers readers and writers, so it has to be
 * set before either runs.
 */
#include "designer/page/KXDPageFiles.h"

#include "common/KXLanguageResource.h"
#include "designer/page/KXDOld5Objects.h"
#include "designer/page/KXDPageModel.h"
#include "designer/page/KXDPageUndo.h"
#include "document/KXDDesignFileHead.h"
#include "document/KXDOld6Records.h"
#include "document/KXDOldRecords.h"
#include "platform/Exceptions.h"
#include "platform/FileReplacement.h"
#include "platform/LittleEndianReader.h"
#include "platform/LittleEndianWriter.h"

#include <QBuffer>
#include <QFile>

#include <algorithm>
#include <limits>

namespace {

// This is the limit above which LoadFromFile asks the user, while CurrentStreamVersion is what the
// page is switched to before a record is written. A file at exactly 430 is read without a
// question.
constexpr uint16_t NewestVersion = 430;
constexpr uint16_t CurrentStreamVersion = 430;
constexpr uint16_t NewestOld6Version = 230;
constexpr uint8_t WholePageKind = 1;
constexpr uint8_t PerLabelKind = 2;
constexpr uint8_t LastOld6PerLabelKind = 5;
constexpr uint8_t LastPerLabelKind = 6;
// A version-5 file's head: its signature and five bytes.
constexpr qint64 Old5HeadBytes = 37;
constexpr long double TenthsPerMM = 10;
constexpr long double A4WidthMM = 210;
constexpr long double A4HeightMM = 297;

long double TenthsToMM(int32_t Tenths)
{
  // The divisor is a long double, so the fraction survives: 635 tenths give 63.5 mm, not 63.
  return Tenths / TenthsPerMM;
}

// A version-5 sheet header as the current one: an A4 sheet of a grid of
// labels, the margins right and bottom worked out from the grid.
TSheetHeaderRecord HeaderOfOld5(const TOldSheetHeaderRecord& Old)
{
  TSheetHeaderRecord Header;
  // A data source brings its file name and mode text into the header, and ApplySheetHeader later
  // sets UsedDB because the file name is not empty.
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
  // Red goes into the lowest byte and blue into the third: red 255, green 128, blue 0 give
  // 0x0080FF. The masks keep an oversized component from spilling into its neighbour.
  Header.SheetColor = Header.LabelColor = (Old.Red & 0xFF) | (Old.Green & 0xFF) << 8 | (Old.Blue & 0xFF) << 16;
  Header.LabelRows = Old.LabelRows;
  Header.LabelCols = Old.LabelCols;
  Header.LeftMargin = TenthsToMM(Old.LeftTenthMM);
  Header.TopMargin = TenthsToMM(Old.TopTenthMM);
  Header.DistRows = TenthsToMM(Old.GapAcrossTenthMM);
  Header.DistCols = TenthsToMM(Old.GapDownTenthMM);
  // LabelRows multiplies the label width here, so it counts the labels across the sheet. With a
  // left margin of 5 mm, three labels of 63.5 mm and gaps of 2.5 mm, 210 - 5 - 190.5 - 5 leaves
  // 9.5 mm.
  Header.RightMargin = A4WidthMM - Header.LeftMargin - TenthsToMM(Old.LabelWTenthMM) * Old.LabelRows -
                       (Old.LabelRows - 1) * Header.DistRows;
  // LabelCols counts the labels down the sheet. With a top margin of 10 mm, seven labels of 38.1
  // mm and no gap, 297 - 10 - 266.7 leaves 20.3 mm.
  Header.BottomMargin = A4HeightMM - Header.TopMargin - TenthsToMM(Old.LabelHTenthMM) * Old.LabelCols -
                        (Old.LabelCols - 1) * Header.DistCols;
  Header.HoleLeft = Header.HoleTop = Header.HoleWidth = Header.HoleHeight = TenthsToMM(Old.HoleTenthMM);
  Header.HoleRoundWidth = Header.HoleRoundHeight = TenthsToMM(Old.HoleCornerTenthMM);
  Header.ProtectCode = QStringLiteral("0000000000");
  // Any value but 0 becomes 1, the one value ApplySheetHeader takes for landscape.
  Header.PrinterOrientation = Old.Orientation == 0 ? 0 : 1;
  return Header;
}

// Copies a label entry's bytes to the label's file; the file is replaced
// only when it was written whole.
void WriteLabelFile(const QString& FileName, const QByteArray& Bytes)
{
  TFileReplacement File(FileName);
  if (!File.open(QIODevice::WriteOnly) || File.write(Bytes) != Bytes.size() || !File.Commit())
    throw EWriteError(QStringLiteral("The label file \"%1\" cannot be written: %2").arg(FileName, File.errorString()));
}

// Reads label LabelNo's entry as Page will and throws EReadError, naming the
// label, when an object in it is damaged: a page never opens with some of a
// label's objects silently left out.
void CheckLabelEntry(TKXPageModel& Page, int LabelNo, const QByteArray& Entry, bool Old6)
{
  QBuffer Bytes;
  Bytes.setData(Entry);
  Bytes.open(QIODevice::ReadOnly);
  TLittleEndianReader Reader(Bytes);
  // The settings are those of the label being checked, not of the current one, because the
  // numbering of a .kvo list can differ from label to label.
  TObjectListSettings Settings = Page.LabelFiles().LabelStreamSettings(LabelNo);
  // The page's own reading asks about a newer version, not this check.
  Settings.ConfirmNewerVersion = nullptr;
  TKXObjectStream Stream(Page);
  // Below version 300 a label's own list needs the version-6 readers, while label 0, the master,
  // goes to the current reader unless the whole file is version 6. CurrentLabelFromTempClipFile
  // picks its readers by the same limit, so both have to change together.
  const bool Old6Label = Old6 || (LabelNo != 0 && Page.StreamContext().DesignStreamVersion < 300);
  try {
    // The objects read here are dropped at once. The call is made just for the error that a
    // damaged list raises.
    if (Old6Label)
      Stream.LoadObject6List(Reader, Settings);
    else
      Stream.LoadObjectList(Reader, Settings);
  } catch (const EReadError& Error) {
    throw EReadError(QStringLiteral("Label %1 holds a damaged object: %2").arg(LabelNo).arg(Error.Message()));
  }
}

// False when the file is too short or damaged for a head.
bool ReadFileHead(TLittleEndianReader& Reader, TDesignFileHead& Head)
{
  try {
    Head.Read(Reader);
  } catch (const EReadError&) {
    return false;
  }
  return true;
}

} // namespace

// The readers here call this before they read objects or label entries. A stock the page cannot
// start on raises EReadError, which they count as damage.
void TKXPageFiles::TakeSheetHeader(const TSheetHeaderRecord& Header)
{
  ApplySheetHeader(FPage, Header);
}

void TKXPageFiles::SetDesignTypeOnReading(TDesignType Stored)
{
  // A ReadPagesAs other than dtNone overrides what the record says, so a linked record can be
  // opened as another design type.
  FPage.SetDesignType(FPage.ReadPagesAs() != TDesignType::dtNone ? FPage.ReadPagesAs() : Stored);
}

void TKXPageFiles::LoadStoredObjects(int LabelNo, bool Old6)
{
  QFile File(FPage.LabelFiles().LabelTempFileName(LabelNo));
  // A label file that cannot be opened adds nothing and raises nothing.
  if (!File.open(QIODevice::ReadOnly))
    return;
  TLittleEndianReader Reader(File);
  const TObjectListSettings Settings = FPage.LabelFiles().StreamSettings();
  // The reader fills this list for callers that select what was read. Here it is dropped, as the
  // objects themselves go to the page.
  std::vector<TKXGraphic*> Read;
  // Damage in a label file leaves what was read of it.
  try {
    if (Old6)
      TKXObjectStream(FPage).LoadObject6(Reader, Settings, Read);
    else
      TKXObjectStream(FPage).LoadObject(Reader, Settings, Read);
  } catch (const EReadError&) {
  }
}

void TKXPageFiles::ReadLabelEntries(TLittleEndianReader& Reader, bool Old6)
{
  const TKXSheetInfo& Info = FPage.Stock().SheetInfo;
  // A count of mixed shapes takes precedence over the grid. The product is formed in 64 bits, so
  // large stored row and column numbers cannot overflow it.
  const int64_t LabelCount = Info.MixLBLCnt > 0 ? Info.MixLBLCnt : int64_t{Info.LabelRows} * Info.LabelCols;
  while (!Reader.AtEnd()) {
    // An entry is a 32-bit label number, a 32-bit size and that many bytes, as SaveToKXStream_KVM
    // writes it. Number 0 is the master, so a grid of 3 by 7 accepts 0 to 21 and throws at 22. The
    // number must also be below the page's slot count, since it is used to mark a slot.
    const uint32_t LabelNo = Reader.ReadUInt32();
    if (LabelNo > LabelCount || LabelNo >= static_cast<uint32_t>(FPage.LabelSlots()))
      throw EReadError(QStringLiteral("Label %1 is not on the sheet").arg(LabelNo));
    const QByteArray Entry = Reader.ReadBytes(Reader.ReadUInt32());
    // The check comes before the write, so a damaged entry does not replace its label file, and
    // the label is marked only once its file is complete. Entries handled before the damaged one
    // keep their new files and marks.
    CheckLabelEntry(FPage, static_cast<int>(LabelNo), Entry, Old6);
    WriteLabelFile(FPage.LabelFiles().LabelTempFileName(static_cast<int>(LabelNo)), Entry);
    FPage.MarkLabelContent(static_cast<int>(LabelNo), true);
  }
  // Loading puts objects on the current layer, so the layer is switched for the master and for the
  // label, and the one being edited is set again at the end.
  const int Layer = FPage.CurrentLayer();
  if (FPage.LabelHasContent(0) && FPage.IncludeMaster()) {
    FPage.SetCurrentLayer(TKXPageModel::MasterLayer);
    LoadStoredObjects(0, Old6);
  }
  if (FPage.LabelHasContent(FPage.CurrentLabel())) {
    FPage.SetCurrentLayer(TKXPageModel::LabelLayer);
    LoadStoredObjects(FPage.CurrentLabel(), Old6);
  }
  FPage.SetCurrentLayer(Layer);
}

TKXPageRecordRead TKXPageFiles::ReadPageRecord(QIODevice& Stream, uint16_t wVer, qint64 End)
{
  // The header and object readers take the version from the page's stream context, so it has to be
  // set before the first of them runs.
  FPage.UseStreamVersion(wVer);
  // The reader is bounded by End, so the loop over label entries stops at the end of this record
  // even when other data follows in the stream.
  TLittleEndianReader Reader(Stream, End);
  TKXPageRecordRead Result;
  try {
    const uint8_t Kind = Reader.ReadByte();
    if (Kind == TKXPageModel::DatabaseLinkedKind) {
      SetDesignTypeOnReading(TDesignType::dtKVN);
      TakeSheetHeader(ReadSheetHeader(Reader, FPage, FPage.StreamContext()));
      std::vector<TKXGraphic*> Objects;
      TKXObjectStream(FPage).LoadObject(Reader, FPage.LabelFiles().StreamSettings(), Objects);
      Result.Read = true;
    } else if (Kind >= PerLabelKind && Kind <= LastPerLabelKind) {
      // Kinds 2 to 6 share one layout. The kind number is not kept: the page becomes dtKVM unless
      // ReadPagesAs says otherwise.
      SetDesignTypeOnReading(TDesignType::dtKVM);
      TakeSheetHeader(ReadSheetHeader(Reader, FPage, FPage.StreamContext()));
      ReadLabelEntries(Reader, false);
      Result.Read = true;
      // This is set after the entries were read, so a record that fails in them reports neither
      // Read nor PerLabel.
      Result.PerLabel = true;
    }
  } catch (const EWriteError&) {
    // A temp folder that cannot take the label files is not a damaged page.
    FPage.SetModified(false);
    // The error goes on to the caller, and LoadFromKXStream then skips its notice to the view.
    throw;
  } catch (const EKXError&) {
    Result.Read = false;
  }
  FPage.SetModified(false);
  return Result;
}

bool TKXPageFiles::LoadFromKXStream(QIODevice& Stream, uint16_t wVer, qint64 End)
{
  // The page is emptied before the record is looked at, so a return of false does not bring the
  // former page back.
  FPage.Clear();
  const TKXPageRecordRead Result = ReadPageRecord(Stream, wVer, End);
  TKXPageView* View = FPage.View();
  // The view hears of a whole read alone. A per-label record may have changed every label's
  // picture, a linked one just the current label's.
  if (View && Result.Read)
    View->LabelsRead(Result.PerLabel ? TKXLabelsRead::AllLabels : TKXLabelsRead::CurrentLabel);
  FPage.MarkReadFromOld5File(false);
  FPage.SetModified(false);
  return Result.Read;
}

bool TKXPageFiles::ReadContainerRecord(QIODevice& Stream, qint64 End, uint16_t Version, bool VantaMark9)
{
  // The mark has to be set before the read, because both reading the sheet header and applying it
  // ask the page for it.
  FPage.MarkVantaMark9(VantaMark9);
  const bool Read = LoadFromKXStream(Stream, Version, End);
  // The steps are cleared after a failed read too, since LoadFromKXStream emptied the page they
  // belonged to.
  FPage.Undo().ClearUndo();
  return Read;
}

bool TKXPageFiles::WriteContainerRecord(QIODevice& Stream)
{
  // SaveToKXStream chooses the form by UsedDB, so the page has to be switched to linked records
  // before that call.
  if (!FPage.DataLink().CurrentMDBFile.isEmpty())
    FPage.UseLinkedRecords(true);
  return SaveToKXStream(Stream);
}

QString TKXPageFiles::SaveToKXStream_KVN(QIODevice& Stream)
{
  // The page's stream version is expected to be current already; SaveToKXStream sets it before
  // calling.
  TLittleEndianWriter Writer(Stream);
  Writer.WriteByte(TKXPageModel::DatabaseLinkedKind);
  WriteSheetHeader(Writer, FPage);
  TKXObjectStream(FPage).SaveAllObjectToStream(Writer);
  FPage.SetModified(false);
  // The text gives the size of the whole stream, including what stood before this record. It is
  // never empty, so SaveToKXStream returns true unless something throws.
  return QString::number(Stream.size());
}

QString TKXPageFiles::SaveToKXStream_KVM(QIODevice& Stream)
{
  // The former version is kept before the switch to 430, because label files not yet written again
  // can be read only with it.
  const uint16_t PageVersion = FPage.StreamContext().DesignStreamVersion;
  FPage.UseStreamVersion(CurrentStreamVersion);
  TLittleEndianWriter Writer(Stream);
  Writer.WriteByte(static_cast<uint8_t>(FPage.DesignType()));
  WriteSheetHeader(Writer, FPage);
  TKXPageLabelFiles& LabelFiles = FPage.LabelFiles();
  // The loop below copies files, and the latest edits exist only on the page, so they go to their
  // file first. This must also precede ReencodeOld6KvoLabels, which empties the page and reloads
  // the current label from that file.
  if (!LabelFiles.CurrentLabelToTempClipFile())
    throw EWriteError(QStringLiteral("The label being edited cannot be stored"));
  const TKXSheetInfo& Info = FPage.Stock().SheetInfo;
  const int LabelCount = Info.MixLBLCnt > 0 ? Info.MixLBLCnt : Info.LabelRows * Info.LabelCols;
  ReencodeOld6KvoLabels(PageVersion, LabelCount);
  qint64 Total = 0;
  // The loop starts at the master, 0, and includes LabelCount itself. A label without its content
  // mark is left out even if an old file of it still exists.
  for (int LabelNo = 0; LabelNo <= LabelCount && LabelNo < FPage.LabelSlots(); ++LabelNo) {
    const QString FileName = LabelFiles.LabelTempFileName(LabelNo);
    if (!FPage.LabelHasContent(LabelNo) || !QFile::exists(FileName))
      continue;
    QFile File(FileName);
    if (!File.open(QIODevice::ReadOnly))
      throw EWriteError(QStringLiteral("The label file %1 cannot be read").arg(FileName));
    const QByteArray Bytes = File.readAll();
    // A short read would store a cut list under a valid size, and a size beyond 32 bits would not
    // fit the entry's field.
    if (Bytes.size() != File.size() || Bytes.size() > std::numeric_limits<uint32_t>::max())
      throw EWriteError(QStringLiteral("The label file %1 cannot be read whole").arg(FileName));
    Writer.WriteUInt32(static_cast<uint32_t>(LabelNo));
    Writer.WriteUInt32(static_cast<uint32_t>(Bytes.size()));
    Writer.WriteBytes(Bytes);
    // Only the files' bytes are counted, not the eight bytes of number and size before each. Files
    // of 100 and 50 bytes give "150", although their entries take 166 bytes.
    Total += Bytes.size();
  }
  FPage.SetModified(false);
  return QString::number(Total);
}

bool TKXPageFiles::SaveToKXStream(QIODevice& Stream)
{
  // The per-label form switches the version itself because it needs the former one first; the
  // linked form relies on the switch made below.
  if (!FPage.DataLink().UsedDB)
    return !SaveToKXStream_KVM(Stream).isEmpty();
  FPage.UseStreamVersion(CurrentStreamVersion);
  return !SaveToKXStream_KVN(Stream).isEmpty();
}

// A label's version-6 list is read by its old .kvo numbering only on this
// page; stored in a container as it is, it would come back misnumbered.
// Unlike the labels of version 222 and later alone, every version-6 .kvo
// page is written again: the numbering of the earlier versions is lost as well.
void TKXPageFiles::ReencodeOld6KvoLabels(uint16_t Old6Version, int LabelCount)
{
  // There is work only while the page still holds labels of a converted .kvo file with a version
  // from 1 to 300.
  if (!FOld6KvoVersion || *FOld6KvoVersion == 0 || *FOld6KvoVersion > 300)
    return;
  TKXPageLabelFiles& LabelFiles = FPage.LabelFiles();
  const int Remembered = FPage.CurrentLabel();
  for (int LabelNo = 1; LabelNo <= LabelCount && LabelNo < FPage.LabelSlots(); ++LabelNo) {
    // The current label is skipped because SaveToKXStream_KVM has just written its file from the
    // page.
    if (LabelNo == Remembered || !FPage.LabelHasContent(LabelNo))
      continue;
    // The page serves as the workbench: each label in turn becomes current, is loaded alone at the
    // old version and is saved at the current one. The two version switches must enclose the load,
    // or the list would be read with the wrong readers.
    FPage.SetCurrentLabel(LabelNo);
    FPage.UseStreamVersion(Old6Version);
    LabelFiles.CurrentLabelFromTempClipFile(true, false);
    FPage.UseStreamVersion(CurrentStreamVersion);
    // Layer -2 stands for the label's own objects, as in CurrentLabelToTempClipFile, so nothing of
    // the master gets into the file.
    if (!LabelFiles.SaveLayerToClipFile(LabelFiles.LabelTempFileName(LabelNo), -2)) {
      // The label that was being edited is put back on the page before the error leaves, so a
      // failed save does not leave another label there.
      FPage.SetCurrentLabel(Remembered);
      LabelFiles.CurrentLabelFromTempClipFile(true, FPage.IncludeMaster());
      throw EWriteError(
          QStringLiteral("The label file %1 cannot be written").arg(LabelFiles.LabelTempFileName(LabelNo)));
    }
  }
  // With the version forgotten, later saves do not read the rewritten files with the old numbering
  // again.
  FOld6KvoVersion.reset();
  FPage.SetCurrentLabel(Remembered);
  // The current label's file was written at the current version, which the page has again at this
  // point. The reload also clears the undo steps.
  LabelFiles.CurrentLabelFromTempClipFile(true, FPage.IncludeMaster());
}

bool TKXPageFiles::LoadFromFile(const QString& FileName)
{
  QFile File(FileName);
  if (!File.open(QIODevice::ReadOnly))
    return false;
  TLittleEndianReader Reader(File);
  TDesignFileHead Head;
  if (!ReadFileHead(Reader, Head))
    Head.Signature.clear();
  switch (Head.FileKind()) {
  case TDesignFileKind::NotDesign:
  case TDesignFileKind::Container:
    return false;
  case TDesignFileKind::Version5:
    // The two converters take the name, not the open reader, because each opens the file again and
    // reads it from its first byte.
    return ConvertOldVersionKvnFile(FileName);
  case TDesignFileKind::Version6:
    return ConvertOld6VersionKvnFile(FileName);
  case TDesignFileKind::OnePage:
    break;
  }
  // The question comes before the page is emptied, so declining keeps it.
  if (Head.Version > NewestVersion && !FPage.NewerVersionConfirmed())
    return false;
  FPage.Clear();
  // The version belongs to the page's state, so it is set after Clear and before any header is
  // read.
  FPage.UseStreamVersion(Head.Version);
  const TDesignType Type = FPage.DesignType();
  // Besides kind 2, a page whose design type is dtKVO, dtKVD or dtKVF is read label by label. Kind
  // 1 still wins, as ReadOnePage tests WholePage first.
  const bool PerLabel = Head.Kind == PerLabelKind || Type == TDesignType::dtKVO || Type == TDesignType::dtKVD ||
                        Type == TDesignType::dtKVF;
  return ReadOnePage(Reader, Head.Kind == WholePageKind, PerLabel, false);
}

bool TKXPageFiles::ConvertOld6VersionKvnFile(const QString& FileName)
{
  QFile File(FileName);
  if (!File.open(QIODevice::ReadOnly))
    return false;
  TLittleEndianReader Reader(File);
  TDesignFileHead Head;
  if (!ReadFileHead(Reader, Head))
    return false;
  // The question is asked before Clear, and version-6 files have their own limit: 230 passes
  // without a question, 231 asks.
  if (Head.Version > NewestOld6Version && !FPage.NewerVersionConfirmed())
    return false;
  FPage.Clear();
  FPage.NoteOld6StreamVersion(Head.Version);
  // SaveToKXStream_KVM needs this version to rewrite the labels. For other file types it is reset,
  // so that a .kvo file converted earlier into the same page has no effect on this one.
  if (FPage.DesignFileType() == TDesignFileType::dftKVO)
    FOld6KvoVersion = Head.Version;
  else
    FOld6KvoVersion.reset();
  return ReadOnePage(Reader, Head.Kind == WholePageKind, Head.Kind >= PerLabelKind && Head.Kind <= LastOld6PerLabelKind,
                     true);
}

bool TKXPageFiles::ReadOnePage(TLittleEndianReader& Reader, bool WholePage, bool PerLabel, bool Old6)
{
  // Both forms call this after the design type is set. The version-6 header has its own layout but
  // fills the same record, so everything after it is shared.
  const auto ReadHeader = [&] {
    if (!Old6) {
      TakeSheetHeader(ReadSheetHeader(Reader, FPage, FPage.StreamContext()));
      return;
    }
    TSheetHeaderRecord Header;
    ReadOld6SheetHeader(Reader, FPage.StreamContext(), Header);
    TakeSheetHeader(Header);
  };
  TKXPageView* View = FPage.View();
  bool Read = true;
  try {
    if (WholePage) {
      SetDesignTypeOnReading(TDesignType::dtKVN);
      ReadHeader();
      std::vector<TKXGraphic*> Objects;
      if (Old6)
        TKXObjectStream(FPage).LoadObject6(Reader, FPage.LabelFiles().StreamSettings(), Objects);
      else
        TKXObjectStream(FPage).LoadObject(Reader, FPage.LabelFiles().StreamSettings(), Objects);
      if (View)
        View->LabelsRead(TKXLabelsRead::CurrentLabel);
    } else if (PerLabel) {
      SetDesignTypeOnReading(TDesignType::dtKVM);
      ReadHeader();
      if (Old6) {
        // The label files keep their version-6 lists until each is written again.
        FPage.UseOld6StreamVersion();
        const TKXSheetInfo& Info = FPage.Stock().SheetInfo;
        // Slot 0 is the master's, so at most LabelSlots() - 1 labels can be numbered. A grid of 3
        // by 7 gives 21, or 9 on a page with ten slots.
        const int64_t LabelCount = std::clamp<int64_t>(int64_t{Info.LabelRows} * Info.LabelCols, 0,
                                                       static_cast<int64_t>(FPage.LabelSlots()) - 1);
        FPage.StartOld6LabelNumbering(static_cast<int>(LabelCount));
      }
      // A one-page file has two bytes between the sheet header and the label entries, which a page
      // record in a container does not have.
      Reader.Skip(2);
      ReadLabelEntries(Reader, Old6);
      if (View)
        View->LabelsRead(Old6 ? TKXLabelsRead::AllOld6Labels : TKXLabelsRead::AllLabels);
    }
  } catch (const EKXError&) {
    Read = false;
  }
  FPage.MarkReadFromOld5File(false);
  FPage.SetModified(false);
  return Read;
}

// A damaged record ends the file and what was read before it is the design;
// a file whose sheet header cannot be read is not read.
bool TKXPageFiles::ConvertOldVersionKvnFile(const QString& FileName)
{
  QFile File(FileName);
  if (!File.open(QIODevice::ReadOnly))
    return false;
  // The file is opened first, so one that cannot be opened leaves the page as it was.
  FPage.Clear();
  TLittleEndianReader Reader(File);
  bool Read = true;
  try {
    Reader.Skip(Old5HeadBytes);
    TOldSheetHeaderRecord Old;
    Old.Read(Reader);
    TakeSheetHeader(HeaderOfOld5(Old));
    // Eight bytes that are not used lie between the sheet header and the first object record.
    Reader.Skip(8);
    TKXOld5ObjectReader(FPage).ReadRecords(Reader);
  } catch (const EKXError&) {
    Read = false;
  }
  FPage.SetModified(false);
  // LoadFromKXStream and ReadOnePage take this mark off again, so it describes the latest read.
  FPage.MarkReadFromOld5File(true);
  return Read;
}
