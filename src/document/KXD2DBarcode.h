#pragma once

#include "document/KXD2DContent.h"
#include "document/KXDSymbolGraphic.h"
#include "platform/Colors.h"

#include <QString>

#include <array>

class TKXPCanvas;
struct TKXRecordBinding;

// The two-dimensional barcode: a QR Code, DataMatrix or PDF417 symbol of
// typed content or of content built from fields of the current record. It
// keeps its encoded symbol and records it as one printable; content the
// symbology refuses keeps the reason and prints nothing.
class TKX2DBarcode : public TKXSymbolGraphic {
public:
  explicit TKX2DBarcode(TKXDesignSurface& AOwner);

  // "bcQRCode", "bcDataMatrix" or "bcPDF417"; other names count as QR Code.
  const QString& bcType() const { return FbcType; }
  void SetbcType(const QString& Value) { Rendered(FbcType, Value); }
  // The index in the rotation list 0, 90, 180, 270.
  int bcAngle() const { return FbcAngle; }
  void SetbcAngle(int Value) { Restyled(FbcAngle, Value); }
  int bcActivePage() const { return FbcActivePage; }
  void SetbcActivePage(int Value) { FbcActivePage = Value; }
  int bcActiveKind() const { return FbcActiveKind; }
  void SetbcActiveKind(int Value) { FbcActiveKind = Value; }
  const std::array<int, 12>& marrRecCbIndex() const { return FmarrRecCbIndex; }
  void SetmarrRecCbIndex(const std::array<int, 12>& Value) { FmarrRecCbIndex = Value; }
  bool mbFieldChk() const { return FmbFieldChk; }
  void SetmbFieldChk(bool Value) { FmbFieldChk = Value; }

  // The index of bcType in the type list, and the name of an index.
  static int SetBcType(const QString& Value);
  static QString GetBcType(int Index);

  void UpdateBarcode() override;

  // Every mode opens the page's dialog; a new symbol is kept only when the
  // dialog built content for it. Without a dialog a new symbol has none.
  bool ShowPropertyEditor(int mode) override;
  void StartSizing(int x, int y, int HandlePosition) override;
  void CheckShiftState(int& x, int& y) override;
  void Print(TKXPPreview& Preview, long double OriginLeft, long double OriginTop, long double ClipAdjX,
             long double ClipAdjY) override;

protected:
  QString NoRecordsContent() const override;
  QString FieldContent() const override;

private:
  bool KeepsProportions() const { return FbcType != QLatin1String("bcPDF417"); }
  // The names of the fields chosen in the dialog's lists, as the open records list them.
  T2DFieldChoice ChosenFields() const;

  QString FbcType;
  int FbcAngle = 0;
  int FbcActivePage = 0;
  int FbcActiveKind = 0;
  std::array<int, 12> FmarrRecCbIndex{};
  bool FmbFieldChk = false;
};

// How two-dimensional barcodes are stored; version-6 streams hold the current record.
const TKXRecordBinding& Barcode2DRecordBinding();
