#pragma once

#include "printengine/KXPTypes.h"

#include <QDialog>

class QFontDialog;
class TKXColorBox;

// The font choice of the report page: face, size and styles with the font
// dialog, and the colour beside them, as the system's font dialog offers.
class TKXFontColorDialog : public QDialog {
  Q_OBJECT
public:
  explicit TKXFontColorDialog(QWidget* Parent = nullptr);

  void SetFont(const TKXPFont& Font);
  TKXPFont Font() const;

  QFontDialog* dlgFont;
  TKXColorBox* cbColor;
};

// Runs the dialog starting from Font; true, with Font changed, on OK.
bool ChooseFontWithColor(QWidget* Parent, TKXPFont& Font);
