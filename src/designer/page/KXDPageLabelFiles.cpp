/*
 * Keeps the objects of each label in a temporary file of its own, while the page itself holds just
 * the master and the label being edited. CurrentLabelToTempClipFile stores what is on the page and
 * CurrentLabelFromTempClipFile brings a label back, so the first has to run before the current
 * label changes or edits are lost. A file counts only while the page's content mark for its label
 * is set. The page's stream version and design file type decide which readers and which object
 * numbering a stored list gets.
 */
#include "designer/page/KXDPageLabelFiles.h"

#include "designer/page/KXDPageModel.h"
#include "designer/page/KXDPageUndo.h"
#include "designer/page/KXDStoredFile.h"
#include "platform/Exceptions.h"
#include "platform/FileReplacement.h"
#include "platform/LittleEndianReader.h"
#include "platform/LittleEndianWriter.h"
#include "platform/WholeFile.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

// Lists a page converted from a version-6 .kvo file keeps while its version
// is this or lower mark the labels written again.
constexpr uint16_t LastOld6KvoListVersion = 222;

bool IsMasterObject(const TKXGraphic& Object)
{
  // The range is half open: the label layer and everything above it belong to the label, and an
  // object below the master layer belongs to neither.
  return Object.Layer() >= TKXPageModel::MasterLayer && Object.Layer() < TKXPageModel::LabelLayer;
}

bool IsLabelObject(const TKXGraphic& Object)
{
  return Object.Layer() >= TKXPageModel::LabelLayer;
}

// Which stored files are read with the version-6 readers.
enum class TOld6Files { None, LabelOnly, All };

// Runs the reading and has the view select what it read, also when it fails.
template <typename TReading> void ReadSelecting(TKXPageModel& Page, bool isSelect, TReading Reading)
{
  std::vector<TKXGraphic*> Objects;
  // The list is captured by reference, so after an error the view still selects the objects that
  // Reading had added before it.
  const auto Select = [&] {
    if (isSelect && Page.View())
      Page.View()->SelectObjects(Objects);
  };
  try {
    Reading(Objects);
  } catch (...) {
    Select();
    throw;
  }
  Select();
}

