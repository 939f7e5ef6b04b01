#pragma once

#include "designer/KXDGroups.h"
#include "designer/KXDLabelImage.h"
#include "designer/KXDObjectStream.h"
#include "designer/KXDPageHeader.h"
#include "designer/KXDPageModel.h"
#include "designer/KXDPageServices.h"
#include "designer/KXDRuler.h"
#include "designer/KXDSheet.h"
#include "designer/KXDSheetInfo.h"
#include "designer/KXDUndo.h"
#include "designer/KXDesignerClipboard.h"
#include "document/KXDInPlaceEditor.h"
#include "document/KXDObject.h"
#include "document/KXDSurface.h"

#include <QAbstractScrollArea>
#include <QBuffer>
#include <QImage>
#include <QMenu>
#include <QPageLayout>
#include <QPainterPath>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QIODevice;
class TGrabHandle;
class TGrabHandles;
class TKXBarcodeService;
class TKXPictureInsertion;
class TKXMemoBox;
class TKXPPreview;

enum class TButtonState : uint8_t { bsLeft, bsRight, bsNone };

class TKXDesigner;

// What a design surface tells its host.
struct TKXDesignerEvents {
  std::function<void(TKXDesigner*)> ChangeModified;
  std::function<void(TKXDesigner*)> OnResize;
  std::function<void(TKXDesigner*, const std::vector<TObjectOrGroup>&, int)> AfterSelectedChange;
  std::function<void(TKXDesigner*, long double, long double)> SetRulerPosition;
  std::function<void(TKXDesigner*, const QString&)> OnDropFiles;
  std::function<void(TKXDesigner*, TObjectType)> AfterDrawObjectTypeChange;
  // Ctrl with the wheel: Steps notches away from the user (positive) or towards.
  std::function<void(TKXDesigner*, int Steps)> OnZoomWheel;
  std::function<void(TKXDesigner*, const TKXUndoSteps&, int)> AfterUndoInfoChange;
  std::function<void(TKXDesigner*)> ChangeClipboard;
  // A current design container named to LoadFromFile is read by the host.
  std::function<bool(const QString&)> LoadFromQuorvelFile;
  std::function<void(TKXDesigner*)> AfterLoadFromFile;
};

// A run making copies of data pictures.
struct TKXImageCopyRun {
  // The page was opened straight from the command line: copies report in
  // the main window's panel, whose Stop sets mbProgPanelAbort.
  bool IsDirectOpen = false;
  bool mbProgPanelAbort = false;
  // Copies are being made: the data-picture tool takes no clicks meanwhile.
  bool IsImageDataEx = false;
};

// The editing surface of one page of a design: it shows the current label's
// outline centred in the visible area, views the page's model, paints its
// objects' ink in z-order with the selection on top, and routes mouse and
// keyboard input to them.
class TKXDesigner : public QAbstractScrollArea, public TKXPageView, public TKXInPlaceEditor {
  Q_OBJECT

  // First, so that the fields that stand for the page's own are bound to it.
  std::unique_ptr<TKXPageModel> FPage;

public:
  explicit TKXDesigner(QWidget* Parent = nullptr);
  ~TKXDesigner() override;

  // The page this surface shows and edits; objects are made for it.
  TKXPageModel& Page() const { return *FPage; }

  // What the page asks of its view.
  int HorzScrollPosition() const override;
  int VertScrollPosition() const override;
  int PixelsPerInch() const override { return FPixelsPerInch; }
  int Zoom() const override { return FZoom; }
  TKXLabelBox SheetBox() const override;
  TKXLabelClipShape LabelClipShape() const override;
  bool Clipping() const override { return FClipping; }
  const QPainterPath& ClipRgn() const override { return FClipRgn; }
  Qt::KeyboardModifiers ShiftState() const override { return FShiftState; }
  void UpdateSelectedObject(TKXGraphic* obj) override;
  void ToggleTrackingShape(const TKXTrackingShape& Shape) override;
  void InvalidateRect(const TRect& R) override;
  void ModifiedChanged() override;
  bool ConfirmNewerVersion() const override;
  void LabelFileUnwritten(const QString& FileName) override;
  void LabelStored(int LabelNo) override;
  // Shows the page's stock: the outline's style, size, colour and place.
  void StockChanged() override;
  void ObjectsDeleting() override;
  void PageCleared() override;
  void UndoStepsOutdated() override { ClearUndo(); }
  void LabelReading(bool Reading) override;
  void LabelsRead(TKXLabelsRead What) override;
  void LabelMoved(int Source, int Target) override;
  void SelectObjects(const std::vector<TKXGraphic*>& Objects) override;
  TKXSelectionParts SelectionParts() const override;
  void PageRead(bool MakeImageCopies) override;
  bool OpenContainer(const QString& FileName) override;
  void NotDesignFile() override;

