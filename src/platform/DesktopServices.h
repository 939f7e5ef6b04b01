#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>

// What the program asks of the desktop: a document or web page opened in the
// user's own viewer or browser, another program started or ended. Everything
// goes through the installed services, so that tests record what was asked
// instead of opening windows, starting programs or ending the machine's own.
class TDesktopServices {
public:
  virtual ~TDesktopServices() = default;
  // False when no application took the address.
  virtual bool OpenUrl(const QUrl& Address) = 0;
  // Whether an application of the desktop says it opens files of FileName's
  // type: an opener started for a file no application takes fails unseen.
  virtual bool HasApplicationFor(const QString& FileName) = 0;
  // Starts Program (an absolute path) with Arguments as they are, no shell
  // in between, and does not wait for it; false when it could not start.
  virtual bool StartProgram(const QString& Program, const QStringList& Arguments) = 0;
  // Ends every running program whose file is named Name, asking each to end
  // before killing it.
  virtual void EndProgram(const QString& Name) = 0;
};

// QDesktopServices and QProcess.
class TSystemDesktopServices : public TDesktopServices {
public:
  bool OpenUrl(const QUrl& Address) override;
  // Looks through the desktop entries of the user's and the system's data
  // folders (XDG_DATA_HOME, XDG_DATA_DIRS) for one whose types name the
  // file's type or one of its aliases.
  bool HasApplicationFor(const QString& FileName) override;
  bool StartProgram(const QString& Program, const QStringList& Arguments) override;
  void EndProgram(const QString& Name) override;
};

TDesktopServices& DesktopServices();

// Installs Services and returns the ones it replaces.
std::unique_ptr<TDesktopServices> SetDesktopServices(std::unique_ptr<TDesktopServices> Services);
