#include "editors/ULabelInfo.h"

#include "common/KXLanguageResource.h"
#include "document/KXDTextDialogs.h"
#include "editors/KXDialogControls.h"
#include "editors/KXTextLayoutControls.h"
#include "platform/KXColorBox.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

TfrmLabelInfo::TfrmLabelInfo(QWidget* Parent)
    : QDialog(Parent), dlgFont(new QFontDialog(this)), btnFont(new QPushButton(LanguageText(72), this)),
      cmbBGColor(new TKXColorBox(this)), cbTransparency(new QCheckBox(LanguageText(87), this)),
      btnOk(new QPushButton(LanguageText(69), this)), btnCancel(new QPushButton(LanguageText(70), this))
{
  setObjectName(QStringLiteral("frmLabelInfo"));
  dlgFont->setObjectName(QStringLiteral("dlgFont"));
  btnFont->setObjectName(QStringLiteral("btnFont"));
  cmbBGColor->setObjectName(QStringLiteral("cmbBGColor"));
  cbTransparency->setObjectName(QStringLiteral("cbTransparency"));
  btnOk->setObjectName(QStringLiteral("btnOk"));
  btnCancel->setObjectName(QStringLiteral("btnCancel"));

  auto* Grid = new QGridLayout(this);
  Grid->addWidget(btnFont, 0, 0);
  auto* Label3 = new QLabel(LanguageText(62), this);
  Label3->setObjectName(QStringLiteral("Label3"));
  Grid->addWidget(Label3, 0, 1);
  Grid->addWidget(cmbBGColor, 0, 2);
  Grid->addWidget(cbTransparency, 1, 0, 1, 3);
  Layout = std::make_unique<TKXTextLayoutControls>(this, Grid, 2, 85);
  Grid->addWidget(NewOkCancelButtons(this, btnOk, btnCancel), 6, 0, 1, 3);

  connect(btnFont, &QPushButton::clicked, this, [this] { ChooseFont(dlgFont, FFont); });
  connect(cmbBGColor, &TKXColorBox::ColorChosen, cbTransparency, [this] { cbTransparency->setChecked(false); });
}

TfrmLabelInfo::~TfrmLabelInfo() = default;

void TfrmLabelInfo::Load(const TKXLabelDialogFields& Fields)
{
  setWindowTitle(Fields.Caption);
  FFont = Fields.Font;
  cmbBGColor->SetColorValue(Fields.BackColor);
  cbTransparency->setChecked(Fields.Transparency);
  Layout->Load(Fields);
}

void TfrmLabelInfo::Save(TKXLabelDialogFields& Fields) const
{
  Layout->Save(Fields);
  Fields.Transparency = cbTransparency->isChecked();
  Fields.BackColor = cmbBGColor->ColorValue();
  Fields.Font = FFont;
}
