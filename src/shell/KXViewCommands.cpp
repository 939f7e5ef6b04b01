/*
 * Turns the View tab's actions and slider into changes of panels, ruler, clipping and zoom. Panel
 * actions share one handler and zoom controls another, and each handler tells its case by the
 * sender. The zoom lives in two places, the page and the window's kept value: a zoom command
 * writes both, while ZoomState brings the page in front to the kept one. Both paths end in
 * ShowZoomButtons, which must set the slider silently or it would start another zoom command.
 */
#include "shell/KXViewCommands.h"

#include "designer/view/KXDesigner.h"
#include "platform/Registry.h"
#include "shell/uMainControls.h"
#include "shell/uMainSettings.h"

#include <QAction>
#include <QBoxLayout>
#include <QDockWidget>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSlider>
#include <QStyle>
#include <QTabWidget>

#include <algorithm>
#include <exception>

namespace {

// Limits shared by the zoom commands and the enabling of their buttons, so a button goes grey
// exactly where its command could go no further.
constexpr int MinZoom = 40;
constexpr int MaxZoom = 400;
constexpr int ZoomStep = 30;

// Resets the surface's zoom-time size however the zoom change ends.
class TZoomChange {
public:
  // Takes the size before the zoom changes it, so the object must be made ahead of SetZoom and
  // live until it returns.
  explicit TZoomChange(TKXDesigner& Designer) : FDesigner(Designer) { FDesigner.SetCentringSize(FDesigner.size()); }
  ~TZoomChange() { FDesigner.SetCentringSize({}); }
  TZoomChange(const TZoomChange&) = delete;
  TZoomChange& operator=(const TZoomChange&) = delete;

private:
  TKXDesigner& FDesigner;
};

} // namespace

TKXViewCommands::TKXViewCommands(TKXViewCommandsHost& Main, TMainControls& Controls)
    : QObject(Main.Window()), FMain(Main), FControls(Controls)
{
  const TMainControls& C = FControls;
  // The actions report triggered, which Qt emits for a user's press but not for setChecked, so
  // loading the settings does not run this handler.
  for (QAction* Button :
       {C.lbtnViewLabelObjEdit, C.lbtnViewInsert, C.lbtnViewData, C.lbtnViewRuler, C.lbtnClipping, C.lbtnNotice})
    connect(Button, &QAction::triggered, this, [this, Button] { lbtnViewLabelObjEditClick(Button); });
  for (QAction* Button : {C.lbtnViewZin, C.lbtnViewZOut, C.lbtnViewZReal})
    connect(Button, &QAction::triggered, this, [this, Button] { lbtnViewZinClick(Button); });
  connect(C.ZoomBar, &QSlider::valueChanged, this, [this] { lbtnViewZinClick(FControls.ZoomBar); });

  FMain.InsertPanel()->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                                   QDockWidget::DockWidgetFloatable);
  FMain.InsertPanel()->setAllowedAreas(Qt::AllDockWidgetAreas);
  connect(FMain.InsertPanel(), &QDockWidget::dockLocationChanged, this, &TKXViewCommands::dpnInsertEndDocking);
  // A floating panel lies in no dock area and gets the column layout. Docking is left to
  // dockLocationChanged, which names the area.
  connect(FMain.InsertPanel(), &QDockWidget::topLevelChanged, this, [this](bool Floating) {
    if (Floating)
      dpnInsertEndDocking(Qt::NoDockWidgetArea);
  });
  FMain.ObjectEditPanel()->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable);
  FMain.KeyboardState()->setText(QStringLiteral("INS"));
  // Lays the tools out once by hand, as no docking signal has come yet.
  dpnInsertEndDocking(Qt::LeftDockWidgetArea);
}

