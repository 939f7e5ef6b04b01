#include "designer/KXDesigner.h"

#include "common/uCommonMessages.h"
#include "document/KXDImage.h"
#include "platform/Exceptions.h"
#include "platform/LittleEndianReader.h"
#include "platform/LittleEndianWriter.h"
#include "platform/WholeFile.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>

namespace {

constexpr int MasterLayer = 1;
constexpr int LabelLayer = 10001;

bool IsMasterObject(const TKXGraphic& Object)
{
  return Object.Layer() >= 1 && Object.Layer() <= 10000;
}

bool IsLabelObject(const TKXGraphic& Object)
{
  return Object.Layer() > 10000;
}

// A file's bytes before it is replaced, to put back when a later file of the
// same store fails.
struct TStoredFile {
  QString FileName;
  QByteArray Bytes;
  bool Existed = false;
};

TStoredFile Remember(const QString& FileName)
{
  TStoredFile Old{FileName, {}, QFileInfo(FileName).isFile()};
  QFile File(FileName);
  if (Old.Existed && File.open(QIODevice::ReadOnly))
    Old.Bytes = File.readAll();
  return Old;
}

void PutBack(const TStoredFile& Old)
{
  if (Old.Existed)
    WriteWholeFile(Old.FileName, Old.Bytes);
  else
    QFile::remove(Old.FileName);
}

// Reads a flagged label's file into Objs; damage ends its reading, what was
// read before it staying.
void ReadStoredFile(TKXDesigner& Designer, std::vector<std::unique_ptr<TKXGraphic>>& Objs, int LabelNo, bool Old6)
{
  if (LabelNo < 0 || LabelNo >= static_cast<int>(Designer.Labels.size()) ||
      !Designer.Labels[static_cast<size_t>(LabelNo)])
    return;
  QFile File(Designer.LabelTempFileName(LabelNo));
  if (!File.open(QIODevice::ReadOnly))
    return;
  TLittleEndianReader Reader(File);
  TKXObjectStream Stream(Designer.Page());
  const TObjectListSettings Settings = Designer.LabelStreamSettings(LabelNo);
  try {
    for (auto& Object : Old6 ? Stream.LoadObject6List(Reader, Settings) : Stream.LoadObjectList(Reader, Settings))
      Objs.push_back(std::move(Object));
  } catch (const EReadError&) {
  }
}

// Which stored files are read with the version-6 readers.
enum class TOld6Files { None, LabelOnly, All };

// The master objects first (when asked for), then the label's own.
void ReadStoredLabel(TKXDesigner& Designer, std::vector<std::unique_ptr<TKXGraphic>>& Objs, int LabelIndex,
                     bool isMasterInclude, TOld6Files Old6)
{
  Objs.clear();
  if (LabelIndex == 0 || isMasterInclude)
    ReadStoredFile(Designer, Objs, 0, Old6 == TOld6Files::All);
  if (LabelIndex != 0)
    ReadStoredFile(Designer, Objs, LabelIndex, Old6 != TOld6Files::None);
}

} // namespace

void ReportUnwrittenLabelFile(QWidget* Owner, const QString& FileName)
{
  ErrorBoxOwned(Owner, QStringLiteral("The label file '%1' cannot be written. The labels are left as they were.")
                           .arg(QFileInfo(FileName).fileName()));
}

QString TKXDesigner::LabelTempFileName(int LabelNo) const
{
  return TempDir + DesignerIDX + QStringLiteral("_%1.$$$").arg(LabelNo, 3, 10, QLatin1Char('0'));
}

void TKXDesigner::SaveLayerToStream(QIODevice& Stream, int Layer)
{
  TLittleEndianWriter Writer(Stream);
  NoteObjectsWritten(TKXObjectStream(Page()).SaveLayerToStream(Writer, Layer));
}

bool TKXDesigner::SaveLayerToClipFile(const QString& FileName, int Layer)
{
  QBuffer Buffer;
  Buffer.open(QIODevice::WriteOnly);
  SaveLayerToStream(Buffer, Layer);
  return WriteWholeFile(FileName, Buffer.data());
}

