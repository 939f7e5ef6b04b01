#pragma once

#include "platform/Colors.h"

#include <QWidget>

#include <vector>

// A grid of colour swatches; a click chooses one.
class TKXColorGallery : public QWidget {
  Q_OBJECT

public:
  explicit TKXColorGallery(QWidget* Parent = nullptr);

  const std::vector<TColor>& Colors() const { return FColors; }
  // The colour chosen last; the first swatch's until one is chosen.
  TColor Color() const { return FColor; }

signals:
  void ColorClicked(TColor Color);

private:
  std::vector<TColor> FColors;
  TColor FColor;
};
