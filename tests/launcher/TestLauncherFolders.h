#pragma once

#include "launcher/KXPackageUpdate.h"
#include "support/UpdateServer.h"

#include <QDir>
#include <QTemporaryDir>

// The launcher's folders below Root, as a user's documents and program folder
// lie, talking to Server and trusting the tests' update key.
inline TLauncherFolders TestLauncherFolders(const QTemporaryDir& Root, const TUpdateServer& Server)
{
  TLauncherFolders Folders;
  Folders.VersionFolder = Root.filePath("docs/Quorvel/VantaMark9");
  Folders.DesignerDataFolder = Root.filePath("docs/Quorvel/VantaMark9_ENG");
  Folders.ProgramFolder = Root.filePath("program");
  Folders.ServerRoot = Server.Server.Url("").toString();
  Folders.Key = {TestUpdatePublicKey(), {}};
  // The launcher lives in its program folder.
  QDir().mkpath(Folders.ProgramFolder);
  return Folders;
}
