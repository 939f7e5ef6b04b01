/*
 * Captures one property of a page object in an undo entry, puts it back later, and keeps the
 * bounded list of undo steps. CapturePropertyInfo and RestorePropertyInfo branch on the tag and
 * the object's class in the same order, so a field filled by one is the field read by the other; a
 * new tag needs a branch in both. The steps name objects by key, so Rename and Forget must follow
 * when a key changes or its object goes.
 */
#include "designer/page/KXDUndo.h"

#include "document/KXDLabel.h"
#include "document/KXDPictureGraphic.h"

#include <algorithm>

namespace {

bool IsTextTag(int Tag)
{
  return Tag == UndoTag::Font || Tag == UndoTag::Alignment || Tag == UndoTag::Layout || Tag == UndoTag::FontColor ||
         Tag == UndoTag::Text;
}

void KeepBounds(const TKXGraphic& Object, TUndoInfo& Info)
{
  Info.ObjLeft = Object.ObjectLeftMM();
  Info.ObjTop = Object.ObjectTopMM();
  Info.ObjWidth = Object.ObjectWidthMM();
  Info.ObjHeight = Object.ObjectHeightMM();
}

} // namespace

bool KeepsProperty(const TKXGraphic& Object, int Tag)
{
  if (Tag == UndoTag::Picture)
    return dynamic_cast<const TKXPictureGraphic*>(&Object) != nullptr;
  // Text tags need a text object; the tags left over, such as Lock or BrushAndPen, apply to every
  // object.
  return !IsTextTag(Tag) || dynamic_cast<const TKXCustomLabel*>(&Object) != nullptr;
}

TUndoInfo CapturePropertyInfo(const TKXGraphic& Object, int Tag)
{
  TUndoInfo Info;
  Info.Tag = Tag;
  if (Tag == UndoTag::Lock) {
    Info.Locked = Object.Lock();
    return Info;
  }
  if (const auto* Image = dynamic_cast<const TKXPictureGraphic*>(&Object); Image && Tag == UndoTag::Picture) {
    Info.Picture = Image->Picture();
    KeepBounds(Object, Info);
    return Info;
  }
  const auto* Text = dynamic_cast<const TKXCustomLabel*>(&Object);
  if (Text != nullptr) {
    switch (Tag) {
    case UndoTag::Font:
      // A larger font may have grown the box.
      Info.Font = Text->Font();
      KeepBounds(Object, Info);
      return Info;
    case UndoTag::Alignment:
      Info.Alignment = Text->Alignment();
      return Info;
    case UndoTag::Layout:
      Info.Layout = Text->Layout();
      return Info;
    case UndoTag::FontColor:
      Info.FontColor = Text->FontColor();
      return Info;
    case UndoTag::TextBackground:
      Info.Transparent = Text->Transparent();
      Info.BrushColor = Text->Color();
      return Info;
    case UndoTag::Text:
      Info.Caption = Text->Caption();
      KeepBounds(Object, Info);
      return Info;
    default:
      break;
    }
  }
  // A text object comes here with BrushAndPen, since its own TextBackground case has returned
  // already. Any other object keeps brush and pen for both tags.
  if (Tag == UndoTag::TextBackground || Tag == UndoTag::BrushAndPen) {
    Info.BrushColor = Object.Brush().Color;
    Info.BrushStyle = Object.Brush().Style;
    Info.PenColor = Object.Pen().Color;
    Info.PenWidthMM = Object.PenWidthMM();
  }
  return Info;
}

