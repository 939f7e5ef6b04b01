/*
 * Holds one design page's state and changes it: the objects with their keys and groups, the stock
 * with the outline derived from it, and the labels' content flags. Objects come in through
 * AdoptObject and leave through ReleaseObject or DeleteAll, which keep list, keys and groups in
 * step. A stock choice goes through LayStock, which checks the sheet before anything is stored,
 * then sets look and mixed shape, and turns the page last; TakeStock adds an undo step,
 * StartOnStock does not. The view may be null, so its calls are guarded and the page then falls
 * back on its own values.
 */
#include "designer/page/KXDPageModel.h"

#include "designer/page/KXDPageEdits.h"
#include "designer/page/KXDPageServices.h"
#include "designer/page/KXDPageUndo.h"
#include "platform/FileIdentity.h"
#include "printengine/KXPPreview.h"
#include "printengine/KXPTypes.h"

#include <QFileInfo>

#include <algorithm>

// FUndo and FEdits receive the page before the members declared after them exist, so their
// constructors may keep the reference but must not use the stock, objects or groups yet.
TKXPageModel::TKXPageModel()
    : FUndo(std::make_unique<TKXPageUndo>(*this)), FEdits(std::make_unique<TKXPageEdits>(*this)),
      FPixelsPerInch(ScreenPixelsPerInch())
{
}

TKXPageModel::~TKXPageModel()
{
  // Groups point at objects: they go first.
  FGroups.Clear();
  // Freed here rather than by member destruction, so that the objects go while the page's other
  // members still exist.
  FObjects.clear();
}

TKXPixelGrid TKXPageModel::PixelGrid() const
{
  return FView ? FView->PixelGrid() : TKXPixelGrid{FPixelsPerInch, 100, 0, 0};
}

TKXLabelClipShape TKXPageModel::LabelClipShape() const
{
  return FPrintingShape ? *FPrintingShape : EditedLabelShape();
}

TKXLabelClipShape TKXPageModel::EditedLabelShape() const
{
  // A mixed sheet's shape is looked up by its number, without using the outline's measures.
  if (FStock.SheetInfo.MixLBLCnt > 0)
    return MixedLabelShapeOf(FStock.SheetInfo, FStock.MixLblNo);
  // The outline being edited, which the orientation may have turned.
  const TKXLabelOutline& O = FStock.Outline;
  // The sheet supplies whatever is not replaced below; size, corners and hole then come from the
  // outline, so a turned page clips by its turned measures.
  TKXLabelClipShape Shape = RegularLabelShape(FStock.SheetInfo);
  Shape.Width = O.Width;
  Shape.Height = O.Height;
  Shape.RoundWidth = O.RoundWidth;
  Shape.RoundHeight = O.RoundHeight;
  Shape.HoleLeft = O.HoleLeft;
  Shape.HoleTop = O.HoleTop;
  Shape.HoleWidth = O.HoleWidth;
  Shape.HoleHeight = O.HoleHeight;
  Shape.HoleRoundWidth = O.HoleRoundWidth;
  Shape.HoleRoundHeight = O.HoleRoundHeight;
  return Shape;
}

TKXImageFieldCopies TKXPageModel::ImageFieldCopies() const
{
  return TKXImageFieldCopies(FLabelFiles.Folder(), FOpenDesignName, LabelWidthOf(FStock.SheetInfo),
                             LabelHeightOf(FStock.SheetInfo));
}

void TKXPageModel::SetServices(const TKXPageServices& Services)
{
  SetShapeDialogs(Services.ShapeDialogs);
  SetTextDialogs(Services.TextDialogs);
  SetPictureDialogs(Services.PictureDialogs);
  SetBarcode2DDialogs(Services.Barcode2DDialogs);
  SetTrackListDialog(Services.TrackListDialog);
  SetZipBarcodeDialogs(Services.ZipBarcodeDialogs);
  SetDataSource(Services.DataSource);
  FConfirmNewerVersion = Services.ConfirmNewerVersion;
}

