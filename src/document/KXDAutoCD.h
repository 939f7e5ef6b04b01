#pragma once

#include "document/KXDLabel.h"

#include <QString>

struct TKXRecordBinding;

// The CD track list: a numbered list of the tracks of a folder of MP3 files,
// read with the MP3 dialog and then edited in place like any text.
class TKXAutoCD : public TKXCustomLabel {
public:
  explicit TKXAutoCD(TKXDesignSurface& AOwner);

  // Modes 1 and 2 read a folder with the MP3 dialog: the object takes the
  // track list and answers true, or answers false on Cancel and when the list
  // is empty. Mode 3 starts in-place editing with the whole text selected.
  bool ShowPropertyEditor(int mode) override;
  // Records the list as any text, kept to the disc, outer edge and hole, on
  // every device and whatever the clipping options: a line running past the
  // disc's round edge is cut there on paper as it is on the page.
  void Print(TKXPPreview& Preview, long double OriginLeft, long double OriginTop, long double ClipAdjX,
             long double ClipAdjY) override;
  // A list just added to the page: its box fitted to its lines, centred on
  // the label just below its hole. A list read again stays where the user
  // put it.
  void PlaceAsNewList();

private:
  bool ReadTrackList();
  // The box as wide as the longest line, so that no line wraps, and as high
  // as all of them.
  void FitBoxToLines();
  // Centred on the label, just below its hole when it has one.
  void PlaceBelowHole();
};

// The MP3 folder as the settings keep it for the dialog to offer again.
struct TMP3PathSetting {
  // Whether a choice was ever stored; without one the folder is not offered.
  bool Stored = false;
  bool Save = false;
  QString Path;
};

TMP3PathSetting ReadMP3PathSetting();
// Remembers Folder when Save is set; otherwise forgets the folder.
void WriteMP3PathSetting(bool Save, const QString& Folder);

// How track lists are stored: the text record under their own kind.
const TKXRecordBinding& AutoCDRecordBinding();
