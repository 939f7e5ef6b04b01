#include "shell/uMain.h"

#include "designer/view/KXDesigner.h"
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
