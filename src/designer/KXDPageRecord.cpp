#include "designer/KXDPageHeader.h"
#include "designer/KXDPageModel.h"

#include "platform/Exceptions.h"
#include "platform/FileReplacement.h"
#include "platform/LittleEndianReader.h"

#include <QFile>

namespace {

constexpr uint8_t FirstPerLabelKind = 2;
constexpr uint8_t LastPerLabelKind = 6;

// Copies a label entry's bytes to the label's file; the file is replaced
// only when it was written whole.
void WriteLabelFile(const QString& FileName, const QByteArray& Bytes)
{
  TFileReplacement File(FileName);
  if (!File.open(QIODevice::WriteOnly) || File.write(Bytes) != Bytes.size() || !File.Commit())
    throw EWriteError(QStringLiteral("The label file %1 cannot be written").arg(FileName));
}

} // namespace

void TKXPageModel::ClearPage()
{
  FStock.Outline.MixLBLCnt = 0;
  DeleteAll();
  CurrentLabel = 1;
  SetCurrentLayer(LabelLayer);
  std::fill(Labels.begin(), Labels.end(), false);
  IsNewSaved.clear();
}

void TKXPageModel::StockChanged()
{
  if (FView)
    FView->StockChanged();
}

void TKXPageModel::LoadStoredObjects(int LabelNo, bool Old6)
{
  QFile File(LabelTempFileName(LabelNo));
  if (!File.open(QIODevice::ReadOnly))
    return;
  TLittleEndianReader Reader(File);
  std::vector<TKXGraphic*> Read;
  // Damage in a label file leaves what was read of it.
  try {
    if (Old6)
      TKXObjectStream(*this).LoadObject6(Reader, LabelStreamSettings(CurrentLabel), Read);
    else
      TKXObjectStream(*this).LoadObject(Reader, LabelStreamSettings(CurrentLabel), Read);
  } catch (const EReadError&) {
  }
}

void TKXPageModel::ReadLabelEntries(TLittleEndianReader& Reader, bool Old6)
{
  const TKXSheetInfo& Info = FStock.SheetInfo;
  const int64_t LabelCount = Info.MixLBLCnt > 0 ? Info.MixLBLCnt : int64_t{Info.LabelRows} * Info.LabelCols;
  while (!Reader.AtEnd()) {
    const uint32_t LabelNo = Reader.ReadUInt32();
    if (LabelNo > LabelCount || LabelNo >= Labels.size())
      throw EReadError(QStringLiteral("Label %1 is not on the sheet").arg(LabelNo));
    WriteLabelFile(LabelTempFileName(static_cast<int>(LabelNo)), Reader.ReadBytes(Reader.ReadUInt32()));
    Labels[LabelNo] = true;
  }
  const int Layer = CurrentLayer();
  if (Labels[0] && IncludeMaster) {
    SetCurrentLayer(MasterLayer);
    LoadStoredObjects(0, Old6);
  }
  if (Labels[static_cast<size_t>(CurrentLabel)]) {
    SetCurrentLayer(LabelLayer);
    LoadStoredObjects(CurrentLabel, Old6);
  }
  SetCurrentLayer(Layer);
}

TKXPageRecordRead TKXPageModel::ReadPageRecord(QIODevice& Stream, uint16_t wVer, qint64 End,
                                               const TKXHeaderReading& Reading)
{
  StreamContext.DesignStreamVersion = wVer;
  TLittleEndianReader Reader(Stream, End);
  TKXPageRecordRead Result;
  const auto TakeKind = [this](TDesignType Stored) {
    SetDesignType(ConvertDesignType != TDesignType::dtNone ? ConvertDesignType : Stored);
  };
  try {
    const uint8_t Kind = Reader.ReadByte();
    if (Kind == DatabaseLinkedKind) {
      TakeKind(TDesignType::dtKVN);
      ApplySheetHeader(*this, ReadSheetHeader(Reader, *this, StreamContext), Reading);
      std::vector<TKXGraphic*> Objects;
      TKXObjectStream(*this).LoadObject(Reader, LabelStreamSettings(CurrentLabel), Objects);
      Result.Read = true;
    } else if (Kind >= FirstPerLabelKind && Kind <= LastPerLabelKind) {
      TakeKind(TDesignType::dtKVM);
      ApplySheetHeader(*this, ReadSheetHeader(Reader, *this, StreamContext), Reading);
      ReadLabelEntries(Reader, false);
      Result.Read = true;
      Result.PerLabel = true;
    }
  } catch (const EKXError&) {
    Result.Read = false;
  }
  SetModified(false);
  return Result;
}
