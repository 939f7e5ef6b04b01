/*
 * Turns a data field's value into a picture and stores data-picture objects. A value is first
 * resolved to a file name, and the file is then decoded with the object's options, where a failure
 * gives an empty picture instead of an exception. The record functions at the end rebuild a
 * TKXImage from its stored form and write it back; reading ends by binding the field, which needs
 * the options and the data kind set before it.
 */
#include "document/KXDImageData.h"

#include "document/KXDFieldDataLink.h"
#include "document/KXDImage.h"
#include "document/KXDPictureRecords.h"
#include "document/KXDRecordBinding.h"
#include "platform/PictureLoader.h"

#include <QFileInfo>

bool IsPictureExt(const QString& Ext)
{
  static const QStringList Known{QStringLiteral(".GIF"), QStringLiteral(".JPG"), QStringLiteral(".JPEG"),
                                 QStringLiteral(".BMP"), QStringLiteral(".PNG"), QStringLiteral(".EMF"),
                                 QStringLiteral(".WMF")};
  // The list is upper case with dots, so "jpg" without its dot is not found. EMF and WMF count
  // here though IsCopiedPictureExt leaves them out, so such pictures are read from their source,
  // not from a scaled copy.
  return Known.contains(Ext.toUpper());
}

bool IsJpegFileName(const QString& FileName)
{
  const QString Upper = FileName.toUpper();
  return Upper.endsWith(QLatin1String(".JPG")) || Upper.endsWith(QLatin1String(".JPEG"));
}

QString DataPictureFileName(const QString& FieldValue, const TKXDataSource* Source)
{
  if (FieldValue.isEmpty() || QFileInfo::exists(FieldValue))
    return FieldValue;
  const QString Carried = Source != nullptr ? Source->PackagedPictureFile(FieldValue) : QString();
  // With no carried copy, a missing "C:/a.jpg" comes back unchanged, while "../f/a.jpg" gives the
  // empty text.
  return Carried.isEmpty() && !FieldValue.startsWith(QLatin1String("..")) ? FieldValue : Carried;
}

TJPEGOptions JPEGOptionsOf(const TKXImageDataOption& Options)
{
  return {Options.PixelFormatForJPG, Options.Scale, Options.GrayscaleForJPG != 0, Options.PerformanceForJPG,
          Options.ProgressiveDisplayForJPG};
}

TPicture LoadRecordPicture(const QString& FileName, const TKXImageDataOption& Options)
{
  const QFileInfo File(FileName);
  // suffix() gives the last extension without its dot, so "a.b.jpg" is tested as ".jpg".
  if (FileName.isEmpty() || !File.isFile() || !IsPictureExt(QLatin1Char('.') + File.suffix()))
    return {};
  try {
    return LoadPictureFile(FileName, JPEGOptionsOf(Options));
  } catch (const EPictureError&) {
    return {};
  }
}

namespace {

std::unique_ptr<TKXGraphic> ImageDataFromRecord(const TImageDataRecord& Record, TRecordReadContext& Context)
{
  auto Image = std::make_unique<TKXImage>(Context.Surface);
  // Must come first: it creates the options dereferenced below and connects the link to the
  // design's data source.
  Image->SetImageDataStatus(true);
  ApplyCommonPart(*Image, Record.Common, Context);
  Image->SetTransparent(Record.Transparent != 0);
  // Set before the field, because BindField returns at once unless the kind is dgField.
  Image->SetDataGubun(static_cast<TKXDataGubun>(Record.DataGubun));
  Image->SetImageAlign(Record.ImageAlign);
  const TImageDataOption& Stored = Record.Options;
  TKXImageDataOption& Options = *Image->ImageOptions();
  Options.ImageAlign = Stored.ImageAlign;
  Options.Scale = Stored.Scale;
  Options.PixelFormatForJPG = Stored.PixelFormat;
  Options.GrayscaleForJPG = Stored.Grayscale;
  Options.PerformanceForJPG = Stored.Performance;
  Options.ProgressiveDisplayForJPG = Stored.ProgressiveDisplay != 0;
  // Binding the field loads the current record's picture, with every option in place.
  Image->SetDataField(Record.DataField);
  return Image;
}

void WriteImageDataRecord(TLittleEndianWriter& Writer, const TKXGraphic& Object)
{
  const auto& Image = dynamic_cast<const TKXImage&>(Object);
  // The options exist only once SetImageDataStatus(true) or SetImageOptions has run.
  const TKXImageDataOption& Options = *Image.ImageOptions();
  TImageDataRecord Record;
  Record.Common = CommonPartOf(Image);
  // The box the user gave, not the one the current record's picture fills.
  Record.Common.Width = Image.DataBoxWidthMM();
  Record.Common.Height = Image.DataBoxHeightMM();
  Record.Transparent = Image.Transparent();
  Record.DataGubun = static_cast<uint8_t>(Image.DataGubun());
  Record.DataField = Image.DataField();
  Record.ImageAlign = Image.ImageAlign();
  Record.Options = {Options.ImageAlign,        Options.Scale,
                    Options.PixelFormatForJPG, static_cast<uint8_t>(Options.GrayscaleForJPG),
                    Options.PerformanceForJPG, Options.ProgressiveDisplayForJPG};
  Record.Write(Writer, {});
}

} // namespace

const TKXRecordBinding& ImageDataRecordBinding()
{
  // The empty entries mean data pictures have no version-6 reader and no version-5 maker, unlike
  // fixed pictures.
  static const TKXRecordBinding Row{TObjectType::otImageData,
                                    ReadBoundRecord<TImageDataRecord, ImageDataFromRecord>,
                                    WriteImageDataRecord,
                                    nullptr,
                                    {},
                                    nullptr};
  return Row;
}
