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
class TKXPageModel;
class TKXSheet;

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

// The pictures of a page's labels at the strip's scale: the current label's
// from the page's objects, the others from their label files.
class TKXLabelImages {
public:
  TKXLabelImages(TKXPageModel& Page, const TKXSheet& Sheet);

  // Pictures Page's labels from now on, the pictures of the page before gone.
  void ShowPage(TKXPageModel& Page);

  // Entry n is label n's image, null until first made.
  std::vector<QImage> LabelImage = std::vector<QImage>(1001);
  // The host shows the pictures: none are made otherwise.
  bool CreateLabelImage = false;
  // Pixels per millimetre of the images.
  long double LabelImageFactor() const { return FLabelImageFactor; }
  void SetLabelImageFactor(long double Value);
  // Fits the sheet into the strip's area as the strip does; the sheet's
  // width in strip pixels, or -1 with the outline hidden (the scale stays).
  int CalcLabelImageFactor();
  // The strip's area for the whole sheet, its size less 3 pixels.
  void SetPreviewLabelSheetSize(int WIDTH, int HIGHT);
  void CurrentLabelToLabelImage();
  // The picture of the label a page was read onto, a linked page's included:
  // a linked page makes no pictures while it is edited, and without this one
  // its layout's label would show empty after the page is opened again.
  void ReadLabelToLabelImage();
  void LabelToLabelImage(int LabelIndex, bool ISMasterInclude);
  void LabelToLabelImage6(int LabelIndex, bool ISMasterInclude);
  void AllLabelToLabelImage();
  void AllLabelToLabelImage6();

private:
  // Label images are wanted on this page at all.
  bool MakesLabelImages() const;
  void RenderCurrentLabelImage();
  // A label's size in image pixels and what lies under its objects: of the
  // stock's grid, or with Mixed of mixed shape Shape. An empty size for a
  // mixed shape that could not be made.
  QSize LabelImageSize(int Shape, bool Mixed) const;
  TKXLabelImageBackground LabelImageBackground(int Shape, bool Mixed);
  // Label LabelIndex's objects from its file, after the master's with IncludeMaster.
  std::vector<const TKXGraphic*> ReadLabelObjects(int LabelIndex, bool IncludeMaster, bool Old6);
  void RenderOtherLabelImage(int LabelIndex, bool IncludeMaster, bool Old6);
  void StoreLabelImage(int LabelNo, QSize Size, const TKXLabelImageBackground& Background,
                       const std::function<void(QPainter&)>& DrawObjects);

  TKXPageModel* FPage;
  const TKXSheet& FSheet;
  long double FLabelImageFactor = 1.0L;
  // The strip's area for the whole sheet.
  int FPvSheetWidth = 210;
  int FPvSheetHeight = 297;
  QImage FWork;
  TKXReadLabelFiles FReadLabelFiles;
};
