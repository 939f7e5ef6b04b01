#pragma once

#include "common/KXNamed.h"

#include <QDialog>
#include <QString>

class QDialogButtonBox;
class QFont;
class QFontDialog;
class QLabel;
class QPushButton;
class QWidget;

// A named label showing the interface text TextId.
QLabel* NewCaptionLabel(const char* Name, int TextId, QWidget* Parent);

// The OK and Cancel buttons of Dialog in one row that closes it.
QDialogButtonBox* NewOkCancelButtons(QDialog* Dialog, QPushButton* Ok, QPushButton* Cancel);

// Runs Dialog starting from Font; only OK there changes Font.
void ChooseFont(QFontDialog* Dialog, QFont& Font);

// Shows a field-record dialog filled from Fields, modally; on OK Fields take what it holds.
template <typename TDialog, typename TFields> bool RunFieldsDialog(QWidget* Parent, TFields& Fields)
{
  TDialog Dialog(Parent);
  Dialog.Load(Fields);
  if (Dialog.exec() != QDialog::Accepted)
    return false;
  Dialog.Save(Fields);
  return true;
}
