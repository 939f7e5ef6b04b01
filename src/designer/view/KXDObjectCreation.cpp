/*
 * Makes objects, lets each one's editor or loader fill it, gives it bounds and hands it to the
 * page, which owns it from then on; the raw pointers returned point at the page's objects. Until
 * that hand-over the object sits in a local unique_ptr, so an early return destroys it. Single
 * insertions end in PlaceNewObject, while AddManyObject gathers a whole batch first and places it
 * in one call.
 */
#include "designer/view/KXDObjectCreation.h"

#include "common/KXLanguageResource.h"
#include "designer/page/KXDPageEdits.h"
#include "designer/view/KXDPaintBox.h"
#include "designer/view/KXDPictureInsertion.h"
#include "designer/view/KXDesigner.h"
#include "document/KXDLabel.h"
#include "document/KXDObjectFactory.h"
#include "platform/Rounding.h"
#include "platform/Units.h"
#include "printengine/KXPTableObject.h"

#include <algorithm>

TKXObjectCreation::TKXObjectCreation(TKXDesigner& Designer) : FDesigner(Designer) {}

TKXObjectCreation::~TKXObjectCreation() = default;

std::unique_ptr<TKXGraphic> TKXObjectCreation::CreateObject(TObjectType ot)
{
  // A set FObjectMaker replaces the factory entirely: when it returns null, NewDesignObject is not
  // tried.
  return FObjectMaker ? FObjectMaker(ot) : NewDesignObject(ot, FDesigner.Page());
}

TKXGraphic* TKXObjectCreation::PlaceNewObject(std::unique_ptr<TKXGraphic> Object, bool KeepSelection)
{
  TKXGraphic* Added = FDesigner.Page().Edits().AddObject(std::move(Object));
  if (!KeepSelection)
    FDesigner.UnselectAll();
  FDesigner.AddSelectedObject(Added);
  return Added;
}

TRect TKXObjectCreation::NewTableRect(const TRect& rect) const
{
  // A table whose dialog fixed rows or columns is as large as its grid, centred across the page.
  const TKXTableSettings& Table = FDesigner.Page().TableSettings();
  // One fixed count is enough to leave the drawn rectangle; after that both totals set the size
  // and only rect.Top is kept.
  if (Table.FixedRows <= 0 && Table.FixedCols <= 0)
    return rect;
  const auto Pixels = [this](int Unit, long double Value) {
    return FDesigner.MM2PixelAtZoom(FDesigner.Zoom(), TableUnitToMM(Unit, Value));
  };
  const int RowsPx = Pixels(Table.RowUnit, Table.TotalHeight);
  const int ColsPx = Pixels(Table.ColUnit, Table.TotalWidth);
  const int SurfaceWidth = FDesigner.viewport()->width();
  // On a surface 800 pixels wide, 300 pixels of columns run from (800 - 300) / 2 = 250 to (800 +
  // 300) / 2 = 550. A table wider than the surface gets a negative left edge.
  return TRect{(SurfaceWidth - ColsPx) / 2, rect.Top, (SurfaceWidth + ColsPx) / 2, rect.Top + RowsPx};
}

TKXGraphic* TKXObjectCreation::AddObject(TObjectType ot, const TRect& rect)
{
  auto Object = CreateObject(ot);
  // An object whose editor was cancelled is never placed.
  if (!Object || !Object->ShowPropertyEditor(1))
    return nullptr;
  Object->FIsSized = ot == TObjectType::otImageData;
  // The bounds follow the editor because NewTableRect reads the page's table settings, which must
  // already hold what the dialog fixed.
  Object->SetObjectBounds(ot == TObjectType::otTable ? NewTableRect(rect) : rect);
  // A new text wraps at the width it was given; word art and arcs keep their one line.
  auto* Text = dynamic_cast<TKXCustomLabel*>(Object.get());
  if (Text != nullptr && ot != TObjectType::otWordArt && ot != TObjectType::otCustomWord) {
    // This has to follow SetObjectBounds, since the text is wrapped at the width set there.
    Text->SetAutoSize(false);
    Text->SetWordWrap(true);
    Text->StripWordWrapText();
  }
  return PlaceNewObject(std::move(Object), false);
}

void TKXObjectCreation::AddObject(TObjectType)
{
  FDesigner.SetModified(true);
}

// The unnamed int only selects this overload: its value is not read, and the editor gets 4
// whatever is passed.
TKXGraphic* TKXObjectCreation::AddObject(TObjectType ot, const TRect& rect, int)
{
  auto Object = CreateObject(ot);
  if (!Object || !Object->ShowPropertyEditor(4))
    return nullptr;
  Object->SetObjectBounds(rect);
  return PlaceNewObject(std::move(Object), false);
}

