#include "shell/uMainPanels.h"

#include "common/KXNamed.h"
#include "platform/Ribbon.h"
#include "shell/uMainPositionBox.h"
#include "shell/uMainScrollingColumn.h"

#include <QDockWidget>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

QPushButton* AddButton(QWidget* Parent, QLayout* Layout, const char* Name, const char* Caption, int Tag = 0)
{
  auto* Button = Named(new QPushButton(QString::fromUtf8(Caption), Parent), Name);
  if (Tag != 0)
    Button->setProperty("Tag", Tag);
  Layout->addWidget(Button);
  return Button;
}

using C = TMainControls;

// The tool panel's buttons; the hidden ones exist but no code shows them.
struct TToolButton {
  const char* Name;
  const char* Caption;
  bool Hidden;
  QPushButton* C::*Slot;
};

const TToolButton InsertButtons[] = {
    {"btnNoSelectCmd", "Select", true, &C::btnNoSelectCmd},
    {"btnData", "Load field", false, &C::btnData},
    {"btnImageData", "Image Field Settings", false, &C::btnImageData},
    {"btnLabel", "Horizontal string", false, &C::btnLabel},
    {"btnHeightLabel", "Vertical string", false, &C::btnHeightLabel},
    {"btnRichLabelCmd", "Extended string", false, &C::btnRichLabelCmd},
    {"btnFxLabel", "User-defined character string", false, &C::btnFxLabel},
    {"btn2DBarCode", "2D barcode", false, &C::btn2DBarCode},
    {"btnBarcode", "Barcode", false, &C::btnBarcode},
    {"btnZipBarCode", "Postal barcode", true, &C::btnZipBarCode},
    {"btnShap", "Line·shape", false, nullptr},
    {"btnTable", "Draw a table", false, &C::btnTable},
    {"btnGradRect", "Gradation", false, &C::btnGradRect},
    {"btnWordArt", "Word art", false, &C::btnWordArt},
    {"btnClipArt", "Clip art", false, &C::btnClipArt},
    {"btnImage", "Image", false, &C::btnImage},
    {"btnMp3", "MP3 automatic reading", false, &C::btnMp3},
};

struct TFigureMenuItem {
  const char* Name;
  const char* Caption;
  QAction* C::*Slot;
};

const TFigureMenuItem FigureMenuItems[] = {
    {"miRect", "Rectangle", &C::miRect},  {"miRoundRect", "Curved rectangle", &C::miRoundRect},
    {"miElipse", "Circle", &C::miElipse}, {"miLine", "Line", &C::miLine},
    {"miArrow", "Arrow", &C::miArrow},
};

struct TObjectButton {
  const char* Name;
  const char* Caption;
  int Tag;
  QPushButton* C::*Slot;
};

const TObjectButton AlignButtons[] = {
    {"btnObjHorzLeft", "Horizontal left align", 95, nullptr},
    {"btnObjHorzCenter", "Horizontal middle align", 96, nullptr},
    {"btnObjHorzRight", "Horizontal right align", 97, nullptr},
    {"btnObjHorzEqual", "Horizontal equal space align", 98, nullptr},
    {"btnObjVertTop", "Vertical top align", 99, nullptr},
    {"btnObjVertCenter", "Vertical middle align", 100, nullptr},
    {"btnObjVertBottom", "Vertical bottom align", 101, nullptr},
    {"btnObjVertEqual", "Vertical equal space align", 102, nullptr},
};

const TObjectButton ArrangeButtons[] = {
    {"btnBringToFront", "Bring to front", 1, &C::btnBringToFront},
    {"btnSendToBack", "Send to back", 2, &C::btnSendToBack},
    {"btnObjBind", "Group objects", 3, &C::btnObjBind},
    {"btnObjRelease", "Ungroup objects", 4, &C::btnObjRelease},
    {"btnObjLock", "Lock object", 5, &C::btnObjLock},
    {"btnObjAdjustCenter", "Align to the center of object label", 6, &C::btnObjAdjustCenter},
    {"btnObjSameLabel", "Size to the size of object label", 7, &C::btnObjSameLabel},
};

const TObjectButton PictureButtons[] = {
    {"btnImageEdit", "Image edit", 0, &C::btnImageEdit},
    {"btnImageInfo", "Image information", 0, &C::btnImageInfo},
    {"btn90CW", "Rotate 90 degrees clockwise", 0, &C::btn90CW},
    {"btn90CRW", "Rotate 90 degrees anticlockwise", 0, &C::btn90CRW},
    {"btnHFlip", "Flip vertically", 0, &C::btnHFlip},
    {"btnVFlip", "Flip horizontally", 0, &C::btnVFlip},
};

