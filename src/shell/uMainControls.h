#pragma once

#include <vector>

class QAction;
class QLabel;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QSlider;
class QTabBar;
class QTabWidget;
class QWidget;
class TKXSkinChooserGalleryItem;
class TPositionBox;

// The ribbon items and panel controls the main window works with, kept when
// the window is built. Each still carries its object name, which the English
// interface texts and the tests go by.
struct TMainControls {
  // Ribbon: files and editing.
  QWidget* rtHome = nullptr;
  QAction* lbtnSave = nullptr;
  QAction* btnFileSave = nullptr;
  QAction* btnFileOpen = nullptr;
  QAction* btnChangeSheet = nullptr;
  QAction* btnLandScape = nullptr;
  QAction* lbtnPrint = nullptr;
  QAction* lbtnPaste = nullptr;
  QAction* btnCut = nullptr;
  QAction* btnCopy = nullptr;
  QAction* btnDelete = nullptr;
  QAction* btnUndo = nullptr;

  // Ribbon: font, paragraph and shape.
  QAction* cbFont = nullptr;
  QAction* cbFontSize = nullptr;
  QAction* btnBold = nullptr;
  QAction* btnItalic = nullptr;
  QAction* btnUnderLine = nullptr;
  QAction* btnStrikeOut = nullptr;
  QAction* btnFontColor = nullptr;
  QAction* btnBGColor = nullptr;
  QAction* btnFontSizeIn = nullptr;
  QAction* btnFontSizeOut = nullptr;
  QAction* btnHArLeft = nullptr;
  QAction* btnHArCenter = nullptr;
  QAction* btnHArRight = nullptr;
  QAction* btnVArTop = nullptr;
  QAction* btnVArCenter = nullptr;
  QAction* btnVArBottom = nullptr;
  QAction* btnFontLineGapReduce = nullptr;
  QAction* btnLineGapReduce = nullptr;
  QAction* lbtnHomeImage = nullptr;
  QAction* eiFigureFillColor = nullptr;
  QAction* eiFigureDrawColor = nullptr;
  QAction* seFigureDrawWidth = nullptr;
  QAction* cbFigureTransfer = nullptr;
  TKXSkinChooserGalleryItem* scSkins = nullptr;

  // Ribbon: data.
  QAction* lbtnDataManager = nullptr;
  QAction* lbtnDataWizard = nullptr;

  // Ribbon: insertion tools and the shapes of the line and shape item.
  QAction* lbtnSelect = nullptr;
  QAction* lbtnData = nullptr;
  QAction* lbtnImageData = nullptr;
  QAction* lbtnLabel = nullptr;
  QAction* lbtnHeightLabel = nullptr;
  QAction* lbtnRichLabel = nullptr;
  QAction* lbtnFxLabel = nullptr;
  QAction* lbtn2DBarcode = nullptr;
  QAction* lbtnBarCode = nullptr;
  QAction* lbtnZipBarCode = nullptr;
  QAction* lbtnTable = nullptr;
  QAction* lbtnGradRect = nullptr;
  QAction* lbtnWordArt = nullptr;
  QAction* lbtnClipArt = nullptr;
  QAction* lbtnImage = nullptr;
  QAction* lbtnMP3 = nullptr;
  QAction* btnRect = nullptr;
  QAction* btnRoundRect = nullptr;
  QAction* btnCircle = nullptr;
  QAction* btnLine = nullptr;
  QAction* btnArrow = nullptr;

  // Ribbon: pictures.
  QAction* lbtnImageEdit = nullptr;
  QAction* lbtnImageInfo = nullptr;
  QAction* lbtn90CW = nullptr;
  QAction* lbtn90CRW = nullptr;
  QAction* lbtnHFlip = nullptr;
  QAction* lbtnVFlip = nullptr;

