#include "editors/UFillColor.h"

#include "common/KXLanguageResource.h"
#include "editors/KXColorGallery.h"
#include "editors/KXDialogControls.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

TfrmFillColor::TfrmFillColor(QWidget* Parent)
    : QDialog(Parent), chkFillBox(new QCheckBox(LanguageText(87), this)), pnColorSelect(new TKXColorGallery(this)),
      btnOk(new QPushButton(LanguageText(69), this)), btnCancel(new QPushButton(LanguageText(70), this))
{
  setObjectName(QStringLiteral("frmFillColor"));
  setWindowTitle(LanguageText(62));
  chkFillBox->setObjectName(QStringLiteral("chkFillBox"));
  pnColorSelect->setObjectName(QStringLiteral("pnColorSelect"));
  btnOk->setObjectName(QStringLiteral("btnOk"));
  btnCancel->setObjectName(QStringLiteral("btnCancel"));

  auto* Column = new QVBoxLayout(this);
  Column->addWidget(chkFillBox);
  Column->addWidget(pnColorSelect);
  Column->addWidget(NewOkCancelButtons(this, btnOk, btnCancel));

  connect(chkFillBox, &QCheckBox::toggled, pnColorSelect,
          [this](bool Transparent) { pnColorSelect->setEnabled(!Transparent); });
  connect(pnColorSelect, &TKXColorGallery::ColorClicked, btnOk, &QPushButton::click);
}

TColor TfrmFillColor::SelectedColor() const
{
  return pnColorSelect->Color();
}