const TObjectButton PageButtons[] = {
    {"btnNewPage", "Add Page", 0, &C::btnNewPage},
    {"btnPageDel", "Delete page", 0, &C::btnPageDel},
    {"btnCopyPage", "Copy Page", 0, &C::btnCopyPage},
    {"btnPastePage", "Paste Page", 0, &C::btnPastePage},
    {"btnNowPaste", "Paste on present page", 0, &C::btnNowPaste},
    {"btnAllPaste", "Paste on all pages", 0, &C::btnAllPaste},
};

// A position or size box with its caption; the size captions carry names.
struct TPositionBoxRow {
  const char* Name;
  const char* Caption;
  const char* CaptionName;
  TPositionBox* C::*Slot;
};

QWidget* BuildLabelPaperTab(TMainControls& Controls)
{
  auto* Tab = Named(new TKXTabSheet, "tsLabelPaper");
  Tab->SetCaption(QStringLiteral("Label Paper"));
  auto* Column = new QVBoxLayout(Tab);
  Controls.pgPrvSheet = Named(new QTabBar(Tab), "pgPrvSheet");
  Controls.pgPrvSheet->setExpanding(false);
  Column->addWidget(Controls.pgPrvSheet);
  Controls.pnPrvLabel = Named(new QWidget(Tab), "pnPrvLabel");
  Controls.pnPrvLabel->setMinimumSize(190, 264);
  Column->addWidget(Controls.pnPrvLabel, 1);
  Controls.pnPreImg = Named(new QLabel(Tab), "pnPreImg");
  Controls.pnPreImg->setAlignment(Qt::AlignCenter);
  Column->addWidget(Controls.pnPreImg);
  for (const TObjectButton& Button : PageButtons)
    Controls.*Button.Slot = AddButton(Tab, Column, Button.Name, Button.Caption);
  // The page's own help videos; the help commands give it its hint and menu.
  AddButton(Tab, Column, "btnLabelEditVdoHelp", "Video help");
  return Tab;
}

// The object tab is the tallest part of the window: on a short screen its
// column scrolls instead of pushing the status bar off the screen.
QWidget* BuildObjectTab(TMainControls& Controls)
{
  auto* Tab = Named(new TKXTabSheet, "tsObjEdit");
  Tab->SetCaption(QStringLiteral("Align Set object"));
  auto* TabColumn = new QVBoxLayout(Tab);
  TabColumn->setContentsMargins(0, 0, 0, 0);
  auto* Scroll = Named(new TScrollingColumn(Tab), "sbObjEdit");
  TabColumn->addWidget(Scroll);
  QWidget* Content = Named(Scroll->Column(), "pnObjEdit");
  auto* Column = static_cast<QVBoxLayout*>(Content->layout());
  Column->addWidget(Named(new QLabel(QStringLiteral("Align object"), Content), "lbAilgnObject"));
  for (const TObjectButton& Button : AlignButtons)
    Controls.AlignButtons.push_back(AddButton(Content, Column, Button.Name, Button.Caption, Button.Tag));
  Column->addWidget(Named(new QLabel(QStringLiteral("Set object"), Content), "lbSetObject"));
  for (const TObjectButton& Button : ArrangeButtons)
    Controls.*Button.Slot = AddButton(Content, Column, Button.Name, Button.Caption, Button.Tag);
  // Locking shows its state: the button stays down while the selection is locked.
  Controls.btnObjLock->setCheckable(true);
  Column->addWidget(Named(new QLabel(QStringLiteral("Object information"), Content), "lbObjectInformation"));
  const TPositionBoxRow Boxes[] = {{"seLeft", "X :", nullptr, &C::seLeft},
                                   {"seTop", "Y :", nullptr, &C::seTop},
                                   {"seWidth", "Width :", "lbWidth", &C::seWidth},
                                   {"seHeight", "Height :", "lbHeight", &C::seHeight}};
  for (const TPositionBoxRow& Box : Boxes) {
    auto* Row = new QHBoxLayout;
    auto* Caption = new QLabel(QString::fromLatin1(Box.Caption), Content);
    if (Box.CaptionName != nullptr)
      Caption->setObjectName(QString::fromLatin1(Box.CaptionName));
    Row->addWidget(Caption);
    auto* Spin = Named(new TPositionBox(Content), Box.Name);
    Spin->setEnabled(false);
    Row->addWidget(Spin, 1);
    Column->addLayout(Row);
    Controls.*Box.Slot = Spin;
  }
  for (const TObjectButton& Button : PictureButtons)
    Controls.*Button.Slot = AddButton(Content, Column, Button.Name, Button.Caption);
  Column->addStretch(1);
  return Tab;
}

} // namespace

