#pragma once

#include "designer/page/KXDGroups.h"
#include "designer/page/KXDObjectStream.h"
#include "designer/page/KXDPageHeader.h"
#include "designer/page/KXDPageModel.h"
#include "designer/page/KXDPageServices.h"
#include "designer/page/KXDPageUndo.h"
#include "designer/page/KXDSheetInfo.h"
#include "designer/view/KXDLabelImage.h"
#include "designer/view/KXDRuler.h"
#include "designer/view/KXDSheet.h"
#include "designer/view/KXDesignerClipboard.h"
#include "document/KXDInPlaceEditor.h"
#include "document/KXDObject.h"
#include "document/KXDSurface.h"
#include "printengine/KXPKeptPictures.h"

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
#include <unordered_map>
#include <vector>

class QIODevice;
class TGrabHandles;
class TKXBarcodeService;
class TKXMemoBox;
class TKXObjectCreation;
class TKXDesignerGestures;
class TKXPPreview;
class TKXDesignerUndoView;
class TKXImage;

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

  // First, so that the fields that stand for the page's own are bound to it:
  // the page a surface made for itself, none when it shows a document's.
  std::unique_ptr<TKXPageModel> FOwnPage;
  TKXPageModel* FPage;

public:
  // A surface with a page of its own, for windows that place objects on a
  // page no document keeps.
  explicit TKXDesigner(QWidget* Parent = nullptr);
  // A surface showing a document's page, which outlives it.
  explicit TKXDesigner(TKXPageModel& Page, QWidget* Parent = nullptr);
  ~TKXDesigner() override;

  // The page this surface shows and edits; objects are made for it.
  TKXPageModel& Page() const { return *FPage; }
  // Shows and edits Page from now on. The page shown before keeps its
  // objects, stock and undo; its selection and open editor end.
  void ShowPage(TKXPageModel& Page);
  // Shows a page of the surface's own, which nothing else keeps, so that the
  // page shown before may go.
  void ShowOwnPage();
  // Page goes away: the selection kept for its return goes with it.
  void ForgetPage(const TKXPageModel& Page);

  // What the page asks of its view.
  TKXPixelGrid PixelGrid() const override;
  void UpdateSelectedObject(TKXGraphic* obj) override;
  void InvalidateRect(const TRect& R) override;
  void ModifiedChanged() override;
  bool ConfirmNewerVersion() const override;
  void LabelFileUnwritten(const QString& FileName) override;
  void LabelStored(int LabelNo) override;
  // Shows the page's stock: the outline's style, size, colour and place.
  void StockChanged() override;
  void ObjectsDeleting() override;
  void ObjectsPlaced() override;
  void PageCleared() override;
  void LabelReading(bool Reading) override;
  void LabelsRead(TKXLabelsRead What) override;
  void LabelMoved(int Source, int Target) override;
  void SelectObjects(const std::vector<TKXGraphic*>& Objects) override;
  TKXSelectionParts SelectionParts() const override;

  // The in-place text editor, laid over a text object on the viewport.
  TKXInPlaceEditor* InPlaceEditor() override { return this; }
  void OpenInPlaceEditor(const TKXInPlaceEditRequest& Request) override;
  void CloseInPlaceEditor() override;
  bool InPlaceEditorOpen() const override;
  TKXMemoBox* MemoBox() const;

  int HorzScrollPosition() const;
  int VertScrollPosition() const;
  // The page's resolution, at which the surface shows it.
  int PixelsPerInch() const { return FPage->PixelsPerInch(); }
  int Zoom() const { return FZoom; }
  bool Clipping() const { return FClipping; }
  // The label's outline and hole in client pixels, which objects are confined to while clipping.
  const QPainterPath& ClipRgn() const { return FClipRgn; }

  TRulerUnit RulerUnit() const { return FPage->RulerUnit(); }
  int CurrentLayer() const { return FPage->CurrentLayer(); }
  TDesignType DesignType() const { return FPage->DesignType(); }
  // The screen's resolution unless a test pins another; the page takes it.
  void SetPixelsPerInch(int Value);
  void SetCurrentLayer(int Value) { FPage->SetCurrentLayer(Value); }
  void SetDesignType(TDesignType Value) { FPage->SetDesignType(Value); }

  // Objects, bottom first. The page owns them.
  TKXGraphic* AdoptObject(std::unique_ptr<TKXGraphic> Object);
  void DeleteObject(TKXGraphic* Object);
  const std::vector<std::unique_ptr<TKXGraphic>>& Objects() const { return FPage->Objects(); }
  int ObjectCount() const { return FPage->ObjectCount(); }
  void DeleteAll();
  // Every label emptied for a design started afresh on the same stock: the
  // page shows label 1, unmodified.
  void ClearLabels();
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
  int MixLblNo() const { return FPage->Stock().MixLblNo; }
  void SetMixLblNo(int Value);
  // The shape of a mixed sheet whose outline clips what prints next, so that
  // each label prints into its own shape; 0 gives the current shape back.
  int MixLblStyle() const { return FnMixLblStyle; }
  TKXMixLBLInfo SetOneMixLblInfo(int Value) const;
  QPageLayout::Orientation PrinterOrientation() const { return FPage->Stock().Orientation; }
  void SetPrinterOrientation(QPageLayout::Orientation Value);
  // The label lies elsewhere on the surface: its objects, measured from the
  // label's corner, and their handles are shown where it now lies.
  void LabelPlaceChanged();
  void UpdateClipRgn();

  // New objects for the page: the factory and the insertions.
  TKXObjectCreation& Creation() const { return *FCreation; }
  // The drawing tool.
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
  // Selects the objects a rubber band of client pixels holds, or with
  // CrossSelect meets.
  void ObjectSelection(const TRect& R, bool CrossSelect);
  void RemoveSelectedObject();
  // The objects of the selection, groups expanded.
  void GetAllSelectedObject(std::vector<TKXGraphic*>& AList) const;
  std::vector<TKXGraphic*> AllSelectedObjects() const;
  bool IsObjectSelected(const TKXGraphic* obj) const;
  // The topmost object a press at client pixel (X, Y) catches.
  bool PtInObject(TKXGraphic*& obj, int X, int Y) const;
  // Client pixels as label millimetres at the view's zoom and scroll: the one
  // place the mouse meets the page's unit for hit tests.
  QPointF ClientToLabelMM(int X, int Y) const;
  // How near an object's ink a press still catches it, 4 pixels at any
  // zoom; a rubber band takes thin figures as half that wide on each side.
  long double HitToleranceMM() const;
  bool PtInSelectedArea(int X, int Y) const;
  TGrabHandles* GrabHandlesOf(const TObjectOrGroup& Entry) const;
  // Menus for a right click on an object and on empty space.
  QMenu* PopupObject() const { return FPopupObject; }
  void SetPopupObject(QMenu* Value) { FPopupObject = Value; }
  QMenu* PopupDesigner() const { return FPopupDesigner; }
  void SetPopupDesigner(QMenu* Value) { FPopupDesigner = Value; }

  // The gestures of the mouse and the keyboard on the page.
  TKXDesignerGestures& Gestures() const { return *FGestures; }

  // Groups, stacking order, alignment, locking and label fitting.
  const TGroups& Groups() const { return FPage->Groups(); }
  int MaxGroupID() const { return FPage->MaxGroupID(); }
  void BindGroup();
  void ReleaseGroup();
  void TBLBindGroup(const TGroupInfo& GValues);
  void OBJBringToFront();
  void OBJSendToBack();
  void SelectedObjectAlign(int Gubun);
  bool ObjectLock(bool Value);
  // Act on the given objects, or on the selection's objects when given none.
  void SetEqualToLabelSize(const std::vector<TKXGraphic*>* Objects = nullptr);
  void SetPositionToLabelCenter(const std::vector<TKXGraphic*>* Objects = nullptr);

  // Cut, copy and paste through the host's clipboard stream.
  TKXDesignerClipboard& Clipboard() { return *FClipboard; }
  // The selection as an object list stream, in stacking order, with the
  // records of its groups; Written receives the objects in stream order.
  void WriteSelection(QIODevice& Stream, std::vector<TKXGraphic*>& Written) const;

  // Walks the linked records from the first, making the copies that are
  // missing or of the wrong size, and returns to the record it stood on.
  // Progress shows in the main window's panel when IsDirectOpen, where Stop
  // ends the run at the next record, else in a progress window.
  void CreateTempImageData(bool AbOneObj, TKXGraphic* AftOBJ) override;
  // The same for every data picture of Page, a page of this window's
  // document whether shown or not, as after it was read.
  void MakeImageCopies(TKXPageModel& Page);

  // The pictures of the page's labels the strip shows.
  TKXLabelImages& LabelImages() { return *FLabelImages; }

  // Renders the surface's client area as it shows on screen.
  void PaintClientArea(QPainter& Painter, const QRect& Area);
  // True while a costly picture of the page is being drawn away from the
  // window's thread; the page repaints when it is there.
  bool DrawingPictures() const;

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
  friend class TKXDesignerUndoView;
  friend class TKXDesignerGestures;

  TKXDesigner(std::unique_ptr<TKXPageModel> OwnPage, TKXPageModel* Shown, QWidget* Parent);
  // The page takes this surface as its view, with its undo view and barcode service.
  void AttachPage();
  void DetachPage();
  // Walks Page's records for Pictures, showing how far it is.
  void CopyImageData(TKXPageModel& Page, const std::vector<TKXImage*>& Pictures, bool OnePicture);
  // What of Selection still stands on the page shown.
  std::vector<TObjectOrGroup> StillOnPage(const std::vector<TObjectOrGroup>& Selection) const;
  TObjectType SourceAt(int X, int Y) const;
  // Marks the box of an object whose content cannot be shown: on screen
  // only, as paper gets nothing for it.
  static void PaintPlaceholder(QPainter& Painter, const QRect& Box);
  // Makes obj the only entry of the selection.
  void SelectOnly(TKXGraphic* obj);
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
  void UpdateAllGrabHandles();
  // The in-place editor lost the focus or was closed.
  void InPlaceEditorEnded();
  int ClientWidthForCentring() const;
  int ClientHeightForCentring() const;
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
  TKXPKeptPictures* FKeptPictures;
  std::unique_ptr<TKXDesignerClipboard> FClipboard;
  std::unique_ptr<TKXObjectCreation> FCreation;
  std::unique_ptr<TKXDesignerGestures> FGestures;
  QPainterPath FClipRgn;
  std::vector<TObjectOrGroup> fSelectedObjects;
  std::vector<std::unique_ptr<TGrabHandles>> fGrabHandles;
  TObjectType FDrawObjectType = TObjectType::otNone;
  bool FSingleDrawMode = true;
  std::unique_ptr<TKXBarcodeService> FBarcodeService;
  QPointer<QMenu> FPopupObject;
  QPointer<QMenu> FPopupDesigner;
  QPointer<TKXMemoBox> FMemoBox;
  std::function<TRect(const QString&)> FInPlaceChanged;
  std::function<void()> FInPlaceEnded;
  // What the page's undo shows on this surface.
  std::unique_ptr<TKXDesignerUndoView> FUndoView;
  // The selection each page left with, shown again when it comes back.
  std::unordered_map<const TKXPageModel*, std::vector<TObjectOrGroup>> FSelectionLeft;
  TKXDesignerEvents FEvents;
  TKXImageCopyRun FImageCopyRun;
  bool FPropertyEditing = false;
  QSize FCentringSize;
  // Label files are being read onto the surface: the strip's picture waits for the whole label.
  bool FFileLoad = false;
};

// Tells the user that a label file could not be written and nothing was changed.
void ReportUnwrittenLabelFile(QWidget* Owner, const QString& FileName);
