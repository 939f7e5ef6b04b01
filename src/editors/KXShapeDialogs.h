#pragma once

#include "document/KXDShapeDialogs.h"

class QWidget;

// The shapes' property dialogs, shown modally over the main window.
class TKXEditorShapeDialogs : public TKXShapeDialogs {
public:
  explicit TKXEditorShapeDialogs(QWidget* Parent) : FParent(Parent) {}

  bool ShowShapeInfo(TKXShapeDialogFields& Fields) override;
  bool ShowGradRectInfo(TKXGradRectDialogFields& Fields) override;
  bool ShowTableInfo(TKXTableDialogFields& Fields) override;

private:
  QWidget* FParent;
};
