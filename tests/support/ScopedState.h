#pragma once

#include "platform/FileChooser.h"
#include "platform/LegacyCodePage.h"
#include "platform/MessagePresenter.h"
#include "platform/Paths.h"
#include "platform/Registry.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <QString>

#include <memory>
#include <utility>

// Program-wide state a test changes is changed through one of these guards:
// each sets its state when made and puts back what was there when it goes,
// so a test that stops at a failed check leaves nothing behind for the next.

// A value read and written through a getter and a setter.
template <class T, T (*Get)(), void (*Set)(const T&)> class TScopedValue {
public:
  explicit TScopedValue(const T& Value) : FKept(Get()) { Set(Value); }
  ~TScopedValue() { Set(FKept); }
  TScopedValue(const TScopedValue&) = delete;
  TScopedValue& operator=(const TScopedValue&) = delete;

private:
  T FKept;
};

namespace ScopedStateAccess {

// The folder a test configured through Set, empty while the user's own
// (what Get gives when none is configured) is in use.
inline QString ConfiguredFolder(QString (*Get)(), void (*Set)(const QString&))
{
  const QString Current = Get();
  Set(QString());
  const QString Configured = Current == Get() ? QString() : Current;
  Set(Configured);
  return Configured;
}

inline QString ConfiguredRegistryFolder()
{
  return ConfiguredFolder(RegistryFolder, SetRegistryFolder);
}
inline QString ConfiguredDocumentsFolder()
{
  return ConfiguredFolder(DocumentsFolder, SetDocumentsFolder);
}

inline int CodePage()
{
  return LegacyCodePage();
}
inline void SetCodePage(const int& Value)
{
  SetLegacyCodePage(Value);
}
inline QLocale DefaultLocale()
{
  return QLocale();
}
inline QString WorkingFolder()
{
  return QDir::currentPath();
}
inline void SetWorkingFolder(const QString& Folder)
{
  QDir::setCurrent(Folder);
}

} // namespace ScopedStateAccess

// The folder the settings files live in; an empty text is the user's own.
using TScopedRegistryFolder = TScopedValue<QString, ScopedStateAccess::ConfiguredRegistryFolder, SetRegistryFolder>;
// The documents folder; an empty text is the user's own.
using TScopedDocumentsFolder = TScopedValue<QString, ScopedStateAccess::ConfiguredDocumentsFolder, SetDocumentsFolder>;
using TScopedLegacyCodePage = TScopedValue<int, ScopedStateAccess::CodePage, ScopedStateAccess::SetCodePage>;
using TScopedDefaultLocale = TScopedValue<QLocale, ScopedStateAccess::DefaultLocale, QLocale::setDefault>;
using TScopedWorkingFolder =
    TScopedValue<QString, ScopedStateAccess::WorkingFolder, ScopedStateAccess::SetWorkingFolder>;
using TScopedApplicationName =
    TScopedValue<QString, QCoreApplication::applicationName, QCoreApplication::setApplicationName>;
using TScopedApplicationVersion =
    TScopedValue<QString, QCoreApplication::applicationVersion, QCoreApplication::setApplicationVersion>;

// A "current" object the program reaches through a global pointer, such as
// the data module or the main window.
template <class T> class TScopedCurrent {
public:
  TScopedCurrent(T*& Current, T* Value) : FCurrent(Current), FKept(Current) { FCurrent = Value; }
  ~TScopedCurrent() { FCurrent = FKept; }
  TScopedCurrent(const TScopedCurrent&) = delete;
  TScopedCurrent& operator=(const TScopedCurrent&) = delete;

private:
  T*& FCurrent;
  T* FKept;
};

// A stand-in for the file dialogs, the test's own chooser back afterwards.
class TScopedFileChooser {
public:
  explicit TScopedFileChooser(std::unique_ptr<TFileChooser> Chooser) : FKept(SetFileChooser(std::move(Chooser))) {}
  ~TScopedFileChooser() { SetFileChooser(std::move(FKept)); }
  TScopedFileChooser(const TScopedFileChooser&) = delete;
  TScopedFileChooser& operator=(const TScopedFileChooser&) = delete;

private:
  std::unique_ptr<TFileChooser> FKept;
};

// Another presenter of message boxes (the real one, to meet a box's own
// modal loop), the test's answering presenter back afterwards.
class TScopedMessagePresenter {
public:
  explicit TScopedMessagePresenter(std::unique_ptr<TMessagePresenter> Presenter)
      : FKept(SetMessagePresenter(std::move(Presenter)))
  {
  }
  ~TScopedMessagePresenter() { SetMessagePresenter(std::move(FKept)); }
  TScopedMessagePresenter(const TScopedMessagePresenter&) = delete;
  TScopedMessagePresenter& operator=(const TScopedMessagePresenter&) = delete;

private:
  std::unique_ptr<TMessagePresenter> FKept;
};
