#pragma once

#include "document/KXDBoundField.h"
#include "document/KXDObject.h"
#include "platform/BarcodeEncoder.h"
#include "platform/Colors.h"

// A design object drawn as an encoded barcode symbol: it keeps the symbol of
// its last rendering, or why its content could not be encoded. Its content
// may come from a field of the page's linked records.
class TKXSymbolGraphic : public TKXGraphic {
public:
  explicit TKXSymbolGraphic(TKXDesignSurface& AOwner);

  TKXDataGubun DataGubun() const { return FDataGubun; }
  void SetDataGubun(TKXDataGubun Value) { FDataGubun = Value; }
  const QString& DataField() const { return FField.Name(); }
  // Binds the field; content from fields follows it at once.
  void SetDataField(const QString& Value) { FField.SetName(Value); }
  // Content from fields is taken again from the current record; a field the
  // records lack leaves no symbol, its reason naming the field.
  void DataChange() { FollowRecord(FField.CurrentRecord()); }
  void FollowRecord(const TDbRecord& Record) override;
  // A design just read keeps its stored content until records are open.
  void AfterRead();

  // The symbol of the last rendering; none when its content was refused.
  const TBarcodeSymbolPtr& Symbol() const { return FSymbol; }
  // Why the last rendering's content could not be encoded; empty when it could.
  const QString& RefusalReason() const { return FRefusalReason; }
  // Encodes the content again with the object's settings.
  virtual void UpdateBarcode() = 0;

  // The encoded content and the colours the symbol is drawn in.
  const QString& bcBarCode() const { return FbcBarCode; }
  void SetbcBarCode(const QString& Value) { Rendered(FbcBarCode, Value); }
  bool bcTransparent() const { return FbcTransparent; }
  void SetbcTransparent(bool Value) { Restyled(FbcTransparent, Value); }
  TColor bcBackgroundColor() const { return FbcBackgroundColor; }
  void SetbcBackgroundColor(TColor Value) { Restyled(FbcBackgroundColor, Value); }
  TColor bcLinesColor() const { return FbcLinesColor; }
  void SetbcLinesColor(TColor Value) { Restyled(FbcLinesColor, Value); }

protected:
  void TakeEncoding(const TBarcodeEncoding& Encoding);
  // The content shown while no records are open.
  virtual QString NoRecordsContent() const = 0;
  // The content Record gives; a kind may learn from the records it reads.
  virtual QString FieldContent(const TDbRecord& Record) = 0;
  const TKXBoundField& Field() const { return FField; }
  // A setting the symbol is encoded from, or one only its drawing uses.
  template <typename T> void Rendered(T& Field, const T& Value)
  {
    Field = Value;
    UpdateBarcode();
  }
  template <typename T> void Restyled(T& Field, const T& Value)
  {
    Field = Value;
    Invalidate();
  }

  QString FbcBarCode;
  bool FbcTransparent = false;
  TColor FbcBackgroundColor = clBlack;
  TColor FbcLinesColor = clBlack;

private:
  bool FieldMissing() const;

  TKXDataGubun FDataGubun = TKXDataGubun::dgFixed;
  TKXBoundField FField;
  TBarcodeSymbolPtr FSymbol;
  QString FRefusalReason;
  // What the symbol was last encoded from.
  bool FEncoded = false;
  QString FEncodedContent;
  bool FEncodedMissing = false;
};
