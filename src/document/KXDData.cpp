#include "document/KXDData.h"

#include "common/KXLanguageResource.h"
#include "document/KXDBarcode.h"
#include "document/KXDOld6Records.h"
#include "document/KXDOldRecords.h"
#include "document/KXDTextBinding.h"
#include "document/KXDTextDialogs.h"

TKXData::TKXData(TKXDesignSurface& AOwner) : TKXCustomLabel(AOwner)
{
  SetObjectType(TObjectType::otData);
  SetObjectName(LanguageText(30));
  FDataLink.OnActiveChange = [this] { ActiveChange(); };
  FDataLink.OnDataChange = [this] { DataChange(); };
  FDataLink.SetDataSource(AOwner.DataSource());
}

void TKXData::SetDataField(const QString& Value)
{
  FDataField = Value;
  ActiveChange();
  DataChange();
}

void TKXData::ActiveChange()
{
  if (FDataLink.Active() && FDataLink.DataSet()->FindField(FDataField)) {
    FDataLink.SetFieldName(FDataField);
    return;
  }
  FDataLink.SetFieldName(QString());
  const QString Bracketed = QLatin1Char('[') + FDataField + QLatin1Char(']');
  ShowCaption(FDataLink.Active() ? Bracketed + QStringLiteral(" ERROR !!") : Bracketed);
}

void TKXData::FollowRecord(const TDbRecord& Record)
{
  // A field the records lack keeps the caption that says so.
  if (FDataLink.FieldName().isEmpty() || !Record.HasField(FDataLink.FieldName()))
    return;
  ShowCaption(FDataLink.DisplayTextIn(Record));
  if (AutoSize())
    Designer().UpdateSelectedObject(this);
}

bool TKXData::ShowPropertyEditor(int mode)
{
  TKXTextDialogs* Dialogs = Designer().TextDialogs();
  if (!FDataLink.Active() || Dialogs == nullptr)
    return false;
  TKXFieldDialogFields Fields;
  static_cast<TKXLabelDialogFields&>(Fields) = LabelDialogFields();
  Fields.Caption = ObjectName() + QLatin1Char(' ') + LanguageText(15);
  Fields.FieldNames = MergeFieldNames(*FDataLink.DataSet());
  Fields.CurrentField = mode == 2 ? FDataField : QString();
  if (!Dialogs->ShowFieldInfo(Fields))
    return false;
  SetDataField(Fields.CurrentField);
  ApplyLabelDialogFields(Fields);
  return true;
}

namespace {

std::unique_ptr<TKXGraphic> DataFromRecord(const TTextRecord& Record, TRecordReadContext& Context)
{
  auto Data = std::make_unique<TKXData>(Context.Surface);
  Data->BeginRecordRead();
  ApplyTextAttributes(*Data, Record.Attributes, TStoredAutoSize::AsStored);
  ApplyLineWrap(*Data, Record.Wrap);
  ApplyDesignFont(*Data, Record.Font);
  Data->SetKXFontStyle(static_cast<TKXFontStyle>(Record.KXFontStyle));
  Data->SetDataField(Record.Text);
  FinishTextObject(*Data, Record.Common, Context);
  return Data;
}

std::unique_ptr<TKXGraphic> ReadDataRecord(TLittleEndianReader& Reader, TRecordReadContext& Context)
{
  TTextRecord Record;
  Record.Kind = TTextRecordKind::Data;
  Record.Read(Reader, Context.Stream);
  return DataFromRecord(Record, Context);
}

std::unique_ptr<TKXGraphic> ReadOld6DataRecord(TLittleEndianReader& Reader, TRecordReadContext& Context)
{
  TTextRecord Record;
  Record.Kind = TTextRecordKind::Data;
  ReadOld6TextRecord(Reader, Context.Stream, Record);
  return DataFromRecord(Record, Context);
}

void WriteDataRecord(TLittleEndianWriter& Writer, const TKXGraphic& Object)
{
  const auto& Data = dynamic_cast<const TKXData&>(Object);
  TTextRecord Record = TextRecordOf(Data, TTextRecordKind::Data);
  Record.Text = Data.DataField();
  Record.Write(Writer, {});
}

// The version-5 alignment codes of a field text; 10 sizes the box to its text.
void ApplyOldFieldAlign(TKXData& Data, int32_t Align)
{
  switch (Align) {
  case 0:
    Data.SetAlignment(taLeftJustify);
    break;
  case 10:
    Data.SetAutoSize(true);
    break;
  case 11:
    Data.SetAlignment(taCenter);
    break;
  case 12:
    Data.SetAlignment(taRightJustify);
    break;
  default:
    break;
  }
}

constexpr uint8_t OldTransparentFlag = 0x80;
constexpr int32_t OldFieldBarcode = 1;

// A version-5 data-bound record holds a field text or a field barcode.
std::vector<std::unique_ptr<TKXGraphic>> MakeOld5Data(TLittleEndianReader& Reader, TOldRecordKind, const TOldBox& Box,
                                                      TKXDesignSurface& Surface)
{
  TOldFieldRecord Record;
  Record.Read(Reader);
  if (Record.IsBarcode == OldFieldBarcode)
    return OneObject(Old5FieldBarcode(Record, Box, Surface));
  auto Data = std::make_unique<TKXData>(Surface);
  Data->BeginRecordRead();
  ApplyDesignFont(*Data, DesignFontOfOld(Record.Font, Record.TextColor, Data->FontStyle()));
  Data->SetColor(static_cast<TColor>(Record.BackColor));
  Data->SetTransparent(Record.Transparent == OldTransparentFlag);
  ApplyOldFieldAlign(*Data, Record.Align);
  Data->SetDataField(Record.FieldName);
  ApplyOldBox(*Data, Box);
  Data->EndRecordRead();
  return OneObject(std::move(Data));
}

} // namespace

const TKXRecordBinding& DataRecordBinding()
{
  static const TKXRecordBinding Row{TObjectType::otData, ReadDataRecord, WriteDataRecord,
                                    ReadOld6DataRecord,  {okField},      MakeOld5Data};
  return Row;
}
