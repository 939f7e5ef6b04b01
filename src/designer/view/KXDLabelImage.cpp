/*
 * Keeps a small picture of each label, drawn at the scale at which the whole sheet fits the
 * preview strip. The label being edited is drawn from the page's live objects; other labels are
 * drawn from objects read out of their label files, which are kept until the file's bytes or the
 * way of reading change. Both paths recalculate the scale, choose a size and background, and end
 * in StoreLabelImage, which turns the picture on landscape stock. Changing the page or the strip's
 * size starts the redrawing.
 */
#include "designer/view/KXDLabelImage.h"

#include "designer/page/KXDObjectStream.h"
#include "designer/page/KXDPageModel.h"
#include "designer/view/KXDBitmapRotation.h"
#include "designer/view/KXDSheet.h"
#include "platform/Exceptions.h"
#include "platform/LittleEndianReader.h"
#include "platform/Rounding.h"

#include <QBuffer>
#include <QFile>
#include <QPainter>

#include <algorithm>

namespace {

// Layers go from back to front: colour, picture stretched over the whole image, objects. The
// painter ends with this function, so the caller may read or turn the image at once.
void PaintLabel(QImage& Image, const TKXLabelImageBackground& Background,
                const std::function<void(QPainter&)>& DrawObjects)
{
  Image.fill(TColorToQColor(Background.Color));
  QPainter Canvas(&Image);
  if (!Background.Picture.isNull())
    Canvas.drawImage(Image.rect(), Background.Picture);
  DrawObjects(Canvas);
}

} // namespace

QImage RenderLabelImage(QSize Size, const TKXLabelImageBackground& Background, bool Turned, QImage& Work,
                        const std::function<void(QPainter&)>& DrawObjects)
{
  if (!Turned) {
    QImage Image(Size, QImage::Format_RGB32);
    PaintLabel(Image, Background, DrawObjects);
    return Image;
  }
  // The label is drawn with its sides exchanged so that the quarter turn brings it back to Size:
  // for 30 x 50 the work image is 50 x 30 and the result 30 x 50.
  Work = QImage(Size.transposed(), QImage::Format_RGB32);
  PaintLabel(Work, Background, DrawObjects);
  QImage Image;
  RotateBitmap90(Work, Image);
  return Image;
}

// Reads the file's bytes on each call, but parses them again only when they or ReadWay differ from
// the last time. The result refers to the kept entry, so it lasts until that file is parsed again,
// cannot be opened, or the cache is replaced.
const TKXReadLabelFiles::TObjects& TKXReadLabelFiles::Objects(const QString& FileName, const QByteArray& ReadWay,
                                                              const TRead& Read)
{
  static const TObjects None;
  QFile File(FileName);
  if (!File.open(QIODevice::ReadOnly)) {
    FFiles.erase(FileName);
    return None;
  }
  QByteArray Key = ReadWay + File.readAll();
  TFileRead& Kept = FFiles[FileName];
  // A new entry has an empty key, which would match an empty file read with an empty ReadWay; the
  // second test makes Read run then too.
  if (Kept.Key != Key || Key.isEmpty()) {
    QBuffer Bytes;
    Bytes.setData(Key.mid(ReadWay.size()));
    Bytes.open(QIODevice::ReadOnly);
    // The key is stored after the objects: if Read throws, the old key still belongs to the old
    // objects and the next call tries again.
    Kept.Objects = Read(Bytes);
    Kept.Key = std::move(Key);
  }
  return Kept.Objects;
}

TKXLabelImages::TKXLabelImages(TKXPageModel& Page, const TKXSheet& Sheet) : FPage(&Page), FSheet(Sheet) {}

void TKXLabelImages::ShowPage(TKXPageModel& Page)
{
  FPage = &Page;
  // The objects read are made for the page shown: they go with it, also when
  // another page's label file has the same name and bytes.
  FReadLabelFiles = TKXReadLabelFiles();
  std::fill(LabelImage.begin(), LabelImage.end(), QImage());
  CalcLabelImageFactor();
  const TDesignType Type = FPage->DesignType();
  // The range test depends on the order in which TDesignType declares its values.
  if (CreateLabelImage && Type >= TDesignType::dtKVM && Type <= TDesignType::dtKVF)
    AllLabelToLabelImage();
  // With a database in use AllLabelToLabelImage draws nothing, so the current label gets its
  // picture here.
  if (FPage->DataLink().UsedDB)
    ReadLabelToLabelImage();
}

