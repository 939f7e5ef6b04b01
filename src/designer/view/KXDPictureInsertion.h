#pragma once

#include <QString>
#include <QStringList>

#include <vector>

class TKXGraphic;

// What inserting several pictures at once asks of the picture editors: the
// windows that pick the pictures and the loader that puts a file into a
// picture object. The editors implement it; the page only calls it.
class TKXPictureInsertion {
public:
  virtual ~TKXPictureInsertion() = default;

  // The clip-art browser in its "clipart" mode, modal; true on OK with the
  // chosen picture files in Files.
  virtual bool ChooseClipArt(const QString& Caption, QStringList& Files) = 0;
  // The picture-open dialog titled "Open Image file", several files at once.
  virtual bool ChooseImageFiles(QStringList& Files) = 0;
  // The picture information dialog, modal. On OK, Images holds the pictures
  // to insert (possibly reordered or fewer), each given the alignment and
  // JPEG display options chosen for it.
  virtual bool ShowImageInfo(const QString& Caption, int Zoom, long double LabelWidth,
                             std::vector<TKXGraphic*>& Images) = 0;
  // Reads the file (a GIF through a GIF image) into the picture object;
  // false, after telling the user why, when it cannot be read.
  virtual bool LoadPicture(TKXGraphic& Object, const QString& FileName) = 0;
};
