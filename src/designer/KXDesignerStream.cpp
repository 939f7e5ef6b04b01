/*
 * Reads and writes the page's objects as streams, clip files and whole page records. The
 * LoadObject and LoadObject6 forms wrap the device in a little-endian reader and leave the parsing
 * to TKXObjectStream. SaveToKXStream picks the record form by the page's database link: one with
 * the objects in it, or one with a series of label files. The version in StreamContext steers how
 * lists are read and written, so methods that change it for a while depend on the order of their
 * steps.
 */
#include "designer/KXDesigner.h"

#include "common/KXLanguageResource.h"
#include "designer/KXDPageHeader.h"
#include "platform/Exceptions.h"
#include "platform/LittleEndianReader.h"
#include "platform/LittleEndianWriter.h"
#include "platform/MessagePresenter.h"
#include "platform/WholeFile.h"

#include <QBuffer>
#include <QFile>

#include <limits>

namespace {

constexpr uint16_t CurrentStreamVersion = 430;

// Runs the reading and selects what it read, also when it fails.
template <typename TReading> void ReadSelecting(TKXDesigner& Designer, bool isSelect, TReading Reading)
{
  std::vector<TKXGraphic*> Objects;
  const auto Select = [&] {
    if (!isSelect)
      return;
    Designer.UnselectAll();
    for (TKXGraphic* Object : Objects)
      Designer.AddSelectedObject(Object);
  };
  try {
    Reading(Objects);
  } catch (...) {
    Select();
    throw;
  }
  Select();
}

} // namespace

TObjectListSettings TKXDesigner::LabelStreamSettings(int LabelNo) const
{
  return FPage->LabelStreamSettings(LabelNo);
}

void TKXDesigner::NoteObjectsWritten(int Count) const
{
  FPage->NoteObjectsWritten(Count);
}

void TKXDesigner::SaveObject(QIODevice& Stream, const TKXGraphic& obj)
{
  TLittleEndianWriter Writer(Stream);
  TKXObjectStream::SaveObject(Writer, obj);
  NoteObjectsWritten(1);
}

void TKXDesigner::SaveAllObjectToStream(QIODevice& Stream)
{
  TLittleEndianWriter Writer(Stream);
  NoteObjectsWritten(TKXObjectStream(Page()).SaveAllObjectToStream(Writer));
}

void TKXDesigner::LoadObject(QIODevice& Stream, bool isSelect)
{
  TLittleEndianReader Reader(Stream);
  ReadSelecting(*this, isSelect, [&](std::vector<TKXGraphic*>& Read) {
    TKXObjectStream(Page()).LoadObject(Reader, StreamSettings(), Read);
  });
}

// Hands the objects over to the caller, adding them behind those already in Objs. They are moved
// only after the whole list has been read, so a failed reading adds nothing.
void TKXDesigner::LoadObject(QIODevice& Stream, std::vector<std::unique_ptr<TKXGraphic>>& Objs)
{
  TLittleEndianReader Reader(Stream);
  for (auto& Object : TKXObjectStream(Page()).LoadObjectList(Reader, StreamSettings()))
    Objs.push_back(std::move(Object));
}

void TKXDesigner::LoadObject6(QIODevice& Stream, bool isSelect)
{
  TLittleEndianReader Reader(Stream);
  ReadSelecting(*this, isSelect, [&](std::vector<TKXGraphic*>& Read) {
    TKXObjectStream(Page()).LoadObject6(Reader, StreamSettings(), Read);
  });
}

void TKXDesigner::LoadObject6(QIODevice& Stream, std::vector<std::unique_ptr<TKXGraphic>>& Objs)
{
  TLittleEndianReader Reader(Stream);
  for (auto& Object : TKXObjectStream(Page()).LoadObject6List(Reader, StreamSettings()))
    Objs.push_back(std::move(Object));
}

namespace {

// Reads a clip file with Read; false when it cannot be opened or is damaged.
template <typename TRead> bool ReadClipFile(const QString& FileName, TRead Read)
{
  QFile File(FileName);
  if (!File.open(QIODevice::ReadOnly))
    return false;
  try {
    Read(File);
  } catch (const EReadError&) {
    return false;
  }
  return true;
}

} // namespace

bool TKXDesigner::LoadFromClipFile(const QString& FileName, bool isSelect)
{
  return ReadClipFile(FileName, [&](QFile& File) { LoadObject(File, isSelect); });
}

bool TKXDesigner::Load6FromClipFile(const QString& FileName, bool isSelect)
{
  return ReadClipFile(FileName, [&](QFile& File) { LoadObject6(File, isSelect); });
}

