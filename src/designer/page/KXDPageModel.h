#pragma once

#include "designer/page/KXDGroups.h"
#include "designer/page/KXDObjectStream.h"
#include "designer/page/KXDPageFiles.h"
#include "designer/page/KXDPageHeader.h"
#include "designer/page/KXDPageLabelFiles.h"
#include "designer/page/KXDPageStock.h"
#include "designer/page/KXDTrackingOutline.h"
#include "document/KXDFileStream.h"
#include "document/KXDObject.h"
#include "document/KXDSurface.h"

#include <QHash>
#include <QImage>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

class TKXPageEdits;
class TKXPageUndo;
struct TKXPageServices;
class TKXPPreview;

enum class TDesignFileType : uint8_t { dftNone, dftKVN, dftKVM, dftKVO, dftKVD, dftKVF, dftKVZ };

// A stock as the user chose it for a page: the sheet, its catalogue names
// and the way the sheet is turned.
struct TKXStockChoice {
  TKXSheetInfo SheetInfo;
  QString CompName;
  QString TypeName;
  QString CodeName;
  QPageLayout::Orientation Orientation = QPageLayout::Portrait;
  // The shape of a mixed sheet the page edits from now on; none keeps the one it edits.
  std::optional<int> MixedShape = 1;
  // The look of another page's outline the page takes with its stock; none
  // shows the sheet's own style and colour.
  std::optional<TKXOutlineLook> Look = std::nullopt;
};

// The objects a view has selected, groups expanded, and the groups selected whole.
struct TKXSelectionParts {
  std::vector<TKXGraphic*> Objects;
  std::vector<TGroupInfo*> Groups;
};

// Which pictures of the strip a page's reading made out of date.
enum class TKXLabelsRead : uint8_t { CurrentLabel, AllLabels, AllOld6Labels };

// What a page model asks of the view showing it: where the screen shows the
// label, the input being handled, and the feedback and repainting only a
// screen has.
class TKXPageView {
public:
  virtual ~TKXPageView() = default;

  // The screen's pixels over the label: resolution, zoom, scroll and where
  // the label's corner lies on it.
  virtual TKXPixelGrid PixelGrid() const = 0;
  virtual void UpdateSelectedObject(TKXGraphic* obj) = 0;
  virtual void InvalidateRect(const TRect& R) = 0;
  virtual void ModifiedChanged() = 0;
  // The editor the view lays over a text object for typing; none by default.
  virtual TKXInPlaceEditor* InPlaceEditor() { return nullptr; }
  virtual void CreateTempImageData(bool /*AbOneObj*/, TKXGraphic* /*AftOBJ*/) {}
  // The newer-version question before a newer stored list is read; without
  // a view nothing newer is read.
  virtual bool ConfirmNewerVersion() const { return false; }
  // A label file could not be written: nothing was changed.
  virtual void LabelFileUnwritten(const QString& /*FileName*/) {}
  // Label LabelNo's objects were stored into its file.
  virtual void LabelStored(int /*LabelNo*/) {}
  // The page took another stock, outline or orientation.
  virtual void StockChanged() {}

  // Every object is about to be freed: nothing of them may stay selected.
  virtual void ObjectsDeleting() {}
  // An edit placed new objects on the page.
  virtual void ObjectsPlaced() {}
  // The page was emptied for a page to be read: no stock is shown until one is taken.
  virtual void PageCleared() {}
  // Label files are being read onto the page (Reading), or the label shown
  // was rebuilt from them.
  virtual void LabelReading(bool /*Reading*/) {}
  // The strip's pictures that reading the page made out of date.
  virtual void LabelsRead(TKXLabelsRead /*What*/) {}
  // Label Source's content was copied to label Target.
  virtual void LabelMoved(int /*Source*/, int /*Target*/) {}
  // The objects read become the selection.
  virtual void SelectObjects(const std::vector<TKXGraphic*>& /*Objects*/) {}
  virtual TKXSelectionParts SelectionParts() const { return {}; }
};

