#include "editors/UGradRectInfo.h"

#include "common/KXLanguageResource.h"
#include "editors/KXDialogControls.h"
#include "platform/KXColorBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include <algorithm>
#include <cmath>

TfrmGradRectInfo::TfrmGradRectInfo(QWidget* Parent)
    : QDialog(Parent), cmbStartColor(Named(new TKXColorBox(this), "cmbStartColor")),
      cmbEndColor(Named(new TKXColorBox(this), "cmbEndColor")), cbDirection(Named(new QComboBox(this), "cbDirection")),
      sePrecision(Named(new QSpinBox(this), "sePrecision")),
      cbShowFrame(Named(new QCheckBox(LanguageText(107), this), "cbShowFrame")),
      cmbFrameColor(Named(new TKXColorBox(this), "cmbFrameColor")),
      seFrameWidth(Named(new QDoubleSpinBox(this), "seFrameWidth")),
      btnOk(Named(new QPushButton(LanguageText(69), this), "btnOk")),
      btnCancel(Named(new QPushButton(LanguageText(70), this), "btnCancel")),
      Label5(NewCaptionLabel("Label5", 108, this)), Label6(NewCaptionLabel("Label6", 109, this)),
      Label8(NewCaptionLabel("Label8", 110, this))
{
  setObjectName(QStringLiteral("frmGradRectInfo"));
  cmbStartColor->SetColorValue(clWindowText);
  cmbEndColor->SetColorValue(clWhite);
  for (int Text = 202; Text <= 205; ++Text)
    cbDirection->addItem(LanguageText(Text));
  sePrecision->setRange(1, 9999);
  sePrecision->setValue(100);
  seFrameWidth->setRange(0, 10);
  seFrameWidth->setDecimals(2);
  seFrameWidth->setSingleStep(0.1);
  seFrameWidth->setValue(0.1);

  auto* Grid = new QGridLayout(this);
  Grid->addWidget(NewCaptionLabel("Label4", 73, this), 0, 0, 1, 3);
  Grid->addWidget(NewCaptionLabel("Label1", 103, this), 1, 0);
  Grid->addWidget(cmbStartColor, 1, 1, 1, 2);
  Grid->addWidget(NewCaptionLabel("Label2", 104, this), 2, 0);
  Grid->addWidget(cmbEndColor, 2, 1, 1, 2);
  Grid->addWidget(NewCaptionLabel("Label3", 105, this), 3, 0);
  Grid->addWidget(cbDirection, 3, 1, 1, 2);
  Grid->addWidget(NewCaptionLabel("Label9", 106, this), 4, 0);
  Grid->addWidget(sePrecision, 4, 1, 1, 2);
  Grid->addWidget(cbShowFrame, 5, 0, 1, 3);
  Grid->addWidget(Label5, 6, 0);
  Grid->addWidget(cmbFrameColor, 6, 1, 1, 2);
  Grid->addWidget(Label6, 7, 0);
  Grid->addWidget(seFrameWidth, 7, 1);
  Grid->addWidget(Label8, 7, 2);
  Grid->addWidget(NewOkCancelButtons(this, btnOk, btnCancel), 8, 0, 1, 3);

  connect(cbShowFrame, &QCheckBox::clicked, this, [this] { ShowFrameControls(); });
  ShowFrameControls();
}

void TfrmGradRectInfo::Load(const TKXGradRectDialogFields& Fields)
{
  setWindowTitle(Fields.Caption);
  cmbStartColor->SetColorValue(Fields.StartColor);
  cmbEndColor->SetColorValue(Fields.EndColor);
  const long double Precision = std::isfinite(Fields.Precision) ? Fields.Precision : 100;
  sePrecision->setValue(
      static_cast<int>(std::clamp<long double>(Precision, sePrecision->minimum(), sePrecision->maximum())));
  cbShowFrame->setChecked(Fields.ShowFrame);
  cmbFrameColor->SetColorValue(Fields.FrameColor);
  FFrameWidth = TKXShownNumber(seFrameWidth, Fields.FrameWidth);
  cbDirection->setCurrentIndex(std::clamp(Fields.Direction, 0, cbDirection->count() - 1));
  ShowFrameControls();
}

void TfrmGradRectInfo::Save(TKXGradRectDialogFields& Fields) const
{
  Fields.StartColor = cmbStartColor->ColorValue();
  Fields.EndColor = cmbEndColor->ColorValue();
  Fields.Precision = sePrecision->value();
  Fields.ShowFrame = cbShowFrame->isChecked();
  Fields.FrameColor = cmbFrameColor->ColorValue();
  Fields.FrameWidth = FFrameWidth.Value(seFrameWidth->value());
  Fields.Direction = cbDirection->currentIndex();
}

void TfrmGradRectInfo::ShowFrameControls()
{
  const bool Frame = cbShowFrame->isChecked();
  for (QWidget* Control : std::initializer_list<QWidget*>{Label5, cmbFrameColor, Label6, seFrameWidth, Label8})
    Control->setEnabled(Frame);
  QPalette Colors = seFrameWidth->palette();
  Colors.setColor(QPalette::Base, Frame ? palette().color(QPalette::Base) : QColor(Qt::lightGray));
  seFrameWidth->setPalette(Colors);
}
