#pragma once

#include "shell/KXCommandHost.h"

#include <QObject>
#include <QString>

#include <functional>

class QAction;
class QMenu;
class TKXDrawingTools;
class TKXGraphic;
class TKXMergeSet;
class TKXPageCommands;
class TKXPictureGraphic;
class TPicture;
struct TMainControls;

// What the pop-up menus ask of the window: its commands by name, the
// selection with the arrangement and picture commands the ribbon has too, and
// the command groups whose items the menus repeat.
class TKXPopupMenusHost : public virtual TKXCommandHost {
public:
  // None without a page.
  virtual TKXDesigner* CurrentDesigner() const = 0;
  virtual TKXPvLabel* CurrentPrvLabel() const = 0;
  virtual QAction* Action(const QString& Name) const = 0;
  virtual TKXMergeSet& MergeSet() const = 0;
  // The selection's first object when it is a design object, else none.
  virtual TKXGraphic* FirstSelectedObject() const = 0;
  virtual void btnBringToFrontClick(QObject* Sender) = 0;
  virtual void btnObjHorzLeftClick(QObject* Sender) = 0;
  // Handles, commands and boxes show the selection after it was arranged.
  virtual void ShowArrangedSelection(TKXDesigner& Designer) = 0;
  virtual void btnImageInfoClick() = 0;
  virtual void EditPicture(TKXDesigner& Designer, TKXPictureGraphic& Image, bool UserFont) = 0;
  virtual QString AskSaveFileName(const QString& Title, const QString& Filter, const QString& DefaultExt,
                                  const QString& Folder, const QString& Proposed) = 0;
  virtual TKXDrawingTools& DrawingTools() = 0;
  virtual TKXPageCommands& PageCommands() = 0;
};

// The menus every page shows on a right click: the object menu, the page
// menu and the label strip's menu, with the commands only they offer (object
// information, clip files, saving a picture, moving through the records).
class TKXPopupMenus : public QObject {
  Q_OBJECT
public:
  // Builds the three menus; AddEditItems adds the editing commands the object
  // and page menus share with the ribbon, between their own items.
  TKXPopupMenus(TKXPopupMenusHost& Main, TMainControls& Controls,
                const std::function<void(QMenu* ObjectMenu, QMenu* DesignerMenu)>& AddEditItems);

  QMenu* ObjectMenu() const { return FObjectMenu; }
  QMenu* DesignerMenu() const { return FDesignerMenu; }
  QMenu* LabelMenu() const { return FLabelMenu; }
  // Closes whichever of the menus shows; its items would act on a design
  // that may be gone.
  void CloseMenus();

private:
  void PMObjectPopup();
  // The object menu's items for the one selected object: its dialog, text
  // editing, centring, saving its picture and moving through the records.
  void AddObjectMenuItems();
  void AddDesignerMenuItems();
  void AddRecordItems(QMenu* Menu, bool OnPageMenu);
  void AddClipFileItems(QMenu* Menu, const char* OpenName, const char* SaveName);
  // A clip file's objects join the page, selected; a damaged file says so.
  void OpenClipFile(TKXDesigner& Designer);
  void SaveClipFile(TKXDesigner& Designer);
  void ShowObjectMenuItems();
  void miRegInfoClick(int Tag);
  void miLabelExtendVHCenterClick();
  // Writes the picture's own bytes to a file the user names.
  void SavePictureToFile(const TPicture& Picture);
  // The picture's size in pixels in a small window; message 77 without a picture.
  void ShowPictureSize(const TPicture& Picture);
  void pmEditPopup();

  // The main window, as far as these commands see it.
  TKXPopupMenusHost& FMain;
  TMainControls& FControls;
  QMenu* FObjectMenu = nullptr;
  QMenu* FDesignerMenu = nullptr;
  QMenu* FLabelMenu = nullptr;
};
