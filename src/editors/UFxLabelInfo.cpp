#include "editors/UFxLabelInfo.h"

#include "common/KXLanguageResource.h"
#include "document/KXDFxLabel.h"
#include "document/KXDTextDialogs.h"
#include "editors/KXDialogControls.h"
#include "editors/KXRadioGroup.h"
#include "editors/KXTextLayoutControls.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>

#include <array>
#include <limits>

namespace {

struct TFunction {
  const char* ItemText;
  const char* Token;
};

const std::array<TFunction, 9> Functions = {{
    {"Serial number {SERIALNO} : 1, 2, 3, ...", "{SERIALNO}"},
    {"Hexadecimal Serial numbe{HEX-SERIALNO} : 1, 2, 3, ...", "{HEX-SERIALNO}"},
    {"Date1      {DATE:1} : YY-MM-DD", "{DATE:1}"},
    {"Date2      {DATE:2} : YYYY-MM-DD", "{DATE:2}"},
    {"Date3      {DATE:3} : YYYY-MM-DD WEEK", "{DATE:3}"},
    {"Date4-Eng  {DATE:4} : WEEK, MM DD, YYYY", "{DATE:4}"},
    {"Time1      {TIME:1} : HH:MM", "{TIME:1}"},
    {"Time2      {TIME:2} : AM/PM HH:MM", "{TIME:2}"},
    {"Time3      {TIME:3} : HH:MM:SS", "{TIME:3}"},
}};

QSpinBox* NumberBox(QWidget* Parent, const char* Name, int Minimum)
{
  auto* Box = Named(new QSpinBox(Parent), Name);
  Box->setRange(Minimum, std::numeric_limits<int>::max());
  return Box;
}

} // namespace

TfrmFxLabelInfo::TfrmFxLabelInfo(QWidget* Parent)
    : QDialog(Parent), Clock([] { return QDateTime::currentDateTime(); }),
      pcMain(Named(new QTabWidget(this), "pcMain")), edTokenStr(Named(new QLineEdit(this), "edTokenStr")),
      cbFunctions(Named(new QComboBox(this), "cbFunctions")),
      btAdd(Named(new QPushButton(LanguageText(89), this), "btAdd")),
      lbFuncDesc(Named(new QLabel(LanguageText(90), this), "lbFuncDesc")), txtW(NumberBox(this, "txtW", 0)),
      lblCap(Named(new QLabel(LanguageText(91), this), "lblCap")), seFxRepeat(NumberBox(this, "seFxRepeat", 1)),
      Label5(Named(new QLabel(LanguageText(8), this), "Label5")),
      seStartNo(NumberBox(this, "seStartNo", std::numeric_limits<int>::min())),
      seStepNo(NumberBox(this, "seStepNo", std::numeric_limits<int>::min())),
      seEndNo(NumberBox(this, "seEndNo", std::numeric_limits<int>::min())),
      dlgFont(Named(new QFontDialog(this), "dlgFont")),
      btnFont(Named(new QPushButton(LanguageText(72), this), "btnFont")),
      dlgColor(Named(new QColorDialog(this), "dlgColor")),
      btnBgColor(Named(new QPushButton(LanguageText(95), this), "btnBgColor")),
      cbTransparency(Named(new QCheckBox(LanguageText(87), this), "cbTransparency")),
      cbAutoSize(Named(new QCheckBox(LanguageText(184), this), "cbAutoSize")),
      btnOk(Named(new QPushButton(LanguageText(69), this), "btnOk")),
      btnCancel(Named(new QPushButton(LanguageText(70), this), "btnCancel"))
{
  setObjectName(QStringLiteral("frmFxLabelInfo"));
  for (const TFunction& Function : Functions)
    cbFunctions->addItem(QLatin1String(Function.ItemText));
  lbFuncDesc->setStyleSheet(QStringLiteral("color: blue"));
  seEndNo->hide();
  txtW->setMaximum(20);

  auto* Alignment = Named(new QWidget(this), "cxTabSheet2");
  auto* AlignmentGrid = new QGridLayout(Alignment);
  Layout = std::make_unique<TKXTextLayoutControls>(Alignment, AlignmentGrid, 0, 102);
  pcMain->addTab(GeneralPage(), LanguageText(73));
  pcMain->addTab(Alignment, LanguageText(96));

  auto* Main = new QVBoxLayout(this);
  Main->addWidget(pcMain);
  Main->addWidget(NewOkCancelButtons(this, btnOk, btnCancel));

  connect(cbFunctions, &QComboBox::currentIndexChanged, this, &TfrmFxLabelInfo::FunctionChanged);
  connect(btAdd, &QPushButton::clicked, this, &TfrmFxLabelInfo::AddFunction);
  for (QSpinBox* Box : {txtW, seFxRepeat, seStartNo, seStepNo, seEndNo})
    connect(Box, &QSpinBox::valueChanged, this, &TfrmFxLabelInfo::NumbersChanged);
  connect(Layout->seRowDist, &QDoubleSpinBox::valueChanged, this, &TfrmFxLabelInfo::NumbersChanged);
  connect(Layout->rgAlignment, &TKXRadioGroup::Clicked, this, &TfrmFxLabelInfo::AlignmentClicked);
  connect(Layout->rgLayout, &TKXRadioGroup::Clicked, this, &TfrmFxLabelInfo::AlignmentClicked);
  connect(btnFont, &QPushButton::clicked, this, [this] { ChooseFont(dlgFont, FFont); });
  connect(btnBgColor, &QPushButton::clicked, this, &TfrmFxLabelInfo::RunColorDialog);
}

