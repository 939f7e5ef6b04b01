#pragma once

#include "document/KXD2DContent.h"
#include "platform/Colors.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>

// What the two-dimensional barcode dialog shows and gives back.
struct TKX2DBarcodeDialogFields {
  QString Caption;
  int TypeIndex = 0; // 0 QR Code, 1 DataMatrix, 2 PDF417
  int Kind = 0;      // the content kind list's index
  int ActivePage = 0;
  bool FieldChk = false;
  // The content last built with the create button; empty until one is built.
  QString Content;
  bool Transparent = true;
  TColor BackgroundColor = clWhite;
  TColor LinesColor = clBlack;
  int Angle = 0; // index in the rotation list 0, 90, 180, 270
  // The open records' field names; content from fields is offered only with some.
  QStringList FieldNames;
  // The position chosen in each of the twelve field lists; -1 for none.
  std::array<int, 12> RecCbIndex = No2DFieldPositions;
  // The current record's text of a field, so that content from fields is
  // previewed as the page and paper show it.
  std::function<QString(const QString& FieldName)> RecordText;
};

// The property dialog of the two-dimensional barcodes, shown modally; true
// when it was closed with OK, and then Fields hold the chosen values.
class TKX2DBarcodeDialogs {
public:
  virtual ~TKX2DBarcodeDialogs() = default;
  virtual bool Show2DBarcodeInfo(TKX2DBarcodeDialogFields& Fields) = 0;
};
