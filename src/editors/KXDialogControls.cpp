/*
 * Small helpers for dialogs: running a font choice, making captions and building the OK and Cancel
 * row.
 */
#include "editors/KXDialogControls.h"

#include "common/KXLanguageResource.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QLabel>
#include <QPushButton>

void ChooseFont(QFontDialog* Dialog, QFont& Font)
{
  Dialog->setCurrentFont(Font);
  // Cancelling leaves Font alone, even if another font was selected meanwhile.
  if (Dialog->exec() == QDialog::Accepted)
    Font = Dialog->selectedFont();
}

QLabel* NewCaptionLabel(const char* Name, int TextId, QWidget* Parent)
{
  return Named(new QLabel(LanguageText(TextId), Parent), Name);
}

QDialogButtonBox* NewOkCancelButtons(QDialog* Dialog, QPushButton* Ok, QPushButton* Cancel)
{
  auto* Buttons = new QDialogButtonBox(Dialog);
  // Return in a box confirms what was typed, whichever button had the focus first.
  Ok->setDefault(true);
  // The box becomes the parent of both buttons and deletes them with itself, and the roles decide
  // which of its signals a click raises.
  Buttons->addButton(Ok, QDialogButtonBox::AcceptRole);
  Buttons->addButton(Cancel, QDialogButtonBox::RejectRole);
  QObject::connect(Buttons, &QDialogButtonBox::accepted, Dialog, &QDialog::accept);
  QObject::connect(Buttons, &QDialogButtonBox::rejected, Dialog, &QDialog::reject);
  return Buttons;
}