  // The in-place text editor, laid over a text object on the viewport.
  TKXInPlaceEditor* InPlaceEditor() override { return this; }
  void OpenInPlaceEditor(const TKXInPlaceEditRequest& Request) override;
  void CloseInPlaceEditor() override;
  bool InPlaceEditorOpen() const override;
  TKXMemoBox* MemoBox() const;

  TRulerUnit RulerUnit() const { return FPage->RulerUnit(); }
  int CurrentLayer() const { return FPage->CurrentLayer(); }
  TDesignType DesignType() const { return FPage->DesignType(); }
  // The screen's resolution unless a test pins another.
  void SetPixelsPerInch(int Value);
  void SetCurrentLayer(int Value) { FPage->SetCurrentLayer(Value); }
  void SetDesignType(TDesignType Value) { FPage->SetDesignType(Value); }

  // Objects, bottom first. The page owns them.
  TKXGraphic* AdoptObject(std::unique_ptr<TKXGraphic> Object);
  void DeleteObject(TKXGraphic* Object);
  const std::vector<std::unique_ptr<TKXGraphic>>& Objects() const { return FPage->Objects(); }
  int ObjectCount() const { return FPage->ObjectCount(); }
  void DeleteAll();
  void Clear();
  void DragAcceptFiles(bool Accept);

  int Unit2Pixel(long double Value) const;
  long double Pixel2Unit(int Value) const;
  // Pixels of a millimetre length at a zoom, whatever the ruler unit.
  int MM2PixelAtZoom(int AZoom, long double MM) const;

  void SetZoom(int Value);
  void SetRulerUnit(TRulerUnit Value);
  bool ShowRuler() const { return FShowRuler; }
  void SetShowRuler(bool Value);
  TKXRuler* TopRuler() const { return FTopRuler; }
  TKXRuler* LeftRuler() const { return FLeftRuler; }
  void SetTopRuler(TKXRuler* Value);
  void SetLeftRuler(TKXRuler* Value);
  bool ShowSheet() const { return FShowSheet; }
  void SetShowSheet(bool Value);
  void SetClipping(bool Value);
  // The corner marks of text objects; every text repaints.
  TKXTextBorder TextBorder() const { return FPage->TextBorder(); }
  void SetTextBorder(bool tbShow, int tbLength, TColor tbColor);
  TKXSheet& Sheet() const { return *FSheet; }
  void SetSheet(const TKXSheet& Value) { FSheet->Assign(Value); }
  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  bool Modified() const { return FPage->Modified(); }
  void SetModified(bool Value) { FPage->SetModified(Value); }

  // Reports the mouse to the rulers and, in surface millimetres, to the host.
  void SetMousePosition(int x, int y);

  // Derived label geometry of SheetInfo (mm).
  long double LabelWidth() const { return LabelWidthOf(FPage->Stock().SheetInfo); }
  long double LabelHeight() const { return LabelHeightOf(FPage->Stock().SheetInfo); }
  long double LabelLeft() const { return (FPage->Stock().SheetInfo.SheetWidth - LabelWidth()) / 2; }
  long double LabelTop() const { return (FPage->Stock().SheetInfo.SheetHeight - LabelHeight()) / 2; }
  // Takes a stock for the page; a stock without labels is refused with a message.
  bool ApplySheetInfo(const TKXSheetInfo& Info);
  int MixLblNo() const { return FPage->Stock().MixLblNo; }
  void SetMixLblNo(int Value);
  // The shape of a mixed sheet whose outline clips what prints next, so that
  // each label prints into its own shape; 0 gives the current shape back.
  int MixLblStyle() const { return FnMixLblStyle; }
  TKXMixLBLInfo SetOneMixLblInfo(int Value) const;
  QPageLayout::Orientation PrinterOrientation() const { return FPage->Stock().Orientation; }
  void SetPrinterOrientation(QPageLayout::Orientation Value);
  void ObjResizeAdjust();
  void UpdateClipRgn();

