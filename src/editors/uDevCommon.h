#pragma once

#include "platform/Colors.h"

#include <QImage>
#include <QObject>

class QAction;
class QMenu;
class TKXColorGallery;

// An office-style colour picker in a ribbon item's menu: a default-colour
// button, the colour gallery and "Other Colors...", which adds the colour
// chosen in the colour dialog to the user colours.
class TColorPickerController : public QObject {
  Q_OBJECT
public:
  // Fills Menu and starts with the default colour chosen.
  TColorPickerController(QMenu* Menu, TColor ADefaultColor, const QString& ADefaultColorCaption);

  TColor Color() const { return FColor; }
  // Stores Value and reports it, also when it did not change.
  void SetColor(TColor Value);
  TColor DefaultColor() const { return FDefaultColor; }
  // Whether the default-colour button was chosen last.
  bool IsTrans() const { return FIsTrans; }

  TKXColorGallery* Gallery() const { return FGallery; }
  QAction* DefaultColorButton() const { return FDefaultButton; }
  QAction* OtherColorsButton() const { return FOtherColors; }

signals:
  void OnColorChanged(TColorPickerController* Sender);

private:
  void GalleryItemClick(TColor Chosen);
  void DefaultColorClick();
  void OtherColorsClick();

  QMenu* FMenu;
  TKXColorGallery* FGallery;
  QAction* FDefaultButton;
  QAction* FOtherColors;
  TColor FDefaultColor;
  TColor FColor;
  bool FIsTrans = false;
};

// Glyph as a 32-bit image with a bar of Color, fully opaque, over the 14 x 3
// pixels from column 1, row 13: how a ribbon colour button shows its colour.
QImage PaintColorBar(const QImage& Glyph, TColor Color);
