#pragma once

#include "platform/Colors.h"

#include <QFont>
#include <QPicture>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QWidget;

// The state of the linear barcode component that renders every barcode of a
// page: what it encodes and how it looks.
struct TKXBarcodeSymbol {
  // Index into the symbology list of the barcode objects (1 is EAN-13).
  int BarcodeType = 1;
  QString Text;
  bool ShowLabels = false;
  bool Transparent = false;
  TColor BackgroundColor = clBlack;
  TColor LinesColor = clBlack;
  // 0, 90, 180 or 270 degrees.
  int Angle = 0;
  bool StartStopLines = true;
  QFont Font = QFont("Arial", 16);
  // The component's size in pixels; the picture is rendered at it.
  QSize SizePx = QSize(268, 136);
};

// Whether the page has a linked data set, and whether it is open.
enum class TKXDataSetState { None, Closed, Open };

// The controls of the barcode dialog that a barcode object fills before the
// dialog opens and reads after it closes with OK.
struct TKXBarcodeDialogFields {
  QString edPrefix;
  QString edSuffix;
  long double seStartNo = 1;
  long double seEndNo = 1;
  long double seStepNo = 1;
  int seNumberWidth = 1;
  bool cbPaddingZero = false;
  // The checked content button: 0 fixed (rbFixed), 1 field (rbField), 2 serial (rbSerial).
  int ContentKind = 0;
  // The chosen field of cbFields.
  QString cbFields;
};

// The current record's text of a field, as a barcode bound to it shows it on
// the page and on paper.
using TKXRecordFieldText = std::function<QString(const QString& FieldName)>;

// The hidden barcode dialog that each design page holds: its component
// renders the page's barcodes, and it opens modally as a barcode's property
// dialog.
class TKXBarcodeService {
public:
  virtual ~TKXBarcodeService() = default;

  virtual TKXBarcodeSymbol& eaBarCode() = 0;
  // The component in its current state as a vector picture of its size.
  virtual QPicture Render() const = 0;

  virtual TKXBarcodeDialogFields& Fields() = 0;
  // Lists FieldNames (without the system columns) for an open data set and
  // selects FieldName; DataGubun is 0 fixed, 1 field, 2 serial. The preview
  // of a chosen field shows what RecordText gives for it.
  virtual void SetFieldList(TKXDataSetState State, const QStringList& FieldNames, const QString& FieldName,
                            int DataGubun, TKXRecordFieldText RecordText) = 0;
  // True when the dialog was closed with OK.
  virtual bool ShowModal() = 0;
};

// Makes the hidden barcode dialog of the page Owner; the object editors provide it.
using TKXBarcodeServiceFactory = std::function<std::unique_ptr<TKXBarcodeService>(QWidget* Owner)>;
