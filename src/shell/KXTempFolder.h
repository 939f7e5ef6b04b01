#pragma once

#include <QString>

struct TMainSettings;

// The name of the marker file that makes a temp folder the program's own.
extern const QString TempFolderMarker;

// True when Folder may be deleted as the program's temp folder: it carries the
// marker and is none of the places a wrong setting could point at.
bool IsOwnTempFolder(const QString& Folder);

// The program's temp folder, where the label files of the open document live:
// made private at start, emptied when a document closes, deleted at the end.
class TKXTempFolder {
public:
  explicit TKXTempFolder(TMainSettings& Settings) : FSettings(Settings) {}

  // Makes the temp folder, which the settings then name, and the image folder.
  void Create();
  // Removes the files of the closed document; the marker stays.
  void Empty();
  // Deletes the folder when it is the program's own.
  void Delete();

private:
  TMainSettings& FSettings;
};
