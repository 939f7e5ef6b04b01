/*
 * Lets the page's undo reach the design surface: it reads and restores the selection and the
 * strip's label pictures, removes undone objects, repaints and passes step changes to the host.
 */
#include "designer/view/KXDesignerUndo.h"

#include "designer/view/KXDesigner.h"

std::vector<TObjectOrGroup> TKXDesignerUndoView::UndoSelection() const
{
  return FDesigner.SelectedObjects();
}

void TKXDesignerUndoView::SelectRestored(const std::vector<TKXGraphic*>& Objects)
{
  FDesigner.UnselectAll();
  for (TKXGraphic* Object : Objects)
    FDesigner.AddSelectedObject(Object);
}

void TKXDesignerUndoView::ReleaseUndone(TKXGraphic* Object)
{
  // The selection is emptied first, so that no entry or handle still points to the object when it
  // is deleted.
  FDesigner.UnselectAll();
  FDesigner.DeleteObject(Object);
}

QImage TKXDesignerUndoView::LabelPicture(int LabelNo) const
{
  const std::vector<QImage>& Pictures = FDesigner.LabelImages().LabelImage;
  // A label number past the end of the list gives a null image; PutBackLabelPicture ignores such a
  // number.
  return LabelNo < static_cast<int>(Pictures.size()) ? Pictures[static_cast<size_t>(LabelNo)] : QImage();
}

void TKXDesignerUndoView::PutBackLabelPicture(int LabelNo, const QImage& Picture)
{
  std::vector<QImage>& Pictures = FDesigner.LabelImages().LabelImage;
  if (LabelNo < static_cast<int>(Pictures.size()))
    Pictures[static_cast<size_t>(LabelNo)] = Picture;
}

void TKXDesignerUndoView::UndoApplied()
{
  FDesigner.UpdateScrollRange();
  FDesigner.viewport()->update();
}

void TKXDesignerUndoView::UndoInfoChanged(const TKXUndoSteps& Steps)
{
  if (FDesigner.Events().AfterUndoInfoChange)
    FDesigner.Events().AfterUndoInfoChange(&FDesigner, Steps, Steps.Count());
}