// The content of one design page without any widget: its objects in
// z-order, their groups, which labels have content of their own, and the
// page's state. Objects are measured in millimetres from the label's top-left
// corner, and the label's size and shape come from the stock, so nothing
// stored or printed depends on a view. A view (the design surface) shows and
// edits one; without a view the page stands at 100 % on its resolution,
// unscrolled, with the label in the corner.
class TKXPageModel : public TKXDesignSurface {
public:
  TKXPageModel();
  ~TKXPageModel() override;
  TKXPageModel(const TKXPageModel&) = delete;
  TKXPageModel& operator=(const TKXPageModel&) = delete;

  // Objects of the master layer print on every label; a label's own lie on its layer.
  static constexpr int MasterLayer = 1;
  static constexpr int LabelLayer = 10001;
  // The first byte of a database-linked page record.
  static constexpr uint8_t DatabaseLinkedKind = 1;

  void SetView(TKXPageView* View) { FView = View; }
  TKXPageView* View() const { return FView; }
  // The dialogs and linked records the window gives its pages; the barcode
  // maker comes with a view.
  void SetServices(const TKXPageServices& Services);
  // Whether a file of a newer version is read all the same: the view asks,
  // or off the screen the window's services do.
  bool NewerVersionConfirmed() const;

  // Reading and writing the page, and its per-label storage.
  TKXPageFiles& Files() { return FFiles; }
  TKXPageLabelFiles& LabelFiles() { return FLabelFiles; }
  const TKXPageLabelFiles& LabelFiles() const { return FLabelFiles; }

  // The page's undo steps; its edits record their own.
  TKXPageUndo& Undo() { return *FUndo; }
  const TKXPageUndo& Undo() const { return *FUndo; }
  // The user's edits of the page, each recording its own undo step.
  TKXPageEdits& Edits() { return *FEdits; }

  // The stock the page is designed on, and its link to a data file.
  const TKXPageStock& Stock() const { return FStock; }
  const TKXPageDataLink& DataLink() const { return FDataLink; }
  // The page takes another link whole, as read or copied.
  void TakeDataLink(const TKXPageDataLink& Link) { FDataLink = Link; }
  // The page takes the chosen stock: its sheet, its look, printing from the
  // first label, a mixed sheet's shape, the catalogue names and the
  // orientation, as one step the page's undo takes back; the view follows.
  // A stock without labels is refused with the reason, the page staying as it was.
  QString TakeStock(const TKXStockChoice& Choice);
  // The page starts on the chosen stock as TakeStock lays it, with nothing
  // to take back: a page just made (an undo would leave it without a stock),
  // a page read, or a page taking its sheet again as the window's strip shows
  // it. The view follows.
  QString StartOnStock(const TKXStockChoice& Choice);
  // The page starts on no stock: it shows none until it takes one. The view follows.
  void StartOnStock(std::nullopt_t);
  // The page takes a stock whole, not checked again: an undo puts one back,
  // a copy of a page takes that page's, the view gives its outline another
  // look. The view follows.
  void PutBackStock(const TKXPageStock& Stock);
  // The link names this data file and table; whether the page uses its records stays.
  void NameLinkedData(const QString& File, const QString& Table);
  // The linked data file lies elsewhere now (unpacked, moved, chosen again).
  void MoveLinkedFile(const QString& File) { FDataLink.CurrentMDBFile = File; }
  // The page uses the linked records (its record is then the database-linked form), or no longer.
  void UseLinkedRecords(bool Used) { FDataLink.UsedDB = Used; }
  // The page uses the records of group GroupID of the linked address book.
  void UseLinkedGroup(int GroupID);
  // Shape Value of a mixed sheet becomes the one edited; its size, corners
  // and hole are taken when its record can be made (true then).
  bool SetMixLblNo(int Value);
  // Printing starts again at the sheet's first label.
  void StartAtFirstLabel() { FStock.SheetInfo.FirstLabelPos = QPoint(0, 0); }
  // The printer's offsets (mm) the print routines apply when asked to.
  void SetPrinterOffsets(long double Left, long double Top);
  // The pen the stock's outlines are drawn with on paper.
  void SetOutlinePen(TColor Color, long double Width);
  // Turns the page when it takes a turn, its stock pictures from its own
  // folder, and tells its view; false when it did not or a mixed shape's
  // record cannot be made.
  bool Turn(QPageLayout::Orientation Value);
  // A picture file read once and kept; a null image when it cannot be read.
  const QImage& StockPicture(const QString& Path);

