#include "document/KXDImage.h"

#include "common/KXLanguageResource.h"
#include "common/uCommonMessages.h"
#include "document/KXDImageData.h"
#include "document/KXDImageFieldCopies.h"
#include "document/KXDPictureDialogs.h"
#include "document/KXDRecordBinding.h"
#include "platform/PictureLoader.h"
#include "platform/db/DbDataset.h"

#include <QFileInfo>
#include <QtEndian>

#include <algorithm>

TKXImage::TKXImage(TKXDesignSurface& AOwner) : TKXPictureGraphic(AOwner, 0)
{
  SetObjectType(TObjectType::otImage);
  SetObjectName(LanguageText(11));
}

void TKXImage::SetImageDataStatus(bool Value)
{
  FImageDataStatus = Value;
  if (Value) {
    SetObjectType(TObjectType::otImageData);
    SetObjectName(LanguageText(289));
    if (!FImageOptions)
      FImageOptions = std::make_unique<TKXImageDataOption>();
    FDataLink.SetDataSource(Designer().DataSource());
    FDataLink.OnActiveChange = [this] {
      FisImageData = FDataLink.Active();
      BindField();
    };
    FDataLink.OnDataChange = [this] { DataChange(); };
    FisImageData = FDataLink.Active();
  } else {
    SetObjectType(TObjectType::otImage);
    SetObjectName(LanguageText(11));
    FDataLink.OnActiveChange = nullptr;
    FDataLink.OnDataChange = nullptr;
  }
}

void TKXImage::SetDataField(const QString& Value)
{
  FDataField = Value;
  BindField();
}

void TKXImage::BindField()
{
  if (FDataGubun != TKXDataGubun::dgField)
    return;
  TDbDataset* Records = FDataLink.DataSet();
  const bool Found = FDataLink.Active() && Records->FindField(FDataField).has_value();
  FDataLink.SetFieldName(Found ? FDataField : QString());
}

long double TKXImage::DataBoxWidthMM() const
{
  return FDataBoxWidthMM >= 0 ? FDataBoxWidthMM : ObjectWidthMM();
}

long double TKXImage::DataBoxHeightMM() const
{
  return FDataBoxHeightMM >= 0 ? FDataBoxHeightMM : ObjectHeightMM();
}

void TKXImage::KeepDataBox(long double WidthMM, long double HeightMM)
{
  if (!FImageDataStatus || FFittingRecord)
    return;
  if (WidthMM == ObjectWidthMM() && HeightMM == ObjectHeightMM() && FDataBoxWidthMM >= 0)
    return;
  FDataBoxWidthMM = WidthMM;
  FDataBoxHeightMM = HeightMM;
}

void TKXImage::FollowRecord(const TDbRecord& Record)
{
  if (!FImageDataStatus || ObjectType() != TObjectType::otImageData)
    return;
  LoadDataPicture(Record);
  if (HasPicture() && KeepsRatio() && !FPreviewStatus)
    Designer().UpdateSelectedObject(this);
}

void TKXImage::LoadDataPicture(const TDbRecord& Record)
{
  if (FDataLink.FieldName().isEmpty())
    return;
  SetPicture(LoadCopiedPicture(FDataLink.DisplayTextIn(Record)));
  // Each record is fitted into the box the user gave, never into the last
  // record's box; without a picture the box shows whole, marked.
  FFittingRecord = true;
  const long double WidthMM = DataBoxWidthMM();
  const long double HeightMM = DataBoxHeightMM();
  if (HasPicture())
    SetObjectBounds(TRect{Left(), Top(), Left() + MM2Pixel(WidthMM), Top() + MM2Pixel(HeightMM)});
  else
    TKXGraphic::SetObjectBounds(ObjectLeftMM(), ObjectTopMM(), WidthMM, HeightMM);
  FFittingRecord = false;
  Invalidate();
}

