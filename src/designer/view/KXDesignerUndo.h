#pragma once

#include "designer/page/KXDPageUndo.h"

class TKXDesigner;

// What the page's undo shows on a design surface: its selection, its strip's
// label pictures, its repaint and the host's event.
class TKXDesignerUndoView : public TKXUndoView {
public:
  explicit TKXDesignerUndoView(TKXDesigner& Designer) : FDesigner(Designer) {}

  std::vector<TObjectOrGroup> UndoSelection() const override;
  void SelectRestored(const std::vector<TKXGraphic*>& Objects) override;
  void ReleaseUndone(TKXGraphic* Object) override;
  QImage LabelPicture(int LabelNo) const override;
  void PutBackLabelPicture(int LabelNo, const QImage& Picture) override;
  void UndoApplied() override;
  void UndoInfoChanged(const TKXUndoSteps& Steps) override;

private:
  TKXDesigner& FDesigner;
};
