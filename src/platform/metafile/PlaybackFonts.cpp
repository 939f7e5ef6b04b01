#include "platform/metafile/PlaybackFonts.h"

#include "platform/metafile/VisibleArea.h"

#include <cmath>

namespace {

// Pictures drawing programs write use a handful of fonts and sizes.
constexpr std::size_t MaxLoadedFonts = 6;
// What loading a font costs Qt, against a pixel filled, and what each
// writing system of its text adds, for which Qt looks through the system's
// fonts for a fallback face and loads it at the font's size.
constexpr double WorkPerFont = 50'000;
constexpr double WorkPerScript = 16'000'000;

QSet<int> ScriptsOf(const QString& Text)
{
  QSet<int> Scripts;
  for (const QChar Char : Text) {
    const QChar::Script Script = Char.script();
    if (Script != QChar::Script_Common && Script != QChar::Script_Inherited && Script != QChar::Script_Unknown)
      Scripts.insert(Script);
  }
  return Scripts;
}

// How far apart two fonts are: a face of another family or style is further
// than any size of the same one.
double Apart(const QFont& a, const QFont& b)
{
  const bool SameFace = a.family() == b.family() && a.weight() == b.weight() && a.italic() == b.italic();
  return (SameFace ? 0 : 1000) + std::abs(std::log(double(a.pixelSize()) / double(b.pixelSize())));
}

} // namespace

TPlaybackFonts::TLoaded* TPlaybackFonts::NearestHolding(const QFont& Wanted, const QSet<int>& Scripts)
{
  TLoaded* Best = nullptr;
  for (TLoaded& Loaded : FLoaded)
    if (Loaded.Scripts.contains(Scripts) && (!Best || Apart(Loaded.Font, Wanted) < Apart(Best->Font, Wanted)))
      Best = &Loaded;
  return Best;
}

TPlaybackFont TPlaybackFonts::Nearest(const QFont& Wanted, const QString& Text, TVisibleArea& Visible)
{
  const QSet<int> Scripts = ScriptsOf(Text);
  // The first font is what any text of the picture needs.
  if (FLoaded.empty()) {
    FLoaded.push_back({Wanted, Scripts});
    return {Wanted, 1};
  }
  for (TLoaded& Loaded : FLoaded)
    if (Loaded.Font == Wanted) {
      const qsizetype Added = (Scripts - Loaded.Scripts).size();
      if (Added == 0 || Visible.Pay(qint64(double(Added) * WorkPerScript), QRectF())) {
        Loaded.Scripts += Scripts;
        return {Wanted, 1};
      }
    }
  // A font's own writing system comes with it; each further one costs a
  // fallback face.
  const double Cost = WorkPerFont + double(qMax<qsizetype>(0, Scripts.size() - 1)) * WorkPerScript;
  if (FLoaded.size() < MaxLoadedFonts && Visible.Pay(qint64(Cost), QRectF())) {
    FLoaded.push_back({Wanted, Scripts});
    return {Wanted, 1};
  }
  TLoaded* Best = NearestHolding(Wanted, Scripts);
  if (!Best) {
    // No loaded font draws all of the text's writing systems: the nearest
    // one is given their fallback faces, charged even where that spends
    // the budget, so that the text shows and playback ends after it.
    Best = NearestHolding(Wanted, {});
    Visible.Charge(qint64(double((Scripts - Best->Scripts).size()) * WorkPerScript), QRectF());
    Best->Scripts += Scripts;
  }
  QFont Drawn = Best->Font;
  // Lines through the text are the record's own, drawn with the face.
  Drawn.setUnderline(Wanted.underline());
  Drawn.setStrikeOut(Wanted.strikeOut());
  return {Drawn, double(Wanted.pixelSize()) / double(Best->Font.pixelSize())};
}
