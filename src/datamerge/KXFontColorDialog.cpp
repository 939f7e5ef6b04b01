#include "datamerge/KXFontColorDialog.h"

#include "platform/KXColorBox.h"
#include "printengine/KXPFontStyles.h"

#include <QDialogButtonBox>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

TKXFontColorDialog::TKXFontColorDialog(QWidget* Parent)
    : QDialog(Parent), dlgFont(new QFontDialog(this)), cbColor(new TKXColorBox(this))
{
  setObjectName(QStringLiteral("dlgFont"));
  setWindowTitle(dlgFont->windowTitle());
  // The font dialog is a part of this window, with this window's buttons.
  dlgFont->setWindowFlags(Qt::Widget);
  dlgFont->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
  cbColor->setObjectName(QStringLiteral("cbColor"));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* colorRow = new QHBoxLayout;
  colorRow->addWidget(new QLabel(QStringLiteral("Color"), this));
  colorRow->addWidget(cbColor);
  colorRow->addStretch(1);
  auto* column = new QVBoxLayout(this);
  column->addWidget(dlgFont, 1);
  column->addLayout(colorRow);
  column->addWidget(buttons);
}

void TKXFontColorDialog::SetFont(const TKXPFont& Font)
{
  dlgFont->setCurrentFont(FontWithFace(QFont(), Font.Name, Font.Size, Font.Style));
  cbColor->SetColorValue(Font.Color);
}

TKXPFont TKXFontColorDialog::Font() const
{
  const QFont chosen = dlgFont->currentFont();
  return TKXPFont{cbColor->ColorValue(), chosen.family(), chosen.pointSize(), FontStylesOf(chosen)};
}

bool ChooseFontWithColor(QWidget* Parent, TKXPFont& Font)
{
  TKXFontColorDialog dialog(Parent);
  dialog.SetFont(Font);
  if (dialog.exec() != QDialog::Accepted)
    return false;
  Font = dialog.Font();
  return true;
}