bool RestorePropertyInfo(TKXGraphic& Object, const TUndoInfo& Info)
{
  if (Info.Tag == UndoTag::Lock) {
    Object.SetLock(Info.Locked);
    return true;
  }
  if (auto* Image = dynamic_cast<TKXPictureGraphic*>(&Object); Image && Info.Tag == UndoTag::Picture) {
    if (!Info.Picture)
      return false;
    Image->SetPicture(*Info.Picture);
    // The kept box goes on after the picture, so the old geometry stands whatever SetPicture does
    // to the size. The font and caption cases below keep the same order.
    Object.SetObjectBounds(Info.ObjLeft, Info.ObjTop, Info.ObjWidth, Info.ObjHeight);
    return true;
  }
  auto* Text = dynamic_cast<TKXCustomLabel*>(&Object);
  if (Text != nullptr) {
    switch (Info.Tag) {
    case UndoTag::Font:
      if (!Info.Font)
        return false;
      Text->SetFont(*Info.Font);
      Object.SetObjectBounds(Info.ObjLeft, Info.ObjTop, Info.ObjWidth, Info.ObjHeight);
      return true;
    case UndoTag::Alignment:
      Text->SetAlignment(Info.Alignment);
      return true;
    case UndoTag::Layout:
      Text->SetLayout(Info.Layout);
      return true;
    case UndoTag::FontColor:
      Text->SetFontColor(Info.FontColor);
      return true;
    case UndoTag::TextBackground:
      Text->SetColor(Info.BrushColor);
      Text->SetTransparent(Info.Transparent);
      return true;
    case UndoTag::Text:
      Text->SetCaption(Info.Caption);
      Object.SetObjectBounds(Info.ObjLeft, Info.ObjTop, Info.ObjWidth, Info.ObjHeight);
      return true;
    default:
      break;
    }
  } else if (IsTextTag(Info.Tag)) {
    // A text tag on an object that is no text is refused before anything is changed.
    return false;
  }
  if (Info.Tag == UndoTag::TextBackground || Info.Tag == UndoTag::BrushAndPen) {
    Object.SetBrush({Info.BrushColor, Info.BrushStyle});
    // Starts from the object's present pen, because the entry holds only its colour and width; the
    // other pen settings stay.
    TPen Pen = Object.Pen();
    Pen.Color = Info.PenColor;
    Object.SetPen(Pen);
    Object.SetPenWidthMM(Info.PenWidthMM);
  }
  return true;
}

void TKXUndoSteps::SetMaxUndoLevel(int Value)
{
  FMaxUndoLevel = Value;
  CheckMaxUndoLevel();
}

void TKXUndoSteps::Add(std::unique_ptr<TUndoList> Step)
{
  FSteps.push_back(std::move(Step));
  CheckMaxUndoLevel();
}

// Ownership of the step passes to the caller, and the list no longer holds it.
std::unique_ptr<TUndoList> TKXUndoSteps::TakeNewest()
{
  if (FSteps.empty())
    return nullptr;
  std::unique_ptr<TUndoList> Newest = std::move(FSteps.back());
  FSteps.pop_back();
  return Newest;
}

// Undoing a deletion makes a new object under a new key, so older steps that name the old key have
// to be led to the new one, both as single objects and inside key lists.
void TKXUndoSteps::Rename(TObjectKey From, TObjectKey To)
{
  for (auto& Step : FSteps) {
    for (TUndoInfo& Info : Step->UndoInfoList) {
      if (Info.KvnObject == From)
        Info.KvnObject = To;
      std::replace(Info.ObjectList.begin(), Info.ObjectList.end(), From, To);
    }
  }
}

void TKXUndoSteps::Forget(TObjectKey Key)
{
  // Entries that name no single object leave KvnObject at 0, so forgetting key 0 would drop all of
  // those.
  if (Key == 0)
    return;
  for (auto& Step : FSteps) {
    std::erase_if(Step->UndoInfoList, [Key](const TUndoInfo& Info) { return Info.KvnObject == Key; });
    // A deletion whose stream holds the object stays: undoing it brings a
    // new object back, and its other objects keep their place in the list.
  }
  std::erase_if(FSteps, [](const std::unique_ptr<TUndoList>& Step) { return Step->UndoInfoList.empty(); });
}

void TKXUndoSteps::CheckMaxUndoLevel()
{
  // A negative level counts as 0, which keeps no step at all; that is also the level before
  // SetMaxUndoLevel is called. With 12 steps and level 10, the range ends 10 before the end and
  // the two oldest go.
  const size_t Level = static_cast<size_t>(std::max(FMaxUndoLevel, 0));
  if (FSteps.size() > Level)
    FSteps.erase(FSteps.begin(), FSteps.end() - static_cast<std::ptrdiff_t>(Level));
}