bool TKXLabelImages::MakesLabelImages() const
{
  return CreateLabelImage && !FPage->DataLink().UsedDB && FPage->DesignType() != TDesignType::dtKVN;
}

void TKXLabelImages::SetLabelImageFactor(long double Value)
{
  if (Value == FLabelImageFactor)
    return;
  FLabelImageFactor = Value;
  const TDesignType Type = FPage->DesignType();
  if (CreateLabelImage && Type >= TDesignType::dtKVM && Type <= TDesignType::dtKVF)
    AllLabelToLabelImage();
  if (FPage->DataLink().UsedDB)
    ReadLabelToLabelImage();
}

// Fits the sheet into the strip and returns its width in pixels. In a strip 200 wide and 100 high,
// a sheet 200 wide and 250 high gets min(100 * 200 / 250, 200) = 80 pixels, a factor of 0.4. For a
// hidden sheet or one without a size it returns -1 and the old factor stays.
int TKXLabelImages::CalcLabelImageFactor()
{
  if (!FSheet.Visible() || FPage->Stock().SheetInfo.SheetWidth <= 0 || FPage->Stock().SheetInfo.SheetHeight <= 0)
    return -1;
  const int w = static_cast<int>(std::min<long double>(
      Trunc(FPvSheetHeight * FPage->Stock().SheetInfo.SheetWidth / FPage->Stock().SheetInfo.SheetHeight),
      FPvSheetWidth));
  FLabelImageFactor = w / FPage->Stock().SheetInfo.SheetWidth;
  return w;
}

void TKXLabelImages::SetPreviewLabelSheetSize(int WIDTH, int HIGHT)
{
  FPvSheetWidth = WIDTH;
  FPvSheetHeight = HIGHT;
  // The old factor is kept for comparison: a dtKVF page is drawn again only when the scale
  // changed, the other three types on each call.
  const long double Old = FLabelImageFactor;
  CalcLabelImageFactor();
  const TDesignType Type = FPage->DesignType();
  if (Type == TDesignType::dtKVM || Type == TDesignType::dtKVO || Type == TDesignType::dtKVD ||
      (Type == TDesignType::dtKVF && Old != FLabelImageFactor))
    AllLabelToLabelImage();
}

// On a mixed sheet Shape selects the label's own measurements; otherwise all labels share one
// size. At a factor of 0.4 a length of 70 gives 28 pixels. An unknown shape gives an empty size,
// which StoreLabelImage refuses.
QSize TKXLabelImages::LabelImageSize(int Shape, bool Mixed) const
{
  long double WidthMM = LabelWidthOf(FPage->Stock().SheetInfo);
  long double HeightMM = LabelHeightOf(FPage->Stock().SheetInfo);
  if (Mixed) {
    const TKXMixLBLInfo One = SetOneMixLblInfo(FPage->Stock().SheetInfo.MixLBLInfo, Shape);
    if (One.Left == MixLblFailed)
      return {};
    WidthMM = MixLength(One.Width);
    HeightMM = MixLength(One.Height);
  }
  // A label is never larger than the strip that shows it; a stock's numbers come from a file.
  const auto Px = [this](long double MM) {
    return static_cast<int>(std::clamp<long double>(Round(MM * FLabelImageFactor), 0, FPvSheetWidth + FPvSheetHeight));
  };
  return QSize(Px(WidthMM), Px(HeightMM));
}

