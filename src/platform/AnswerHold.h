#pragma once

#include <QObject>
#include <QTimer>

class QMessageBox;

// Questions asked while one of these lives were brought up by a socket, a
// timer or another process, not by what the user just did: the user may be
// typing for something else when they appear.
class TUnaskedQuestions {
public:
  TUnaskedQuestions();
  ~TUnaskedQuestions();
  TUnaskedQuestions(const TUnaskedQuestions&) = delete;
  TUnaskedQuestions& operator=(const TUnaskedQuestions&) = delete;

  static bool Asking();
};

// Keeps a box that appeared unasked from taking keys or clicks meant for
// something else: its buttons stay disabled until the box has been on screen
// for a moment with no key typed, as browsers do for prompts a page raises.
// Return never answers a box of several buttons, so no answer that discards
// work is ever the default.
class TAnswerHold : public QObject {
  Q_OBJECT
public:
  // Long enough to see that a box came up and read its first words.
  static constexpr int QuietMs = 1000;

  explicit TAnswerHold(QMessageBox& Box);
  ~TAnswerHold() override;

  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  void Release();

  QMessageBox& FBox;
  QTimer FQuiet;
  bool FHolding = true;
};
