#include "platform/AnswerHold.h"

#include "platform/Attention.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QWindow>

#include <algorithm>
#include <vector>

namespace {

std::vector<QString>& UnaskedWhys()
{
  static std::vector<QString> Whys;
  return Whys;
}

// Input stamped further back than this was not stamped on our clock.
constexpr quint32 MostQueuedMs = 60000;

qint64 NowMs()
{
  QElapsedTimer Clock;
  Clock.start();
  return Clock.msecsSinceReference();
}

// X and Wayland stamp input in milliseconds of the monotonic clock, cut to 32
// bits; input stamped on another clock, or not at all, counts as made when it
// comes.
qint64 MadeMs(const QInputEvent& Input)
{
  const qint64 Now = NowMs();
  const quint32 BehindMs = static_cast<quint32>(Now) - static_cast<quint32>(Input.timestamp());
  return BehindMs <= MostQueuedMs ? Now - BehindMs : Now;
}

enum class TKeyKind { Moving, Typing, Answering };

bool IsModifier(int Key)
{
  switch (Key) {
  case Qt::Key_Shift:
  case Qt::Key_Control:
  case Qt::Key_Meta:
  case Qt::Key_Alt:
  case Qt::Key_AltGr:
  case Qt::Key_CapsLock:
  case Qt::Key_NumLock:
  case Qt::Key_Super_L:
  case Qt::Key_Super_R:
    return true;
  default:
    return false;
  }
}

// Tab and the arrows only move between the buttons, and Ctrl with a key
// copies the text; Alt with a letter, Space on a button and Escape answer;
// anything else is typing meant for something else.
TKeyKind KindOf(const QKeyEvent& Key)
{
  if (IsModifier(Key.key()))
    return TKeyKind::Moving;
  if (Key.modifiers() & Qt::AltModifier)
    return TKeyKind::Answering;
  if (Key.modifiers() & (Qt::ControlModifier | Qt::MetaModifier))
    return TKeyKind::Moving;
  switch (Key.key()) {
  case Qt::Key_Escape:
  case Qt::Key_Space:
    return TKeyKind::Answering;
  case Qt::Key_Tab:
  case Qt::Key_Backtab:
  case Qt::Key_Left:
  case Qt::Key_Right:
  case Qt::Key_Up:
  case Qt::Key_Down:
    return TKeyKind::Moving;
  default:
    return TKeyKind::Typing;
  }
}

} // namespace

TUnaskedQuestions::TUnaskedQuestions() : TUnaskedQuestions(QString()) {}

TUnaskedQuestions::TUnaskedQuestions(const QString& Why)
{
  UnaskedWhys().push_back(Why);
}

TUnaskedQuestions::~TUnaskedQuestions()
{
  UnaskedWhys().pop_back();
}

bool TUnaskedQuestions::Asking()
{
  return !UnaskedWhys().empty();
}

QString TUnaskedQuestions::Why()
{
  return Asking() ? UnaskedWhys().back() : QString();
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
  // The buttons come on no earlier than a key or click made then counts.
  FQuiet.setTimerType(Qt::PreciseTimer);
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
  switch (Event->type()) {
  case QEvent::Show:
    if (Watched == &FBox) {
      FShownMs = NowMs();
      FPointer = QCursor::pos();
      Hold();
      // Shown on a desktop the user is not on, or behind what they work
      // in, the box would wait unseen.
      AskForAttention(FBox);
    }
    break;
  case QEvent::ShortcutOverride:
  case QEvent::KeyPress:
    return Watched->isWidgetType() && !TakesKey(Watched, static_cast<const QKeyEvent&>(*Event));
  case QEvent::Shortcut:
    return InBox(Watched) && !FLastKey.Taken;
  case QEvent::MouseMove:
    if (Watched == FBox.windowHandle() || InBox(Watched))
      FollowPointer(static_cast<const QMouseEvent&>(*Event));
    break;
  case QEvent::MouseButtonPress:
  case QEvent::MouseButtonDblClick:
    return !TakesClick(Watched, static_cast<const QMouseEvent&>(*Event));
  default:
    break;
  }
  return QObject::eventFilter(Watched, Event);
}

bool TAnswerHold::TakesKey(const QObject* Watched, const QKeyEvent& Key)
{
  if (Key.timestamp() != 0 && Key.timestamp() == FLastKey.Stamp && Key.key() == FLastKey.Key)
    return FLastKey.Taken;
  bool Taken = true;
  switch (KindOf(Key)) {
  case TKeyKind::Moving:
    break;
  case TKeyKind::Typing:
    // Whatever the user still types was meant for something else, and the
    // box waits until it stops.
    FTypedMs = std::max(FTypedMs, MadeMs(Key));
    Hold();
    Taken = !InBox(Watched);
    break;
  case TKeyKind::Answering:
    Taken = !InBox(Watched) || Deliberate(MadeMs(Key));
    break;
  }
  FLastKey = {Key.timestamp(), Key.key(), Taken};
  return Taken;
}

bool TAnswerHold::TakesClick(const QObject* Watched, const QMouseEvent& Click) const
{
  const auto* Button = qobject_cast<const QAbstractButton*>(Watched);
  if (Button == nullptr || !FBox.buttons().contains(Button))
    return true;
  return Button == FReached && Deliberate(MadeMs(Click));
}

// A box that comes up under a pointer at rest must not take the click meant
// for what was there: a button counts as reached only once the pointer was
// moved onto it.
void TAnswerHold::FollowPointer(const QMouseEvent& Move)
{
  if (MadeMs(Move) < FShownMs)
    return;
  const QPoint Global = Move.globalPosition().toPoint();
  if (Global == FPointer)
    return;
  FPointer = Global;
  auto* Under = qobject_cast<QAbstractButton*>(FBox.childAt(FBox.mapFromGlobal(Global)));
  FReached = FBox.buttons().contains(Under) ? Under : nullptr;
}

bool TAnswerHold::Deliberate(qint64 MadeMs) const
{
  return MadeMs >= FShownMs + QuietMs && MadeMs >= FTypedMs + QuietMs;
}

bool TAnswerHold::InBox(const QObject* Watched) const
{
  return Watched == &FBox || (Watched->isWidgetType() && FBox.isAncestorOf(static_cast<const QWidget*>(Watched)));
}

void TAnswerHold::Hold()
{
  const QList<QAbstractButton*> Buttons = FBox.buttons();
  for (QAbstractButton* Button : Buttons)
    Button->setEnabled(false);
  FQuiet.start();
}

void TAnswerHold::Release()
{
  const QList<QAbstractButton*> Buttons = FBox.buttons();
  for (QAbstractButton* Button : Buttons)
    Button->setEnabled(true);
}