TKXLabelImageBackground TKXLabelImages::LabelImageBackground(int Shape, bool Mixed)
{
  TKXLabelImageBackground Background{FPage->Stock().SheetInfo.SheetColor, QImage()};
  const QImage* SheetPicture = FSheet.Picture();
  const bool PictureStock = FPage->Stock().SheetInfo.LabelStyle == TKXSheetStyle::stImage && SheetPicture;
  // Landscape stock and sheets with equal labels take the sheet's picture, and only when the style
  // is stImage; otherwise the colour stands alone.
  if (FPage->Stock().Orientation == QPageLayout::Landscape || !Mixed) {
    if (PictureStock)
      Background.Picture = *SheetPicture;
    return Background;
  }
  // A mixed label's own picture lies in the stock-picture folder; without
  // one the label shows the sheet's colour, never another label's picture.
  if (!QString(FPage->Stock().SheetInfo.MixLBLInfo.ImageName).remove(QLatin1Char('/')).trimmed().isEmpty()) {
    const QString File =
        ConfinedPicturePath(FPage->ImageDir(), SetOneMixLblInfo(FPage->Stock().SheetInfo.MixLBLInfo, Shape).ImageName);
    if (!File.isEmpty())
      Background.Picture = FPage->StockPicture(File);
  }
  return Background;
}

void TKXLabelImages::StoreLabelImage(int LabelNo, QSize Size, const TKXLabelImageBackground& Background,
                                     const std::function<void(QPainter&)>& DrawObjects)
{
  // A label number out of range or an empty size changes nothing: the label keeps the picture it
  // had.
  if (LabelNo < 0 || LabelNo >= static_cast<int>(LabelImage.size()) || Size.isEmpty())
    return;
  LabelImage[static_cast<size_t>(LabelNo)] =
      RenderLabelImage(Size, Background, FPage->Stock().Orientation == QPageLayout::Landscape, FWork, DrawObjects);
}

void TKXLabelImages::CurrentLabelToLabelImage()
{
  if (MakesLabelImages())
    RenderCurrentLabelImage();
}

// Unlike CurrentLabelToLabelImage this also draws when a database is in use, whatever the design
// type.
void TKXLabelImages::ReadLabelToLabelImage()
{
  if (CreateLabelImage && (FPage->DataLink().UsedDB || FPage->DesignType() != TDesignType::dtKVN))
    RenderCurrentLabelImage();
}

void TKXLabelImages::RenderCurrentLabelImage()
{
  if (FPage->CurrentLabel() < 0 || FPage->CurrentLabel() >= FPage->LabelSlots())
    return;
  // A label being drawn on gets its picture before it is first stored; the
  // strip counts what the surface shows for the label being edited.
  const auto& All = FPage->Objects();
  // An object on a layer above 10000 counts as the label's own. Label 0 is left out of this test
  // and needs stored content.
  const bool HoldsLabelObjects = FPage->CurrentLabel() > 0 &&
                                 std::any_of(All.begin(), All.end(), [](const auto& O) { return O->Layer() > 10000; });
  if (!FPage->LabelHasContent(FPage->CurrentLabel()) && !HoldsLabelObjects)
    return;
  CalcLabelImageFactor();
  const bool Mixed = FPage->Stock().SheetInfo.MixLBLCnt > 0;
  StoreLabelImage(FPage->CurrentLabel(), LabelImageSize(FPage->Stock().MixLblNo, Mixed),
                  LabelImageBackground(FPage->Stock().MixLblNo, Mixed), [this](QPainter& Canvas) {
                    for (const auto& Object : FPage->Objects())
                      Object->Draw(Canvas, FLabelImageFactor);
                  });
}

