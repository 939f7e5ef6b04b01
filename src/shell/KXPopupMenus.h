#pragma once

#include <QObject>

#include <functional>

class QMenu;
class TfrmMain;
class TKXDesigner;
class TPicture;
struct TMainControls;

// The menus every page shows on a right click: the object menu, the page
// menu and the label strip's menu, with the commands only they offer (object
// information, clip files, saving a picture, moving through the records).
class TKXPopupMenus : public QObject {
  Q_OBJECT
public:
  // Builds the three menus; AddEditItems adds the editing commands the object
  // and page menus share with the ribbon, between their own items.
  TKXPopupMenus(TfrmMain& Main, TMainControls& Controls,
                const std::function<void(QMenu* ObjectMenu, QMenu* DesignerMenu)>& AddEditItems);

  QMenu* ObjectMenu() const { return FObjectMenu; }
  QMenu* DesignerMenu() const { return FDesignerMenu; }
  QMenu* LabelMenu() const { return FLabelMenu; }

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

  TfrmMain& FMain;
  TMainControls& FControls;
  QMenu* FObjectMenu = nullptr;
  QMenu* FDesignerMenu = nullptr;
  QMenu* FLabelMenu = nullptr;
};