bool TKXPageModel::NewerVersionConfirmed() const
{
  // The view's answer is final; the services' question is put only without a view, and with
  // neither the answer is no.
  if (FView != nullptr)
    return FView->ConfirmNewerVersion();
  return FConfirmNewerVersion && FConfirmNewerVersion();
}

void TKXPageModel::SetModified(bool Value)
{
  // Compared before the assignment, which would hide the change. Setting true twice tells the view
  // twice but the follower once, and the follower already reads the new state.
  const bool Flipped = Value != FModified;
  FModified = Value;
  if (FView)
    FView->ModifiedChanged();
  if (Flipped && FModifiedFlipped)
    FModifiedFlipped();
}

void TKXPageModel::UpdateSelectedObject(TKXGraphic* obj)
{
  if (FView)
    FView->UpdateSelectedObject(obj);
}

void TKXPageModel::ToggleTrackingShape(const TKXTrackingShape& Shape)
{
  FTracking.Toggle(TrackingOutlineOf(Shape, PixelGrid()));
  // A figure dragged left or up has swapped edges, and widening those would shrink the area.
  // Bounds of 10, 10, 50, 30 repaint 9, 9, 52, 32, leaving room for the line around the figure.
  const TRect B = NormalizeRect(Shape.Bounds);
  InvalidateRect({B.Left - 1, B.Top - 1, B.Right + 2, B.Bottom + 2});
}

void TKXPageModel::InvalidateRect(const TRect& R)
{
  if (FView)
    FView->InvalidateRect(R);
}

TKXPPreview& TKXPageModel::InkRecorder()
{
  // Made on first use and then kept, so the reference stays good as long as the page.
  if (!FInkRecorder) {
    FInkRecorder = std::make_unique<TKXPPreview>();
    FInkRecorder->RepaintWhileRecording = false;
  }
  return *FInkRecorder;
}

TKXGraphic* TKXPageModel::AdoptObject(std::unique_ptr<TKXGraphic> Object)
{
  // The address is taken before the move empties Object, which must not be null.
  TKXGraphic* Adopted = Object.get();
  FObjects.push_back(std::move(Object));
  // Counting up first gives the first object key 1 and leaves 0 free to mean none.
  FKeys[Adopted] = ++FLastKey;
  Adopted->SetVisible(true);
  return Adopted;
}

std::unique_ptr<TKXGraphic> TKXPageModel::ReleaseObject(TKXGraphic* Object)
{
  const auto Found = std::find_if(FObjects.begin(), FObjects.end(),
                                  [Object](const std::unique_ptr<TKXGraphic>& Owned) { return Owned.get() == Object; });
  if (Found == FObjects.end())
    return nullptr;
  // Groups and keys let go while the object is still alive. If it is adopted again it gets a new
  // key, and the old one finds nothing.
  FGroups.Forget(Object);
  FKeys.erase(Object);
  InvalidateRect(Object->InkBounds());
  // Moved out before the erase, which would otherwise destroy the object.
  std::unique_ptr<TKXGraphic> Released = std::move(*Found);
  FObjects.erase(Found);
  return Released;
}

void TKXPageModel::PutInOrder(const std::vector<TObjectKey>& BottomFirst)
{
  // An object's rank is its key's place in BottomFirst, or the list's length when it is not named.
  // With keys 1, 2, 3, 4 on the page and 3, 1 given, the ranks are 1, 2, 0, 2 and the order
  // becomes 3, 1, 2, 4; the stable sort keeps 2 below 4.
  const auto Rank = [&](const std::unique_ptr<TKXGraphic>& Object) {
    const auto Found = std::find(BottomFirst.begin(), BottomFirst.end(), KeyOf(Object.get()));
    return std::distance(BottomFirst.begin(), Found);
  };
  std::stable_sort(FObjects.begin(), FObjects.end(),
                   [&](const auto& First, const auto& Second) { return Rank(First) < Rank(Second); });
  for (const auto& Object : FObjects)
    InvalidateRect(Object->InkBounds());
}

