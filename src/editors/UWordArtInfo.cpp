#include "editors/UWordArtInfo.h"

#include "common/KXLanguageResource.h"
#include "document/KXDWordArtDialogs.h"
#include "editors/KXDialogControls.h"
#include "editors/KXRadioGroup.h"
#include "platform/KXColorBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFontDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>

#include <cmath>

namespace {

constexpr int LastDegree = 359;
constexpr int DegreeTick = 10;

QSpinBox* NewDegreesBox(const char* Name, QWidget* Parent)
{
  auto* Box = Named(new QSpinBox(Parent), Name);
  Box->setRange(0, LastDegree);
  return Box;
}

QSlider* NewDegreesSlider(const char* Name, QWidget* Parent)
{
  auto* Slider = Named(new QSlider(Qt::Horizontal, Parent), Name);
  Slider->setRange(0, LastDegree);
  Slider->setTickInterval(DegreeTick);
  Slider->setTickPosition(QSlider::TicksBelow);
  return Slider;
}

QDoubleSpinBox* NewDecimalBox(const char* Name, double Maximum, QWidget* Parent)
{
  auto* Box = Named(new QDoubleSpinBox(Parent), Name);
  Box->setRange(0, Maximum);
  Box->setDecimals(2);
  return Box;
}

// Enabled boxes are white, the others silver.
void ShowBoxColor(QWidget* Box, bool White)
{
  QPalette Palette = Box->palette();
  Palette.setColor(QPalette::Base, White ? Qt::white : TColorToQColor(clSilver));
  Box->setPalette(Palette);
}

} // namespace

TfrmWordArtInfo::TfrmWordArtInfo(QWidget* Parent)
    : QDialog(Parent), edText(Named(new QLineEdit(this), "edText")),
      cbWordartType(Named(new QComboBox(this), "cbWordartType")),
      PageControl1(Named(new QStackedWidget(this), "PageControl1")),
      tsWordArtLine(Named(new QWidget(PageControl1), "tsWordArtLine")),
      tsWordArtArc(Named(new QWidget(PageControl1), "tsWordArtArc")), seAngle(NewDegreesBox("seAngle", tsWordArtLine)),
      slider1(NewDegreesSlider("slider1", tsWordArtLine)),
      rgAlignment(Named(
          new TKXRadioGroup(LanguageText(97), {LanguageText(162), LanguageText(163), LanguageText(164)}, tsWordArtLine),
          "rgAlignment")),
      seRotateAngle(NewDegreesBox("seRotateAngle", tsWordArtArc)), slider2(NewDegreesSlider("slider2", tsWordArtArc)),
      rbCW(Named(new QRadioButton(LanguageText(77), tsWordArtArc), "rbCW")),
      rbCCW(Named(new QRadioButton(LanguageText(78), tsWordArtArc), "rbCCW")),
      cbGuide(Named(new QCheckBox(LanguageText(79), tsWordArtArc), "cbGuide")),
      cbCenterPosition(Named(new QCheckBox(LanguageText(157), tsWordArtArc), "cbCenterPosition")),
      dlgFont(Named(new QFontDialog(this), "dlgFont")),
      btnFont(Named(new QPushButton(LanguageText(72), this), "btnFont")),
      cbShowShadow(Named(new QCheckBox(LanguageText(158), this), "cbShowShadow")),
      btnColor1(Named(new TKXColorBox(this), "btnColor1")), seShadowAngle(NewDecimalBox("seShadowAngle", 360, this)),
      seShadowDistance(NewDecimalBox("seShadowDistance", 150, this)),
      cbShadow3D(Named(new QCheckBox(LanguageText(160), this), "cbShadow3D")),
      btnColor2(Named(new TKXColorBox(this), "btnColor2")), seTotal3DStep(Named(new QSpinBox(this), "seTotal3DStep")),
      btnOk(Named(new QPushButton(LanguageText(69), this), "btnOk")),
      btnCancel(Named(new QPushButton(LanguageText(70), this), "btnCancel")),
      cxLabel6(NewCaptionLabel("cxLabel6", 61, this)), cxLabel7(NewCaptionLabel("cxLabel7", 75, this)),
      cxLabel8(NewCaptionLabel("cxLabel8", 159, this)), cxLabel9(NewCaptionLabel("cxLabel9", 61, this)),
      cxLabel10(NewCaptionLabel("cxLabel10", 161, this))
{
  setObjectName(QStringLiteral("frmWordArtInfo"));
  cbWordartType->addItems({LanguageText(73), LanguageText(74)});
  seTotal3DStep->setRange(0, 100);
  cbGuide->setChecked(true);
  cbCenterPosition->setChecked(true);

  auto* Line = new QGridLayout(tsWordArtLine);
  Line->addWidget(NewCaptionLabel("cxLabel3", 75, tsWordArtLine), 0, 0);
  Line->addWidget(seAngle, 0, 1);
  Line->addWidget(slider1, 1, 0, 1, 2);
  Line->addWidget(rgAlignment, 2, 0, 1, 2);
  auto* Arc = new QGridLayout(tsWordArtArc);
  Arc->addWidget(NewCaptionLabel("cxLabel4", 156, tsWordArtArc), 0, 0);
  Arc->addWidget(seRotateAngle, 0, 1);
  Arc->addWidget(slider2, 1, 0, 1, 2);
  Arc->addWidget(NewCaptionLabel("cxLabel5", 76, tsWordArtArc), 2, 0);
  Arc->addWidget(rbCW, 3, 0);
  Arc->addWidget(rbCCW, 3, 1);
  Arc->addWidget(cbGuide, 4, 0);
  Arc->addWidget(cbCenterPosition, 4, 1);
  PageControl1->addWidget(tsWordArtLine);
  PageControl1->addWidget(tsWordArtArc);

  auto* Grid = new QGridLayout(this);
  Grid->addWidget(NewCaptionLabel("cxLabel1", 43, this), 0, 0);
  Grid->addWidget(edText, 0, 1, 1, 3);
  Grid->addWidget(NewCaptionLabel("cxLabel2", 155, this), 1, 0);
  Grid->addWidget(cbWordartType, 1, 1);
  Grid->addWidget(btnFont, 1, 3);
  Grid->addWidget(PageControl1, 2, 0, 1, 4);
  Grid->addWidget(cbShowShadow, 3, 0);
  Grid->addWidget(cxLabel6, 3, 1);
  Grid->addWidget(btnColor1, 3, 2);
  Grid->addWidget(cxLabel7, 4, 1);
  Grid->addWidget(seShadowAngle, 4, 2);
  Grid->addWidget(cxLabel8, 5, 1);
  Grid->addWidget(seShadowDistance, 5, 2);
  Grid->addWidget(cbShadow3D, 6, 0);
  Grid->addWidget(cxLabel9, 6, 1);
  Grid->addWidget(btnColor2, 6, 2);
  Grid->addWidget(cxLabel10, 7, 1);
  Grid->addWidget(seTotal3DStep, 7, 2);
  Grid->addWidget(NewOkCancelButtons(this, btnOk, btnCancel), 8, 0, 1, 4);

  PairAngle(seAngle, slider1);
  PairAngle(seRotateAngle, slider2);
  connect(cbWordartType, &QComboBox::currentIndexChanged, PageControl1, &QStackedWidget::setCurrentIndex);
  connect(cbShowShadow, &QCheckBox::toggled, this, [this] { ShadowChanged(); });
  connect(cbShadow3D, &QCheckBox::toggled, this, [this] { Shadow3DChanged(); });
  connect(btnFont, &QPushButton::clicked, this, [this] { ChooseFont(dlgFont, FFont); });
}

