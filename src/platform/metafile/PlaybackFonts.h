#pragma once

#include <QFont>
#include <QSet>
#include <QString>

#include <vector>

class TVisibleArea;

// A font to draw text in, and the scale that brings it to the size asked for.
struct TPlaybackFont {
  QFont Font;
  double Scale = 1;
};

// The fonts one playback has loaded. Each new font costs Qt the loading of
// its faces and, for text that mixes writing systems, of a fallback face for
// every system its own face lacks: a picture naming hundreds of fonts and
// sizes would take minutes. A few are loaded, each charged with the writing
// systems drawn in it; past them, or past what the budget pays for, text is
// drawn in the loaded font nearest the one asked for that already draws its
// writing systems, scaled to its size.
class TPlaybackFonts {
public:
  TPlaybackFont Nearest(const QFont& Wanted, const QString& Text, TVisibleArea& Visible);

private:
  struct TLoaded {
    QFont Font;
    QSet<int> Scripts;
  };

  TLoaded* NearestHolding(const QFont& Wanted, const QSet<int>& Scripts);

  std::vector<TLoaded> FLoaded;
};