namespace MainPanels {

QDockWidget* BuildInsertPanel(QWidget* Owner, TMainControls& Controls)
{
  auto* Dock = Named(new QDockWidget(Owner), "dpnInsert");
  Dock->setFeatures(QDockWidget::NoDockWidgetFeatures);
  auto* Scroll = Named(new QScrollArea(Dock), "sbInsert");
  auto* Panel = Named(new QWidget(Scroll), "pnInsert");
  Controls.sbInsert = Scroll;
  Controls.pnInsert = Panel;
  auto* Column = new QVBoxLayout(Panel);
  // The tools' help videos head the panel; the help commands give the button
  // its hint and menu and show or hide the row with the other video buttons.
  auto* VideoHelp = Named(new QWidget(Panel), "pnInsertVdoHelp");
  auto* VideoHelpRow = new QHBoxLayout(VideoHelp);
  VideoHelpRow->setContentsMargins(0, 0, 0, 0);
  AddButton(VideoHelp, VideoHelpRow, "btnInsertVdoHelp", "Video help");
  Column->addWidget(VideoHelp);
  for (const TToolButton& Tool : InsertButtons) {
    QPushButton* Button = AddButton(Panel, Column, Tool.Name, Tool.Caption);
    Button->setCheckable(true);
    Button->setVisible(!Tool.Hidden);
    if (Tool.Slot != nullptr) {
      Controls.*Tool.Slot = Button;
      continue;
    }
    // The line and shape button opens the menu of shapes.
    auto* Menu = Named(new QMenu(Button), "pmFigure");
    for (const TFigureMenuItem& Item : FigureMenuItems) {
      Controls.*Item.Slot = Menu->addAction(QString::fromUtf8(Item.Caption));
      (Controls.*Item.Slot)->setObjectName(QString::fromLatin1(Item.Name));
    }
    Button->setMenu(Menu);
  }
  Column->addStretch(1);
  Scroll->setWidget(Panel);
  Scroll->setWidgetResizable(true);
  Dock->setWidget(Scroll);
  return Dock;
}

QDockWidget* BuildLabelObjEditPanel(QWidget* Owner, TMainControls& Controls)
{
  auto* Dock = Named(new QDockWidget(Owner), "dpnLabelObjEdit");
  Dock->setFeatures(QDockWidget::NoDockWidgetFeatures);
  auto* Tabs = Named(new QTabWidget(Dock), "pgLabelObjEdit");
  Controls.pgLabelObjEdit = Tabs;
  static_cast<TKXCaptionedPage*>(BuildLabelPaperTab(Controls))->AddTo(Tabs);
  static_cast<TKXCaptionedPage*>(BuildObjectTab(Controls))->AddTo(Tabs);
  Dock->setWidget(Tabs);
  return Dock;
}

QTabWidget* BuildBackstage(QWidget* Owner, TMainControls& Controls)
{
  auto* Backstage = Named(new QTabWidget(Owner), "rbBackView");
  Backstage->setTabPosition(QTabWidget::West);
  auto* Select = Named(new TKXBackstageTabSheet, "bvsSelectSheet");
  Select->SetCaption(QStringLiteral("Select product"));
  Select->AddTo(Backstage);
  Controls.bvsSelectSheet = Select;
  auto* Environment = Named(new TKXBackstageTabSheet, "bvsEnvironment");
  Environment->SetCaption(QStringLiteral("Environment"));
  Environment->AddTo(Backstage);
  return Backstage;
}

QWidget* BuildPageArea(QWidget* Owner, TMainControls& Controls)
{
  auto* Area = Named(new QWidget(Owner), "pnDClient");
  Controls.pnDClient = Area;
  auto* Column = new QVBoxLayout(Area);
  Column->setContentsMargins(0, 0, 0, 0);
  Controls.lbTitle = Named(new QLabel(Area), "lbTitle");
  Controls.lbTitle->setAlignment(Qt::AlignCenter);
  // The title is the name of the open design file.
  Controls.lbTitle->setTextFormat(Qt::PlainText);
  Column->addWidget(Controls.lbTitle);
  Controls.pnDesigner = Named(new QWidget(Area), "pnDesigner");
  Column->addWidget(Controls.pnDesigner, 1);
  Controls.pgDesigner = Named(new QTabBar(Area), "pgDesigner");
  Controls.pgDesigner->setShape(QTabBar::RoundedSouth);
  Controls.pgDesigner->setExpanding(false);
  Column->addWidget(Controls.pgDesigner);

  auto* Progress = Named(new QWidget(Area), "pnProgress");
  Controls.pnProgress = Progress;
  auto* ProgressRow = new QHBoxLayout(Progress);
  auto* ProgressLayout = Named(new QWidget(Progress), "lcrProgress");
  auto* ProgressItems = new QHBoxLayout(ProgressLayout);
  ProgressItems->addWidget(
      Named(new QLabel(QStringLiteral("Creating Image Field Data..."), ProgressLayout), "litProgress"));
  Controls.pbProgress = Named(new QProgressBar(ProgressLayout), "pbProgress");
  ProgressItems->addWidget(Controls.pbProgress, 1);
  ProgressRow->addWidget(ProgressLayout, 1);
  AddButton(Progress, ProgressRow, "btnProgAbort", "Stop");
  Progress->hide();
  Column->addWidget(Progress);
  return Area;
}

} // namespace MainPanels
