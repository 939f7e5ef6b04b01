#pragma once

#include "designer/page/KXDPageModel.h"
#include "platform/Colors.h"
#include "platform/Picture.h"
#include "printengine/KXPSharedTypes.h"

#include <QByteArray>
#include <QFont>
#include <QImage>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

// uoLabels takes back labels of the page whose stored content was replaced;
// uoStock the stock the page had before it took another; uoOrder the
// stacking order of the page's objects.
enum class TUndoOperation : uint8_t { uoCreate, uoDelete, uoPosition, uoProperty, uoLabels, uoStock, uoOrder };

// The property tags a property step keeps.
namespace UndoTag {
constexpr int Font = 10;
constexpr int Alignment = 20;
constexpr int Layout = 30;
constexpr int FontColor = 40;
constexpr int TextBackground = 50;
constexpr int BrushAndPen = 60;
// A text typed in place: its text and box.
constexpr int Text = 70;
// A picture turned, flipped or edited: its pixels and box.
constexpr int Picture = 80;
// An object locked or unlocked.
constexpr int Lock = 90;
} // namespace UndoTag

// One entry of an undo step. Objects are named by the page's key, never by
// their address, so an entry whose object has gone names nothing.
struct TUndoInfo {
  using TObjectKey = TKXPageModel::TObjectKey;

  // A deletion: the deleted selection as an object list stream, and the keys
  // of its objects in the order the stream holds them. A restacking: the
  // keys of every object of the page, bottom first, as they stood before.
  QByteArray ObjectStream;
  std::vector<TObjectKey> ObjectList;
  // The page's repeat of serial numbers, which deleting its last serial text clears.
  TKXFxLabelRepeat FxLabelRepeat;
  TObjectKey KvnObject = 0;
  // A font step kept a font only for a text object.
  std::optional<QFont> Font;
  TColor FontColor = clBlack;
  bool Transparent = false;
  bool Locked = false;
  TColor BrushColor = clWhite;
  TColor PenColor = clBlack;
  // A shape step keeps its fill pattern and line width with the colours, so
  // undoing transparency or a line width takes back what the user changed.
  TBrushStyle BrushStyle = bsSolid;
  long double PenWidthMM = 0;
  QString Caption;
  std::optional<TPicture> Picture;
  // A label's storage before it was replaced: its number, whether it was in
  // use, its file (none when it had none) and its thumbnail.
  int LabelNo = 0;
  bool LabelUsed = false;
  std::optional<QByteArray> LabelFile;
  QImage LabelPicture;
  // The page's stock before it took another.
  std::optional<TKXPageStock> Stock;
  TTextLayout Layout = tlTop;
  TAlignment Alignment = taLeftJustify;
  // Geometry in millimetres, whatever unit the rulers show.
  long double ObjLeft = 0;
  long double ObjTop = 0;
  long double ObjWidth = 0;
  long double ObjHeight = 0;
  // A line's direction with its geometry: a handle dragged across the other
  // end turns the line.
  std::optional<TLineDirection> LineDirection;
  int Tag = 0;
};

// One undo step: its entries and what kind of edit it takes back.
struct TUndoList {
  std::vector<TUndoInfo> UndoInfoList;
  TUndoOperation Operation = TUndoOperation::uoCreate;
};

// Keeps what a property tag covers of an object, and puts it back.
TUndoInfo CapturePropertyInfo(const TKXGraphic& Object, int Tag);
// False for a text entry that kept no font; nothing is changed then.
bool RestorePropertyInfo(TKXGraphic& Object, const TUndoInfo& Info);
// Whether a property tag keeps anything of this kind of object.
bool KeepsProperty(const TKXGraphic& Object, int Tag);

// A page's undo steps, oldest first, bounded by MaxUndoLevel.
class TKXUndoSteps {
public:
  using TObjectKey = TKXPageModel::TObjectKey;

  int Count() const { return static_cast<int>(FSteps.size()); }
  const TUndoList& Step(int Index) const { return *FSteps[static_cast<size_t>(Index)]; }
  int MaxUndoLevel() const { return FMaxUndoLevel; }
  // Stores the level and drops the oldest steps beyond it.
  void SetMaxUndoLevel(int Value);
  // Appends the step, then drops the oldest steps beyond the level.
  void Add(std::unique_ptr<TUndoList> Step);
  // Takes the newest step off the list; none when the list is empty.
  std::unique_ptr<TUndoList> TakeNewest();
  void Clear() { FSteps.clear(); }
  // Every entry that names From names To instead.
  void Rename(TObjectKey From, TObjectKey To);
  // Entries that name Key are dropped, and steps left without entries.
  void Forget(TObjectKey Key);

private:
  void CheckMaxUndoLevel();

  std::vector<std::unique_ptr<TUndoList>> FSteps;
  int FMaxUndoLevel = 0;
};