  int PixelsPerInch() const override { return FPixelsPerInch; }
  void SetPixelsPerInch(int Value) { FPixelsPerInch = Value; }
  TKXPixelGrid PixelGrid() const override;
  TRulerUnit RulerUnit() const override { return FRulerUnit; }
  void SetRulerUnit(TRulerUnit Value) { FRulerUnit = Value; }
  int CurrentLayer() const override { return FCurrentLayer; }
  void SetCurrentLayer(int Value) { FCurrentLayer = Value; }
  TDesignType DesignType() const { return FDesignType; }
  void SetDesignType(TDesignType Value) { FDesignType = Value; }
  TKXLabelSize LabelSize() const override { return {FStock.Outline.Width, FStock.Outline.Height}; }
  TKXLabelClipShape LabelClipShape() const override;
  // The shape of the label being edited, whatever prints.
  TKXLabelClipShape EditedLabelShape() const;
  TKXTextBorder TextBorder() const override { return FTextBorder; }
  void SetTextBorder(const TKXTextBorder& Value) { FTextBorder = Value; }
  bool Modified() const { return FModified; }
  void SetModified(bool Value) override;
  // Told whenever the page's modified state flips, as the design the page
  // belongs to keeps its own state from its pages'.
  void FollowModified(std::function<void()> Flipped) { FModifiedFlipped = std::move(Flipped); }
  void UpdateSelectedObject(TKXGraphic* obj) override;
  // A gesture's feedback figure, given in the view's pixels, is kept in label
  // millimetres; given again, it is taken away.
  void ToggleTrackingShape(const TKXTrackingShape& Shape) override;
  const TKXTrackingOutlines& Tracking() const { return FTracking; }
  void InvalidateRect(const TRect& R) override;
  bool Repaints() const override { return FView != nullptr; }
  TKXPPreview& InkRecorder() override;
  TKXShapeDialogs* ShapeDialogs() const override { return FShapeDialogs; }
  void SetShapeDialogs(TKXShapeDialogs* Value) { FShapeDialogs = Value; }
  void SetTableSettings(const TKXTableSettings& Value) override { FTableSettings = Value; }
  const TKXTableSettings& TableSettings() const { return FTableSettings; }
  TKXTextDialogs* TextDialogs() const override { return FTextDialogs; }
  void SetTextDialogs(TKXTextDialogs* Value) { FTextDialogs = Value; }
  TKXInPlaceEditor* InPlaceEditor() override { return FView ? FView->InPlaceEditor() : nullptr; }
  // How the print walk repeats the page's serial numbers.
  const TKXFxLabelRepeat& FxLabelRepeat() const { return FFxLabelRepeat; }
  void SetFxLabelRepeat(const TKXFxLabelRepeat& Value) override { FFxLabelRepeat = Value; }
  TKXBarcodeService* fmBarCode() const override { return FBarcodeService; }
  // Not owned: the view showing the page keeps its dialog.
  void SetBarcodeService(TKXBarcodeService* Value) { FBarcodeService = Value; }
  TKXPictureDialogs* PictureDialogs() const override { return FPictureDialogs; }
  void SetPictureDialogs(TKXPictureDialogs* Value) { FPictureDialogs = Value; }
  bool LocalClipArt() const override { return FLocalClipArt; }
  void SetLocalClipArt(bool Value) { FLocalClipArt = Value; }
  TKX2DBarcodeDialogs* Barcode2DDialogs() const override { return FBarcode2DDialogs; }
  void SetBarcode2DDialogs(TKX2DBarcodeDialogs* Value) { FBarcode2DDialogs = Value; }
  TKXTrackListDialog* TrackListDialog() const override { return FTrackListDialog; }
  void SetTrackListDialog(TKXTrackListDialog* Value) { FTrackListDialog = Value; }
  TKXZipBarcodeDialogs* ZipBarcodeDialogs() const override { return FZipBarcodeDialogs; }
  void SetZipBarcodeDialogs(TKXZipBarcodeDialogs* Value) { FZipBarcodeDialogs = Value; }
  TKXDataSource* DataSource() const override { return FDataSource; }
  // Not owned: the window holding the linked records keeps it; objects made
  // afterwards follow it.
  void SetDataSource(TKXDataSource* Value) { FDataSource = Value; }
  bool HoldsOwnRecords() const override { return !FReadBesideOtherRecords; }
  // A page read while another design's records are still open, until it
  // becomes its document's and its own records are linked.
  void ReadBesideOtherRecords(bool Value) { FReadBesideOtherRecords = Value; }
  QString DesignName() const override { return FOpenDesignName; }
  TKXImageFieldCopies ImageFieldCopies() const override;
  void CreateTempImageData(bool AbOneObj, TKXGraphic* AftOBJ) override
  {
    if (FView)
      FView->CreateTempImageData(AbOneObj, AftOBJ);
  }

