#pragma once

#include "platform/Colors.h"

#include <QDialog>

class QCheckBox;
class QPushButton;
class TKXColorGallery;

// The background of the character editor's text: transparent or a colour
// from the gallery. Choosing a colour closes the dialog with OK.
class TfrmFillColor : public QDialog {
  Q_OBJECT

public:
  explicit TfrmFillColor(QWidget* Parent = nullptr);

  // The colour chosen in the gallery.
  TColor SelectedColor() const;

  QCheckBox* chkFillBox;
  TKXColorGallery* pnColorSelect;
  QPushButton* btnOk;
  QPushButton* btnCancel;
};
