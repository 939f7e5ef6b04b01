#include "editors/KXTextLayoutControls.h"

#include "common/KXLanguageResource.h"
#include "common/KXNamed.h"
#include "document/KXDTextDialogs.h"
#include "editors/KXRadioGroup.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>

namespace {

QLabel* NamedLabel(QWidget* Parent, const char* Name, int Text)
{
  return Named(new QLabel(LanguageText(Text), Parent), Name);
}

} // namespace

TKXTextLayoutControls::TKXTextLayoutControls(QWidget* Parent, QGridLayout* Grid, int Row, int WrapCaption)
    : rgAlignment(new TKXRadioGroup(LanguageText(97), {LanguageText(82), LanguageText(83), LanguageText(84)}, Parent)),
      rgLayout(new TKXRadioGroup(LanguageText(98), {LanguageText(99), LanguageText(100), LanguageText(101)}, Parent)),
      cbWordWrapGubun(new QComboBox(Parent)), cbWordWrapBase(new QComboBox(Parent)),
      seRowDist(new QDoubleSpinBox(Parent))
{
  rgAlignment->setObjectName(QStringLiteral("rgAlignment"));
  rgLayout->setObjectName(QStringLiteral("rgLayout"));
  cbWordWrapGubun->setObjectName(QStringLiteral("cbWordWrapGubun"));
  cbWordWrapBase->setObjectName(QStringLiteral("cbWordWrapBase"));
  seRowDist->setObjectName(QStringLiteral("seRowDist"));
  cbWordWrapGubun->addItems({LanguageText(170), LanguageText(171)});
  cbWordWrapBase->addItems({LanguageText(172), LanguageText(173)});
  // Hundredths, so a spacing of 1.5 mm comes back as it went in.
  seRowDist->setDecimals(2);
  seRowDist->setRange(-9999.99, 9999.99);
  seRowDist->setSingleStep(0.1);

  Grid->addWidget(rgAlignment, Row, 0, 1, 3);
  Grid->addWidget(rgLayout, Row + 1, 0, 1, 3);
  Grid->addWidget(NamedLabel(Parent, "Label2", WrapCaption), Row + 2, 0);
  Grid->addWidget(cbWordWrapGubun, Row + 2, 1);
  Grid->addWidget(cbWordWrapBase, Row + 2, 2);
  Grid->addWidget(NamedLabel(Parent, "Label4", 86), Row + 3, 0);
  Grid->addWidget(seRowDist, Row + 3, 1);
}

void TKXTextLayoutControls::Load(const TKXLabelDialogFields& Fields)
{
  rgAlignment->SetItemIndex(Fields.Alignment);
  rgLayout->SetItemIndex(Fields.Layout);
  cbWordWrapGubun->setCurrentIndex(Fields.WordWrapGubun);
  cbWordWrapBase->setCurrentIndex(Fields.WordWrapBase);
  seRowDist->setValue(static_cast<double>(Fields.RowDist));
  FLoadedRowDist = Fields.RowDist;
}

void TKXTextLayoutControls::Save(TKXLabelDialogFields& Fields) const
{
  Fields.Alignment = rgAlignment->ItemIndex();
  Fields.Layout = rgLayout->ItemIndex();
  Fields.WordWrapGubun = cbWordWrapGubun->currentIndex();
  Fields.WordWrapBase = cbWordWrapBase->currentIndex();
  // An untouched box gives back the spacing exactly as it came.
  const bool Untouched = seRowDist->value() == QString::number(static_cast<double>(FLoadedRowDist), 'f', 2).toDouble();
  Fields.RowDist = Untouched ? FLoadedRowDist : seRowDist->value();
}
