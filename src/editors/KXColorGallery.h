#pragma once

#include "platform/Colors.h"

#include <QWidget>

#include <vector>

class QButtonGroup;
class QGridLayout;
class QLabel;

// The colour gallery of the office suite: a row of theme colours under
// "Theme Colors", five rows of their tints and shades, a row of standard
// colours under "Standard Colors" and the user's own colours under "User
// Colors", shown from the first. A click chooses a swatch.
class TKXColorGallery : public QWidget {
  Q_OBJECT

public:
  explicit TKXColorGallery(QWidget* Parent = nullptr);

  // Every swatch's colour, in the order shown.
  const std::vector<TColor>& Colors() const { return FColors; }
  // The colour chosen last; the first swatch's until one is chosen.
  TColor Color() const { return FColor; }
  // No swatch shows as chosen; the colour stays.
  void Deselect();
  // Adds Color to the user colours, shows their header and chooses it.
  void AddUserColor(TColor Color);

signals:
  void ColorClicked(TColor Color);

private:
  QGridLayout* AddGroup(const char* Name, const QString& Header, int VerticalSpacingPx);
  void AddSwatch(QGridLayout* Group, int Index, TColor Color);

  std::vector<TColor> FColors;
  TColor FColor;
  QButtonGroup* FSwatches;
  QLabel* FUserHeader = nullptr;
  QGridLayout* FUserColors = nullptr;
  int FGlyphSizePx;
};

// The five tints and shades of Color shown under it, lightest first: darker
// colours get lighter tints, the lightest get shades.
std::vector<TColor> AccentColors(TColor Color);
// How the gallery names Color: its standard name, else "$" and six hexadecimal digits.
QString GalleryColorCaption(TColor Color);