// Reads the file as version wVer by setting the page's version for the length of the call. The
// page's own version is put back also when the reading reports failure.
bool TKXDesigner::LoadCheckOldClipFile(const QString& FileName, uint16_t wVer)
{
  const uint16_t PageVersion = FPage->StreamContext.DesignStreamVersion;
  FPage->StreamContext.DesignStreamVersion = wVer;
  const bool Read = LoadFromClipFile(FileName, false);
  FPage->StreamContext.DesignStreamVersion = PageVersion;
  return Read;
}

bool TKXDesigner::SaveToClipFile(const QString& FileName)
{
  // The selection is first written to memory, so the target file is not touched until the data is
  // complete.
  QBuffer Buffer;
  Buffer.open(QIODevice::WriteOnly);
  SaveSelectedObjectToStream(Buffer);
  return WriteWholeFile(FileName, Buffer.data());
}

// Returns the size of the whole stream as text, including anything that was in it before this
// record.
QString TKXDesigner::SaveToKXStream_KVN(QIODevice& Stream)
{
  TLittleEndianWriter Writer(Stream);
  Writer.WriteByte(TKXPageModel::DatabaseLinkedKind);
  WriteSheetHeader(Writer, Page());
  TKXObjectStream(Page()).SaveAllObjectToStream(Writer);
  SetModified(false);
  return QString::number(Stream.size());
}

// Writes the kind, the sheet header and then one entry for each used label that has a file. The
// returned text is the sum of the label files' bytes, without the header or the entries' own
// numbers. Trouble with a label is raised as EWriteError.
QString TKXDesigner::SaveToKXStream_KVM(QIODevice& Stream)
{
  // Kept before the overwrite because ReencodeOld6KvoLabels needs the old version to read the
  // labels' lists.
  const uint16_t PageVersion = FPage->StreamContext.DesignStreamVersion;
  FPage->StreamContext.DesignStreamVersion = CurrentStreamVersion;
  TLittleEndianWriter Writer(Stream);
  Writer.WriteByte(static_cast<uint8_t>(DesignType()));
  WriteSheetHeader(Writer, Page());
  // The entries below are copied from the label files, so the label in front must first be stored
  // in its own.
  if (!CurrentLabelToTempClipFile())
    throw EWriteError(QStringLiteral("The label being edited cannot be stored"));
  // A positive MixLBLCnt takes precedence over the grid. With 3 rows and 2 columns the count is 6,
  // and the loop below runs over the numbers 0 to 6, as far as Labels reaches.
  const int LabelCount = FPage->Stock().SheetInfo.MixLBLCnt > 0
                             ? FPage->Stock().SheetInfo.MixLBLCnt
                             : FPage->Stock().SheetInfo.LabelRows * FPage->Stock().SheetInfo.LabelCols;
  ReencodeOld6KvoLabels(PageVersion, LabelCount);
  qint64 Total = 0;
  for (int LabelNo = 0; LabelNo <= LabelCount && LabelNo < static_cast<int>(FPage->Labels.size()); ++LabelNo) {
    const QString FileName = LabelTempFileName(LabelNo);
    // Skipped labels leave no gap marker; each entry carries its own number.
    if (!FPage->Labels[static_cast<size_t>(LabelNo)] || !QFile::exists(FileName))
      continue;
    QFile File(FileName);
    if (!File.open(QIODevice::ReadOnly))
      throw EWriteError(QStringLiteral("The label file %1 cannot be read").arg(FileName));
    const QByteArray Bytes = File.readAll();
    // A short read would store a cut-off label, and the length has to fit the 32-bit field written
    // below.
    if (Bytes.size() != File.size() || Bytes.size() > std::numeric_limits<uint32_t>::max())
      throw EWriteError(QStringLiteral("The label file %1 cannot be read whole").arg(FileName));
    // An entry is the number, the length and the bytes. Label 2 with 100 bytes takes 108 bytes in
    // the stream but adds 100 to Total.
    Writer.WriteUInt32(static_cast<uint32_t>(LabelNo));
    Writer.WriteUInt32(static_cast<uint32_t>(Bytes.size()));
    Writer.WriteBytes(Bytes);
    Total += Bytes.size();
  }
  SetModified(false);
  return QString::number(Total);
}

bool TKXDesigner::SaveToKXStream(QIODevice& Stream)
{
  // Both writers return a number as text, which is not empty, so the result is true whenever they
  // return. Failures leave as exceptions.
  if (!FPage->DataLink().UsedDB)
    return !SaveToKXStream_KVM(Stream).isEmpty();
  FPage->StreamContext.DesignStreamVersion = CurrentStreamVersion;
  return !SaveToKXStream_KVN(Stream).isEmpty();
}

