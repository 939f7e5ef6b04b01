#include "document/KXDZipBarcode.h"

#include "common/KXLanguageResource.h"
#include "document/KXDRecordBinding.h"
#include "document/KXDZipBarcodeDialogs.h"
#include "printengine/KXPPreview.h"

#include <algorithm>

namespace {

QString DigitsOf(const QString& Value)
{
  QString digits;
  for (const QChar c : Value)
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
      digits += c;
  return digits;
}

} // namespace

TKXZipBarcode::TKXZipBarcode(TKXDesignSurface& AOwner)
    : TKXGraphic(AOwner), FField(AOwner.DataSource(), [this] { DataChange(); })
{
  SetObjectType(TObjectType::otZipBarcode);
  SetObjectName(LanguageText(29));
  SetZipCode(QStringLiteral("000000"));
}

QString TKXZipBarcode::ZipCode() const
{
  QString digits = FZipCode.left(6);
  std::reverse(digits.begin(), digits.end());
  return digits;
}

void TKXZipBarcode::SetZipCode(const QString& Value)
{
  QString digits = DigitsOf(Value).left(6);
  digits = digits.leftJustified(6, QLatin1Char('0'));
  int sum = 0;
  for (const QChar digit : digits)
    sum += digit.digitValue();
  const int check = sum % 10 == 0 ? 0 : 10 - sum % 10;
  std::reverse(digits.begin(), digits.end());
  SetStoredZipCode(digits + QChar(u'0' + check));
}

void TKXZipBarcode::SetStoredZipCode(const QString& Value)
{
  if (Value == FZipCode)
    return;
  FZipCode = Value;
  Invalidate();
}

void TKXZipBarcode::SetBarColor(TColor Value)
{
  FBarColor = Value;
  Invalidate();
}

void TKXZipBarcode::SetBackColor(TColor Value)
{
  FBackColor = Value;
  Invalidate();
}

void TKXZipBarcode::SetTransparent(bool Value)
{
  FTransparent = Value;
  Invalidate();
}

void TKXZipBarcode::TakeFieldValue(const QString& Text)
{
  const QString digits = DigitsOf(Text);
  if (Text.trimmed().isEmpty())
    SetZipCode(QStringLiteral("900000"));
  else if (digits.size() == 5)
    SetZipCode(QLatin1Char('9') + digits);
  else if (digits.size() == 6)
    SetZipCode(digits);
  else
    SetStoredZipCode({});
}

bool TKXZipBarcode::ShowPropertyEditor(int mode)
{
  TKXZipBarcodeDialogs* Dialogs = Designer().ZipBarcodeDialogs();
  if (Dialogs == nullptr)
    return mode != 1;
  TKXZipBarcodeDialogFields Fields;
  Fields.FieldChk = FDataGubun != TKXDataGubun::dgFixed;
  const QString Code = ZipCode();
  // A five-digit code is kept behind a leading 9; the box shows the five.
  const QString Shown = Code == QLatin1String("000000")     ? QStringLiteral("00000")
                        : Code.startsWith(QLatin1Char('9')) ? Code.mid(1)
                                                            : Code;
  Fields.Code = Shown;
  Fields.FieldNames = FField.FieldNames();
  Fields.FieldName = DataField();
  Fields.BackColor = FBackColor;
  Fields.BarColor = FBarColor;
  Fields.Transparent = FTransparent;
  if (!Dialogs->ShowZipBarcodeInfo(Fields))
    return false;
  SetBackColor(Fields.BackColor);
  SetBarColor(Fields.BarColor);
  SetTransparent(Fields.Transparent);
  if (Fields.FieldChk) {
    FDataGubun = TKXDataGubun::dgField;
    SetDataField(Fields.FieldName);
  } else {
    FDataGubun = TKXDataGubun::dgFixed;
    // The box shows "000000" as five digits: left as it was, the code stays.
    // Any other length than 5 or 6 leaves the code as it was too.
    if (Fields.Code != Shown && Fields.Code.size() == 5)
      SetZipCode(QLatin1Char('9') + Fields.Code);
    else if (Fields.Code != Shown && Fields.Code.size() == 6)
      SetZipCode(Fields.Code);
  }
  Designer().SetModified(true);
  return true;
}

void TKXZipBarcode::FollowRecord(const TDbRecord& Record)
{
  if (FDataGubun != TKXDataGubun::dgField)
    return;
  switch (FField.StateIn(Record)) {
  case TKXBoundField::TState::NoData:
    SetZipCode(QStringLiteral("000000"));
    break;
  case TKXBoundField::TState::Missing:
    SetStoredZipCode({});
    break;
  case TKXBoundField::TState::Bound:
    TakeFieldValue(FField.Value(Record));
    break;
  }
}

void TKXZipBarcode::Print(TKXPPreview& Preview, long double OriginLeft, long double OriginTop, long double ClipAdjX,
                          long double ClipAdjY)
{
  TKXGraphic::Print(Preview, OriginLeft, OriginTop, ClipAdjX, ClipAdjY);
  if (FZipCode.isEmpty())
    return;
  const TPrintPlace place = PrintPlace(OriginLeft, OriginTop, ClipAdjX, ClipAdjY);
  Preview.Canvas().ZipBarCode(place.X, place.Y, place.X2, place.Y2, FZipCode, FBarColor, FBackColor, FTransparent,
                              place.OuterClip, place.InnerClip);
}

namespace {

std::unique_ptr<TKXGraphic> ZipBarcodeFromRecord(const TZipBarcodeRecord& Record, TRecordReadContext& Context)
{
  auto Barcode = std::make_unique<TKXZipBarcode>(Context.Surface);
  ApplyCommonPart(*Barcode, Record.Common, Context);
  Barcode->SetDataGubun(static_cast<TKXDataGubun>(Record.DataGubun));
  Barcode->SetDataField(Record.DataField);
  Barcode->SetStoredZipCode(Record.ZipCode);
  Barcode->SetTransparent(Record.Transparent != 0);
  Barcode->SetBackColor(static_cast<TColor>(Record.BackColor));
  Barcode->SetBarColor(static_cast<TColor>(Record.BarColor));
  Barcode->AfterRead();
  return Barcode;
}

void WriteZipBarcodeRecord(TLittleEndianWriter& Writer, const TKXGraphic& Object)
{
  const auto& Barcode = dynamic_cast<const TKXZipBarcode&>(Object);
  TZipBarcodeRecord Record;
  Record.Common = CommonPartOf(Barcode);
  Record.DataGubun = static_cast<uint8_t>(Barcode.DataGubun());
  Record.DataField = Barcode.DataField();
  Record.ZipCode = Barcode.StoredZipCode();
  Record.Transparent = Barcode.Transparent();
  Record.BackColor = static_cast<uint32_t>(Barcode.BackColor());
  Record.BarColor = static_cast<uint32_t>(Barcode.BarColor());
  Record.Write(Writer, {});
}

} // namespace

const TKXRecordBinding& ZipBarcodeRecordBinding()
{
  static const TKXRecordBinding Row{TObjectType::otZipBarcode,
                                    ReadBoundRecord<TZipBarcodeRecord, ZipBarcodeFromRecord>,
                                    WriteZipBarcodeRecord,
                                    ReadBoundOld6Record<TZipBarcodeRecord, ZipBarcodeFromRecord>,
                                    {},
                                    nullptr};
  return Row;
}
