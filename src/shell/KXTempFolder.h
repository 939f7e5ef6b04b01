#pragma once

#include <QString>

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
// shared folder itself.
class TKXTempFolder {
public:
  explicit TKXTempFolder(TMainSettings& Settings);
  ~TKXTempFolder();
  TKXTempFolder(const TKXTempFolder&) = delete;
  TKXTempFolder& operator=(const TKXTempFolder&) = delete;

  // Makes the temp folder, which the settings then name, and the image folder.
  void Create();
  // Removes the files of the closed document.
  void Empty();
  // Removes this designer's folder.
  void Delete();

private:
  TMainSettings& FSettings;
  std::unique_ptr<TProcessTempFolder> FOwn;
  QString FFreshShared;
};
