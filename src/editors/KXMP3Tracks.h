#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// One track of a track list, as the list shows it.
struct TCDContent {
  QString No;
  QString Song_Title;
  QString Artist;
  QString Time;
  bool operator==(const TCDContent&) const = default;
};

// The title and artist of a file's ID3 version 1 tag, decoded in the user's
// code page (or as UTF-8 where a tagger wrote that) and cut at their first
// zero byte; none for a file whose last 128 bytes are no such tag.
struct TID3v1Names {
  QString Title;
  QString Artist;
};
std::optional<TID3v1Names> ReadID3v1Names(const QString& Path);

// A play time as minutes, seconds and hundredths: 61045 ms is "1:01:04".
QString MP3TimeText(int Milliseconds);

// The MP3 files of Folder in name order, ".mp3" in any case.
QStringList MP3FilesOf(const QString& Folder);

// The track of one file, numbered No; none when the file is gone.
std::optional<TCDContent> ReadMP3Track(const QString& Path, int No);

// The columns the list shows.
struct TTrackColumns {
  bool Title = true;
  bool Artist = true;
  bool Time = true;
};

// The track list laid out: a heading, a rule as wide as the longest title
// and artist allow, and one numbered line per track whose columns line up in
// a monospaced font, a double-width character counting twice.
QStringList TrackListLines(const std::vector<TCDContent>& Tracks, TTrackColumns Columns);
