#include "shell/uMain.h"

#include "common/uCommonMessages.h"
#include "designer/KXDesigner.h"
#include "document/KXDLabel.h"
#include "editors/UJSpecialCharacter.h"

#include <variant>

void TfrmMain::lbtnSpecialCharacterClick()
{
  TKXDesigner* Designer = CurrentDesigner();
  if (Designer == nullptr)
    return;
  const std::vector<TObjectOrGroup>& Selected = Designer->SelectedObjects();
  if (Selected.empty()) {
    ShowCatalogMessage(15, this);
    return;
  }
  if (Selected.size() > 1) {
    ShowCatalogMessage(73, this);
    return;
  }
  TKXGraphic* const* Object = std::get_if<TKXGraphic*>(&Selected.front());
  auto* Text = Object != nullptr ? dynamic_cast<TKXCustomLabel*>(*Object) : nullptr;
  if (Text == nullptr || Text->ObjectType() != TObjectType::otLabel) {
    ShowCatalogMessage(74, this);
    return;
  }
  // Typing in place ends first, so the window adds to the text the page holds.
  Text->ShowPropertyEditor(4);
  Designer->UpdateSelectedObject(Text);
  Designer->setFocus();
  Designer->UnselectAll();
  Designer->AddSelectedObject(Text);
  TfrmJSpecialCharacter Window(this);
  Window.ShowSpeicalFontInput(Designer, Text);
}
