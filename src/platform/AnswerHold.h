#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <limits>

class QAbstractButton;
class QInputEvent;
class QKeyEvent;
class QMessageBox;
class QMouseEvent;

// Questions asked while one of these lives were brought up by a socket, a
// timer or another process, not by what the user just did: the user may be
// typing for something else when they appear. Why, when given, is the first
// line of what they ask, so the user knows what brought the question.
class TUnaskedQuestions {
public:
  TUnaskedQuestions();
  // An empty Why is for a question whose own text says why it came.
  explicit TUnaskedQuestions(const QString& Why);
  ~TUnaskedQuestions();
  TUnaskedQuestions(const TUnaskedQuestions&) = delete;
  TUnaskedQuestions& operator=(const TUnaskedQuestions&) = delete;

  static bool Asking();
  // What brought the question asked now; empty when nothing says.
  static QString Why();
};

// Keeps a box that appeared unasked from taking keys or clicks meant for
// something else, as browsers guard the prompts a page raises. A plain letter
// never answers it, only Alt with the letter, Space on a button the user
// went to with Tab, Escape, or a click on a button the pointer was moved
// onto after the box showed. Each of those counts only when it was made (by
// the event's own time stamp, so input queued while the program was busy is
// judged by when it was typed) a moment after the box showed and after the
// last key the user typed. The buttons stay off meanwhile, and Return never
// answers a box of several buttons, so no answer that discards work is ever
// the default.
class TAnswerHold : public QObject {
  Q_OBJECT
public:
  // Long enough to see that a box came up and read its first words.
  static constexpr int QuietMs = 1000;

  explicit TAnswerHold(QMessageBox& Box);
  ~TAnswerHold() override;

  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  bool TakesKey(const QObject* Watched, const QKeyEvent& Key);
  bool TakesClick(const QObject* Watched, const QMouseEvent& Click) const;
  void FollowPointer(const QMouseEvent& Move);
  // Made after the box could be read, and after the user stopped typing.
  bool Deliberate(qint64 MadeMs) const;
  bool InBox(const QObject* Watched) const;
  void Hold();
  void Release();

  QMessageBox& FBox;
  QTimer FQuiet;
  // On the monotonic clock, as input is stamped; unset until the box shows.
  qint64 FShownMs = std::numeric_limits<qint64>::max() / 2;
  qint64 FTypedMs = std::numeric_limits<qint64>::min() / 2;
  QPoint FPointer;
  // The button the pointer was last moved onto since the box showed.
  QPointer<QAbstractButton> FReached;
  // A key comes as a shortcut check and then as a press, and a press passes
  // from the focused button to the box: each is judged once.
  struct {
    ulong Stamp = 0;
    int Key = 0;
    bool Taken = false;
  } FLastKey;
};
