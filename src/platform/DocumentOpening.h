#pragma once

#include <QObject>
#include <QProcess>
#include <QString>
#include <QTemporaryFile>
#include <QTimer>

#include <functional>

// One document handed to the desktop's opener (xdg-open), whose exit status
// says whether anything opened it: a desktop entry may claim the document's
// type for a viewer that then fails. An opener still at work after AnswerMs
// is running the viewer itself, which shows the document by then; how it ends
// later says nothing more. Lives until the opener ends or its parent goes.
class TDocumentOpening : public QObject {
  Q_OBJECT
public:
  using TNotOpened = std::function<void(const QString& Why)>;

  TDocumentOpening(const QString& FileName, int AnswerMs, TNotOpened Told, QObject* Parent);
  ~TDocumentOpening() override;
  TDocumentOpening(const TDocumentOpening&) = delete;
  TDocumentOpening& operator=(const TDocumentOpening&) = delete;

private:
  void Ended(int ExitCode, QProcess::ExitStatus Status);
  void NotOpened(const QString& Why);
  // The last line the opener wrote to its error output.
  QString OpenerWords();

  QProcess FOpener;
  // The opener's error output goes to a file, not a pipe: a viewer it runs
  // outlives a closed pipe, never writing into one.
  QTemporaryFile FErrors;
  QTimer FAnswerTime;
  TNotOpened FNotOpened;
  bool FAnswered = false;
};
