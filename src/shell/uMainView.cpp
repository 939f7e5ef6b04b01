#include "shell/uMain.h"

#include "designer/KXDesigner.h"
#include "platform/Registry.h"
#include "platform/Ribbon.h"
#include "shell/uMainSkins.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBoxLayout>
#include <QDockWidget>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSlider>
#include <QStatusBar>
#include <QStyle>
#include <QWheelEvent>

#include <algorithm>
#include <exception>

namespace {

constexpr int MinZoom = 40;
constexpr int MaxZoom = 400;
constexpr int ZoomStep = 30;

// Resets the surface's zoom-time size however the zoom change ends.
class TZoomChange {
public:
  explicit TZoomChange(TKXDesigner& Designer) : FDesigner(Designer) { FDesigner.SetCentringSize(FDesigner.size()); }
  ~TZoomChange() { FDesigner.SetCentringSize({}); }
  TZoomChange(const TZoomChange&) = delete;
  TZoomChange& operator=(const TZoomChange&) = delete;

private:
  TKXDesigner& FDesigner;
};

} // namespace

void TfrmMain::WireViewCommands()
{
  const TMainControls& C = FControls;
  for (QAction* Button :
       {C.lbtnViewLabelObjEdit, C.lbtnViewInsert, C.lbtnViewData, C.lbtnViewRuler, C.lbtnClipping, C.lbtnNotice})
    connect(Button, &QAction::triggered, this, [this, Button] { lbtnViewLabelObjEditClick(Button); });
  for (QAction* Button : {C.lbtnViewZin, C.lbtnViewZOut, C.lbtnViewZReal})
    connect(Button, &QAction::triggered, this, [this, Button] { lbtnViewZinClick(Button); });
  connect(C.ZoomBar, &QSlider::valueChanged, this, [this] { lbtnViewZinClick(FControls.ZoomBar); });

  C.scSkins->SetSkinNames(MainSkins::Captions());
  connect(C.scSkins, &TKXSkinChooserGalleryItem::SkinChosen, this, &TfrmMain::scSkinsSkinChanged);

  FInsertPanel->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                            QDockWidget::DockWidgetFloatable);
  FInsertPanel->setAllowedAreas(Qt::AllDockWidgetAreas);
  connect(FInsertPanel, &QDockWidget::dockLocationChanged, this, &TfrmMain::dpnInsertEndDocking);
  connect(FInsertPanel, &QDockWidget::topLevelChanged, this, [this](bool Floating) {
    if (Floating)
      dpnInsertEndDocking(Qt::NoDockWidgetArea);
  });
  FLabelObjEditPanel->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable);
  FInsertPanel->installEventFilter(this);
  FLabelObjEditPanel->installEventFilter(this);
  C.sbInsert->viewport()->installEventFilter(this);
  qApp->installEventFilter(this);
  FKeyboardState->setText(QStringLiteral("INS"));
  dpnInsertEndDocking(Qt::LeftDockWidgetArea);
}

bool TfrmMain::eventFilter(QObject* Watched, QEvent* Event)
{
  // A panel closed by its own close button releases its view button.
  if (Event->type() == QEvent::Close && Watched == FInsertPanel)
    FControls.lbtnViewInsert->setChecked(false);
  if (Event->type() == QEvent::Close && Watched == FLabelObjEditPanel)
    FControls.lbtnViewLabelObjEdit->setChecked(false);
  if (Event->type() == QEvent::Close && Watched == FDataPanel)
    FControls.lbtnViewData->setChecked(false);
  QScrollArea* ToolScroll = FControls.sbInsert;
  if (Event->type() == QEvent::Wheel && Watched == ToolScroll->viewport()) {
    const auto* Wheel = static_cast<QWheelEvent*>(Event);
    const bool Wide = ToolScroll->width() > ToolScroll->height();
    QScrollBar* Bar = Wide ? ToolScroll->horizontalScrollBar() : ToolScroll->verticalScrollBar();
    Bar->setValue(Bar->value() - Wheel->angleDelta().y());
    return true;
  }
  // Only the insert state can be known portably; the lock keys have no source here.
  if (Event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(Event)->key() == Qt::Key_Insert &&
      !static_cast<QKeyEvent*>(Event)->isAutoRepeat() && isActiveWindow())
    FKeyboardState->setText(FKeyboardState->text() == QLatin1String("INS") ? QStringLiteral("OVR")
                                                                           : QStringLiteral("INS"));
  return QMainWindow::eventFilter(Watched, Event);
}

void TfrmMain::scSkinsSkinChanged(const QString& ASkinName)
{
  // The gallery shows readable names; the settings keep the stored ones.
  const QString Stored = MainSkins::CanonicalName(ASkinName);
  TRegistry Registry(TRegistryRoot::CurrentUser);
  if (Registry.OpenKey(DesignerSettingsKey, true))
    Registry.WriteString(QStringLiteral("SkinName"), Stored);

  FControls.scSkins->SetCurrentSkin(MainSkins::Caption(Stored));
  setPalette(MainSkins::Palette(Stored).value_or(QApplication::style()->standardPalette()));
  SkinName = Stored;

  const QColor Text = MainSkins::StatusTextColor(statusBar()->palette());
  for (QLabel* Panel : {FLabelInfo, FRecordCounter}) {
    QPalette PanelPalette = Panel->palette();
    PanelPalette.setColor(QPalette::WindowText, Text);
    Panel->setPalette(PanelPalette);
  }
  QFont Small = FControls.btnPastePage->font();
  Small.setPointSize(8);
  FControls.btnPastePage->setFont(Small);
  FControls.lbTitle->update();
}

