#pragma once

#include "document/KXDBoundField.h"
#include "document/KXDObject.h"
#include "platform/Colors.h"

#include <QString>

struct TKXRecordBinding;

// The postal barcode: six digits and a check digit as rows of bars of a fixed
// size in millimetres, so the object never stretches.
class TKXZipBarcode : public TKXGraphic {
public:
  explicit TKXZipBarcode(TKXDesignSurface& AOwner);

  TKXDataGubun DataGubun() const { return FDataGubun; }
  void SetDataGubun(TKXDataGubun Value) { FDataGubun = Value; }
  const QString& DataField() const { return FField.Name(); }
  // Binds the field; a field code follows it at once.
  void SetDataField(const QString& Value) { FField.SetName(Value); }
  // The six digits in reading order.
  QString ZipCode() const;
  // Keeps the digits of Value, cut or filled with "0" to six.
  void SetZipCode(const QString& Value);
  // The stored bars: the six digits reversed and the check digit.
  const QString& StoredZipCode() const { return FZipCode; }
  // Takes the stored bars as a design record holds them.
  void SetStoredZipCode(const QString& Value);
  TColor BarColor() const { return FBarColor; }
  void SetBarColor(TColor Value);
  TColor BackColor() const { return FBackColor; }
  void SetBackColor(TColor Value);
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool Value);

  // Takes a record's field value: blank gives 900000, five digits get a
  // leading 9, six are taken as they are; any other count of digits leaves
  // no bars rather than the previous record's code.
  void TakeFieldValue(const QString& Text);
  // A field code takes the current record's value: 000000 while no records
  // are open, no bars while they lack the field.
  void DataChange() { FollowRecord(FField.CurrentRecord()); }
  void FollowRecord(const TDbRecord& Record) override;
  // A design just read keeps its stored content until records are open.
  void AfterRead()
  {
    if (FField.State() != TKXBoundField::TState::NoData)
      DataChange();
  }

  // The postal dialog for every mode; without one a new code is not kept.
  bool ShowPropertyEditor(int mode) override;
  TKXSizingRule SizingRule() const override { return TKXSizingRule::Fixed; }
  bool SizeBy(int, int, const TKXPixelGrid&) override { return false; }
  void SetEqualToLabelSize() override { SetPositionToLabelCenter(); }
  void Print(TKXPPreview& Preview, long double OriginLeft, long double OriginTop, long double ClipAdjX,
             long double ClipAdjY) override;

private:
  TKXDataGubun FDataGubun = TKXDataGubun::dgFixed;
  TKXBoundField FField;
  QString FZipCode;
  TColor FBarColor = clBlack;
  TColor FBackColor = clWhite;
  bool FTransparent = false;
};

// How postal barcodes are stored: the same record in the current and version-6 layouts.
const TKXRecordBinding& ZipBarcodeRecordBinding();
