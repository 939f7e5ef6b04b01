#pragma once

#include <QObject>

class TfrmMain;
struct TMainControls;

// The View tab: the panels shown or hidden, the rulers, screen clipping and
// the zoom of the current page with its buttons and slider.
class TKXViewCommands : public QObject {
  Q_OBJECT
public:
  TKXViewCommands(TfrmMain& Main, TMainControls& Controls);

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

  TfrmMain& FMain;
  TMainControls& FControls;
};