TfrmFxLabelInfo::~TfrmFxLabelInfo() = default;

QWidget* TfrmFxLabelInfo::GeneralPage()
{
  auto* Page = Named(new QWidget(this), "cxTabSheet1");
  auto* Grid = new QGridLayout(Page);
  const auto Caption = [Page](const char* Name, int Text) { return Named(new QLabel(LanguageText(Text), Page), Name); };
  Grid->addWidget(Caption("Label7", 92), 0, 0);
  Grid->addWidget(edTokenStr, 0, 1, 1, 3);
  Grid->addWidget(Caption("Label1", 88), 1, 0);
  Grid->addWidget(cbFunctions, 1, 1, 1, 2);
  Grid->addWidget(btAdd, 1, 3);
  Grid->addWidget(lbFuncDesc, 2, 1, 1, 3);
  Grid->addWidget(lblCap, 3, 0);
  Grid->addWidget(txtW, 3, 1);
  Grid->addWidget(Label5, 3, 2);
  Grid->addWidget(seFxRepeat, 3, 3);
  Grid->addWidget(Caption("Label3", 93), 4, 0);
  Grid->addWidget(Caption("Label11", 48), 5, 0);
  Grid->addWidget(seStartNo, 5, 1);
  Grid->addWidget(Caption("Label15", 49), 5, 2);
  Grid->addWidget(seStepNo, 5, 3);
  Grid->addWidget(seEndNo, 6, 1);
  Grid->addWidget(Caption("Label6", 94), 7, 0);
  Grid->addWidget(btnFont, 7, 1);
  Grid->addWidget(btnBgColor, 7, 2);
  Grid->addWidget(cbTransparency, 8, 1);
  Grid->addWidget(cbAutoSize, 8, 2);
  return Page;
}

void TfrmFxLabelInfo::Load(const TKXFxLabelDialogFields& Fields)
{
  setWindowTitle(Fields.Caption);
  FFont = Fields.Font;
  FColor = Fields.BackColor;
  cbTransparency->setChecked(Fields.Transparency);
  Layout->Load(Fields);
  seStartNo->setValue(Fields.StartNo);
  seEndNo->setValue(Fields.EndNo);
  seStepNo->setValue(Fields.StepNo);
  edTokenStr->setText(Fields.TokenStr);
  txtW->setValue(Fields.NumberWidth);
  seFxRepeat->setValue(Fields.FxRepeat);
}

void TfrmFxLabelInfo::Save(TKXFxLabelDialogFields& Fields) const
{
  Fields.StartNo = seStartNo->value();
  Fields.EndNo = seEndNo->value();
  Fields.StepNo = seStepNo->value();
  Fields.TokenStr = edTokenStr->text();
  Fields.NumberWidth = txtW->value();
  Fields.FxRepeat = seFxRepeat->value();
  Layout->Save(Fields);
  Fields.Transparency = cbTransparency->isChecked();
  Fields.BackColor = FColor;
  Fields.Font = FFont;
}

void TfrmFxLabelInfo::showEvent(QShowEvent* Event)
{
  QDialog::showEvent(Event);
  cbFunctions->setCurrentIndex(0);
  FunctionChanged(0);
  edTokenStr->setFocus();
}

void TfrmFxLabelInfo::FunctionChanged(int Index)
{
  const auto Example = [this](const char* Token) { return TokenizeFx(QLatin1String(Token), 1, 1, Clock(), Locale); };
  QString Text;
  if (Index == 0)
    Text = QStringLiteral("Serial number, Ex) 1, 2, 3, ...");
  else if (Index == 1)
    Text = QStringLiteral("Hexadecimal Serial number, Ex) 1, 2, 3, ...");
  else if (Index >= 2 && Index <= 5)
    Text = QStringLiteral("Date, Ex) ") + Example(Functions.at(Index).Token);
  else if (Index >= 6 && Index <= 8)
    Text = QStringLiteral("Time, Ex) ") + Example(Functions.at(Index).Token);
  lbFuncDesc->setText(Text);
  const bool Serial = Index == 0 || Index == 1;
  txtW->setVisible(Serial);
  lblCap->setVisible(Serial);
  lbFuncDesc->setFixedWidth(Serial ? 248 : 306);
  seFxRepeat->setVisible(Index == 0);
  Label5->setVisible(Index == 0);
}

void TfrmFxLabelInfo::NumbersChanged()
{
  QString Text = QStringLiteral("Serial number, Ex) ");
  for (int No = 1; No <= 3; ++No)
    Text += TokenizeFx(QStringLiteral("{SERIALNO}"), No, txtW->value(), Clock(), Locale) + QStringLiteral(", ");
  lbFuncDesc->setText(Text + QStringLiteral("..."));
}

void TfrmFxLabelInfo::AddFunction()
{
  const int Index = cbFunctions->currentIndex();
  if (Index >= 0 && Index < static_cast<int>(Functions.size()))
    edTokenStr->setText(edTokenStr->text() + QLatin1String(Functions.at(Index).Token));
}

void TfrmFxLabelInfo::AlignmentClicked()
{
  if (Layout->rgAlignment->ItemIndex() != 0)
    cbAutoSize->setChecked(false);
}

void TfrmFxLabelInfo::RunColorDialog()
{
  dlgColor->setCurrentColor(TColorToQColor(FColor));
  if (dlgColor->exec() != QDialog::Accepted)
    return;
  FColor = QColorToTColor(dlgColor->selectedColor());
  cbTransparency->setChecked(false);
}
