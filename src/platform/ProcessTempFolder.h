#pragma once

#include <QString>

#include <memory>

class QLockFile;

// A folder of one process's own below a base folder that every process of
// the user shares, named after its owner's process id and held by a lock file
// beside it for the process's life: no other process ever removes it while
// its owner runs, whether its lock file is there or not. A folder whose owner
// ended or crashed is removed when the next one is made.
class TProcessTempFolder {
public:
  // Removes the folders of owners that are gone, then makes and locks one of
  // its own; Path() is empty when none could be made.
  explicit TProcessTempFolder(const QString& Base);
  // The folder goes with its owner.
  ~TProcessTempFolder();
  TProcessTempFolder(const TProcessTempFolder&) = delete;
  TProcessTempFolder& operator=(const TProcessTempFolder&) = delete;

  // With a trailing separator.
  const QString& Path() const { return FPath; }
  // Why no folder could be made.
  const QString& Problem() const { return FProblem; }
  // Removes the folder and gives up its lock.
  void Remove();
  // Gives up the folder without removing it: where it was is no longer the
  // owner's own to clear (a link or another's folder took its base's place).
  void Abandon();

private:
  void RemoveOrphans(const QString& Base) const;
  bool MakeOwn(const QString& Base);

  QString FPath;
  QString FProblem;
  std::unique_ptr<QLockFile> FLock;
};

// Makes Folder, a process's own folder, again, empty and open to its owner
// alone, when something removed it while its owner runs; false, with the
// cause in Why, when it cannot be made or a link took its place.
bool MakeProcessTempFolderAgain(const QString& Folder, QString& Why);