void TKXPageModel::DeleteAll()
{
  if (FView)
    FView->ObjectsDeleting();
  FGroups.Clear();
  // Group ids start again at 1, but FLastKey runs on, so a key from before the clearing never
  // names an object adopted later.
  FMaxGroupID = 0;
  FKeys.clear();
  FObjects.clear();
}

void TKXPageModel::SetPrinterOffsets(long double Left, long double Top)
{
  FStock.LeftMargin = Left;
  FStock.TopMargin = Top;
}

void TKXPageModel::SetOutlinePen(TColor Color, long double Width)
{
  FStock.OutlineColor = Color;
  FStock.OutlineWidth = Width;
}

void TKXPageModel::NameLinkedData(const QString& File, const QString& Table)
{
  FDataLink.CurrentMDBFile = File;
  FDataLink.CurrentTableName = Table;
}

void TKXPageModel::UseLinkedGroup(int GroupID)
{
  FDataLink.CurrentGroupID = GroupID;
  FDataLink.UsedDB = true;
}

void TKXPageModel::ReserveGroupIDs(int Highest)
{
  // Never lowers the mark: with 7 in use, reserving 3 leaves 7 and the next new group gets 8.
  FMaxGroupID = std::max(FMaxGroupID, Highest);
}

TKXPageModel::TObjectKey TKXPageModel::KeyOf(const TKXGraphic* Object) const
{
  const auto Found = FKeys.find(Object);
  return Found != FKeys.end() ? Found->second : 0;
}

TKXGraphic* TKXPageModel::ObjectOfKey(TObjectKey Key) const
{
  if (Key == 0)
    return nullptr;
  const auto Found = std::find_if(FObjects.begin(), FObjects.end(), [&](const std::unique_ptr<TKXGraphic>& Object) {
    return KeyOf(Object.get()) == Key;
  });
  return Found != FObjects.end() ? Found->get() : nullptr;
}

void TKXPageModel::PrintLabel(TKXPPreview& Preview, long double OriginLeft, long double OriginTop, long double ClipAdjX,
                              long double ClipAdjY)
{
  // Bottom first, so that later objects are recorded over earlier ones.
  for (const auto& Object : FObjects)
    Object->Print(Preview, OriginLeft, OriginTop, ClipAdjX, ClipAdjY);
}

QString TKXPageModel::ApplyStock(const TKXSheetInfo& Info)
{
  const QString Error = SheetInfoError(Info);
  if (!Error.isEmpty())
    return Error;
  FStock.SheetInfo = Info;
  // The page shows a mixed stock's current shape from the sheet's own count and items.
  FStock.Outline.MixLBLCnt = Info.MixLBLCnt;
  FStock.Outline.MixLBLInfo = Info.MixLBLInfo;
  // Slot 0 is the master layer's, hence one slot more than labels: 30 rows of 40 need 1201. The
  // flags start with 1001 slots, so they grow here only for larger sheets, and a smaller sheet
  // does not shrink them.
  const int LabelCount = std::max(Info.MixLBLCnt, Info.LabelRows * Info.LabelCols);
  if (LabelSlots() < LabelCount + 1)
    FLabels.resize(static_cast<size_t>(LabelCount) + 1, false);
  return QString();
}

QString TKXPageModel::LayStock(const TKXStockChoice& Choice)
{
  if (QString Error = ApplyStock(Choice.SheetInfo); !Error.isEmpty())
    return Error;
  // Must follow ApplyStock, which replaces the sheet whole, its first label position included.
  StartAtFirstLabel();
  if (Choice.Look) {
    FStock.Look.Style = Choice.Look->Style;
    FStock.Look.Brush = Choice.Look->Brush;
    FStock.Look.Shown = Choice.Look->Shown;
  } else {
    FStock.Look.Style = Choice.SheetInfo.LabelStyle;
    FStock.Look.Brush.Color = Choice.SheetInfo.LabelColor;
    FStock.Look.Shown = true;
  }
  if (Choice.MixedShape && Choice.SheetInfo.MixLBLCnt > 0)
    SetMixLblNo(*Choice.MixedShape);
  NameStock(Choice.CompName, Choice.TypeName, Choice.CodeName);
  // Comes last because the turn derives the outline from the sheet and mixed shape set above, and
  // its picture from the look's style.
  Turn(Choice.Orientation);
  return QString();
}