void TfrmWordArtInfo::PairAngle(QSpinBox* Box, QSlider* Slider)
{
  connect(Box, &QSpinBox::valueChanged, this, [this, Slider](int Value) {
    AssignValue = false;
    Slider->setValue(Value);
    AssignValue = true;
  });
  connect(Slider, &QSlider::valueChanged, this, [this, Box](int Value) {
    if (AssignValue)
      Box->setValue(Value);
  });
}

void TfrmWordArtInfo::ShadowChanged()
{
  const bool On = cbShowShadow->isChecked();
  for (QWidget* Control : std::initializer_list<QWidget*>{btnColor1, seShadowAngle, seShadowDistance, cxLabel6,
                                                          cxLabel7, cxLabel8, cbShadow3D})
    Control->setEnabled(On);
  ShowBoxColor(seShadowAngle, On);
  ShowBoxColor(seShadowDistance, On);
  Shadow3DChanged();
}

void TfrmWordArtInfo::Shadow3DChanged()
{
  const bool On = cbShadow3D->isEnabled() && cbShadow3D->isChecked();
  for (QWidget* Control : std::initializer_list<QWidget*>{btnColor2, seTotal3DStep, cxLabel9, cxLabel10})
    Control->setEnabled(On);
  ShowBoxColor(seTotal3DStep, On);
}

void TfrmWordArtInfo::Load(const TKXWordArtDialogFields& Fields)
{
  setWindowTitle(Fields.Caption);
  edText->setText(Fields.Text);
  cbWordartType->setCurrentIndex(Fields.WordartType == 1 ? 1 : 0);
  FFont = Fields.Font;
  rgAlignment->SetItemIndex(Fields.Alignment);
  seAngle->setValue(Fields.Angle);
  seRotateAngle->setValue(Fields.RotateAngle);
  (Fields.Clockwise ? rbCW : rbCCW)->setChecked(true);
  cbGuide->setChecked(Fields.ShowGuide);
  cbShowShadow->setChecked(Fields.ShowShadow);
  btnColor1->SetColorValue(Fields.ShadowColor);
  seShadowAngle->setValue(Fields.ShadowAngle);
  seShadowDistance->setValue(Fields.ShadowDistance);
  cbShadow3D->setChecked(Fields.Shadow3D);
  btnColor2->SetColorValue(Fields.Shadow3DColor);
  seTotal3DStep->setValue(Fields.Total3DStep);
  // The sliders, the page and the enabled states follow what was loaded.
  slider1->setValue(seAngle->value());
  slider2->setValue(seRotateAngle->value());
  PageControl1->setCurrentIndex(cbWordartType->currentIndex());
  ShadowChanged();
}

void TfrmWordArtInfo::Save(TKXWordArtDialogFields& Fields) const
{
  Fields.Text = edText->text();
  Fields.WordartType = cbWordartType->currentIndex();
  Fields.Alignment = rgAlignment->ItemIndex();
  Fields.Font = FFont;
  Fields.Angle = seAngle->value();
  Fields.RotateAngle = seRotateAngle->value();
  Fields.Clockwise = rbCW->isChecked();
  Fields.ShowGuide = cbGuide->isChecked();
  Fields.ShowShadow = cbShowShadow->isChecked();
  Fields.ShadowColor = btnColor1->ColorValue();
  Fields.ShadowAngle = seShadowAngle->value();
  Fields.ShadowDistance = seShadowDistance->value();
  Fields.Shadow3D = cbShadow3D->isChecked();
  Fields.Shadow3DColor = btnColor2->ColorValue();
  Fields.Total3DStep = seTotal3DStep->value();
}
