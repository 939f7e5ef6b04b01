#pragma once

#include "document/KXD2DContent.h"
#include "document/KXDSymbolGraphic.h"
#include "platform/Colors.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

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
  // The chosen positions; their names are learnt again from the next open records.
  void SetmarrRecCbIndex(const std::array<int, 12>& Value);
  bool mbFieldChk() const { return FmbFieldChk; }
  void SetmbFieldChk(bool Value) { FmbFieldChk = Value; }

  // The index of bcType in the type list, and the name of an index.
  static int SetBcType(const QString& Value);
  static QString GetBcType(int Index);

  void UpdateBarcode() override;

  // Every mode opens the page's dialog; a new symbol is kept only when the
  // dialog built content for it. Without a dialog a new symbol has none.
  bool ShowPropertyEditor(int mode) override;
  // A QR Code or DataMatrix stays square; a PDF417 stretches.
  TKXSizingRule SizingRule() const override { return KeepsProportions() ? TKXSizingRule::Square : TKXSizingRule::Free; }
  void Print(TKXPPreview& Preview, long double OriginLeft, long double OriginTop, long double ClipAdjX,
             long double ClipAdjY) override;

protected:
  QString NoRecordsContent() const override;
  QString FieldContent(const TDbRecord& Record) override;

private:
  bool KeepsProportions() const { return FbcType != QLatin1String("bcPDF417"); }
  // The names of the fields chosen in the dialog's lists: as the lists held
  // them when the choice was made, else as the design's own records list
  // them at their stored positions, learnt once from Names.
  T2DFieldChoice ChosenFieldsIn(const QStringList& Names);
  // What the current page reads that the records of field names Names lack:
  // a chosen field of another name, or a position beyond their fields.
  QStringList MissingParts(const QStringList& Names, const T2DFieldChoice& Chosen) const;
  // Tells the user once about chosen fields the open records lack, not
  // again for each label while the same fields stay missing.
  void ReportMissingFields(const QStringList& Missing);
  // Takes what the dialog's lists chose from Names, unchosen lists
  // included; only a part whose stored field a list could not show, and
  // which came back unchosen, keeps that field.
  void TakeChosenFields(const QStringList& Names, const std::array<int, 12>& Shown, const std::array<int, 12>& Chosen);

  QString FbcType;
  int FbcAngle = 0;
  int FbcActivePage = 0;
  int FbcActiveKind = 0;
  // A new symbol has no field chosen in any list.
  std::array<int, 12> FmarrRecCbIndex = No2DFieldPositions;
  bool FmbFieldChk = false;
  // The chosen fields by name, kept so that records of another shape never
  // put a different field at a chosen position; a design read from a file
  // learns them from the first records of its own it reads.
  std::optional<T2DFieldChoice> FChosenFields;
  QStringList FReportedMissing;
};

// How two-dimensional barcodes are stored; version-6 streams hold the current record.
const TKXRecordBinding& Barcode2DRecordBinding();
