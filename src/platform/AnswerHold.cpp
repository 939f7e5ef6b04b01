#include "platform/AnswerHold.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QPushButton>

namespace {

int& UnaskedDepth()
{
  static int Depth = 0;
  return Depth;
}

bool IsKey(QEvent::Type Type)
{
  return Type == QEvent::KeyPress || Type == QEvent::ShortcutOverride;
}

} // namespace

TUnaskedQuestions::TUnaskedQuestions()
{
  ++UnaskedDepth();
}

TUnaskedQuestions::~TUnaskedQuestions()
{
  --UnaskedDepth();
}

bool TUnaskedQuestions::Asking()
{
  return UnaskedDepth() > 0;
}

TAnswerHold::TAnswerHold(QMessageBox& Box) : FBox(Box)
{
  const QList<QAbstractButton*> Buttons = Box.buttons();
  for (QAbstractButton* Button : Buttons) {
    Button->setEnabled(false);
    if (auto* Push = qobject_cast<QPushButton*>(Button); Push && Buttons.size() > 1) {
      Push->setAutoDefault(false);
      Push->setDefault(false);
    }
  }
  FQuiet.setSingleShot(true);
  FQuiet.setInterval(QuietMs);
  connect(&FQuiet, &QTimer::timeout, this, &TAnswerHold::Release);
  // The quiet time counts from when the box is on screen.
  qApp->installEventFilter(this);
}

TAnswerHold::~TAnswerHold()
{
  qApp->removeEventFilter(this);
}

bool TAnswerHold::eventFilter(QObject* Watched, QEvent* Event)
{
  if (FHolding) {
    if (Watched == &FBox && Event->type() == QEvent::Show)
      FQuiet.start();
    // Whatever the user still types was meant for something else, and the
    // box waits until it stops; a click is ignored without putting it off.
    else if (IsKey(Event->type()) && Watched->isWidgetType() && FQuiet.isActive())
      FQuiet.start();
  }
  return QObject::eventFilter(Watched, Event);
}

void TAnswerHold::Release()
{
  FHolding = false;
  qApp->removeEventFilter(this);
  const QList<QAbstractButton*> Buttons = FBox.buttons();
  for (QAbstractButton* Button : Buttons)
    Button->setEnabled(true);
}
