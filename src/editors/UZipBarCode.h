#pragma once

#include "document/KXDZipBarcodeDialogs.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TKXColorBox;

// The property dialog of a postal barcode: the code typed in or the field it
// comes from, and its colours. It shows its own Korean texts.
class TfrmZipBarCode : public QDialog {
  Q_OBJECT

public:
  explicit TfrmZipBarCode(QWidget* Parent = nullptr);

  void Load(const TKXZipBarcodeDialogFields& Fields);
  void Save(TKXZipBarcodeDialogFields& Fields) const;

  QRadioButton* rbFixed;
  QLineEdit* edBarCode;
  QRadioButton* rbField;
  QComboBox* cbFields;
  QCheckBox* cbTransparent;
  TKXColorBox* cmbBackColor;
  TKXColorBox* cmbBarColor;
  QPushButton* btnOk;
  QPushButton* btnCancel;

  // A typed code is taken only with 5 or 6 digits; the code the box opened
  // with is kept as it is.
  void accept() override;

private:
  void SourceChanged();

  QString FLoadedCode;
};