  using TObjectKey = uint64_t;

  // Objects, bottom first. The page owns them.
  TKXGraphic* AdoptObject(std::unique_ptr<TKXGraphic> Object);
  // Takes the object off the page and its groups; none when it is not on the page.
  std::unique_ptr<TKXGraphic> ReleaseObject(TKXGraphic* Object);
  const std::vector<std::unique_ptr<TKXGraphic>>& Objects() const { return FObjects; }
  // The objects named take this order, bottom first; any not named stay on
  // top of them in their own order.
  void PutInOrder(const std::vector<TObjectKey>& BottomFirst);
  int ObjectCount() const { return static_cast<int>(FObjects.size()); }
  // Frees every object and group; the view lets go of them first.
  void DeleteAll();
  // A number the page gives each object it adopts and never gives again, so
  // that a record of an edit can name an object without keeping its address
  // past its release; 0 names nothing.
  TObjectKey KeyOf(const TKXGraphic* Object) const;
  // The object of that number while it is on the page, else none.
  TKXGraphic* ObjectOfKey(TObjectKey Key) const;

  TGroups& Groups() { return FGroups; }
  const TGroups& Groups() const { return FGroups; }
  // The highest group id given on the page; a new group takes the next one.
  int MaxGroupID() const { return FMaxGroupID; }
  int NewGroupID() { return ++FMaxGroupID; }
  // Ids up to Highest are taken: new groups number above them.
  void ReserveGroupIDs(int Highest);
  // Label LabelNo has content of its own; 0 is the master layer. A number
  // beyond the page's labels has none.
  bool LabelHasContent(int LabelNo) const
  {
    return LabelNo >= 0 && LabelNo < LabelSlots() && FLabels[static_cast<size_t>(LabelNo)];
  }
  // Label LabelNo has content of its own, or no longer; the page's labels grow to hold it.
  void MarkLabelContent(int LabelNo, bool HasContent);
  // How many label numbers, the master layer's 0 among them, the page keeps
  // content flags for; it grows with the stock.
  int LabelSlots() const { return static_cast<int>(FLabels.size()); }
  // On a page converted from a version-6 .kvo file, entry n - 1 is set once
  // label n was written again since: its lists no longer follow the old
  // .kvo numbering. Empty on every other page.
  const std::vector<bool>& NewSavedLabels() const { return FNewSavedLabels; }
  // The first LabelCount labels follow the old numbering until each is written again.
  void StartOld6LabelNumbering(int LabelCount) { FNewSavedLabels.assign(static_cast<size_t>(LabelCount), false); }
  // Label LabelNo (from 1) was written again; a label the numbering does not cover is left alone.
  void MarkLabelWrittenAgain(int LabelNo);