QString TKXPageModel::TakeStock(const TKXStockChoice& Choice)
{
  // Copied before LayStock overwrites the stock; a refused choice returns before the undo step is
  // recorded.
  const TKXPageStock Before = FStock;
  if (QString Error = LayStock(Choice); !Error.isEmpty())
    return Error;
  FUndo->AddUndoStock(Before);
  if (FView)
    FView->StockChanged();
  return QString();
}

QString TKXPageModel::StartOnStock(const TKXStockChoice& Choice)
{
  QString Error = LayStock(Choice);
  if (Error.isEmpty() && FView)
    FView->StockChanged();
  return Error;
}

void TKXPageModel::StartOnStock(std::nullopt_t)
{
  // Only the showing is switched off; sheet, outline and names stay as they are.
  FStock.Look.Shown = false;
  if (FView)
    FView->StockChanged();
}

void TKXPageModel::PutBackStock(const TKXPageStock& Stock)
{
  // The outline comes along in the copy, so nothing is derived from the sheet again.
  FStock = Stock;
  if (FView)
    FView->StockChanged();
}

bool TKXPageModel::SetMixLblNo(int Value)
{
  FStock.MixLblNo = Value;
  return TakeMixedShape(FStock.Outline, FStock.SheetInfo, Value);
}

void TKXPageModel::NameStock(const QString& CompName, const QString& TypeName, const QString& CodeName)
{
  FStock.CompName = CompName;
  FStock.TypeName = TypeName;
  FStock.CodeName = CodeName;
}

void TKXPageModel::MarkLabelContent(int LabelNo, bool HasContent)
{
  // A negative number would become a huge index in the casts below.
  if (LabelNo < 0)
    return;
  if (LabelNo >= LabelSlots())
    FLabels.resize(static_cast<size_t>(LabelNo) + 1, false);
  FLabels[static_cast<size_t>(LabelNo)] = HasContent;
}

void TKXPageModel::MarkLabelWrittenAgain(int LabelNo)
{
  // Label n has entry n - 1, so the master layer's 0 is left out, and an empty list ignores every
  // label.
  if (LabelNo >= 1 && LabelNo <= static_cast<int>(FNewSavedLabels.size()))
    FNewSavedLabels[static_cast<size_t>(LabelNo - 1)] = true;
}

void TKXPageModel::ReadListsAs(const TKXPageModel& Page)
{
  FStreamContext = Page.FStreamContext;
  FNewSavedLabels = Page.FNewSavedLabels;
}

bool TKXPageModel::Turn(QPageLayout::Orientation Value)
{
  if (!TakesOrientation())
    return false;
  // The view is told even when this gives false, since the orientation and pictures may have
  // changed all the same.
  const bool Taken = SetOrientation(Value, FImageDir, FStock.Look.Style == TKXSheetStyle::stImage);
  if (FView)
    FView->StockChanged();
  return Taken;
}

