#pragma once

#include "document/KXDPictureGraphic.h"

#include <memory>

struct TKXRecordBinding;

// How the picture of each data record is shown; every value is 0 or false
// until the data-picture dialog sets them.
struct TKXImageDataOption {
  int ImageAlign = 0;
  int Scale = 0; // copies and JPEG decoder: 0 full, 1 half, 2 quarter, 3 eighth
  int PixelFormatForJPG = 0;
  int GrayscaleForJPG = 0;
  int PerformanceForJPG = 0;
  bool ProgressiveDisplayForJPG = false;
  bool ProgressiveEncodingForJPG = false;
};

// The picture object: a fixed picture kept in the design (otImage, and the
// clip-art kinds that make one), or a data picture whose file a data field
// names (otImageData). Its ImageAlign: 0 fit to the picture's ratio, 1
// original size, 2 fit keeping the ratio, 3 the box as drawn.
class TKXImage : public TKXPictureGraphic {
public:
  explicit TKXImage(TKXDesignSurface& AOwner);

  // The data dialog's preview picture, kept when that dialog reports none.
  const TPicture& PictureTmp() const { return FPictureTmp; }
  void SetPictureTmp(const TPicture& Value) { FPictureTmp = Value; }

  bool ImageDataStatus() const { return FImageDataStatus; }
  void SetImageDataStatus(bool Value);
  bool PreviewStatus() const { return FPreviewStatus; }
  void SetPreviewStatus(bool Value) { FPreviewStatus = Value; }
  bool IsImageData() const { return FisImageData; }
  void SetIsImageData(bool Value) { FisImageData = Value; }
  const QString& DataField() const { return FDataField; }
  void SetDataField(const QString& Value) { FDataField = Value; }
  TKXDataGubun DataGubun() const { return FDataGubun; }
  void SetDataGubun(TKXDataGubun Value) { FDataGubun = Value; }
  TKXImageDataOption* ImageOptions() const { return FImageOptions.get(); }
  // Takes the options; none gives a new, zeroed one.
  void SetImageOptions(std::unique_ptr<TKXImageDataOption> Value);

  using TKXPictureGraphic::SetObjectBounds;
  void SetObjectBounds(const TRect& ARect) override;
  void SetEqualToLabelSize() override;

  bool ShowPropertyEditor(int mode) override;
  // Loads FileName (EPictureError when it cannot be read) and gives its
  // natural size in pixels as rTemp's Right and Bottom.
  bool ShowPropertyEditor2(TRect& rTemp, const QString& FileName) override;

private:
  TPicture FPictureTmp;
  bool FImageDataStatus = false;
  bool FPreviewStatus = false;
  bool FisImageData = false;
  QString FDataField;
  TKXDataGubun FDataGubun = TKXDataGubun::dgFixed;
  std::unique_ptr<TKXImageDataOption> FImageOptions;
};

// How fixed pictures are stored: the current and the version-6 picture record.
const TKXRecordBinding& ImageRecordBinding();
// How data pictures are stored: the data field and how its pictures are shown.
const TKXRecordBinding& ImageDataRecordBinding();