  // The label on the page now (0: the master layer alone).
  int CurrentLabel() const { return FCurrentLabel; }
  void SetCurrentLabel(int LabelNo) { FCurrentLabel = LabelNo; }
  // Label images and label files show the master layer's objects under each label's own.
  bool IncludeMaster() const { return FIncludeMaster; }
  // The version words of the page's stored lists, and the kind of file the
  // page came from (dftKVO: a .kvo label file, whose version-6 lists number
  // their kinds the old way).
  const TDesignStreamContext& StreamContext() const { return FStreamContext; }
  // The page's lists are read and written in stream version Version from now on.
  void UseStreamVersion(uint16_t Version) { FStreamContext.DesignStreamVersion = Version; }
  // The version an old file gave its lists, which its labels are read in.
  void NoteOld6StreamVersion(uint16_t Version) { FStreamContext.Old6StreamVersion = Version; }
  void UseOld6StreamVersion() { FStreamContext.DesignStreamVersion = FStreamContext.Old6StreamVersion; }
  // A copy of Page for printing reads its label files as Page does.
  void ReadListsAs(const TKXPageModel& Page);
  TDesignFileType DesignFileType() const { return FDesignFileType; }
  void SetDesignFileType(TDesignFileType Value) { FDesignFileType = Value; }
  // Current-version pages carry CurrentTableName in their sheet headers.
  bool IsVantaMark9() const { return FVantaMark9; }
  void MarkVantaMark9(bool Value) { FVantaMark9 = Value; }
  // A page record read into this page takes kind Type; dtNone keeps the record's own.
  void ReadPagesAs(TDesignType Type) { FReadPagesAs = Type; }
  TDesignType ReadPagesAs() const { return FReadPagesAs; }
  // The page was read from a version-5 design file; reading marks it.
  bool ReadFromOld5File() const { return FReadFromOld5File; }
  void MarkReadFromOld5File(bool Value) { FReadFromOld5File = Value; }
  // The folder of the stock pictures.
  const QString& ImageDir() const { return FImageDir; }
  void UseStockPicturesIn(const QString& Folder) { FImageDir = Folder; }
  // The open design's file name without its folder: packaged pictures lie
  // below its name in the label files' folder.
  const QString& OpenDesignName() const { return FOpenDesignName; }
  void NameOpenDesign(const QString& Name) { FOpenDesignName = Name; }
  // The page belongs to a design the main window hosts and so takes the
  // orientation its records store.
  void FollowStoredOrientation() { FFollowsStoredOrientation = true; }
  // Empties the page for a page to be read: no objects, no label content,
  // label 1 on the label layer, no mixed shapes.
  void ClearPage();
  // Empties every label and the master layer for a design started afresh on
  // the same stock: no objects, no label content, label 1 on the label layer.
  void ClearLabels();
  // ClearPage with the view told, and the page unmodified.
  void Clear();
  // A page hosted by the main window, or a label file's, follows a stored orientation.
  bool TakesOrientation() const { return FDesignType == TDesignType::dtKVO || FFollowsStoredOrientation; }

