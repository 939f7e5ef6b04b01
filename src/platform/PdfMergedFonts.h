#pragma once

#include "platform/PdfGlyphFont.h"

#include <QByteArray>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

// The fonts of a document joined from parts Qt's writer wrote, each part
// embedding its own subset of every font it draws with. Every subset of one
// font becomes one font of the document: the glyphs of all parts in one
// program, one widths list and one text map, numbered in the order the
// parts first draw them, so that the document is the same however its parts
// were written. Each part's pages are renumbered to those codes. A font, or
// a part, written otherwise than Qt writes them keeps its own fonts. A part
// of the program's own part writer names instead the glyphs it drew of each
// face by their numbers in the font file; each such face is written once,
// from its file, with the glyphs of every part, and no page is renumbered.
class TPdfMergedFonts {
public:
  // The bytes of a part's object Number, "n 0 obj ... endobj"; empty when the part holds none.
  using TObjectReader = std::function<QByteArray(int Number)>;

  // What becomes of a part's objects.
  struct TPartPlan {
    // The part's fonts drawn with the document's font of the number they map to.
    std::map<int, int> Renumbered;
    // The objects of the part's fonts nothing refers to any more.
    std::set<int> Dropped;
    // The content streams drawn with renumbered codes: each object anew, under its part's number.
    std::map<int, QByteArray> Rewritten;
  };

  TPdfMergedFonts();
  ~TPdfMergedFonts();
  TPdfMergedFonts(const TPdfMergedFonts&) = delete;
  TPdfMergedFonts& operator=(const TPdfMergedFonts&) = delete;

  // Takes the fonts of the part whose pages are Pages, read through Read. A
  // font met for the first time takes the document's numbers from Next on.
  TPartPlan Take(const std::vector<int>& Pages, const TObjectReader& Read, int& Next);
  // Gives each object of every font, "n 0 obj ... endobj", once all parts
  // are taken. Raises EKXError when a face's file can no longer be read.
  void Write(const std::function<void(int Number, const QByteArray& Object)>& Put) const;

private:
  class TFont;
  // A face the program's part writer drew with: its first object, its name and every glyph drawn.
  struct TGlyphFont {
    int First = 0;
    QByteArray Name;
    std::set<int> Glyphs;
  };

  // In the order they were met.
  std::vector<std::unique_ptr<TFont>> FFonts;
  std::map<QByteArray, TFont*> FByName;
  std::map<TPdfGlyphFace, TGlyphFont> FGlyphFonts;
};