void TKXDesigner::SaveSelectedObjectToStream(QIODevice& Stream)
{
  std::vector<TKXGraphic*> Written;
  WriteSelection(Stream, Written);
}

bool TKXDesigner::CurrentLabelToTempClipFile()
{
  const auto& All = Objects();
  const bool HasMaster = std::any_of(All.begin(), All.end(), [](const auto& O) { return IsMasterObject(*O); });
  const bool HasLabel = std::any_of(All.begin(), All.end(), [](const auto& O) { return IsLabelObject(*O); });
  if (CurrentLabel >= static_cast<int>(Labels.size()))
    Labels.resize(static_cast<size_t>(CurrentLabel) + 1, false);

  // Each file the store writes, with the layer it holds.
  std::vector<std::pair<int, int>> Writes;
  if (CurrentLabel != 0) {
    if (IncludeMaster && HasMaster)
      Writes.emplace_back(0, -1);
    if (HasLabel)
      Writes.emplace_back(CurrentLabel, -2);
  } else if (ObjectCount() > 0) {
    Writes.emplace_back(0, 0);
  }
  // Every file is written or none: one that fails puts back those before it.
  std::vector<TStoredFile> Replaced;
  for (const auto& [LabelNo, Layer] : Writes) {
    const QString FileName = LabelTempFileName(LabelNo);
    TStoredFile Old = Remember(FileName);
    if (!SaveLayerToClipFile(FileName, Layer)) {
      for (const TStoredFile& Earlier : Replaced)
        PutBack(Earlier);
      ReportUnwrittenLabelFile(window(), FileName);
      return false;
    }
    Replaced.push_back(std::move(Old));
  }

  if (CurrentLabel != 0) {
    if (IncludeMaster)
      Labels[0] = HasMaster;
    Labels[static_cast<size_t>(CurrentLabel)] = HasLabel;
    if (HasLabel)
      CurrentLabelToLabelImage();
  } else {
    Labels[0] = ObjectCount() > 0;
  }
  return true;
}

void TKXDesigner::CurrentLabelFromTempClipFile(bool isDelete, bool isMasterInclude)
{
  const bool WasModified = Modified();
  const int Layer = CurrentLayer();
  {
    // However the reading ends, the page leaves its load state and edits the layer it was on.
    struct TReloadEnd {
      TKXDesigner& Page;
      int Layer;
      ~TReloadEnd()
      {
        Page.FbFileLoad = false;
        Page.SetCurrentLayer(Layer);
      }
    } const End{*this, Layer};
    FbFileLoad = true;
    if (isDelete)
      DeleteAll();
    const auto Flagged = [this](int LabelNo) {
      return LabelNo >= 0 && LabelNo < static_cast<int>(Labels.size()) && Labels[static_cast<size_t>(LabelNo)] &&
             QFileInfo::exists(LabelTempFileName(LabelNo));
    };
    const auto ReadLabelLayer = [this](const QString& FileName) {
      SetCurrentLayer(LabelLayer);
      if (StreamContext.DesignStreamVersion < 300)
        Load6FromClipFile(FileName, false);
      else
        LoadFromClipFile(FileName, false);
    };
    if (CurrentLabel == 0 || isMasterInclude) {
      if (Flagged(0)) {
        SetCurrentLayer(MasterLayer);
        LoadFromClipFile(LabelTempFileName(0), false);
      }
    }
    if (CurrentLabel != 0) {
      if (Flagged(CurrentLabel))
        ReadLabelLayer(LabelTempFileName(CurrentLabel));
      // A label copied on another page joins this one; its file must be one of ours.
      const bool OtherPage = DesignerIDX.left(2).toInt() != mnOldPage + 1;
      if (OtherPage && mbIsCopy && mbIsPaste && IsInsideFolder(TempDir, mstrCopyPath))
        ReadLabelLayer(mstrCopyPath);
    }
  }
  SetModified(WasModified);
  ClearUndo();
  viewport()->update();
}

