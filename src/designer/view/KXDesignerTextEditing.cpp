/*
 * Runs the text box that edits an object's text in place on the surface. Opening it hides the grab
 * handles and stores the caller's callbacks; typing asks Changed for new bounds, and losing or
 * closing the box leads to InPlaceEditorEnded, which runs Ended and shows the handles again. One
 * editor is open at a time.
 */
#include "designer/view/KXDesigner.h"

#include "designer/page/KXDPageEdits.h"
#include "designer/view/KXDGrabHandles.h"
#include "designer/view/KXDMemoBox.h"
#include "document/KXDLabel.h"
#include "platform/Rounding.h"
#include "platform/Units.h"

#include <algorithm>

TKXMemoBox* TKXDesigner::MemoBox() const
{
  return FMemoBox;
}

bool TKXDesigner::InPlaceEditorOpen() const
{
  return !FMemoBox.isNull();
}

void TKXDesigner::OpenInPlaceEditor(const TKXInPlaceEditRequest& Request)
{
  // An editor still open is ended first, while the stored callbacks are still its own.
  CloseInPlaceEditor();
  FPropertyEditing = true;
  for (const auto& Handles : fGrabHandles)
    Handles->SetVisible(false);

  auto* Box = new TKXMemoBox(viewport());
  FMemoBox = Box;
  FInPlaceChanged = Request.Changed;
  FInPlaceEnded = Request.Ended;
  if (Request.Object != nullptr) {
    FPage->Edits().BeginTextEdit(*Request.Object);
    FInPlaceEnded = [this, Ended = Request.Ended] {
      // The caller's ending runs before EndTextEdit, so what it does to the object still falls
      // within the page's text edit.
      if (Ended)
        Ended();
      FPage->Edits().EndTextEdit();
    };
  }
  Box->CtrlASelectsAll = Request.CtrlASelectsAll;
  // The text shows at the size the page shows it at this zoom.
  QFont Shown = Request.Font;
  // A point is 1/72 inch: 12 points at a zoomed 96 pixels per inch give 16 pixels, at 192 give 32.
  const long double Pixels = Request.Font.pointSizeF() * ZoomedPpi(PixelsPerInch(), FZoom) / 72;
  Shown.setPixelSize(std::max(1, static_cast<int>(Round(Pixels))));
  Box->setFont(Shown);
  QPalette Colours = Box->palette();
  Colours.setColor(QPalette::Text, TColorToQColor(Request.FontColor));
  Box->setPalette(Colours);
  Box->setGeometry(Request.Bounds.ToQRect());
  Box->setPlainText(Request.Text);
  if (Request.SelectAll)
    Box->selectAll();
  // Only typing changes the text: the editor's own line breaks would
  // otherwise replace the stored ones the moment it opens.
  connect(Box, &QPlainTextEdit::textChanged, this, [this, Box] {
    if (FInPlaceChanged && FMemoBox == Box)
      Box->setGeometry(FInPlaceChanged(Box->toPlainText()).ToQRect());
  });
  Box->OnExit = [this] { InPlaceEditorEnded(); };
  Box->show();
  Box->setFocus(Qt::OtherFocusReason);
}

void TKXDesigner::CloseInPlaceEditor()
{
  if (FMemoBox)
    InPlaceEditorEnded();
}

void TKXDesigner::InPlaceEditorEnded()
{
  TKXMemoBox* Box = FMemoBox;
  // Cleared before the box is hidden, and OnExit with it, so a loss of focus cannot end the same
  // editor twice.
  FMemoBox = nullptr;
  if (Box != nullptr) {
    Box->OnExit = nullptr;
    Box->hide();
    Box->deleteLater();
  }
  FInPlaceChanged = nullptr;
  // Moved out before it is called, so one editor's ending runs only once.
  const auto Ended = std::move(FInPlaceEnded);
  FInPlaceEnded = nullptr;
  FPropertyEditing = false;
  if (Ended)
    Ended();
  for (const auto& Handles : fGrabHandles)
    Handles->SetVisible(true);
}