// Reads a clip file with Read; false when it cannot be opened or is damaged.
template <typename TRead> bool ReadClipFile(const QString& FileName, TRead Read)
{
  // Only EReadError becomes false here; other errors pass through to the caller.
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

TStoredFile RememberStoredFile(const QString& FileName)
{
  // Existed tells a missing file from an empty one: PutBackStoredFile removes the first and writes
  // the second again with no bytes.
  TStoredFile Old{FileName, {}, QFileInfo(FileName).isFile()};
  QFile File(FileName);
  if (Old.Existed && File.open(QIODevice::ReadOnly))
    Old.Bytes = File.readAll();
  return Old;
}

void PutBackStoredFile(const TStoredFile& Old)
{
  if (Old.Existed)
    WriteWholeFile(Old.FileName, Old.Bytes);
  else
    QFile::remove(Old.FileName);
}

void TKXPageLabelFiles::MoveFilesTo(const QString& Folder)
{
  // A second object for the same page, set to the new folder and page number, builds the target
  // names by the same rule as the source names.
  TKXPageLabelFiles Moved(FPage);
  Moved.StoreIn(Folder);
  Moved.NumberPage(FPageNo);
  for (int LabelNo = 0; LabelNo < FPage.LabelSlots(); ++LabelNo) {
    const QString Target = Moved.LabelTempFileName(LabelNo);
    // QFile::rename does not replace an existing file. Removing the target also clears a leftover
    // for a label that has no file to move.
    QFile::remove(Target);
    const QString Source = LabelTempFileName(LabelNo);
    if (!QFileInfo::exists(Source) || QFile::rename(Source, Target))
      continue;
    // A rename can fail, for instance between two volumes, and the bytes are then copied. The
    // source is removed only after its copy is complete.
    QFile In(Source);
    const QByteArray Bytes = In.open(QIODevice::ReadOnly) ? In.readAll() : QByteArray();
    // An unopened file gives no bytes, so the size comparison catches it, and the error state
    // covers the case of an empty file.
    if (Bytes.size() != In.size() || In.error() != QFileDevice::NoError)
      throw EWriteError(QStringLiteral("The label file \"%1\" cannot be read: %2").arg(Source, In.errorString()));
    QString Why;
    if (!ReplaceFileContent(Target, Bytes, &Why, TFileReplacement::TDurability::WorkingCopy))
      throw EWriteError(Why);
    QFile::remove(Source);
  }
  // The folder changes last, because LabelTempFileName has to name the source files throughout the
  // loop.
  StoreIn(Folder);
}

QString TKXPageLabelFiles::LabelTempFileName(int LabelNo) const
{
  // Page 1, label 12 gives "01_012.$$$". The folder is put in front without a separator, so it has
  // to end with one. Longer numbers are not cut: page 100 begins with "100_".
  return FFolder +
         QStringLiteral("%1_%2.$$$").arg(FPageNo, 2, 10, QLatin1Char('0')).arg(LabelNo, 3, 10, QLatin1Char('0'));
}

void TKXPageLabelFiles::RemoveFiles()
{
  const TKXSheetInfo& Info = FPage.Stock().SheetInfo;
  // The number of files follows from the page's present stock, so this has to run before the page
  // takes a smaller one, or the files of the higher labels stay behind.
  const int LabelCount = Info.MixLBLCnt >= 1 ? Info.MixLBLCnt : Info.LabelRows * Info.LabelCols;
  for (int LabelNo = 0; LabelNo <= LabelCount; ++LabelNo)
    QFile::remove(LabelTempFileName(LabelNo));
  QFile::remove(FFolder + QStringLiteral("veztemp_%1.$$$").arg(FPageNo - 1));
}

void TKXPageLabelFiles::PasteFromOtherPage(int SourcePageIndex, const QString& CopyPath)
{
  // This only notes the wish; the file is read by the next CurrentLabelFromTempClipFile on a label
  // other than 0. The index counts from 0 and page numbers from 1, so index 2 is page 3, and a
  // paste from the page itself is passed over there.
  FPasting = TLabelFromOtherPage{SourcePageIndex, CopyPath};
}

TObjectListSettings TKXPageLabelFiles::StreamSettings() const
{
  return LabelStreamSettings(FPage.CurrentLabel());
}

TObjectListSettings TKXPageLabelFiles::LabelStreamSettings(int LabelNo) const
{
  TObjectListSettings Settings;
  Settings.Context = FPage.StreamContext();
  Settings.Context.IsKVOPage = FPage.DesignFileType() == TDesignFileType::dftKVO;
  // Label n has its entry at n - 1, so label 3 is looked up at index 2. The master has no entry
  // and therefore never counts as written again.
  const std::vector<bool>& IsNewSaved = FPage.NewSavedLabels();
  const bool WrittenAgain =
      LabelNo >= 1 && LabelNo <= static_cast<int>(IsNewSaved.size()) && IsNewSaved[static_cast<size_t>(LabelNo - 1)];
  // A .kvo page can hold lists of both numberings at once, so the choice is made label by label.
  Settings.Old6KvoNumbering = Settings.Context.IsKVOPage && !WrittenAgain;
  // The callback holds a reference to the page, so the settings must not outlive it.
  Settings.ConfirmNewerVersion = [&Page = FPage] { return Page.NewerVersionConfirmed(); };
  return Settings;
}

void TKXPageLabelFiles::NoteObjectsWritten(int Count)
{
  // The mark goes to the current label, whatever stream the objects went to, so the right label
  // has to be current before anything is saved. An empty list marks nothing, and neither does a
  // page at version 223 or later.
  if (Count > 0 && FPage.NewSavedLabels().size() >= 2 && FPage.DesignFileType() == TDesignFileType::dftKVO &&
      FPage.StreamContext().DesignStreamVersion <= LastOld6KvoListVersion)
    FPage.MarkLabelWrittenAgain(FPage.CurrentLabel());
}

void TKXPageLabelFiles::SaveObject(QIODevice& Stream, const TKXGraphic& obj)
{
  TLittleEndianWriter Writer(Stream);
  TKXObjectStream::SaveObject(Writer, obj);
  NoteObjectsWritten(1);
}

void TKXPageLabelFiles::SaveAllObjectToStream(QIODevice& Stream)
{
  TLittleEndianWriter Writer(Stream);
  NoteObjectsWritten(TKXObjectStream(FPage).SaveAllObjectToStream(Writer));
}

void TKXPageLabelFiles::SaveLayerToStream(QIODevice& Stream, int Layer)
{
  TLittleEndianWriter Writer(Stream);
  NoteObjectsWritten(TKXObjectStream(FPage).SaveLayerToStream(Writer, Layer));
}

bool TKXPageLabelFiles::SaveLayerToClipFile(const QString& FileName, int Layer)
{
  // The list is built in memory first, so an error while it is being built leaves the existing
  // file as it was.
  QBuffer Buffer;
  Buffer.open(QIODevice::WriteOnly);
  SaveLayerToStream(Buffer, Layer);
  return WriteWholeFile(FileName, Buffer.data());
}

std::vector<TKXGraphic*> TKXPageLabelFiles::SaveSelectedObjectToStream(QIODevice& Stream)
{
  // Without a view there is no selection, and what is written is a list without objects.
  const TKXSelectionParts Selection = FPage.View() ? FPage.View()->SelectionParts() : TKXSelectionParts();
  TLittleEndianWriter Writer(Stream);
  TKXObjectStream(FPage).SaveObjectsToStream(Writer, Selection.Objects, Selection.Groups);
  // The page's stacking order, not the order of selection.
  std::vector<TKXGraphic*> Written;
  // Walking the page's objects gives the order: if C was selected before A, the result is still A,
  // C. The pointers stay owned by the page.
  for (const auto& Object : FPage.Objects())
    if (std::find(Selection.Objects.begin(), Selection.Objects.end(), Object.get()) != Selection.Objects.end())
      Written.push_back(Object.get());
  NoteObjectsWritten(static_cast<int>(Written.size()));
  return Written;
}

bool TKXPageLabelFiles::SaveToClipFile(const QString& FileName)
{
  QBuffer Buffer;
  Buffer.open(QIODevice::WriteOnly);
  SaveSelectedObjectToStream(Buffer);
  return WriteWholeFile(FileName, Buffer.data());
}

void TKXPageLabelFiles::LoadObject(QIODevice& Stream, bool isSelect)
{
  TLittleEndianReader Reader(Stream);
  ReadSelecting(FPage, isSelect, [&](std::vector<TKXGraphic*>& Read) {
    TKXObjectStream(FPage).LoadObject(Reader, StreamSettings(), Read);
  });
}

void TKXPageLabelFiles::LoadObject(QIODevice& Stream, std::vector<std::unique_ptr<TKXGraphic>>& Objs)
{
  TLittleEndianReader Reader(Stream);
  // These objects do not join the page: the caller takes ownership of them. The list is complete
  // before the first one is added, so an error in reading leaves Objs as it was.
  for (auto& Object : TKXObjectStream(FPage).LoadObjectList(Reader, StreamSettings()))
    Objs.push_back(std::move(Object));
}

void TKXPageLabelFiles::LoadObject6(QIODevice& Stream, bool isSelect)
{
  TLittleEndianReader Reader(Stream);
  ReadSelecting(FPage, isSelect, [&](std::vector<TKXGraphic*>& Read) {
    TKXObjectStream(FPage).LoadObject6(Reader, StreamSettings(), Read);
  });
}

void TKXPageLabelFiles::LoadObject6(QIODevice& Stream, std::vector<std::unique_ptr<TKXGraphic>>& Objs)
{
  TLittleEndianReader Reader(Stream);
  for (auto& Object : TKXObjectStream(FPage).LoadObject6List(Reader, StreamSettings()))
    Objs.push_back(std::move(Object));
}

bool TKXPageLabelFiles::LoadFromClipFile(const QString& FileName, bool isSelect)
{
  return ReadClipFile(FileName, [&](QFile& File) { LoadObject(File, isSelect); });
}

bool TKXPageLabelFiles::Load6FromClipFile(const QString& FileName, bool isSelect)
{
  return ReadClipFile(FileName, [&](QFile& File) { LoadObject6(File, isSelect); });
}

bool TKXPageLabelFiles::LoadCheckOldClipFile(const QString& FileName, uint16_t wVer)
{
  const uint16_t PageVersion = FPage.StreamContext().DesignStreamVersion;
  // LoadObject takes its version from the page, so the page's own is swapped for the read. Damage
  // comes back as false rather than as an error, so the former version is put back in that case
  // too.
  FPage.UseStreamVersion(wVer);
  const bool Read = LoadFromClipFile(FileName, false);
  FPage.UseStreamVersion(PageVersion);
  return Read;
}

bool TKXPageLabelFiles::CurrentLabelToTempClipFile()
{
  const auto& Objects = FPage.Objects();
  const bool HasMaster = std::any_of(Objects.begin(), Objects.end(), [](const auto& O) { return IsMasterObject(*O); });
  const bool HasLabel = std::any_of(Objects.begin(), Objects.end(), [](const auto& O) { return IsLabelObject(*O); });
  const int Current = FPage.CurrentLabel();

  // Each file the store writes, with the layer it holds.
  std::vector<std::pair<int, int>> Writes;
  // Each pair is a label number and a layer code: -1 for the master's objects, -2 for the label's
  // own, 0 for all objects while the master itself is edited. Label 5 with an included master and
  // objects on both gives (0, -1) and (5, -2).
  if (Current != 0) {
    if (FPage.IncludeMaster() && HasMaster)
      Writes.emplace_back(0, -1);
    if (HasLabel)
      Writes.emplace_back(Current, -2);
  } else if (FPage.ObjectCount() > 0) {
    Writes.emplace_back(0, 0);
  }
  // Every file is written or none: one that fails puts back those before it.
  std::vector<TStoredFile> Replaced;
  for (const auto& [LabelNo, Layer] : Writes) {
    const QString FileName = LabelTempFileName(LabelNo);
    // The former content has to be taken before the write replaces it, as it is the only way back
    // if a later file fails.
    TStoredFile Old = RememberStoredFile(FileName);
    if (!SaveLayerToClipFile(FileName, Layer)) {
      // The content marks have not been touched yet at this point, so putting the files back
      // restores the former state.
      for (const TStoredFile& Earlier : Replaced)
        PutBackStoredFile(Earlier);
      if (FPage.View())
        FPage.View()->LabelFileUnwritten(FileName);
      return false;
    }
    Replaced.push_back(std::move(Old));
  }

  // The marks change only after all files are written. An emptied layer writes no file and just
  // loses its mark, which makes its old file count for nothing. While the master is not included,
  // its mark and file stay as they are.
  if (Current != 0) {
    if (FPage.IncludeMaster())
      FPage.MarkLabelContent(0, HasMaster);
    FPage.MarkLabelContent(Current, HasLabel);
    if (HasLabel && FPage.View())
      FPage.View()->LabelStored(Current);
  } else {
    FPage.MarkLabelContent(0, FPage.ObjectCount() > 0);
  }
  return true;
}

void TKXPageLabelFiles::CurrentLabelFromTempClipFile(bool isDelete, bool isMasterInclude)
{
  TKXPageView* View = FPage.View();
  // Deleting and loading change the modified state, though switching labels is not an edit, so it
  // is noted here and put back at the end.
  const bool WasModified = FPage.Modified();
  const int Layer = FPage.CurrentLayer();
  {
    // However the reading ends, the page leaves its load state and edits the layer it was on.
    struct TReloadEnd {
      TKXPageModel& Page;
      int Layer;
      // The destructor also runs when a read throws, so the view does not stay in its reading
      // state.
      ~TReloadEnd()
      {
        if (Page.View())
          Page.View()->LabelReading(false);
        Page.SetCurrentLayer(Layer);
      }
    } const End{FPage, Layer};
    if (View)
      View->LabelReading(true);
    // Without isDelete the stored objects are added to those already on the page.
    if (isDelete) {
      FPage.DeleteAll();
      FPage.SetModified(false);
    }
    // A label is read only when its mark is set and its file exists, since either can be there
    // without the other.
    const auto Flagged = [this](int LabelNo) {
      return LabelNo >= 0 && LabelNo < FPage.LabelSlots() && FPage.LabelHasContent(LabelNo) &&
             QFileInfo::exists(LabelTempFileName(LabelNo));
    };
    const auto ReadLabelLayer = [this](const QString& FileName) {
      FPage.SetCurrentLayer(TKXPageModel::LabelLayer);
      // This limit concerns only the label's own list; the master's file below is read with the
      // current reader at any version.
      if (FPage.StreamContext().DesignStreamVersion < 300)
        Load6FromClipFile(FileName, false);
      else
        LoadFromClipFile(FileName, false);
    };
    // The master is loaded when it is itself being edited or when the caller wants it with the
    // label, and it comes before the label's objects.
    if (FPage.CurrentLabel() == 0 || isMasterInclude) {
      if (Flagged(0)) {
        FPage.SetCurrentLayer(TKXPageModel::MasterLayer);
        LoadFromClipFile(LabelTempFileName(0), false);
      }
    }
    if (FPage.CurrentLabel() != 0) {
      if (Flagged(FPage.CurrentLabel()))
        ReadLabelLayer(LabelTempFileName(FPage.CurrentLabel()));
      // A label copied on another page joins this one; its file must be one of ours.
      if (FPasting && FPageNo != FPasting->SourcePageIndex + 1 && IsInsideFolder(FFolder, FPasting->CopyPath))
        ReadLabelLayer(FPasting->CopyPath);
    }
  }
  FPage.SetModified(WasModified);
  // The recorded steps belong to the page as it was before the reload, so they are dropped.
  FPage.Undo().ClearUndo();
}

namespace {

// Reads a flagged label's file into Objs; damage ends its reading, what was
// read before it staying.
void ReadStoredFile(TKXPageModel& Page, std::vector<std::unique_ptr<TKXGraphic>>& Objs, int LabelNo, bool Old6)
{
  if (LabelNo < 0 || LabelNo >= Page.LabelSlots() || !Page.LabelHasContent(LabelNo))
    return;
  QFile File(Page.LabelFiles().LabelTempFileName(LabelNo));
  if (!File.open(QIODevice::ReadOnly))
    return;
  TLittleEndianReader Reader(File);
  TKXObjectStream Stream(Page);
  // The settings are asked for by number because the label read here need not be the current one.
  const TObjectListSettings Settings = Page.LabelFiles().LabelStreamSettings(LabelNo);
  try {
    for (auto& Object : Old6 ? Stream.LoadObject6List(Reader, Settings) : Stream.LoadObjectList(Reader, Settings))
      Objs.push_back(std::move(Object));
  } catch (const EReadError&) {
  }
}

// The master objects first (when asked for), then the label's own.
void ReadStoredLabel(TKXPageModel& Page, std::vector<std::unique_ptr<TKXGraphic>>& Objs, int LabelIndex,
                     bool isMasterInclude, TOld6Files Old6)
{
  // Objs is emptied first, so a label without content gives an empty list and not the caller's
  // former one.
  Objs.clear();
  if (LabelIndex == 0 || isMasterInclude)
    ReadStoredFile(Page, Objs, 0, Old6 == TOld6Files::All);
  if (LabelIndex != 0)
    ReadStoredFile(Page, Objs, LabelIndex, Old6 != TOld6Files::None);
}

} // namespace

void TKXPageLabelFiles::ListFromTempClipFile(std::vector<std::unique_ptr<TKXGraphic>>& Objs, int LabelIndex,
                                             bool isMasterInclude)
{
  // Below version 300 only the label's own file gets the version-6 readers, the same split
  // CurrentLabelFromTempClipFile makes.
  ReadStoredLabel(FPage, Objs, LabelIndex, isMasterInclude,
                  FPage.StreamContext().DesignStreamVersion < 300 ? TOld6Files::LabelOnly : TOld6Files::None);
}

void TKXPageLabelFiles::ListFromTempClipFile6(std::vector<std::unique_ptr<TKXGraphic>>& Objs, int LabelIndex,
                                              bool isMasterInclude)
{
  ReadStoredLabel(FPage, Objs, LabelIndex, isMasterInclude, TOld6Files::All);
}

bool TKXPageLabelFiles::MoveLabel(int nSrc, int nTgt, bool isCopy)
{
  // A source of -1 stands for the current label.
  if (nSrc == -1)
    nSrc = FPage.CurrentLabel();
  const int Count = FPage.LabelSlots();
  // Having nothing to move counts as success; false is returned only when the copy fails.
  if (nSrc < 0 || nSrc >= Count || nTgt < 0 || nTgt >= Count || !FPage.LabelHasContent(nSrc))
    return true;
  const QString Source = LabelTempFileName(nSrc);
  if (!QFileInfo::exists(Source))
    return true;
  // The target is written before any mark changes, so a failed copy leaves both labels marked as
  // they were.
  if (nSrc != nTgt && !CopyWholeFile(Source, LabelTempFileName(nTgt))) {
    if (FPage.View())
      FPage.View()->LabelFileUnwritten(LabelTempFileName(nTgt));
    return false;
  }
  FPage.SetModified(true);
  // The source is marked before the target, and the order matters when both are the same: moving
  // label 3 onto itself clears its mark and then sets it again. After a real move the source file
  // stays on disk, but without its mark it is no longer read.
  FPage.MarkLabelContent(nSrc, isCopy);
  FPage.MarkLabelContent(nTgt, true);
  if (FPage.View())
    FPage.View()->LabelMoved(nSrc, nTgt);
  return true;
}
