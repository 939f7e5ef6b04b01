#include "platform/StoppableWait.h"

#include <QApplication>
#include <QProgressDialog>

namespace {

// Short waits pass without a window flashing up.
constexpr qint64 ShowAfterMs = 400;

} // namespace

TStoppableWait::TStoppableWait(const QString& Text) : FText(Text)
{
  FRunning.start();
}

TStoppableWait::~TStoppableWait() = default;

bool TStoppableWait::KeepWaiting()
{
  if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
    return true;
  if (!FWindow && FRunning.elapsed() >= ShowAfterMs) {
    // No range: how long a damaged file takes cannot be known beforehand.
    FWindow = std::make_unique<QProgressDialog>(FText, QStringLiteral("Stop"), 0, 0, QApplication::activeWindow());
    FWindow->setWindowTitle(QCoreApplication::applicationName());
    FWindow->setWindowModality(Qt::ApplicationModal);
    FWindow->setAutoClose(false);
    FWindow->setAutoReset(false);
    FWindow->setMinimumDuration(0);
    FWindow->show();
  }
  if (FWindow)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  return !FWindow || !FWindow->wasCanceled();
}