  // Creation: the factory, insertion with the object's editor, and the drawing tool.
  // The factory; virtual so that a page can stand in kinds not built yet.
  virtual std::unique_ptr<TKXGraphic> CreateObject(TObjectType ot);
  // Each insertion gives none when the object could not be made or its editor refused.
  TKXGraphic* AddObject(TObjectType ot, const TRect& rect);
  // Marks the design changed and makes nothing.
  void AddObject(TObjectType ot);
  // Places the object at rect after editor mode 4, without the kinds' adjustments.
  TKXGraphic* AddObject(TObjectType ot, const TRect& rect, int nMode);
  // Fits the file's content into a 60 mm square centred on the label outline.
  TKXGraphic* AddObject(TObjectType ot, const QString& FileName);
  TKXGraphic* OriginalWmfSize(TObjectType ot, const QString& FileName, const TRect& rect);
  // Adds the new object to the selection instead of replacing it.
  TKXGraphic* AddTbaleEdit(TObjectType ot, const TRect& rect);
  // Several pictures or clip arts at rect, all selected; empty when nothing was inserted.
  std::vector<TKXGraphic*> AddManyObject(TObjectType ot, const TRect& Arect);
  void SetPictureInsertion(std::unique_ptr<TKXPictureInsertion> Value);
  TObjectType DrawObjectType() const { return FDrawObjectType; }
  void SetDrawObjectType(TObjectType Value);
  bool SingleDrawMode() const { return FSingleDrawMode; }
  void SetSingleDrawMode(bool Value) { FSingleDrawMode = Value; }

  // Selection: each entry is an object or a group; an object in a group is
  // represented by its outermost group.
  const std::vector<TObjectOrGroup>& SelectedObjects() const { return fSelectedObjects; }
  void AddSelectedObject(const TObjectOrGroup& Entry);
  void AddSelectedObject(TKXGraphic* obj);
  void AddSelectedObject(TGroupInfo* Group);
  void UnselectAll();
  void SelectAll();
  void RemoveSelectedEntry(TKXGraphic* obj);
  void ObjectSelection(const TRect& R, bool CrossSelect);
  void RemoveSelectedObject();
  // The objects of the selection, groups expanded.
  void GetAllSelectedObject(std::vector<TKXGraphic*>& AList) const;
  std::vector<TKXGraphic*> AllSelectedObjects() const;
  // Keyboard nudging and sizing of the selection, in pixels.
  void MoveSelectionBy(int dx, int dy);
  void SizeSelectionBy(int dx, int dy);
  bool IsObjectSelected(const TKXGraphic* obj) const;
  bool PtInObject(TKXGraphic*& obj, int X, int Y) const;
  bool PtInSelectedArea(int X, int Y) const;
  TGrabHandles* GrabHandlesOf(const TObjectOrGroup& Entry) const;
  void KXMouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y, TObjectType ObjectType);
  void KXMouseMove(Qt::KeyboardModifiers Shift, int X, int Y, TObjectType ObjectType);
  void KXMouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y, TObjectType ObjectType);
  // Opens the editor of the object under the mouse; the press that follows is swallowed.
  void KXDblClick(int X, int Y, TObjectType ObjectType);
  void GrabMouseDown(TGrabHandle* Sender, Qt::KeyboardModifiers Shift, int X, int Y);
  void GrabMouseMove(Qt::KeyboardModifiers Shift, int X, int Y);
  void GrabMouseUp(Qt::KeyboardModifiers Shift, int X, int Y);
  void SetDesignerCursor(Qt::KeyboardModifiers Shift, int X, int Y);
  // Menus for a right click on an object and on empty space.
  QMenu* PopupObject() const { return FPopupObject; }
  void SetPopupObject(QMenu* Value) { FPopupObject = Value; }
  QMenu* PopupDesigner() const { return FPopupDesigner; }
  void SetPopupDesigner(QMenu* Value) { FPopupDesigner = Value; }

  // Groups, stacking order, alignment, locking and label fitting.
  const TGroups& Groups() const { return FPage->Groups(); }
  int MaxGroupID() const { return FPage->MaxGroupID; }
  void SetMaxGroupID(int Value) { FPage->MaxGroupID = Value; }
  void BindGroup();
  void ReleaseGroup();
  void TBLBindGroup(const TGroupInfo& GValues);
  int GetUniqueGroupID(int GID);
  void OBJBringToFront();
  void OBJSendToBack();
  void SelectedObjectAlign(int Gubun);
  bool ObjectLock(bool Value);
  // Act on the given objects, or on the selection's objects when given none.
  void SetEqualToLabelSize(const std::vector<TKXGraphic*>* Objects = nullptr);
  void SetPositionToLabelCenter(const std::vector<TKXGraphic*>* Objects = nullptr);
  bool Moving() const { return FMoving; }
  bool Sizing() const { return FSizing; }
  // The feedback figures now on screen.
  const std::vector<TKXTrackingShape>& TrackingShapes() const { return FTrackingShapes; }

  // Undo: the edits made on the page, taken back newest first, as many as
  // MaxUndoLevel keeps (none until the host sets it).
  int MaxUndoLevel() const { return FUndoSteps.MaxUndoLevel(); }
  void SetMaxUndoLevel(int Value);
  const TKXUndoSteps& UndoSteps() const { return FUndoSteps; }
  void AddUndoCreate(TKXGraphic* OBJ);
  // One step for objects made together (a paste, several pictures at once).
  void AddUndoCreate(const std::vector<TKXGraphic*>& Objects);
  // Records the selection before it is deleted.
  void AddUndoDelete();
  // Record the given objects, or the selection's objects when given none.
  void AddUndoPosition(const std::vector<TKXGraphic*>* Objects = nullptr);
  // Records the stored content of these labels before it is replaced.
  void AddUndoLabels(const std::vector<int>& LabelNos);
  void AddUndoProperty(const std::vector<TKXGraphic*>* Objects, int Tag);
  void Undo();
  void ClearUndo();

  // Cut, copy and paste through the host's clipboard stream.
  TKXDesignerClipboard& Clipboard() { return *FClipboard; }
  // The selection as an object list stream, in stacking order, with the
  // records of its groups; Written receives the objects in stream order.
  void WriteSelection(QIODevice& Stream, std::vector<TKXGraphic*>& Written) const;

  // Appends the page's objects in z-order; with AbOnlyImageIn only pictures taken from a data field.
  void GetAllObjectList(std::vector<TKXGraphic*>& AOutList, bool AbOnlyImageIn) const;

  // The scaled copies of data pictures: named in TempDir for the open design
  // and the label's size.
  TKXImageFieldCopies ImageFieldCopies() const override;
  // Walks the linked records from the first, making the copies that are
  // missing or of the wrong size, and returns to the record it stood on.
  // Progress shows in the main window's panel when IsDirectOpen, where Stop
  // ends the run at the next record, else in a progress window.
  void CreateTempImageData(bool AbOneObj, TKXGraphic* AftOBJ) override;

  // The pictures of the page's labels the strip shows.
  TKXLabelImages& LabelImages() { return *FLabelImages; }

  // Renders the surface's client area as it shows on screen.
  void PaintClientArea(QPainter& Painter, const QRect& Area);

  // What the page tells its host, each called when set.
  TKXDesignerEvents& Events() { return FEvents; }
  // Copies of data pictures are being made, and how their progress shows.
  TKXImageCopyRun& ImageCopyRun() { return FImageCopyRun; }
  // An object's property dialog or in-place editor is open.
  bool PropertyEditing() const { return FPropertyEditing; }
  void SetPropertyEditing(bool Value) { FPropertyEditing = Value; }
  // When not empty, the client size that centres the outline instead of the surface's own.
  QSize CentringSize() const { return FCentringSize; }
  void SetCentringSize(QSize Value) { FCentringSize = Value; }

  TKXBarcodeService* fmBarCode() const { return FBarcodeService.get(); }
  void SetBarcodeService(std::unique_ptr<TKXBarcodeService> Service);
  // Takes the main window's services: the page's dialogs and its barcode renderer.
  void SetServices(const TKXPageServices& Services);

