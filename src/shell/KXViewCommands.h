#pragma once

#include "shell/KXCommandHost.h"

#include <QObject>

#include <vector>

class QDockWidget;
class QLabel;
struct TMainControls;

// What the view commands ask of the window: its panels, the views of its
// pages and the zoom it keeps for them.
class TKXViewCommandsHost : public virtual TKXCommandHost {
public:
  // None without a page.
  virtual TKXDesigner* CurrentDesigner() const = 0;
  virtual void SetEnabledWhenDifferent(QObject* Control, bool Enabled) = 0;
  virtual QDockWidget* InsertPanel() const = 0;
  virtual QDockWidget* ObjectEditPanel() const = 0;
  virtual QDockWidget* DataPanel() const = 0;
  virtual QLabel* KeyboardState() const = 0;
  // The views of the pages in use, in page order.
  // The surface that shows the page in front.
  virtual TKXDesigner& PageView() const = 0;
  // The page in front is in use, not a deleted page's empty number.
  virtual bool CurrentPageInUse() const = 0;
  // The zoom every page takes when it comes to the front.
  virtual int StateZoom() const = 0;
  virtual void SetStateZoom(int Zoom) = 0;
  // A setting changed that the settings page writes on its Confirm.
  virtual void MarkSettingsChanged() = 0;
};

// The View tab: the panels shown or hidden, the rulers, screen clipping and
// the zoom of the current page with its buttons and slider.
class TKXViewCommands : public QObject {
  Q_OBJECT
public:
  TKXViewCommands(TKXViewCommandsHost& Main, TMainControls& Controls);

  // The view buttons and panels as the settings say.
  void ApplyViewSettings();
  // The current page takes the zoom the window keeps and the buttons show it.
  void ZoomState();

private:
  void lbtnViewLabelObjEditClick(QObject* Sender);
  void lbtnViewZinClick(QObject* Sender);
  void ShowZoomButtons(int Zoom);
  // The insert panel lays its tools in a row along the top or bottom and in
  // a column at the sides.
  void dpnInsertEndDocking(Qt::DockWidgetArea Area);

  // The main window, as far as these commands see it.
  TKXViewCommandsHost& FMain;
  TMainControls& FControls;
};