void TKXDesigner::ListFromTempClipFile(std::vector<std::unique_ptr<TKXGraphic>>& Objs, int LabelIndex,
                                       bool isMasterInclude)
{
  ReadStoredLabel(*this, Objs, LabelIndex, isMasterInclude,
                  StreamContext.DesignStreamVersion < 300 ? TOld6Files::LabelOnly : TOld6Files::None);
}

void TKXDesigner::ListFromTempClipFile6(std::vector<std::unique_ptr<TKXGraphic>>& Objs, int LabelIndex,
                                        bool isMasterInclude)
{
  ReadStoredLabel(*this, Objs, LabelIndex, isMasterInclude, TOld6Files::All);
}

void TKXDesigner::AddUndoLabels(const std::vector<int>& LabelNos)
{
  auto Step = std::make_unique<TUndoList>();
  Step->Operation = TUndoOperation::uoLabels;
  for (const int LabelNo : LabelNos) {
    if (LabelNo < 0 || LabelNo >= static_cast<int>(Labels.size()))
      continue;
    TUndoInfo Info;
    Info.LabelNo = LabelNo;
    Info.LabelUsed = Labels[static_cast<size_t>(LabelNo)];
    if (const TStoredFile Old = Remember(LabelTempFileName(LabelNo)); Old.Existed)
      Info.LabelFile = Old.Bytes;
    if (LabelNo < static_cast<int>(LabelImage.size()))
      Info.LabelPicture = LabelImage[static_cast<size_t>(LabelNo)];
    Step->UndoInfoList.push_back(std::move(Info));
  }
  if (!Step->UndoInfoList.empty())
    AddUndoStep(std::move(Step));
}

void TKXDesigner::UndoLabels(const TUndoList& UndoList)
{
  bool CurrentPutBack = false;
  for (const TUndoInfo& Info : UndoList.UndoInfoList) {
    if (Info.LabelNo >= static_cast<int>(Labels.size()))
      continue;
    PutBack({LabelTempFileName(Info.LabelNo), Info.LabelFile.value_or(QByteArray()), Info.LabelFile.has_value()});
    Labels[static_cast<size_t>(Info.LabelNo)] = Info.LabelUsed;
    if (Info.LabelNo < static_cast<int>(LabelImage.size()))
      LabelImage[static_cast<size_t>(Info.LabelNo)] = Info.LabelPicture;
    CurrentPutBack = CurrentPutBack || Info.LabelNo == CurrentLabel;
  }
  // The page shows the label in front as its file now holds it.
  if (CurrentPutBack)
    CurrentLabelFromTempClipFile(true, IncludeMaster);
}

bool TKXDesigner::MoveLabel(int nSrc, int nTgt, bool isCopy)
{
  if (nSrc == -1)
    nSrc = CurrentLabel;
  const int Count = static_cast<int>(Labels.size());
  if (nSrc < 0 || nSrc >= Count || nTgt < 0 || nTgt >= Count || !Labels[static_cast<size_t>(nSrc)])
    return true;
  const QString Source = LabelTempFileName(nSrc);
  if (!QFileInfo::exists(Source))
    return true;
  if (nSrc != nTgt && !CopyWholeFile(Source, LabelTempFileName(nTgt))) {
    ReportUnwrittenLabelFile(window(), LabelTempFileName(nTgt));
    return false;
  }
  SetModified(true);
  Labels[static_cast<size_t>(nSrc)] = isCopy;
  Labels[static_cast<size_t>(nTgt)] = true;
  if (nSrc < static_cast<int>(LabelImage.size()) && nTgt < static_cast<int>(LabelImage.size()))
    LabelImage[static_cast<size_t>(nTgt)] = LabelImage[static_cast<size_t>(nSrc)];
  return true;
}

void TKXDesigner::GetAllObjectList(std::vector<TKXGraphic*>& AOutList, bool AbOnlyImageIn) const
{
  for (const auto& Object : Objects()) {
    const auto* Picture = dynamic_cast<const TKXImage*>(Object.get());
    if (!AbOnlyImageIn || (Picture && Picture->ImageDataStatus()))
      AOutList.push_back(Object.get());
  }
}
