#include "editors/UFieldInfo.h"

#include "common/KXLanguageResource.h"
#include "document/KXDTextDialogs.h"
#include "editors/KXDialogControls.h"
#include "editors/KXRadioGroup.h"
#include "editors/KXTextLayoutControls.h"
#include "platform/KXColorBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

TfrmFieldInfo::TfrmFieldInfo(QWidget* Parent)
    : QDialog(Parent), cbFields(Named(new QComboBox(this), "cbFields")),
      dlgFont(Named(new QFontDialog(this), "dlgFont")),
      btnFont(Named(new QPushButton(LanguageText(72), this), "btnFont")),
      cmbBackColor(Named(new TKXColorBox(this), "cmbBackColor")),
      cbTransparency(Named(new QCheckBox(LanguageText(87), this), "cbTransparency")),
      btnOk(Named(new QPushButton(LanguageText(69), this), "btnOk")),
      btnCancel(Named(new QPushButton(LanguageText(70), this), "btnCancel"))
{
  setObjectName(QStringLiteral("frmFieldInfo"));
  auto* Grid = new QGridLayout(this);
  Grid->addWidget(NewCaptionLabel("Label1", 80, this), 0, 0);
  Grid->addWidget(cbFields, 0, 1, 1, 2);
  Grid->addWidget(btnFont, 1, 0);
  Grid->addWidget(NewCaptionLabel("Label4", 62, this), 1, 1);
  Grid->addWidget(cmbBackColor, 1, 2);
  Grid->addWidget(cbTransparency, 2, 0, 1, 3);
  Layout = std::make_unique<TKXTextLayoutControls>(this, Grid, 3, 85);
  Layout->rgAlignment->setTitle(LanguageText(81));
  // A field text keeps the vertical placement it has; this dialog offers none.
  Layout->rgLayout->hide();
  Grid->addWidget(NewOkCancelButtons(this, btnOk, btnCancel), 7, 0, 1, 3);

  connect(btnFont, &QPushButton::clicked, this, [this] { ChooseFont(dlgFont, FFont); });
  connect(cmbBackColor, &TKXColorBox::ColorChosen, cbTransparency, [this] { cbTransparency->setChecked(false); });
}

TfrmFieldInfo::~TfrmFieldInfo() = default;

void TfrmFieldInfo::Load(const TKXFieldDialogFields& Fields)
{
  setWindowTitle(Fields.Caption);
  cbFields->clear();
  cbFields->addItems(Fields.FieldNames);
  cbFields->setCurrentIndex(std::max(0, static_cast<int>(Fields.FieldNames.indexOf(Fields.CurrentField))));
  FFont = Fields.Font;
  cmbBackColor->SetColorValue(Fields.BackColor);
  cbTransparency->setChecked(Fields.Transparency);
  Layout->Load(Fields);
}

void TfrmFieldInfo::Save(TKXFieldDialogFields& Fields) const
{
  Fields.CurrentField = cbFields->currentText();
  Layout->Save(Fields);
  Fields.Transparency = cbTransparency->isChecked();
  Fields.BackColor = cmbBackColor->ColorValue();
  Fields.Font = FFont;
}