TPicture TKXImage::LoadCopiedPicture(const QString& Text)
{
  mnWidthTmp = mnHeightTmp = -1;
  if (Text.isEmpty())
    return {};
  const int Scale = FImageOptions->Scale;
  const TKXImageFieldCopies Copies = Designer().ImageFieldCopies();
  TImageFieldFiles Files = Copies.FilesOf(Text, Scale);
  // A picture the page cannot place is still known to the linked records,
  // which find the copy their design's package or folder carries.
  if (!QFileInfo(Files.Origin).isFile())
    if (const QString Carried = DataPictureFileName(Text, FDataLink.DataSource()); !Carried.isEmpty())
      Files.Origin = Carried;
  const QFileInfo Origin(Files.Origin);
  if (Files.Origin.isEmpty() || !Origin.isFile() || !IsPictureExt(QLatin1Char('.') + Origin.suffix()))
    return {};
  // The copy is read only while it stands for the file read now.
  if (Copies.UpdateCopy(Files, Scale) != TKXImageFieldCopies::TCopyState::None) {
    TKXImageDataOption AtCopySize = *FImageOptions;
    AtCopySize.Scale = 0;
    TPicture Copy = LoadRecordPicture(Files.Convert, AtCopySize);
    if (Copy.IsDecoded()) {
      if (IsJpegFileName(Files.Origin)) {
        const QSize Natural = JpegDecodedSize(PictureFileSize(Files.Origin), Scale);
        mnWidthTmp = Natural.width();
        mnHeightTmp = Natural.height();
      }
      return Copy;
    }
  }
  return LoadRecordPicture(Files.Origin, *FImageOptions);
}

QSize TKXImage::FitSize() const
{
  if (FImageDataStatus && mnWidthTmp > 0 && mnHeightTmp > 0)
    return {mnWidthTmp, mnHeightTmp};
  return Picture().NaturalSize();
}

bool TKXImage::ShowsPlaceholder() const
{
  return FImageDataStatus ? !Picture().IsDecoded() : TKXPictureGraphic::ShowsPlaceholder();
}

void TKXImage::SetImageOptions(std::unique_ptr<TKXImageDataOption> Value)
{
  FImageOptions = Value ? std::move(Value) : std::make_unique<TKXImageDataOption>();
}

void TKXImage::SetPixelBox(const TRect& ARect, const TKXPixelGrid& Grid)
{
  // A box drawn from right to left is fitted as the box it covers.
  TRect R = NormalizeRect(ARect);
  KeepDataBox(Grid.LengthMM(R.Width()), Grid.LengthMM(R.Height()));
  if (HasPicture()) {
    if (ImageAlign() == 1 && !FImageDataStatus && FIsSized)
      R = AtNaturalSize(R, Grid.Zoom);
    else if (KeepsRatio())
      // Inside the box given, for data pictures too, so that browsing the
      // records never grows the box.
      R = FittedToRatio(R, FitSize());
  }
  TKXGraphic::SetPixelBox(R, Grid);
  FIsSized = false;
}

void TKXImage::SetObjectBounds(long double ALeft, long double ATop, long double AWidth, long double AHeight)
{
  KeepDataBox(AWidth, AHeight);
  TKXPictureGraphic::SetObjectBounds(ALeft, ATop, AWidth, AHeight);
}

void TKXImage::SetEqualToLabelSize()
{
  SetImageAlign(3);
  TKXGraphic::SetEqualToLabelSize();
}

bool TKXImage::ShowPropertyEditor(int mode)
{
  if (ObjectType() == TObjectType::otImageData)
    return EditDataPicture(mode);
  if (ObjectType() != TObjectType::otImage)
    return false;
  if (mode != 1)
    return TKXPictureGraphic::ShowPropertyEditor(mode);
  TKXPictureDialogs* Dialogs = Designer().PictureDialogs();
  QString FileName;
  if (Dialogs == nullptr || !Dialogs->ChoosePictureFile({}, FileName) || !LoadPictureFromFile(FileName))
    return false;
  strSrcName = FileName;
  return ShowPropertyEditor(3);
}

bool TKXImage::ShowPropertyEditor2(TRect& rTemp, const QString& FileName)
{
  if (FileName.isEmpty())
    return false;
  SetPicture(LoadPictureFile(FileName));
  CorrectLeftEdge();
  SetObjectBounds(BoundsRect());
  Designer().UpdateSelectedObject(this);
  Designer().SetModified(true);
  rTemp = {Left(), Top(), Picture().Width(), Picture().Height()};
  return true;
}

