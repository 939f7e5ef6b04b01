#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>

class QObject;

// What the program asks of the desktop: a document or web page opened in the
// user's own viewer or browser, another program started or ended. Everything
// goes through the installed services, so that tests record what was asked
// instead of opening windows, starting programs or ending the machine's own.
class TDesktopServices {
public:
  virtual ~TDesktopServices() = default;
  // False when no application took the address.
  virtual bool OpenUrl(const QUrl& Address) = 0;
  // Opens the document FileName (an absolute path) in the desktop's viewer
  // for its type without waiting for it. NotOpened hears why when nothing
  // opened it, later or at once, never for a document that opened and never
  // once Context is gone.
  virtual void OpenDocument(const QString& FileName, QObject* Context,
                            std::function<void(const QString& Why)> NotOpened) = 0;
  // Starts Program (an absolute path) with Arguments as they are, no shell
  // in between, and does not wait for it; false when it could not start.
  virtual bool StartProgram(const QString& Program, const QStringList& Arguments) = 0;
  // Ends every running program whose file is named Name, asking each to end
  // before killing it.
  virtual void EndProgram(const QString& Name) = 0;
};

// QDesktopServices, the desktop's opener and QProcess.
class TSystemDesktopServices : public TDesktopServices {
public:
  // An opener still at work after OpenerAnswerMs is running the viewer
  // itself; one that fails says so within a second or two.
  static constexpr int DefaultOpenerAnswerMs = 10000;
  explicit TSystemDesktopServices(int OpenerAnswerMs = DefaultOpenerAnswerMs) : FOpenerAnswerMs(OpenerAnswerMs) {}

  bool OpenUrl(const QUrl& Address) override;
  // The desktop's opener decides by its exit status, within OpenerAnswerMs.
  void OpenDocument(const QString& FileName, QObject* Context,
                    std::function<void(const QString& Why)> NotOpened) override;
  bool StartProgram(const QString& Program, const QStringList& Arguments) override;
  void EndProgram(const QString& Name) override;

private:
  int FOpenerAnswerMs;
};

TDesktopServices& DesktopServices();

// Installs Services and returns the ones it replaces.
std::unique_ptr<TDesktopServices> SetDesktopServices(std::unique_ptr<TDesktopServices> Services);
