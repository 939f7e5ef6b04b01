#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

// What the MP3 reading dialog gives back on OK: the track list as laid out,
// the folder it was read from, whether that folder is to be remembered, and
// the font the track list takes.
struct TKXTrackListFields {
  QString Caption;
  QStringList Lines;
  QString Folder;
  bool SaveFolder = false;
  QFont Font;
};

// The dialog that reads a folder of MP3 files into a track list, shown
// modally; true when it was closed with OK and then holds the list.
class TKXTrackListDialog {
public:
  virtual ~TKXTrackListDialog() = default;
  virtual bool ShowReadMP3(TKXTrackListFields& Fields) = 0;
};
