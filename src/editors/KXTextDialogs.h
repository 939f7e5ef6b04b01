#pragma once

#include "document/KXDTextDialogs.h"

class QWidget;

// The text objects' property dialogs, shown modally over the main window.
class TKXEditorTextDialogs : public TKXTextDialogs {
public:
  explicit TKXEditorTextDialogs(QWidget* Parent) : FParent(Parent) {}

  bool ShowLabelInfo(TKXLabelDialogFields& Fields) override;
  bool ShowFxLabelInfo(TKXFxLabelDialogFields& Fields) override;
  bool ShowFieldInfo(TKXFieldDialogFields& Fields) override;
  bool ShowCharacterEdit(TKXCharacterEditFields& Fields) override;
  bool ShowWordArtInfo(TKXWordArtDialogFields& Fields) override;
  bool ShowCustomWordInfo(TKXCustomWordDialogFields& Fields) override;

private:
  QWidget* FParent;
};
