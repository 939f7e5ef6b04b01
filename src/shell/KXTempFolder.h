#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QWidget;
struct TMainSettings;
class TProcessTempFolder;

// Tells the user a design was not opened because TempDir could not hold its
// files, and why; the file itself is not to blame.
void ReportStagingFailure(QWidget* Owner, const QString& TempDir, const QString& Why);

// The program's temp folder, where the label files of the open document live:
// a folder of this designer's own below the one the settings name, which
// every designer of the user shares; emptied when a document closes and
// removed at the end. Another designer's folder is never touched, nor the
// shared folder itself. The copies of imported data files lie in a folder of
// its own inside, which closing a document leaves alone.
class TKXTempFolder {
public:
  explicit TKXTempFolder(TMainSettings& Settings);
  ~TKXTempFolder();
  TKXTempFolder(const TKXTempFolder&) = delete;
  TKXTempFolder& operator=(const TKXTempFolder&) = delete;

  // Makes the temp folder, which the settings then name, and the image folder.
  void Create();
  // With a trailing separator, as the settings name it.
  QString Path() const;
  // The folder is still this designer's own, as it was made.
  bool Usable() const;
  // The temp folder as a save needs it, when something took it away while
  // the designer runs: made again where it was while the shared folder is
  // still the user's own; else a private folder is made as at start, which
  // the settings then name and Moved is told of. False, with the cause in
  // Why, when neither can be made.
  bool MakeUsable(QString& Why);
  // Removes the files of the closed document.
  void Empty();
  // Removes this designer's folder.
  void Delete();

  // Told the new temp folder when it moved.
  std::function<void(const QString& Folder)> Moved;

private:
  // Makes this designer's folder below the private folder that stands for
  // Wanted; false, with the cause in Why, when none can be made.
  bool MakeOwnBelow(const QString& Wanted, QString& Why);
  void MakeImportFolder() const;

  TMainSettings& FSettings;
  // The shared folder the settings named at start.
  QString FWanted;
  std::unique_ptr<TProcessTempFolder> FOwn;
  // Fresh folders made in place of the one named, this designer's alone.
  QStringList FFreshShared;
};
