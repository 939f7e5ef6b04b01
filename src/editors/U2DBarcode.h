#pragma once

#include "document/KXD2DBarcodeDialogs.h"
#include "platform/BarcodeEncoder.h"
#include "printengine/KXPBarcodeDrawer.h"

#include <QDialog>

#include <array>
#include <functional>

class QComboBox;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class TKXBarcodeExportBox;
class TKXColorBox;

// The property dialog of a two-dimensional barcode: the symbology, the typed
// content of a QR Code kind built into the symbol's content, colours and
// rotation, with the symbol previewed as it will print.
class Tfrm2DBarcode : public QDialog {
  Q_OBJECT

public:
  explicit Tfrm2DBarcode(QWidget* Parent = nullptr);

  void Load(const TKX2DBarcodeDialogFields& Fields);
  void Save(TKX2DBarcodeDialogFields& Fields) const;

  // The content last built; empty until the create button builds one.
  const QString& mstr2DBarValue() const { return FContent; }
  // The symbol of the built content, or why it is refused.
  const TBarcodeEncoding& Encoding() const { return FEncoding; }
  // The chosen colours and rotation.
  TKXPBarcodeLook SymbolLook() const;
  // The symbol's size on screen and in exported pictures, turned with it.
  QSize SymbolSizePx() const;

  QComboBox* cb2DBarCodeType;
  QComboBox* cbQRkind;
  QRadioButton* rbFixed;
  QRadioButton* rbField;
  QStackedWidget* pgQRContent;
  QPlainTextEdit* memBarCode;
  QLabel* lbUrlEmail;
  QLineEdit* txtQRUrlEmail;
  QLineEdit* txtSMS;
  QPlainTextEdit* memSMS;
  QLineEdit* txtQRAddName;
  QLineEdit* txtQRAddCompany;
  QLineEdit* txtQRAddAddress;
  QLineEdit* txtQRAddTel1;
  QLineEdit* txtQRAddTel2;
  QLineEdit* txtQRAddEmail;
  QLineEdit* txtQRAddURL;
  QPlainTextEdit* memQRAddNote;
  // The field lists of the data pages, in the order of the object's twelve
  // stored positions.
  QComboBox* cbQRDataText;
  QLabel* lbQRDataUrlEmail;
  QComboBox* cbQRDataUrlEmail;
  QComboBox* cbQRDataSmsNum;
  QComboBox* cbQRDataSmsText;
  QComboBox* cbQRDataAddName;
  QComboBox* cbQRDataAddCompany;
  QComboBox* cbQRDataAddAddr;
  QComboBox* cbQRDataAddTel1;
  QComboBox* cbQRDataAddTel2;
  QComboBox* cbQRDataAddEmail;
  QComboBox* cbQRDataAddUrl;
  QComboBox* cbQRDataAddMemo;
  QPushButton* btnCreateBarCode;
  QPushButton* btnClean;
  QCheckBox* chkBackTrans;
  TKXColorBox* cmbBackColor;
  TKXColorBox* cmbBarColor;
  QComboBox* cmbBarRot;
  TKXBarcodeExportBox* ExportBox;
  QWidget* gbPreview;
  QLabel* lblReason;
  QPushButton* btnOk;
  QPushButton* btnCancel;

private:
  QWidget* NewTextPage();
  QWidget* NewUrlEmailPage();
  QWidget* NewSmsPage();
  QWidget* NewAddressPage(const char* Name, const std::array<QWidget*, 8>& Parts);
  QWidget* NewDataTextPage();
  QWidget* NewDataUrlEmailPage();
  QWidget* NewDataSmsPage();
  std::array<QComboBox*, 12> FieldLists() const;
  void LoadFieldLists(const QStringList& Names, const std::array<int, 12>& Chosen);
  QWidget* NewLookGroup();
  void TypeChanged();
  void KindChanged();
  void CreateContent();
  void ClearInputs();
  void ShowTyped(const QString& Content);
  void SetContent(const QString& Content);
  // What the symbol holds for Content: with field connection the current
  // record's values in place of the field names.
  QString PreviewedContent(const QString& Content) const;
  void ShowSymbol();
  void Confirm();

  QString FContent;
  TBarcodeEncoding FEncoding;
  std::function<QString(const QString&)> FRecordText;
};