  // Records every object on Preview's current page for the label lying at
  // OriginLeft, OriginTop (mm) on it.
  void PrintLabel(TKXPPreview& Preview, long double OriginLeft, long double OriginTop, long double ClipAdjX = 0,
                  long double ClipAdjY = 0);
  // While set, objects are clipped by the shape of the label being printed
  // (a mixed stock's other shapes) rather than that of the label being edited.
  void SetPrintingShape(std::optional<TKXLabelClipShape> Shape) { FPrintingShape = std::move(Shape); }

private:
  TKXPageView* FView = nullptr;
  std::unique_ptr<TKXPageUndo> FUndo;
  std::unique_ptr<TKXPageEdits> FEdits;
  TKXPageFiles FFiles{*this};
  TKXPageLabelFiles FLabelFiles{*this};
  TKXPageStock FStock;
  TKXTrackingOutlines FTracking;
  TDesignStreamContext FStreamContext;
  std::vector<bool> FNewSavedLabels;
  std::vector<bool> FLabels = std::vector<bool>(1001, false);
  int FCurrentLabel = 1;
  TKXPageDataLink FDataLink;
  QHash<QString, QImage> FPictureCache;
  std::vector<std::unique_ptr<TKXGraphic>> FObjects;
  // The objects on the page and their numbers; an object leaves with its release.
  std::unordered_map<const TKXGraphic*, TObjectKey> FKeys;
  TObjectKey FLastKey = 0;
  TGroups FGroups;
  int FMaxGroupID = 0;
  bool FReadFromOld5File = false;
  bool FFollowsStoredOrientation = false;
  TDesignType FReadPagesAs = TDesignType::dtNone;
  TRulerUnit FRulerUnit = TRulerUnit::ruMM;
  int FCurrentLayer = LabelLayer;
  TDesignType FDesignType = TDesignType::dtKVF;
  bool FModified = false;
  std::function<void()> FModifiedFlipped;
  int FPixelsPerInch;
  std::optional<TKXLabelClipShape> FPrintingShape;
  std::unique_ptr<TKXPPreview> FInkRecorder;
  TKXShapeDialogs* FShapeDialogs = nullptr;
  TKXTableSettings FTableSettings;
  TKXTextDialogs* FTextDialogs = nullptr;
  TKXFxLabelRepeat FFxLabelRepeat;
  TKXTextBorder FTextBorder;
  bool FIncludeMaster = true;
  TDesignFileType FDesignFileType = TDesignFileType::dftKVF;
  bool FVantaMark9 = false;
  QString FImageDir;
  QString FOpenDesignName;
  std::function<bool()> FConfirmNewerVersion;
  TKXBarcodeService* FBarcodeService = nullptr;
  TKXPictureDialogs* FPictureDialogs = nullptr;
  bool FLocalClipArt = false;
  TKX2DBarcodeDialogs* FBarcode2DDialogs = nullptr;
  TKXTrackListDialog* FTrackListDialog = nullptr;
  TKXZipBarcodeDialogs* FZipBarcodeDialogs = nullptr;
  TKXDataSource* FDataSource = nullptr;
  bool FReadBesideOtherRecords = false;

  // Takes the sheet for the page; a sheet without labels is refused with the
  // reason, the page's stock staying.
  QString ApplyStock(const TKXSheetInfo& Info);
  // Lays the chosen stock into the page without an undo step or a word to the view.
  QString LayStock(const TKXStockChoice& Choice);
  // The catalogue's names for the stock: maker, type and code.
  void NameStock(const QString& CompName, const QString& TypeName, const QString& CodeName);
  // Turns the page: the outline follows the stock, and a picture stock
  // shows its portrait or landscape picture from ImageDir. False when a
  // mixed shape's record cannot be made; its size then stays.
  bool SetOrientation(QPageLayout::Orientation Value, const QString& ImageDir, bool PictureStock);
};

// Sheet Info as Page takes it again: with the page's catalogue names and
// orientation, the sheet's own look and, on a page without objects, the
// shape of its current label.
TKXStockChoice SheetChoiceFor(const TKXPageModel& Page, const TKXSheetInfo& Info);
// The stock Page has, as a page just made starts on it: the sheet printed
// from its first label, the first shape of a mixed sheet, the outline's
// look, the orientation and the stock's names.
TKXStockChoice CopiedStockChoice(const TKXPageModel& Page);
