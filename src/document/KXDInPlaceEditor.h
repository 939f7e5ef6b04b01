#pragma once

#include "document/KXDGraphicTools.h"

#include <QFont>
#include <QString>

#include <functional>

class TKXGraphic;

// What a text object asks of the editor a view lays over it, so that its
// text is typed on the page.
struct TKXInPlaceEditRequest {
  // The text being edited, so that the view can take the typing back.
  TKXGraphic* Object = nullptr;
  TRect Bounds; // client pixels
  QString Text;
  QFont Font; // at the object's own point size; the view scales it to its zoom
  TColor FontColor = clBlack;
  // The whole text starts selected, so typing replaces it.
  bool SelectAll = false;
  // Ctrl+A selects everything; otherwise the key does nothing.
  bool CtrlASelectsAll = true;
  // Each change of the text; the object answers with the bounds the editor takes.
  std::function<TRect(const QString&)> Changed;
  // Editing ended: the editor lost the focus or was closed.
  std::function<void()> Ended;
};

// The view's in-place text editor. While it is open the page counts as
// having a property editor open and hides the selection's handles.
class TKXInPlaceEditor {
public:
  virtual ~TKXInPlaceEditor() = default;
  virtual void OpenInPlaceEditor(const TKXInPlaceEditRequest& Request) = 0;
  // Ends editing as losing the focus would.
  virtual void CloseInPlaceEditor() = 0;
  virtual bool InPlaceEditorOpen() const = 0;
};