bool TKXImage::EditDataPicture(int mode)
{
  if (mode < 1 || mode > 4)
    return false;
  if (mode == 2 || mode == 3)
    FisImageData = FDataLink.Active();
  // A link whose records went away since it last looked has nothing to offer either.
  if (!FisImageData || !FDataLink.Active()) {
    InfoBox(QStringLiteral("Please apply data first in data management."));
    return false;
  }
  TKXPictureDialogs* Dialogs = Designer().PictureDialogs();
  if (Dialogs == nullptr)
    return false;
  TDbDataset* Records = FDataLink.DataSet();
  const bool Editing = mode == 2 || mode == 3;
  if (Editing && !Records->FindField(FDataField))
    FDataField.clear();
  // What the copies were made for, so that OK makes them again only when it changed.
  const QString RememberedField = Editing ? FDataField : QString();
  const int RememberedScale = Editing ? FImageOptions->Scale : -1;
  TKXDataPictureDialogFields Fields;
  Fields.Caption = ObjectName() + LanguageText(15);
  Fields.DataSet = Records;
  Fields.DataField = Editing ? FDataField : QString();
  Fields.CurrentRecord = FDataLink.CurrentRecord();
  if (const std::optional<TDbField> Current = FDataLink.DataSource()->CurrentField(Fields.DataField);
      Current && !Records->IsEmpty())
    Fields.ResultDisplayText = Current->DisplayText();
  if (mode == 1)
    *FImageOptions = {0, 3, 0, 0, 1, false, false};
  Fields.Options = *FImageOptions;
  if (!Dialogs->EditDataPicture(Fields))
    return false;
  const bool Progressive = FImageOptions->ProgressiveEncodingForJPG;
  *FImageOptions = Fields.Options;
  FImageOptions->Scale = FImageOptions->ImageAlign == 2 ? 1 : 3;
  FImageOptions->ProgressiveEncodingForJPG = Progressive;
  SetImageAlign(FImageOptions->ImageAlign);
  CorrectLeftEdge();
  FIsSized = true;
  if (Fields.Preview.IsDecoded()) {
    FDataGubun = TKXDataGubun::dgField;
    FDataField = Fields.DataField;
  }
  if (!Fields.PictureOK)
    FPictureTmp = Fields.Preview;
  if (mode == 1 || (RememberedScale != -1 && FImageOptions->Scale != RememberedScale) ||
      (!RememberedField.isEmpty() && RememberedField != FDataField))
    Designer().CreateTempImageData(true, this);
  // Binding loads the current record's picture with the options chosen.
  BindField();
  Designer().UpdateSelectedObject(this);
  Designer().SetModified(true);
  return true;
}

