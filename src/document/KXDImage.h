#pragma once

#include "document/KXDFieldDataLink.h"
#include "document/KXDImageDataOption.h"
#include "document/KXDPictureGraphic.h"

#include <memory>

struct TKXRecordBinding;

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
  // Binds the field: the current record's picture follows at once.
  void SetDataField(const QString& Value);
  TKXDataGubun DataGubun() const { return FDataGubun; }
  void SetDataGubun(TKXDataGubun Value) { FDataGubun = Value; }
  TKXImageDataOption* ImageOptions() const { return FImageOptions.get(); }
  // Takes the options; none gives a new, zeroed one.
  void SetImageOptions(std::unique_ptr<TKXImageDataOption> Value);

  // A data picture's box as the user gave it; each record's picture is
  // fitted inside it, so browsing never grows or shrinks it.
  long double DataBoxWidthMM() const;
  long double DataBoxHeightMM() const;

  // Loads the picture of the record the linked data stands on.
  void DataChange() { FollowRecord(FDataLink.CurrentRecord()); }
  void FollowRecord(const TDbRecord& Record) override;
  // A data picture without a picture to show marks its place.
  bool ShowsPlaceholder() const override;

  using TKXPictureGraphic::SetObjectBounds;
  void SetPixelBox(const TRect& ARect, const TKXPixelGrid& Grid) override;
  void SetObjectBounds(long double ALeft, long double ATop, long double AWidth, long double AHeight) override;
  void SetEqualToLabelSize() override;

  bool ShowPropertyEditor(int mode) override;
  // Loads FileName (EPictureError when it cannot be read) and gives its
  // natural size in pixels as rTemp's Right and Bottom.
  bool ShowPropertyEditor2(TRect& rTemp, const QString& FileName) override;

private:
  // The field binding: the link reads DataField while the data is open and has it.
  void BindField();
  void LoadDataPicture(const TDbRecord& Record);
  // The picture Text names: its scaled copy, made when missing, or the
  // source where no copy can stand for it. A JPEG copy leaves the source's
  // size at the decoder scale in mnWidthTmp and mnHeightTmp, read from its
  // header alone, for the fit.
  TPicture LoadCopiedPicture(const QString& Text);
  // The size whose ratio a data picture is fitted to.
  QSize FitSize() const;
  // The data-picture dialog; false without linked data and on Cancel.
  bool EditDataPicture(int mode);
  // Remembers a new size as the data box; moves keep it.
  void KeepDataBox(long double WidthMM, long double HeightMM);

  TPicture FPictureTmp;
  bool FImageDataStatus = false;
  bool FPreviewStatus = false;
  bool FisImageData = false;
  QString FDataField;
  TKXDataGubun FDataGubun = TKXDataGubun::dgFixed;
  std::unique_ptr<TKXImageDataOption> FImageOptions;
  TFieldDataLink FDataLink;
  long double FDataBoxWidthMM = -1;
  long double FDataBoxHeightMM = -1;
  bool FFittingRecord = false;
  int mnWidthTmp = 0;
  int mnHeightTmp = 0;
};

// How fixed pictures are stored: the current and the version-6 picture record.
const TKXRecordBinding& ImageRecordBinding();