protected:
  void paintEvent(QPaintEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;
  void scrollContentsBy(int dx, int dy) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
  void mouseDoubleClickEvent(QMouseEvent* Event) override;
  void wheelEvent(QWheelEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;
  void dragEnterEvent(QDragEnterEvent* Event) override;
  void dropEvent(QDropEvent* Event) override;

private:
  friend class TKXSheet;

  TObjectType SourceAt(int X, int Y) const;
  // Where a new table goes, given the rectangle drawn for it.
  TRect NewTableRect(const TRect& rect) const;
  // Marks the box of an object whose content cannot be shown: on screen
  // only, as paper gets nothing for it.
  static void PaintPlaceholder(QPainter& Painter, const QRect& Box);
  // A right press: the object menu on a hit (selecting the object first
  // when the press lies outside the selection), else the page menu.
  void ShowPopupAt(int X, int Y);
  // Moves the selection's objects above (or below) all others, keeping their order.
  void RestackSelection(bool ToFront);
  void DesignerScrolling();
  // The rulers count from the label's edge at the current zoom.
  void UpdateRulerIndents();
  void UpdateScrollRange();
  void DoSelectedChange();
  // The selection entry that stands for obj: its outermost group, or itself.
  TObjectOrGroup EntryOf(TKXGraphic* obj) const;
  // Appends an entry with its handle set, without an event; false when it is listed.
  bool AppendEntry(const TObjectOrGroup& Entry);
  void DoDrawObjectTypeChange();
  // Esc: abandons a move or resize in progress, else empties the selection.
  void CancelGesture();
  // The end of a line being drawn with Shift: horizontal, vertical or at 45 degrees.
  QPoint ConstrainedLineEnd(int X, int Y) const;
  // The feedback figure of a drawing tool, solid, from the first corner to the second.
  void DrawObject(const TRect& NewRect, TObjectType ot);
  void DrawSel(const TRect& NewRect);
  void UpdateAllGrabHandles();
  // The in-place editor lost the focus or was closed.
  void InPlaceEditorEnded();
  // Records the text Before kept as one step when typing changed it.
  void AddUndoTextEdit(const TUndoInfo& Before);
  // Shows a new object, selects it (alone or besides the selection) and marks the design changed.
  TKXGraphic* PlaceNewObject(std::unique_ptr<TKXGraphic> Object, bool KeepSelection);
  // The pictures of a multiple insertion, made but not placed; false when the user cancelled.
  bool PickClipArts(std::vector<std::unique_ptr<TKXGraphic>>& Made);
  bool PickImages(std::vector<std::unique_ptr<TKXGraphic>>& Made);
  // Makes one object of kind ot per file, blank lines skipped; false at the first that fails.
  bool LoadPictures(TObjectType ot, const QStringList& Files, std::vector<std::unique_ptr<TKXGraphic>>& Made);
  int ClientWidthForCentring() const;
  int ClientHeightForCentring() const;
  void AddUndoStep(std::unique_ptr<TUndoList> Step);
  // The geometry of the objects (the flattened selection for none) as a
  // step not yet recorded; none for no objects.
  std::unique_ptr<TUndoList> PositionStep(const std::vector<TKXGraphic*>* Objects) const;
  // Records the step taken before a gesture when the gesture changed some
  // object's geometry (a click that moved nothing is no step); true then.
  bool AddPositionStepIfMoved(std::unique_ptr<TUndoList> Step);
  void UndoLabels(const TUndoList& UndoList);
  void DoUndoInfoChange();
  void UndoCreate(const TUndoList& UndoList);
  void UndoDelete(const TUndoList& UndoList);
  void UndoPosition(const TUndoList& UndoList);
  void UndoProperty(const TUndoList& UndoList);
  // Takes an object made by an edit out of the selection, its groups and the
  // undo steps, then frees it.
  void FreeUndoneObject(TKXGraphic* Object);
  // Groups left with fewer than two members hand their member to their parent.
  void DissolveThinGroups();
  int FPixelsPerInch;
  int FZoom = 100;
  QPointer<TKXRuler> FTopRuler;
  QPointer<TKXRuler> FLeftRuler;
  bool FShowRuler = true;
  std::unique_ptr<TKXSheet> FSheet;
  bool FShowSheet = false;
  bool FClipping = true;
  TColor FColor = 0x999999;
  int FnMixLblStyle = 0;
  std::unique_ptr<TKXLabelImages> FLabelImages;
  std::unique_ptr<TKXDesignerClipboard> FClipboard;
  QPainterPath FClipRgn;
  std::vector<TObjectOrGroup> fSelectedObjects;
  std::vector<std::unique_ptr<TGrabHandles>> fGrabHandles;
  std::vector<TKXGraphic*> FTempList;
  std::vector<TKXTrackingShape> FTrackingShapes;
  TButtonState FButtonState = TButtonState::bsNone;
  TObjectType FDrawObjectType = TObjectType::otNone;
  bool FSingleDrawMode = true;
  bool FMoving = false;
  bool FSizing = false;
  int _X1 = 0;
  int _Y1 = 0;
  int _X2 = -999;
  int _Y2 = -999;
  Qt::KeyboardModifiers FShiftState;
  std::unique_ptr<TKXBarcodeService> FBarcodeService;
  std::unique_ptr<TKXPictureInsertion> FPictureInsertion;
  TGroupInfo* FGroup = nullptr;
  QPointer<QMenu> FPopupObject;
  QPointer<QMenu> FPopupDesigner;
  bool isMouseDblClick = false;
  QPointer<TKXMemoBox> FMemoBox;
  std::function<TRect(const QString&)> FInPlaceChanged;
  std::function<void()> FInPlaceEnded;
  TKXUndoSteps FUndoSteps;
  TKXDesignerEvents FEvents;
  TKXImageCopyRun FImageCopyRun;
  bool FPropertyEditing = false;
  QSize FCentringSize;
  // Label files are being read onto the surface: the strip's picture waits for the whole label.
  bool FFileLoad = false;
};

// Tells the user that a label file could not be written and nothing was changed.
void ReportUnwrittenLabelFile(QWidget* Owner, const QString& FileName);
