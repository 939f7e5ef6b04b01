#pragma once

#include "platform/DesktopServices.h"

#include <QList>
#include <QStringList>
#include <QUrl>

// Records what the program asks of the desktop instead of opening viewers,
// starting programs or ending them; installed for as long as it lives.
class TRecordingDesktopServices : public TDesktopServices {
public:
  struct TStart {
    QString Program;
    QStringList Arguments;
  };

  bool OpenUrl(const QUrl& Address) override
  {
    Opened.append(Address);
    return OpenAnswer;
  }
  // Recorded with the addresses opened; refused at once unless OpenAnswer.
  void OpenDocument(const QString& FileName, QObject*, std::function<void(const QString& Why)> NotOpened) override
  {
    Opened.append(QUrl::fromLocalFile(FileName));
    if (!OpenAnswer)
      NotOpened(QStringLiteral("no viewer took it."));
  }
  bool StartProgram(const QString& Program, const QStringList& Arguments) override
  {
    Started.append({Program, Arguments});
    return StartAnswer;
  }
  void EndProgram(const QString& Name) override { Ended.append(Name); }

  QList<QUrl> Opened;
  QList<TStart> Started;
  QStringList Ended;
  // Whether addresses and documents open: false as on a desktop without a fitting application.
  bool OpenAnswer = true;
  // What StartProgram answers: false as for a program that cannot start.
  bool StartAnswer = true;
};

// The recorder the test main installs for every test, or the one a test
// installed over it.
inline TRecordingDesktopServices& TestDesktop()
{
  return dynamic_cast<TRecordingDesktopServices&>(DesktopServices());
}

// Installs a recorder for a test's lifetime and puts the previous services back.
class TDesktopRecording {
public:
  TDesktopRecording()
  {
    auto Recorder = std::make_unique<TRecordingDesktopServices>();
    FRecorder = Recorder.get();
    FPrevious = SetDesktopServices(std::move(Recorder));
  }
  ~TDesktopRecording() { SetDesktopServices(std::move(FPrevious)); }
  TDesktopRecording(const TDesktopRecording&) = delete;
  TDesktopRecording& operator=(const TDesktopRecording&) = delete;

  TRecordingDesktopServices& operator*() const { return *FRecorder; }
  TRecordingDesktopServices* operator->() const { return FRecorder; }

private:
  TRecordingDesktopServices* FRecorder;
  std::unique_ptr<TDesktopServices> FPrevious;
};