namespace {

std::unique_ptr<TKXGraphic> ImageFromRecord(const TPictureRecord& Record, TRecordReadContext& Context)
{
  auto Image = std::make_unique<TKXImage>(Context.Surface);
  ApplyPictureRecord(*Image, Record, Context);
  return Image;
}

void WriteImageRecord(TLittleEndianWriter& Writer, const TKXGraphic& Object)
{
  PictureRecordOf(dynamic_cast<const TKXImage&>(Object)).Write(Writer, {});
}

std::unique_ptr<TKXGraphic> ReadOld6Image(TLittleEndianReader& Reader, TRecordReadContext& Context)
{
  TOld6PictureRecord Record;
  Record.Read(Reader, Context.Stream);
  return ImageFromRecord(Record.Picture, Context);
}

constexpr uint8_t OldBitmapFormat = 102;
constexpr uint8_t OldMetafileFormat = 103;
constexpr qsizetype BitmapFileHeaderBytes = 14;
constexpr uint32_t CoreHeaderBytes = 12;
constexpr uint32_t InfoHeaderBytes = 40;
constexpr uint32_t BitFieldsCompression = 3;
constexpr uint32_t AlphaBitFieldsCompression = 6;

uint32_t DibNumber(const QByteArray& Dib, qsizetype Offset, qsizetype Bytes)
{
  if (Offset + Bytes > Dib.size())
    return 0;
  const auto* At = reinterpret_cast<const uchar*>(Dib.constData()) + Offset;
  return Bytes == 2 ? qFromLittleEndian<uint16_t>(At) : qFromLittleEndian<uint32_t>(At);
}

// Where the pixels of a bitmap without its file header begin: behind the info
// header, the colour masks it names and its palette.
qsizetype DibPixelOffset(const QByteArray& Dib)
{
  const uint32_t HeaderBytes = DibNumber(Dib, 0, 4);
  if (HeaderBytes == CoreHeaderBytes) {
    const uint32_t BitCount = DibNumber(Dib, 10, 2);
    return CoreHeaderBytes + (BitCount <= 8 ? 3 << BitCount : 0);
  }
  const uint32_t BitCount = DibNumber(Dib, 14, 2);
  const uint32_t Compression = DibNumber(Dib, 16, 4);
  const uint32_t ColorsUsed = DibNumber(Dib, 32, 4);
  qsizetype Masks = 0;
  if (HeaderBytes == InfoHeaderBytes && Compression == BitFieldsCompression)
    Masks = 12;
  else if (HeaderBytes == InfoHeaderBytes && Compression == AlphaBitFieldsCompression)
    Masks = 16;
  const qsizetype Colors = ColorsUsed != 0 ? ColorsUsed : (BitCount <= 8 ? qsizetype{1} << BitCount : 0);
  return static_cast<qsizetype>(HeaderBytes) + Masks + std::min(Colors, qsizetype{256}) * 4;
}

// Version-5 files keep a bitmap without its file header; the header is made
// from the bitmap's own info header, so that any palette size is placed right.
QByteArray WithBitmapFileHeader(const QByteArray& Dib)
{
  QByteArray File(BitmapFileHeaderBytes, '\0');
  File[0] = 'B';
  File[1] = 'M';
  auto* Header = reinterpret_cast<uchar*>(File.data());
  qToLittleEndian<uint32_t>(static_cast<uint32_t>(BitmapFileHeaderBytes + Dib.size()), Header + 2);
  qToLittleEndian<uint32_t>(static_cast<uint32_t>(BitmapFileHeaderBytes + DibPixelOffset(Dib)), Header + 10);
  return File + Dib;
}

// A bitmap keeps its bytes only when they hold their own info header: the
// stored file is read back by that header's size, so a shorter one would save
// a design that no longer opens.
bool HoldsInfoHeader(const QByteArray& Dib)
{
  const uint32_t HeaderBytes = DibNumber(Dib, 0, 4);
  return HeaderBytes >= CoreHeaderBytes && HeaderBytes <= static_cast<uint32_t>(Dib.size());
}

// A picture that does not load keeps its bytes and alignment 0, a bitmap cut
// inside its info header only the alignment; a format that is neither bitmap
// nor metafile leaves the object without a picture.
std::vector<std::unique_ptr<TKXGraphic>> MakeOld5Image(TLittleEndianReader& Reader, TOldRecordKind, const TOldBox& Box,
                                                       TKXDesignSurface& Surface)
{
  TOldPictureRecord Record;
  Record.Read(Reader);
  auto Image = std::make_unique<TKXImage>(Surface);
  ApplyOldBox(*Image, Box);
  int Align = 2;
  const bool Bitmap = Record.Format == OldBitmapFormat;
  if (Bitmap && !HoldsInfoHeader(Record.Data)) {
    Align = 0;
  } else if (Bitmap || Record.Format == OldMetafileFormat) {
    Image->SetPicture(StoredPicture(Bitmap ? TPictureFormat::pfBitmap : TPictureFormat::pfMetafile,
                                    Bitmap ? WithBitmapFileHeader(Record.Data) : Record.Data));
    if (!Image->Picture().IsDecoded())
      Align = 0;
  }
  Image->SetImageAlign(Align);
  return OneObject(std::move(Image));
}

} // namespace

const TKXRecordBinding& ImageRecordBinding()
{
  static const TKXRecordBinding Row{TObjectType::otImage, ReadBoundRecord<TPictureRecord, ImageFromRecord>,
                                    WriteImageRecord,     ReadOld6Image,
                                    {okPicture},          MakeOld5Image};
  return Row;
}