// A label's version-6 list is read by its old .kvo numbering only on this
// page; stored in a container as it is, it would come back misnumbered.
// Unlike the labels of version 222 and later alone, every version-6 .kvo
// page is written again: the numbering of the earlier versions is lost as well.
void TKXDesigner::ReencodeOld6KvoLabels(uint16_t Old6Version, int LabelCount)
{
  // Only pages from a .kvo source with a version from 1 to 300 go on.
  if (FPage->OrgOpenType != TDesignFileType::dftKVO || FPage->SourceStreamVersion == 0 ||
      FPage->SourceStreamVersion > 300)
    return;
  const int Remembered = FPage->CurrentLabel;
  for (int LabelNo = 1; LabelNo <= LabelCount && LabelNo < static_cast<int>(FPage->Labels.size()); ++LabelNo) {
    // The label in front is left out because SaveToKXStream_KVM has just stored it under the
    // current version.
    if (LabelNo == Remembered || !FPage->Labels[static_cast<size_t>(LabelNo)])
      continue;
    // The label is loaded onto the page under the old version and saved under the current one.
    // CurrentLabel has to be switched first, as it decides which label file is loaded.
    FPage->CurrentLabel = LabelNo;
    FPage->StreamContext.DesignStreamVersion = Old6Version;
    CurrentLabelFromTempClipFile(true, false);
    FPage->StreamContext.DesignStreamVersion = CurrentStreamVersion;
    if (!SaveLayerToClipFile(LabelTempFileName(LabelNo), -2)) {
      // The user's label is brought back before the exception leaves, so the page does not stay on
      // the label that failed.
      FPage->CurrentLabel = Remembered;
      CurrentLabelFromTempClipFile(true, FPage->IncludeMaster);
      throw EWriteError(QStringLiteral("The label file %1 cannot be written").arg(LabelTempFileName(LabelNo)));
    }
  }
  // Raises the source version above 300, so a second save does not convert the labels again.
  FPage->SourceStreamVersion = CurrentStreamVersion;
  FPage->CurrentLabel = Remembered;
  CurrentLabelFromTempClipFile(true, FPage->IncludeMaster);
}

// The page is emptied first, so a failed reading does not leave the old contents. The strip's
// pictures are rebuilt only after a successful reading, for all labels or just the current one.
bool TKXDesigner::LoadFromKXStream(QIODevice& Stream, uint16_t wVer, qint64 End)
{
  Clear();
  const TKXPageRecordRead Result = FPage->ReadPageRecord(Stream, wVer, End, {TakesOrientation(), FPage->ImageDir});
  if (Result.Read && Result.PerLabel)
    FLabelImages->AllLabelToLabelImage();
  else if (Result.Read)
    FLabelImages->CurrentLabelToLabelImage();
  FPage->isOldKvnFile = false;
  FPage->isOld6KvnFile = false;
  // Cleared before the host is called, so a change the host makes in its event can still mark the
  // page.
  SetModified(false);
  // The host sees also a partly read page, whose data link it may reopen.
  if (FEvents.AfterLoadFromFile)
    FEvents.AfterLoadFromFile(this);
  // The host has linked the page's records by now: its data pictures get their copies.
  if (Result.Read) {
    CreateTempImageData(false, nullptr);
    FImageCopyRun.IsDirectOpen = false;
  }
  return Result.Read;
}

bool TKXDesigner::ReadContainerRecord(QIODevice& Stream, qint64 End, uint16_t Version, bool VantaMark9)
{
  FPage->isVantaMark9 = VantaMark9;
  const bool Read = LoadFromKXStream(Stream, Version, End);
  // Steps recorded before or during the reading would refer to objects of another state of the
  // page.
  FPage->Undo().ClearUndo();
  return Read;
}

bool TKXDesigner::WriteContainerRecord(QIODevice& Stream)
{
  // A page with a database file is marked as linked, which makes SaveToKXStream choose the form
  // that holds the objects themselves.
  if (!FPage->DataLink().CurrentMDBFile.isEmpty())
    FPage->DataLink().UsedDB = true;
  return SaveToKXStream(Stream);
}

void TKXDesigner::SetDesignTypeOnReading(TDesignType Stored)
{
  // A conversion type set on the page overrides the stored one; dtNone means that no conversion is
  // wanted.
  SetDesignType(FPage->ConvertDesignType != TDesignType::dtNone ? FPage->ConvertDesignType : Stored);
}

bool TKXDesigner::ConfirmNewerVersion() const
{
  // Any answer other than Yes counts as a refusal.
  return PresentMessage(parentWidget(), LanguageText(3), LanguageText(2), TMessageIcon::Question,
                        TMessageButtons::YesNo) == TMessageAnswer::Yes;
}

void TKXDesigner::ReadLabelEntries(TLittleEndianReader& Reader, bool Old6)
{
  // The entries must be read first, since the pictures are made from them.
  FPage->ReadLabelEntries(Reader, Old6);
  if (Old6)
    FLabelImages->AllLabelToLabelImage6();
  else
    FLabelImages->AllLabelToLabelImage();
}