void TKXViewCommands::dpnInsertEndDocking(Qt::DockWidgetArea Area)
{
  QScrollArea* Scroll = FControls.sbInsert;
  QWidget* Tools = FControls.pnInsert;
  // The tools' layout must be a QBoxLayout, since its direction is turned in place and the tools
  // stay in it.
  auto* Row = qobject_cast<QBoxLayout*>(Tools->layout());
  Scroll->ensureVisible(0, 0);
  const bool Across = Area == Qt::TopDockWidgetArea || Area == Qt::BottomDockWidgetArea;
  FMain.InsertPanel()->setWindowTitle(Across ? QStringLiteral("Insert") : QString());
  Row->setDirection(Across ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
  Scroll->setHorizontalScrollBarPolicy(Across ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  Scroll->setVerticalScrollBarPolicy(Across ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
  // The panel keeps the depth of one row or column of tools plus room for its scroll bar.
  const QSize Needed = Tools->sizeHint();
  // Needed is read after setDirection because the size hint follows the new direction. With a hint
  // 60 high, a scroll bar of 16 and the 4 extra, a row is held at 80.
  const int ScrollRoom = Scroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 4;
  // Equal minimum and maximum fix the depth. The other dimension is opened from 0 to
  // QWIDGETSIZE_MAX, which also lifts the limit a previous docking on another side left there.
  if (Across) {
    Scroll->setMinimumSize(0, Needed.height() + ScrollRoom);
    Scroll->setMaximumSize(QWIDGETSIZE_MAX, Needed.height() + ScrollRoom);
  } else {
    Scroll->setMinimumSize(Needed.width() + ScrollRoom, 0);
    Scroll->setMaximumSize(Needed.width() + ScrollRoom, QWIDGETSIZE_MAX);
  }
}

void TKXViewCommands::lbtnViewLabelObjEditClick(QObject* Sender)
{
  auto* Button = qobject_cast<QAction*>(Sender);
  if (Button == nullptr)
    return;
  // Qt switches a checkable action before it emits triggered, so this is already the new state.
  const bool Down = Button->isChecked();
  if (Button == FControls.lbtnViewLabelObjEdit) {
    FMain.ObjectEditPanel()->setVisible(Down);
    FControls.pgLabelObjEdit->setVisible(Down);
  } else if (Button == FControls.lbtnViewInsert) {
    FMain.InsertPanel()->setVisible(Down);
  } else if (Button == FControls.lbtnViewData) {
    FMain.DataPanel()->setVisible(Down);
  } else if (Button == FControls.lbtnViewRuler) {
    FMain.PageView().SetShowRuler(Down);
  } else if (Button == FControls.lbtnClipping) {
    // The screen clipping only; the print window keeps its own clipping choice.
    FMain.MarkSettingsChanged();
    // The choice goes to the settings in memory, to the registry at once, and to the current page
    // if there is one.
    FMain.MainSettings().ClippingScreenEnabled = Down;
    TRegistry Registry(TRegistryRoot::CurrentUser);
    if (Registry.OpenKey(DesignerSettingsKey, true))
      Registry.WriteBool(QStringLiteral("ClippingScreenEnabled"), Down);
    if (TKXDesigner* Current = FMain.CurrentDesigner())
      Current->SetClipping(Down);
  }
}

void TKXViewCommands::ShowZoomButtons(int Zoom)
{
  FMain.SetEnabledWhenDifferent(FControls.lbtnViewZin, Zoom < MaxZoom);
  FMain.SetEnabledWhenDifferent(FControls.lbtnViewZOut, Zoom > MinZoom);
  FMain.SetEnabledWhenDifferent(FControls.lbtnViewZReal, Zoom != 100);
  // Without the blocker, setValue would emit valueChanged and run lbtnViewZinClick from inside the
  // display of its own result.
  const QSignalBlocker Quiet(FControls.ZoomBar);
  FControls.ZoomBar->setValue(Zoom);
}

void TKXViewCommands::lbtnViewZinClick(QObject* Sender)
{
  TKXDesigner* Designer = FMain.CurrentDesigner();
  // Nothing changes without a page in use whose sheet is visible, not even the kept zoom.
  if (Designer == nullptr || !FMain.CurrentPageInUse() || !Designer->Sheet().Visible())
    return;
  // A zoom change that fails part-way ends quietly, with the surface's
  // zoom-time size reset and the buttons showing the zoom it reached.
  try {
    Designer->horizontalScrollBar()->setValue(0);
    Designer->verticalScrollBar()->setValue(0);
    const TZoomChange Change(*Designer);
    int Zoom = Designer->Zoom();
    // The slider gives its value directly, while the buttons step by 30 and land on the limit when
    // it is near. Zooming in, 370 becomes 400 and 369 becomes 399; zooming out, 70 becomes 40 and
    // 71 becomes 41.
    if (auto* Slider = qobject_cast<QSlider*>(Sender))
      Zoom = Slider->value();
    else if (Sender == FControls.lbtnViewZin)
      Zoom = Zoom > MaxZoom - ZoomStep - 1 ? MaxZoom : Zoom + ZoomStep;
    else if (Sender == FControls.lbtnViewZOut)
      Zoom = Zoom < MinZoom + ZoomStep + 1 ? MinZoom : Zoom - ZoomStep;
    else if (Sender == FControls.lbtnViewZReal)
      Zoom = 100;
    // Holds a slider value to the limits too: 20 would become 40.
    Zoom = std::clamp(Zoom, MinZoom, MaxZoom);
    // Kept for the window as well, so ZoomState gives the same zoom to the next page in front.
    FMain.SetStateZoom(Zoom);
    Designer->SetZoom(Zoom);
    // Only a page without objects on a stock with a MixLBLCnt above zero has its label number and
    // orientation set again, after the new zoom is in place.
    if (Designer->ObjectCount() == 0 && Designer->Page().Stock().SheetInfo.MixLBLCnt > 0) {
      Designer->SetMixLblNo(Designer->Page().CurrentLabel());
      Designer->SetPrinterOrientation(Designer->PrinterOrientation());
    }
  } catch (const std::exception&) {
  }
  ShowZoomButtons(Designer->Zoom());
}

void TKXViewCommands::ZoomState()
{
  TKXDesigner* Designer = FMain.CurrentDesigner();
  if (Designer == nullptr)
    return;
  // A page already at the kept zoom is not zoomed again, but the buttons are refreshed either way.
  if (Designer->Zoom() != FMain.StateZoom())
    Designer->SetZoom(FMain.StateZoom());
  ShowZoomButtons(FMain.StateZoom());
}

void TKXViewCommands::ApplyViewSettings()
{
  // Checking an action here does not run the click handler, so the panels and the ruler are set
  // directly below, and nothing is marked as changed or written to the registry.
  FControls.lbtnViewRuler->setChecked(FMain.MainSettings().ShowRuler);
  FControls.lbtnViewInsert->setChecked(FMain.MainSettings().ShowViewInsert);
  FControls.lbtnViewLabelObjEdit->setChecked(FMain.MainSettings().ShowLabelObjEdit);
  FControls.lbtnNotice->setChecked(FMain.MainSettings().ShowTip);
  FControls.lbtnClipping->setChecked(FMain.MainSettings().ClippingScreenEnabled);
  FMain.InsertPanel()->setVisible(FMain.MainSettings().ShowViewInsert);
  FMain.ObjectEditPanel()->setVisible(FMain.MainSettings().ShowLabelObjEdit);
  FMain.PageView().SetShowRuler(FMain.MainSettings().ShowRuler);
}