void TfrmMain::dpnInsertEndDocking(Qt::DockWidgetArea Area)
{
  QScrollArea* Scroll = FControls.sbInsert;
  QWidget* Tools = FControls.pnInsert;
  auto* Row = qobject_cast<QBoxLayout*>(Tools->layout());
  Scroll->ensureVisible(0, 0);
  const bool Across = Area == Qt::TopDockWidgetArea || Area == Qt::BottomDockWidgetArea;
  FInsertPanel->setWindowTitle(Across ? QStringLiteral("Insert") : QString());
  Row->setDirection(Across ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
  Scroll->setHorizontalScrollBarPolicy(Across ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  Scroll->setVerticalScrollBarPolicy(Across ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
  // The panel keeps the depth of one row or column of tools plus room for its scroll bar.
  const QSize Needed = Tools->sizeHint();
  const int ScrollRoom = Scroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 4;
  if (Across) {
    Scroll->setMinimumSize(0, Needed.height() + ScrollRoom);
    Scroll->setMaximumSize(QWIDGETSIZE_MAX, Needed.height() + ScrollRoom);
  } else {
    Scroll->setMinimumSize(Needed.width() + ScrollRoom, 0);
    Scroll->setMaximumSize(Needed.width() + ScrollRoom, QWIDGETSIZE_MAX);
  }
}

void TfrmMain::lbtnViewLabelObjEditClick(QObject* Sender)
{
  auto* Button = qobject_cast<QAction*>(Sender);
  if (Button == nullptr)
    return;
  const bool Down = Button->isChecked();
  if (Button == FControls.lbtnViewLabelObjEdit) {
    FLabelObjEditPanel->setVisible(Down);
    FControls.pgLabelObjEdit->setVisible(Down);
  } else if (Button == FControls.lbtnViewInsert) {
    FInsertPanel->setVisible(Down);
  } else if (Button == FControls.lbtnViewData) {
    FDataPanel->setVisible(Down);
  } else if (Button == FControls.lbtnViewRuler) {
    for (const TKXDesignPage& Page : Pages) {
      if (Page.kxDesigner != nullptr)
        Page.kxDesigner->SetShowRuler(Down);
    }
  } else if (Button == FControls.lbtnClipping) {
    // The screen clipping only; the print window keeps its own clipping choice.
    isModified = true;
    Settings.ClippingScreenEnabled = Down;
    TRegistry Registry(TRegistryRoot::CurrentUser);
    if (Registry.OpenKey(DesignerSettingsKey, true))
      Registry.WriteBool(QStringLiteral("ClippingScreenEnabled"), Down);
    if (TKXDesigner* Current = CurrentDesigner())
      Current->SetClipping(Down);
  }
}

void TfrmMain::ShowZoomButtons(int Zoom)
{
  SetEnabledWhenDifferent(FControls.lbtnViewZin, Zoom < MaxZoom);
  SetEnabledWhenDifferent(FControls.lbtnViewZOut, Zoom > MinZoom);
  SetEnabledWhenDifferent(FControls.lbtnViewZReal, Zoom != 100);
  const QSignalBlocker Quiet(FControls.ZoomBar);
  FControls.ZoomBar->setValue(Zoom);
}

void TfrmMain::lbtnViewZinClick(QObject* Sender)
{
  TKXDesigner* Designer = CurrentDesigner();
  if (Designer == nullptr || !Pages[static_cast<size_t>(mnCurrDesigner)].kxChkArray || !Designer->Sheet().Visible())
    return;
  // A zoom change that fails part-way ends quietly, with the surface's
  // zoom-time size reset and the buttons showing the zoom it reached.
  try {
    Designer->horizontalScrollBar()->setValue(0);
    Designer->verticalScrollBar()->setValue(0);
    const TZoomChange Change(*Designer);
    int Zoom = Designer->Zoom();
    if (auto* Slider = qobject_cast<QSlider*>(Sender))
      Zoom = Slider->value();
    else if (Sender == FControls.lbtnViewZin)
      Zoom = Zoom > MaxZoom - ZoomStep - 1 ? MaxZoom : Zoom + ZoomStep;
    else if (Sender == FControls.lbtnViewZOut)
      Zoom = Zoom < MinZoom + ZoomStep + 1 ? MinZoom : Zoom - ZoomStep;
    else if (Sender == FControls.lbtnViewZReal)
      Zoom = 100;
    Zoom = std::clamp(Zoom, MinZoom, MaxZoom);
    mnStateZoom = Zoom;
    Designer->SetZoom(Zoom);
    if (Designer->ObjectCount() == 0 && Designer->Page().Stock().SheetInfo.MixLBLCnt > 0) {
      Designer->SetMixLblNo(Designer->Page().CurrentLabel);
      Designer->SetPrinterOrientation(Designer->PrinterOrientation());
    }
  } catch (const std::exception&) {
  }
  ShowZoomButtons(Designer->Zoom());
}

void TfrmMain::ZoomState()
{
  TKXDesigner* Designer = CurrentDesigner();
  if (Designer == nullptr)
    return;
  if (Designer->Zoom() != mnStateZoom)
    Designer->SetZoom(mnStateZoom);
  ShowZoomButtons(mnStateZoom);
}
