#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QPrinter;

// Every question to the print system is asked on a thread of its own: a print
// system that hangs (a daemon that stopped answering) holds that thread, never
// a window.

// How long a window waits for the print system before it says that it is not answering.
constexpr int PrintSystemWithinMs = 4000;

// Runs Work on a thread of its own while the program's windows are painted
// (what the user does waits for it); true when Work finished within WithinMs.
// Work that did not finish runs on, and what it holds goes when it ends.
bool RunWithin(std::function<void()> Work, int WithinMs = PrintSystemWithinMs);

// Question's answer, asked as RunWithin runs it; none when it gave none in time.
template <typename TAnswer>
std::optional<TAnswer> AnswerWithin(std::function<TAnswer()> Question, int WithinMs = PrintSystemWithinMs)
{
  // Shared with the thread, which may outlive this call.
  const auto Answer = std::make_shared<std::optional<TAnswer>>();
  if (!RunWithin([Answer, Question = std::move(Question)] { *Answer = Question(); }, WithinMs))
    return std::nullopt;
  return std::move(*Answer);
}

// The print system's printers as Qt names them, and its default printer.
struct TKXPPrinterNames {
  QStringList Names;
  QString Default;
};

// Asks the print system for its printers on the calling thread, over a
// connection of its own that gives up after WithinMs; none when it gave no
// answer. A print system that cannot be reached at all has no printers.
std::optional<TKXPPrinterNames> AskPrinterNames(int WithinMs);

// True when the print system named its printers, or said it has none,
// within WithinMs, asked off the window's thread. A caller that shows the
// system's print dialog asks this first: the dialog asks the print system
// for its printers on the window's thread.
bool PrintSystemAnswers(int WithinMs = PrintSystemWithinMs);

// While it lives, the calling thread's questions to the print system fail at
// once: Qt asks the print system for its default printer whenever it makes a
// device, which a device that writes a PDF file does not need.
class TKXPPrintSystemOutOfReach {
public:
  TKXPPrintSystemOutOfReach();
  ~TKXPPrintSystemOutOfReach();
  TKXPPrintSystemOutOfReach(const TKXPPrintSystemOutOfReach&) = delete;
  TKXPPrintSystemOutOfReach& operator=(const TKXPPrintSystemOutOfReach&) = delete;

private:
  QByteArray FServer;
  int FPort = 0;
};

// A device at the printer's resolution that writes a PDF file until it is
// pointed at a printer; making it asks the print system nothing.
std::unique_ptr<QPrinter> NewPrintDevice();

// The print system's printers, asked off the window's thread until it
// answers: Answered brings them, NotAnswering says that a question got no
// answer in time, and it is asked again after a pause.
class TKXPPrinterListing : public QObject {
  Q_OBJECT
public:
  static constexpr int AskAgainMs = 1000;

  using QObject::QObject;
  // Starts asking; a question that got no answer is asked again.
  void Ask();
  bool IsAnswered() const { return FAnswered; }

signals:
  void Answered(const TKXPPrinterNames& Printers);
  void NotAnswering();

private:
  bool FAnswered = false;
};