TKXGraphic* TKXObjectCreation::AddObject(TObjectType ot, const QString& FileName)
{
  auto Object = CreateObject(ot);
  TRect Natural;
  if (!Object || !Object->ShowPropertyEditor2(Natural, FileName))
    return nullptr;
  const int Side = FDesigner.Unit2Pixel(60);
  // The editor gives the natural size as the rectangle's right and bottom.
  const long double W = std::max(1, Natural.Right);
  const long double H = std::max(1, Natural.Bottom);
  // The longer side fills the square and the other keeps the proportion: with Side 240, a 400 by
  // 200 picture becomes 240 wide and 240 * 200 / 400 = 120 high.
  const int FitWidth = W >= H ? Side : static_cast<int>(Round(Side * W / H));
  const int FitHeight = W >= H ? static_cast<int>(Round(Side * H / W)) : Side;
  const TRect Outline = FDesigner.Sheet().PaintBox().Bounds();
  const int Left = Outline.Left + (Outline.Width() - FitWidth) / 2;
  const int Top = Outline.Top + (Outline.Height() - FitHeight) / 2;
  Object->SetObjectBounds(TRect{Left, Top, Left + FitWidth, Top + FitHeight});
  return PlaceNewObject(std::move(Object), false);
}

TKXGraphic* TKXObjectCreation::OriginalWmfSize(TObjectType ot, const QString& FileName, const TRect& rect)
{
  auto Object = CreateObject(ot);
  if (!Object || !Object->ShowPropertyEditor4(FileName))
    return nullptr;
  Object->SetObjectBounds2(rect);
  return PlaceNewObject(std::move(Object), false);
}

TKXGraphic* TKXObjectCreation::AddTbaleEdit(TObjectType ot, const TRect& rect)
{
  auto Object = CreateObject(ot);
  if (!Object || !Object->ShowPropertyEditor(1))
    return nullptr;
  Object->SetObjectBounds(rect);
  return PlaceNewObject(std::move(Object), true);
}

void TKXObjectCreation::SetPictureInsertion(std::unique_ptr<TKXPictureInsertion> Value)
{
  FPictureInsertion = std::move(Value);
}

std::vector<TKXGraphic*> TKXObjectCreation::AddManyObject(TObjectType ot, const TRect& Arect)
{
  // The pick methods and LoadPictures use FPictureInsertion without testing it, so this check must
  // stay ahead of them.
  if ((ot != TObjectType::otClipArtN && ot != TObjectType::otImage) || !FPictureInsertion)
    return {};
  // Until the pass succeeds the new objects belong to it alone, so a
  // cancelled dialog or an unreadable picture leaves nothing on the page.
  std::vector<std::unique_ptr<TKXGraphic>> Made;
  const bool Picked = ot == TObjectType::otClipArtN ? PickClipArts(Made) : PickImages(Made);
  if (!Picked || Made.empty())
    return {};
  for (auto& Object : Made) {
    Object->FIsSized = ot == TObjectType::otImage;
    // Every object of the batch gets the same rectangle, so several pictures lie on top of one
    // another.
    Object->SetObjectBounds(Arect);
  }
  const std::vector<TKXGraphic*> Inserted = FDesigner.Page().Edits().AddObjects(std::move(Made));
  // The old selection is cleared once, before the loop; clearing it inside would leave only the
  // last object selected.
  FDesigner.UnselectAll();
  for (TKXGraphic* Object : Inserted)
    FDesigner.AddSelectedObject(Object);
  return Inserted;
}

bool TKXObjectCreation::LoadPictures(TObjectType ot, const QStringList& Files,
                                     std::vector<std::unique_ptr<TKXGraphic>>& Made)
{
  for (const QString& File : Files) {
    if (File.trimmed().isEmpty())
      continue;
    auto Object = CreateObject(ot);
    if (!Object || !FPictureInsertion->LoadPicture(*Object, File))
      return false;
    Made.push_back(std::move(Object));
  }
  return true;
}

bool TKXObjectCreation::PickClipArts(std::vector<std::unique_ptr<TKXGraphic>>& Made)
{
  QStringList Files;
  // The files are loaded only after the browser was confirmed, and a cancel and a failed load both
  // come out as false.
  return FPictureInsertion->ChooseClipArt(LanguageText(9) + LanguageText(15), Files) &&
         LoadPictures(TObjectType::otClipArtN, Files, Made);
}

bool TKXObjectCreation::PickImages(std::vector<std::unique_ptr<TKXGraphic>>& Made)
{
  QStringList Files;
  if (!FPictureInsertion->ChooseImageFiles(Files) || !LoadPictures(TObjectType::otImage, Files, Made))
    return false;
  // The dialog works on plain pointers while Made keeps the ownership, so dropping an entry from
  // Chosen frees nothing yet.
  std::vector<TKXGraphic*> Chosen;
  for (const auto& Object : Made)
    Chosen.push_back(Object.get());
  if (!FPictureInsertion->ShowImageInfo(LanguageText(11) + LanguageText(15), FDesigner.Zoom(), FDesigner.LabelWidth(),
                                        Chosen))
    return false;
  // The dialog may have reordered the pictures or dropped some; those are freed.
  std::vector<std::unique_ptr<TKXGraphic>> Kept;
  for (TKXGraphic* Picture : Chosen) {
    const auto Owned =
        std::find_if(Made.begin(), Made.end(), [Picture](const auto& Own) { return Own.get() == Picture; });
    // With A, B and C in Made and C, A in Chosen, Kept becomes C, A and B is freed when Made is
    // replaced. A moved-out slot holds null, so a pointer listed twice is not found again, and the
    // second test rejects a null entry that matches such a slot.
    if (Owned != Made.end() && *Owned)
      Kept.push_back(std::move(*Owned));
  }
  Made = std::move(Kept);
  return true;
}
