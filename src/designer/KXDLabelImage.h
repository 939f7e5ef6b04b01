#pragma once

#include "document/KXDObject.h"
#include "platform/Colors.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class QIODevice;

class QPainter;

// What lies under a label image's objects: a fill, then a picture stretched
// over the whole image when there is one.
struct TKXLabelImageBackground {
  TColor Color = clWhite;
  QImage Picture;
};

// Paints one label image of Size pixels: the background, then DrawObjects
// with the label's corner at the image's corner. A turned page shows its
// label turned, so Turned draws into Work with width and height exchanged and
// turns that a quarter into the image.
QImage RenderLabelImage(QSize Size, const TKXLabelImageBackground& Background, bool Turned, QImage& Work,
                        const std::function<void(QPainter&)>& DrawObjects);

// Label files read for their pictures, each kept while the file holds the
// same bytes and is read the same way: pictures are drawn again without
// reading the objects again, and a changed file is read afresh.
class TKXReadLabelFiles {
public:
  using TObjects = std::vector<std::unique_ptr<TKXGraphic>>;
  using TRead = std::function<TObjects(QIODevice&)>;

  // The objects Read makes of FileName's bytes; ReadWay tells apart the
  // settings they are read with. None when the file cannot be opened.
  const TObjects& Objects(const QString& FileName, const QByteArray& ReadWay, const TRead& Read);

private:
  struct TFileRead {
    QByteArray Key;
    TObjects Objects;
  };
  std::map<QString, TFileRead> FFiles;
};
