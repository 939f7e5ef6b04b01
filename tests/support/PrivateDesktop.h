#pragma once

#include "support/ScopedEnvironment.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <vector>

// A desktop of the test's own for the desktop's opener (xdg-open): no desktop
// environment of the machine, no applications, browsers or mail-cap viewers
// of its own, only the viewers the test adds, each claiming PDF files.
class TPrivateDesktop {
public:
  TPrivateDesktop()
  {
    const QByteArray Root = FRoot.path().toLocal8Bit();
    const std::pair<const char*, QByteArray> Variables[] = {
        {"XDG_DATA_HOME", Root + "/data"},
        {"XDG_DATA_DIRS", Root + "/none"},
        {"XDG_CONFIG_HOME", Root + "/config"},
        {"XDG_CONFIG_DIRS", Root + "/none"},
        {"XDG_CURRENT_DESKTOP", "X-Generic"},
        // The opener asks a desktop entry only when a display is named.
        {"DISPLAY", ":99"},
        {"BROWSER", Root + "/no-browser"},
        {"MAILCAPS", Root + "/no-mailcap"},
    };
    for (const auto& [Name, Value] : Variables)
      FVariables.push_back(std::make_unique<TScopedEnvironment>(Name, Value));
  }

  // A viewer whose program runs Script (sh, the document in $1), claiming PDF files.
  void AddViewer(const QString& Name, const QByteArray& Script)
  {
    const QString Program = Path("bin/" + Name);
    WriteTestFile(Program, "#!/bin/sh\n" + Script + "\n");
    QFile::setPermissions(Program, QFile::permissions(Program) | QFile::ExeOwner);
    WriteTestFile(Path("data/applications/" + Name + ".desktop"),
                  "[Desktop Entry]\nType=Application\nName=" + Name.toUtf8() + "\nExec=" + Program.toLocal8Bit() +
                      " %f\nMimeType=application/pdf;\n");
  }

  QString Path(const QString& Relative) const { return QDir(FRoot.path()).filePath(Relative); }

private:
  QTemporaryDir FRoot;
  std::vector<std::unique_ptr<TScopedEnvironment>> FVariables;
};
