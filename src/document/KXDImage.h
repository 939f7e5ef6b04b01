#pragma once

#include "document/KXDObject.h"
#include "platform/Picture.h"

#include <memory>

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
// names (otImageData). Its box follows the picture as ImageAlign says.
class TKXImage : public TKXGraphic {
public:
  explicit TKXImage(TKXDesignSurface& AOwner);

  // The picture with its kind, original bytes and JPEG settings, as the
  // picture record stores them.
  const TPicture& Picture() const { return FPicture; }
  void SetPicture(const TPicture& Value);
  // The data dialog's preview picture, kept when that dialog reports none.
  const TPicture& PictureTmp() const { return FPictureTmp; }
  void SetPictureTmp(const TPicture& Value) { FPictureTmp = Value; }

  // 0 fit to the picture's ratio, 1 original size, 2 fit keeping the ratio,
  // 3 the box as drawn.
  int ImageAlign() const { return FImageAlign; }
  void SetImageAlign(int Value) { FImageAlign = Value; }
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool Value);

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

  bool isClipBoard = false;
  bool isClipArt = false;
  bool isCClipArt = false;
  QString strSrcName;

  using TKXGraphic::SetObjectBounds;
  void SetObjectBounds(const TRect& ARect) override;
  void SetObjectBounds2(const TRect& ARect) override;
  bool SetObjectSize(int X, int Y) override;
  void StartSizing(int x, int y, int HandlePosition) override;
  void Sizing(int x, int y) override;
  void Sized(int x, int y) override;
  void SetEqualToLabelSize() override;
  void Print(TKXPPreview& Preview, long double OriginLeft, long double OriginTop, long double ClipAdjX,
             long double ClipAdjY) override;
  bool ShowsPlaceholder() const override;

  bool ShowPropertyEditor(int mode) override;
  // Loads FileName (EPictureError when it cannot be read) and gives its
  // natural size in pixels as rTemp's Right and Bottom.
  bool ShowPropertyEditor2(TRect& rTemp, const QString& FileName) override;
  bool ShowPropertyEditor4(const QString& FileName) override;

private:
  bool HasPicture() const { return FPicture.Width() > 0 && FPicture.Height() > 0; }
  bool KeepsRatio() const { return FImageAlign == 0 || FImageAlign == 2; }
  TRect Fitted(const TRect& ARect) const;
  // A picture whose box begins left of the visible surface is put onto the
  // label outline before an editor places it.
  void CorrectLeftEdge();
  // The mouse point of a ratio-keeping resize: the height follows the width.
  bool RatioPoint(int& x, int& y) const;

  TPicture FPicture;
  TPicture FPictureTmp;
  int FImageAlign = 0;
  bool FTransparent = false;
  bool FImageDataStatus = false;
  bool FPreviewStatus = false;
  bool FisImageData = false;
  QString FDataField;
  TKXDataGubun FDataGubun = TKXDataGubun::dgFixed;
  std::unique_ptr<TKXImageDataOption> FImageOptions;
};
