#pragma once

#include "shell/KXCommandHost.h"

#include <QObject>

#include <cstdint>

class QAction;
class TKXCustomLabel;
class TKXDesigner;
class TKXGraphic;
class TKXImage;
struct TMainControls;
enum class TObjectType : uint8_t;

// What the insertion tools ask besides: the page they put objects on.
class TKXDrawingToolsHost : public virtual TKXCommandHost {
public:
  // None without a page.
  virtual TKXDesigner* CurrentDesigner() const = 0;
};

// The insertion tools of the ribbon and the insert panel: choosing a tool puts
// a new object of its kind on the current page, sized and placed for its label.
class TKXDrawingTools : public QObject {
  Q_OBJECT
public:
  // Gives every tool control its Tag and kind and connects them, and the
  // special-character command.
  TKXDrawingTools(TKXDrawingToolsHost& Host, TMainControls& Controls, QAction& SpecialCharacter);

  // Sender is a tool control carrying its Tag.
  void DrawToolSelected(QObject* Sender);
  // The current page can make an object of the kind.
  bool ObjectKindAvailable(TObjectType Kind) const;
  // A new picture at least as wide as the label is taken at its width.
  void FitNewPictureToLabel(TKXImage& Picture);
  // The surface chose a tool itself: its controls show it.
  void KXDesignerAfterDrawObjectTypeChange(TKXDesigner* Sender, TObjectType ObjectType);

private:
  void AddNewKXObjects(int X, int Y, int Bottom, int Right);
  // The vertical-string tool: a narrow label of one letter a line.
  void btnHeightLabelClick();
  // The special-character window for the one selected plain text; messages
  // 15, 73 and 74 say when the selection is not that.
  void lbtnSpecialCharacterClick();
  // Shrinks Object evenly and moves it until it lies inside the current label;
  // true when it changed.
  bool KeepInsideLabel(TKXGraphic& Object);
  // Presses the tool controls of the kind and releases the others.
  void ShowDrawTool(TObjectType Kind);
  // A new text takes the font for new texts, wraps and is sized by hand.
  void StartNewText(TKXDesigner& Designer, TKXCustomLabel& Text) const;
  // In single-draw mode the surface goes back to the selection tool.
  static void ReturnToSelectionTool(TKXDesigner& Designer);

  TKXDrawingToolsHost& FHost;
  TMainControls& FControls;
  // Off while the tools follow a tool the surface chose itself.
  bool FToolTakenBySurface = true;
};
