#include "editors/UZipBarCode.h"

#include "editors/KXDialogControls.h"
#include "platform/KXColorBox.h"
#include "platform/MessagePresenter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QVBoxLayout>

TfrmZipBarCode::TfrmZipBarCode(QWidget* Parent)
    : QDialog(Parent), rbFixed(Named(new QRadioButton(QStringLiteral("직접입력"), this), "rbFixed")),
      edBarCode(Named(new QLineEdit(this), "edBarCode")),
      rbField(Named(new QRadioButton(QStringLiteral("필드연결"), this), "rbField")),
      cbFields(Named(new QComboBox(this), "cbFields")),
      cbTransparent(Named(new QCheckBox(QStringLiteral("배경투명"), this), "cbTransparent")),
      cmbBackColor(Named(new TKXColorBox(this), "cmbBackColor")),
      cmbBarColor(Named(new TKXColorBox(this), "cmbBarColor")),
      btnOk(Named(new QPushButton(QStringLiteral("확인"), this), "btnOk")),
      btnCancel(Named(new QPushButton(QStringLiteral("취소"), this), "btnCancel"))
{
  setObjectName(QStringLiteral("frmZipBarCode"));
  setWindowTitle(QStringLiteral("우편번호 바코드 등록정보"));
  edBarCode->setMaxLength(6);
  rbFixed->setChecked(true);

  auto* pages = new QTabWidget(this);
  auto* normal = Named(new QWidget(pages), "TabSheetNormal");
  auto* normalForm = new QFormLayout(normal);
  normalForm->addRow(rbFixed);
  normalForm->addRow(QStringLiteral("내용 :"), edBarCode);
  normalForm->addRow(rbField);
  normalForm->addRow(QStringLiteral("필드 :"), cbFields);
  pages->addTab(normal, QStringLiteral("일반"));
  auto* colors = Named(new QWidget(pages), "TabSheetColor");
  auto* colorForm = new QFormLayout(colors);
  colorForm->addRow(cbTransparent);
  colorForm->addRow(QStringLiteral("배경색 :"), cmbBackColor);
  colorForm->addRow(QStringLiteral("바코드 색 :"), cmbBarColor);
  pages->addTab(colors, QStringLiteral("색"));

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pages);
  layout->addWidget(NewOkCancelButtons(this, btnOk, btnCancel));
  for (QRadioButton* source : {rbFixed, rbField})
    connect(source, &QRadioButton::toggled, this, [this] { SourceChanged(); });
  SourceChanged();
}

void TfrmZipBarCode::Load(const TKXZipBarcodeDialogFields& Fields)
{
  FLoadedCode = Fields.Code;
  edBarCode->setText(Fields.Code);
  cbFields->clear();
  cbFields->addItems(Fields.FieldNames);
  cbFields->setCurrentIndex(cbFields->findText(Fields.FieldName));
  rbField->setEnabled(!Fields.FieldNames.isEmpty());
  (Fields.FieldChk && rbField->isEnabled() ? rbField : rbFixed)->setChecked(true);
  cbTransparent->setChecked(Fields.Transparent);
  cmbBackColor->SetColorValue(Fields.BackColor);
  cmbBarColor->SetColorValue(Fields.BarColor);
  SourceChanged();
}

void TfrmZipBarCode::Save(TKXZipBarcodeDialogFields& Fields) const
{
  Fields.FieldChk = rbField->isChecked();
  Fields.Code = edBarCode->text();
  Fields.FieldName = cbFields->currentText();
  Fields.Transparent = cbTransparent->isChecked();
  Fields.BackColor = cmbBackColor->ColorValue();
  Fields.BarColor = cmbBarColor->ColorValue();
}

void TfrmZipBarCode::accept()
{
  static const QRegularExpression PostalDigits(QStringLiteral("^[0-9]{5,6}$"));
  const QString Typed = edBarCode->text();
  if (rbFixed->isChecked() && Typed != FLoadedCode && !PostalDigits.match(Typed).hasMatch()) {
    PresentMessage(this, windowTitle(), QStringLiteral("우편번호는 숫자 5자리 또는 6자리로 입력하십시오."),
                   TMessageIcon::Warning, TMessageButtons::Ok);
    edBarCode->setFocus();
    return;
  }
  QDialog::accept();
}

void TfrmZipBarCode::SourceChanged()
{
  edBarCode->setEnabled(rbFixed->isChecked());
  cbFields->setEnabled(rbField->isChecked());
}