bool TKXPageModel::SetOrientation(QPageLayout::Orientation Value, const QString& ImageDir, bool PictureStock)
{
  FStock.Orientation = Value;
  const bool Taken = TakeStockOutline(FStock.Outline, FStock.SheetInfo, Value, FStock.MixLblNo);

  // The landscape name is made from the portrait file's path, so it is looked for only when that
  // file exists; an empty name means there is no such picture.
  QString PortraitFile;
  QString LandscapeFile;
  const QString Candidate = ConfinedPicturePath(ImageDir, FStock.SheetInfo.ImagePath);
  if (!Candidate.isEmpty() && QFileInfo::exists(Candidate)) {
    PortraitFile = Candidate;
    LandscapeFile = LandscapePictureName(Candidate);
    if (!QFileInfo::exists(LandscapeFile))
      LandscapeFile.clear();
  }
  TKXLabelOutline& O = FStock.Outline;
  if (Value == QPageLayout::Portrait) {
    O.ShownPicture = TKXLabelOutline::TShownPicture::Portrait;
    if (!PictureStock)
      O.Picture_P = QImage();
    else if (!PortraitFile.isEmpty())
      O.Picture_P = StockPicture(PortraitFile);
  } else {
    // A picture stock prefers its landscape file, then the portrait one, and shows a null image
    // when it has neither.
    O.ShownPicture = TKXLabelOutline::TShownPicture::Landscape;
    if (!PictureStock)
      O.Picture_L = QImage();
    else if (!LandscapeFile.isEmpty())
      O.Picture_L = StockPicture(LandscapeFile);
    else if (!PortraitFile.isEmpty())
      O.Picture_L = StockPicture(PortraitFile);
    else
      O.Picture_L = QImage();
  }
  return Taken;
}

const QImage& TKXPageModel::StockPicture(const QString& Path)
{
  // Kept by the file's state as well as its name: a stock picture replaced
  // under its name, by an update of the stocks or by the user, shows as it is
  // now, and its old state is let go.
  const QString Key = Path + QChar(0) + QString::fromLatin1(FileIdentity(Path).toHex());
  if (const auto Found = FPictureCache.constFind(Key); Found != FPictureCache.cend())
    return *Found;
  // The path is the key's part before the null character, which no file path contains, so this
  // drops exactly the entries of this file's earlier states.
  FPictureCache.removeIf([&](const auto& Kept) { return Kept.key().section(QChar(0), 0, 0) == Path; });
  // A null image is kept too, so an unreadable file is not tried again until its identity changes.
  // The reference points into the cache, and a later call may move or drop the entry: copy the
  // image to keep it, as SetOrientation does.
  return *FPictureCache.insert(Key, Path.isEmpty() ? QImage() : QImage(Path));
}

void TKXPageModel::ClearPage()
{
  FStock.Outline.MixLBLCnt = 0;
  ClearLabels();
}

void TKXPageModel::ClearLabels()
{
  DeleteAll();
  FCurrentLabel = 1;
  SetCurrentLayer(LabelLayer);
  // The flags are reset but their number stays, so the slots still fit the stock.
  std::fill(FLabels.begin(), FLabels.end(), false);
  FNewSavedLabels.clear();
}

void TKXPageModel::Clear()
{
  ClearPage();
  SetModified(false);
  FUndo->ClearUndo();
  FStock.Look.Shown = false;
  // Told last, so that the view finds the page already empty, unmodified and without undo steps.
  if (FView)
    FView->PageCleared();
}

TKXStockChoice CopiedStockChoice(const TKXPageModel& Page)
{
  const TKXPageStock& Stock = Page.Stock();
  // The values follow the field order of TKXStockChoice. The sheet still carries Page's first
  // label position here; LayStock resets it.
  return {Stock.SheetInfo, Stock.CompName, Stock.TypeName, Stock.CodeName, Stock.Orientation, 1, Stock.Look};
}

TKXStockChoice SheetChoiceFor(const TKXPageModel& Page, const TKXSheetInfo& Info)
{
  const TKXPageStock& Stock = Page.Stock();
  // Objects already placed belong to the shape being edited, so none is passed and that shape
  // stays. An empty page on label 3 passes 3, which LayStock uses only for a mixed sheet.
  const std::optional<int> MixedShape =
      Page.ObjectCount() == 0 ? std::optional<int>(Page.CurrentLabel()) : std::nullopt;
  return {Info, Stock.CompName, Stock.TypeName, Stock.CodeName, Stock.Orientation, MixedShape, std::nullopt};
}