  // Ribbon: view and zoom.
  QAction* lbtnViewLabelObjEdit = nullptr;
  QAction* lbtnViewInsert = nullptr;
  QAction* lbtnClipping = nullptr;
  QAction* lbtnViewData = nullptr;
  QAction* lbtnViewRuler = nullptr;
  QAction* lbtnNotice = nullptr;
  QAction* lbtnViewZin = nullptr;
  QAction* lbtnViewZOut = nullptr;
  QAction* lbtnViewZReal = nullptr;

  // The insertion tool panel and its shape menu.
  QScrollArea* sbInsert = nullptr;
  QWidget* pnInsert = nullptr;
  QPushButton* btnNoSelectCmd = nullptr;
  QPushButton* btnData = nullptr;
  QPushButton* btnImageData = nullptr;
  QPushButton* btnLabel = nullptr;
  QPushButton* btnHeightLabel = nullptr;
  QPushButton* btnRichLabelCmd = nullptr;
  QPushButton* btnFxLabel = nullptr;
  QPushButton* btn2DBarCode = nullptr;
  QPushButton* btnBarcode = nullptr;
  QPushButton* btnZipBarCode = nullptr;
  QPushButton* btnTable = nullptr;
  QPushButton* btnGradRect = nullptr;
  QPushButton* btnWordArt = nullptr;
  QPushButton* btnClipArt = nullptr;
  QPushButton* btnImage = nullptr;
  QPushButton* btnMp3 = nullptr;
  QAction* miRect = nullptr;
  QAction* miRoundRect = nullptr;
  QAction* miElipse = nullptr;
  QAction* miLine = nullptr;
  QAction* miArrow = nullptr;

  // The label-paper panel: page thumbnails and page commands.
  QTabWidget* pgLabelObjEdit = nullptr;
  // The page tabs over the label strip, and the place of the strip.
  QTabBar* pgPrvSheet = nullptr;
  QWidget* pnPrvLabel = nullptr;
  QLabel* pnPreImg = nullptr;
  QPushButton* btnNewPage = nullptr;
  QPushButton* btnPageDel = nullptr;
  QPushButton* btnCopyPage = nullptr;
  QPushButton* btnPastePage = nullptr;
  QPushButton* btnNowPaste = nullptr;
  QPushButton* btnAllPaste = nullptr;
  std::vector<QPushButton*> PageButtons() const
  {
    return {btnNewPage, btnPageDel, btnCopyPage, btnPastePage, btnNowPaste, btnAllPaste};
  }

  // The object tab: alignment (needs two objects), arrangement, position, pictures.
  std::vector<QPushButton*> AlignButtons;
  QPushButton* btnBringToFront = nullptr;
  QPushButton* btnSendToBack = nullptr;
  QPushButton* btnObjBind = nullptr;
  QPushButton* btnObjRelease = nullptr;
  QPushButton* btnObjLock = nullptr;
  QPushButton* btnObjAdjustCenter = nullptr;
  QPushButton* btnObjSameLabel = nullptr;
  TPositionBox* seLeft = nullptr;
  TPositionBox* seTop = nullptr;
  TPositionBox* seWidth = nullptr;
  TPositionBox* seHeight = nullptr;
  QPushButton* btnImageEdit = nullptr;
  QPushButton* btnImageInfo = nullptr;
  QPushButton* btn90CW = nullptr;
  QPushButton* btn90CRW = nullptr;
  QPushButton* btnHFlip = nullptr;
  QPushButton* btnVFlip = nullptr;

  // The backstage page, the page area and the status bar.
  QWidget* bvsSelectSheet = nullptr;
  QWidget* pnDClient = nullptr;
  QLabel* lbTitle = nullptr;
  // The place of the surface, and the page tabs under it.
  QWidget* pnDesigner = nullptr;
  QTabBar* pgDesigner = nullptr;
  QWidget* pnProgress = nullptr;
  QProgressBar* pbProgress = nullptr;
  QSlider* ZoomBar = nullptr;
};
