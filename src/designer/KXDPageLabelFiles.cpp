#include "designer/KXDPageModel.h"
#include "designer/KXDStoredFile.h"

#include "platform/Exceptions.h"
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
  return Object.Layer() >= TKXPageModel::MasterLayer && Object.Layer() < TKXPageModel::LabelLayer;
}

bool IsLabelObject(const TKXGraphic& Object)
{
  return Object.Layer() >= TKXPageModel::LabelLayer;
}

// Which stored files are read with the version-6 readers.
enum class TOld6Files { None, LabelOnly, All };

} // namespace

TStoredFile RememberStoredFile(const QString& FileName)
{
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

QString TKXPageModel::LabelTempFileName(int LabelNo) const
{
  return TempDir + DesignerIDX + QStringLiteral("_%1.$$$").arg(LabelNo, 3, 10, QLatin1Char('0'));
}

TObjectListSettings TKXPageModel::LabelStreamSettings(int LabelNo) const
{
  TObjectListSettings Settings;
  Settings.Context = StreamContext;
  Settings.Context.IsKVOPage = DesignFileType == TDesignFileType::dftKVO;
  const bool WrittenAgain =
      LabelNo >= 1 && LabelNo <= static_cast<int>(IsNewSaved.size()) && IsNewSaved[static_cast<size_t>(LabelNo - 1)];
  Settings.Old6KvoNumbering = Settings.Context.IsKVOPage && !WrittenAgain;
  Settings.ConfirmNewerVersion = [this] { return FView != nullptr && FView->ConfirmNewerVersion(); };
  return Settings;
}

void TKXPageModel::NoteObjectsWritten(int Count)
{
  if (Count > 0 && IsNewSaved.size() >= 2 && DesignFileType == TDesignFileType::dftKVO &&
      StreamContext.DesignStreamVersion <= LastOld6KvoListVersion && CurrentLabel >= 1 &&
      CurrentLabel <= static_cast<int>(IsNewSaved.size()))
    IsNewSaved[static_cast<size_t>(CurrentLabel - 1)] = true;
}

void TKXPageModel::SaveLayerToStream(QIODevice& Stream, int Layer)
{
  TLittleEndianWriter Writer(Stream);
  NoteObjectsWritten(TKXObjectStream(*this).SaveLayerToStream(Writer, Layer));
}

bool TKXPageModel::SaveLayerToClipFile(const QString& FileName, int Layer)
{
  QBuffer Buffer;
  Buffer.open(QIODevice::WriteOnly);
  SaveLayerToStream(Buffer, Layer);
  return WriteWholeFile(FileName, Buffer.data());
}

bool TKXPageModel::CurrentLabelToTempClipFile()
{
  const bool HasMaster =
      std::any_of(FObjects.begin(), FObjects.end(), [](const auto& O) { return IsMasterObject(*O); });
  const bool HasLabel = std::any_of(FObjects.begin(), FObjects.end(), [](const auto& O) { return IsLabelObject(*O); });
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
    TStoredFile Old = RememberStoredFile(FileName);
    if (!SaveLayerToClipFile(FileName, Layer)) {
      for (const TStoredFile& Earlier : Replaced)
        PutBackStoredFile(Earlier);
      if (FView)
        FView->LabelFileUnwritten(FileName);
      return false;
    }
    Replaced.push_back(std::move(Old));
  }

  if (CurrentLabel != 0) {
    if (IncludeMaster)
      Labels[0] = HasMaster;
    Labels[static_cast<size_t>(CurrentLabel)] = HasLabel;
    if (HasLabel && FView)
      FView->LabelStored(CurrentLabel);
  } else {
    Labels[0] = ObjectCount() > 0;
  }
  return true;
}

namespace {

// Reads a flagged label's file into Objs; damage ends its reading, what was
// read before it staying.
void ReadStoredFile(TKXPageModel& Page, std::vector<std::unique_ptr<TKXGraphic>>& Objs, int LabelNo, bool Old6)
{
  if (LabelNo < 0 || LabelNo >= static_cast<int>(Page.Labels.size()) || !Page.Labels[static_cast<size_t>(LabelNo)])
    return;
  QFile File(Page.LabelTempFileName(LabelNo));
  if (!File.open(QIODevice::ReadOnly))
    return;
  TLittleEndianReader Reader(File);
  TKXObjectStream Stream(Page);
  const TObjectListSettings Settings = Page.LabelStreamSettings(LabelNo);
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
  Objs.clear();
  if (LabelIndex == 0 || isMasterInclude)
    ReadStoredFile(Page, Objs, 0, Old6 == TOld6Files::All);
  if (LabelIndex != 0)
    ReadStoredFile(Page, Objs, LabelIndex, Old6 != TOld6Files::None);
}

} // namespace

void TKXPageModel::ListFromTempClipFile(std::vector<std::unique_ptr<TKXGraphic>>& Objs, int LabelIndex,
                                        bool isMasterInclude)
{
  ReadStoredLabel(*this, Objs, LabelIndex, isMasterInclude,
                  StreamContext.DesignStreamVersion < 300 ? TOld6Files::LabelOnly : TOld6Files::None);
}

void TKXPageModel::ListFromTempClipFile6(std::vector<std::unique_ptr<TKXGraphic>>& Objs, int LabelIndex,
                                         bool isMasterInclude)
{
  ReadStoredLabel(*this, Objs, LabelIndex, isMasterInclude, TOld6Files::All);
}