// Gathers label 0's objects first, when the master is included, so that the label's own are drawn
// over them. The pointers belong to FReadLabelFiles and must be used before those files are parsed
// again or ShowPage empties the cache.
std::vector<const TKXGraphic*> TKXLabelImages::ReadLabelObjects(int LabelIndex, bool IncludeMaster, bool Old6)
{
  std::vector<const TKXGraphic*> Objects;
  for (const int LabelNo : {IncludeMaster ? 0 : -1, LabelIndex}) {
    if (LabelNo < 0)
      continue;
    TObjectListSettings Settings = FPage->LabelFiles().LabelStreamSettings(LabelNo);
    // A picture of a label asks nothing: a newer version's list is not read for it.
    Settings.ConfirmNewerVersion = nullptr;
    const TDesignStreamContext& C = Settings.Context;
    // The same bytes can give other objects under other settings, so these go into the key. A
    // further setting that changes how a list is read has to be added here, or objects read the
    // old way would be returned.
    const QByteArray ReadWay = QByteArray::number(C.DesignStreamVersion) + ' ' +
                               QByteArray::number(C.SourceStreamVersion) + ' ' +
                               QByteArray::number(C.Old6StreamVersion) + ' ' + QByteArray::number(C.IsKVOPage) +
                               QByteArray::number(C.IsClipSave) + QByteArray::number(C.isVantaMark9) +
                               QByteArray::number(Settings.Old6KvoNumbering) + QByteArray::number(Old6) + ':';
    const auto Read = [&](QIODevice& Bytes) {
      TLittleEndianReader Reader(Bytes);
      TKXObjectStream Stream(*FPage);
      try {
        return Old6 ? Stream.LoadObject6List(Reader, Settings) : Stream.LoadObjectList(Reader, Settings);
      } catch (const EKXError&) {
        // A damaged file shows none of its objects; opening the label reports it.
        return TKXReadLabelFiles::TObjects();
      }
    };
    for (const auto& Object : FReadLabelFiles.Objects(FPage->LabelFiles().LabelTempFileName(LabelNo), ReadWay, Read))
      Objects.push_back(Object.get());
  }
  return Objects;
}

void TKXLabelImages::RenderOtherLabelImage(int LabelIndex, bool IncludeMaster, bool Old6)
{
  if (LabelIndex < 0 || LabelIndex >= static_cast<int>(LabelImage.size()))
    return;
  const auto Objects = ReadLabelObjects(LabelIndex, IncludeMaster, Old6);
  CalcLabelImageFactor();
  // A list read the Old6 way is never treated as mixed. Here the label's index is also its shape,
  // whereas the current label takes its shape from the stock's MixLblNo.
  const bool Mixed = !Old6 && FPage->Stock().SheetInfo.MixLBLCnt > 0;
  StoreLabelImage(LabelIndex, LabelImageSize(LabelIndex, Mixed), LabelImageBackground(LabelIndex, Mixed),
                  [&](QPainter& Canvas) {
                    for (const auto& Object : Objects)
                      Object->Draw(Canvas, FLabelImageFactor);
                  });
}

void TKXLabelImages::LabelToLabelImage(int LabelIndex, bool ISMasterInclude)
{
  RenderOtherLabelImage(LabelIndex, ISMasterInclude, false);
}

void TKXLabelImages::LabelToLabelImage6(int LabelIndex, bool ISMasterInclude)
{
  RenderOtherLabelImage(LabelIndex, ISMasterInclude, true);
}

// Draws the current label from the page and the rest from their files. The loop skips the current
// label, since its file could replace newer content with older. Three rows of two labels give
// numbers 1 to 6, cut short where the page has fewer slots.
void TKXLabelImages::AllLabelToLabelImage()
{
  if (!MakesLabelImages())
    return;
  CurrentLabelToLabelImage();
  const int Count = FPage->Stock().SheetInfo.MixLBLCnt > 0
                        ? FPage->Stock().SheetInfo.MixLBLCnt
                        : FPage->Stock().SheetInfo.LabelRows * FPage->Stock().SheetInfo.LabelCols;
  for (int i = 1; i <= Count && i < FPage->LabelSlots(); ++i)
    if (FPage->LabelHasContent(i) && i != FPage->CurrentLabel())
      LabelToLabelImage(i, FPage->IncludeMaster());
}

void TKXLabelImages::AllLabelToLabelImage6()
{
  if (!CreateLabelImage || FPage->DesignType() == TDesignType::dtKVN)
    return;
  CurrentLabelToLabelImage();
  // Counts rows times columns even for mixed stock, in keeping with RenderOtherLabelImage, which
  // ignores mixed shapes for Old6.
  const int Count = FPage->Stock().SheetInfo.LabelRows * FPage->Stock().SheetInfo.LabelCols;
  for (int i = 1; i <= Count && i < FPage->LabelSlots(); ++i)
    if (FPage->LabelHasContent(i) && i != FPage->CurrentLabel())
      LabelToLabelImage6(i, FPage->IncludeMaster());
}
