#pragma once

#include "common/KXBarcodeService.h"
#include "platform/BarcodeEncoder.h"

#include <QDialog>
#include <QPointer>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class TKXBarcodeExportBox;

// The component size a text gives when it is set (in pixels): Code 128 grows
// with its text, long Code 39 and ISBN texts take the long size.
QSize BarcodeComponentSize(const QString& TypeName, const QString& Text, int Angle, QSize Current);

// The barcode dialog of a page: hidden for the page's life, it holds the
// linear barcode component whose settings the page's barcodes load, and opens
// modally as their property dialog.
class TfrmBarCode : public QDialog, public TKXBarcodeService {
  Q_OBJECT

public:
  explicit TfrmBarCode(QWidget* Owner);

  TKXBarcodeSymbol& eaBarCode() override { return FComponent; }
  QPicture Render() const override;
  TKXBarcodeDialogFields& Fields() override { return FFields; }
  void SetFieldList(TKXDataSetState State, const QStringList& FieldNames, const QString& FieldName, int DataGubun,
                    TKXRecordFieldText RecordText) override;
  bool ShowModal() override;

  // The component's symbol as it stands, or why its text is refused.
  TBarcodeEncoding Encoding() const;
  // True while the dialog is shown; the content box drives the component only then.
  bool mbShown = false;
  // Saves the symbol as it stands to a file or the clipboard.
  TKXBarcodeExportBox* ExportBox = nullptr;

private:
  void BuildControls();
  void LoadControls();
  void StoreFields();
  void ContentKindChanged();
  void ComposeSerialText();
  void ShowFieldText();
  void SetComponentText(const QString& Text);
  void TypeChosen(int Index);
  void RotationChosen(int Index);
  void ChooseColor(TColor& Color);
  void ChooseFont();
  void ShowComponent();
  void Confirm();

  // The page the dialog belongs to; it opens over the page's window.
  QPointer<QWidget> FOwner;
  TKXBarcodeSymbol FComponent;
  TKXBarcodeDialogFields FFields;
  bool FFieldsAvailable = false;
  TKXRecordFieldText FRecordText;

  QComboBox* cbBarCodeType = nullptr;
  QRadioButton* rbFixed = nullptr;
  QRadioButton* rbField = nullptr;
  QRadioButton* rbSerial = nullptr;
  QLineEdit* edBarCode = nullptr;
  QComboBox* cbFields = nullptr;
  QLineEdit* edPrefix = nullptr;
  QLineEdit* edSuffix = nullptr;
  QDoubleSpinBox* seStartNo = nullptr;
  QDoubleSpinBox* seStepNo = nullptr;
  QDoubleSpinBox* seEndNo = nullptr;
  QCheckBox* cbPaddingZero = nullptr;
  QSpinBox* seNumberWidth = nullptr;
  QPushButton* BitBtn3 = nullptr;
  QPushButton* cmbBackColor = nullptr;
  QPushButton* cmbBarColor = nullptr;
  QCheckBox* CheckBox1 = nullptr;
  QCheckBox* CheckBox2 = nullptr;
  QCheckBox* CheckBox4 = nullptr;
  QComboBox* cmbBarRot = nullptr;
  QWidget* gbPreview = nullptr;
  QLabel* lblReason = nullptr;
  QPushButton* btnOk = nullptr;
  QPushButton* btnCancel = nullptr;
};
