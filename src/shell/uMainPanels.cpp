#include "shell/uMainPanels.h"

#include "platform/Ribbon.h"
#include "shell/uMainPositionBox.h"

#include <QDockWidget>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

template <class T> T* Named(T* Object, const char* Name)
{
  Object->setObjectName(QString::fromLatin1(Name));
  return Object;
}

QPushButton* AddButton(QWidget* Parent, QLayout* Layout, const char* Name, const char* Caption, int Tag = 0)
{
  auto* Button = Named(new QPushButton(QString::fromUtf8(Caption), Parent), Name);
  if (Tag != 0)
    Button->setProperty("Tag", Tag);
  Layout->addWidget(Button);
  return Button;
}

// The tool panel's buttons; the hidden ones exist but no code shows them.
struct TToolButton {
  const char* Name;
  const char* Caption;
  bool Hidden;
};

const TToolButton InsertButtons[] = {
    {"btnNoSelectCmd", "Select", true},
    {"btnData", "Load field", false},
    {"btnImageData", "Image Field Settings", false},
    {"btnLabel", "Horizontal string", false},
    {"btnHeightLabel", "Vertical string", false},
    {"btnRichLabelCmd", "Extended string", false},
    {"btnFxLabel", "User-defined character string", false},
    {"btn2DBarCode", "2D barcode", false},
    {"btnBarcode", "Barcode", false},
    {"btnZipBarCode", "Postal barcode", true},
    {"btnShap", "Line·shape", false},
    {"btnTable", "Draw a table", false},
    {"btnGradRect", "Gradation", false},
    {"btnWordArt", "Word art", false},
    {"btnClipArt", "Clip art", true},
    {"btnImage", "Image", false},
    {"btnMp3", "MP3 automatic reading", false},
};

const char* const FigureMenuItems[][2] = {
    {"miRect", "Rectangle"}, {"miRoundRect", "Curved rectangle"}, {"miElipse", "Circle"}, {"miLine", "Line"},
    {"miArrow", "Arrow"},
};

struct TObjectButton {
  const char* Name;
  const char* Caption;
  int Tag;
};

const TObjectButton AlignButtons[] = {
    {"btnObjHorzLeft", "Horizontal left align", 95},    {"btnObjHorzCenter", "Horizontal middle align", 96},
    {"btnObjHorzRight", "Horizontal right align", 97},  {"btnObjHorzEqual", "Horizontal equal space align", 98},
    {"btnObjVertTop", "Vertical top align", 99},        {"btnObjVertCenter", "Vertical middle align", 100},
    {"btnObjVertBottom", "Vertical bottom align", 101}, {"btnObjVertEqual", "Vertical equal space align", 102},
};

const TObjectButton ArrangeButtons[] = {
    {"btnBringToFront", "Bring to front", 0},
    {"btnSendToBack", "Send to back", 0},
    {"btnObjBind", "Group objects", 0},
    {"btnObjRelease", "Ungroup objects", 0},
    {"btnObjLock", "Lock object", 0},
    {"btnObjAdjustCenter", "Align to the center of object label", 0},
    {"btnObjSameLabel", "Size to the size of object label", 0},
};

const TObjectButton PictureButtons[] = {
    {"btnImageEdit", "Image edit", 0},
    {"btnImageInfo", "Image infomatation", 0},
    {"btn90CW", "Rotate 90 degrees clockwise", 0},
    {"btn90CRW", "Rotate 90 degrees anticlockwise", 0},
    {"btnHFlip", "Flip vertically", 0},
    {"btnVFlip", "Flip horizontally", 0},
};

QWidget* BuildLabelPaperTab(QWidget* Owner)
{
  auto* Tab = Named(new TKXTabSheet, "tsLabelPaper");
  Tab->SetCaption(QStringLiteral("Label Paper"));
  auto* Column = new QVBoxLayout(Tab);
  auto* Thumbnails = Named(new QTabWidget(Tab), "pgPrvSheet");
  Thumbnails->setMinimumSize(190, 290);
  Column->addWidget(Thumbnails, 1);
  auto* Picture = Named(new QLabel(Tab), "pnPreImg");
  Picture->setAlignment(Qt::AlignCenter);
  Column->addWidget(Picture);
  AddButton(Tab, Column, "btnNewPage", "Add Page");
  AddButton(Tab, Column, "btnPageDel", "Delete page");
  AddButton(Tab, Column, "btnCopyPage", "Copy Page");
  AddButton(Tab, Column, "btnPastePage", "Paste Page");
  AddButton(Tab, Column, "btnNowPaste", "Paste on present page");
  AddButton(Tab, Column, "btnAllPaste", "Paste on all pages");
  Q_UNUSED(Owner);
  return Tab;
}

QWidget* BuildObjectTab()
{
  auto* Tab = Named(new TKXTabSheet, "tsObjEdit");
  Tab->SetCaption(QStringLiteral("Align Set object"));
  auto* Column = new QVBoxLayout(Tab);
  Column->addWidget(Named(new QLabel(QStringLiteral("Align object"), Tab), "lbAilgnObject"));
  for (const TObjectButton& Button : AlignButtons)
    AddButton(Tab, Column, Button.Name, Button.Caption, Button.Tag);
  Column->addWidget(Named(new QLabel(QStringLiteral("Set object"), Tab), "lbSetObject"));
  for (const TObjectButton& Button : ArrangeButtons)
    AddButton(Tab, Column, Button.Name, Button.Caption);
  Column->addWidget(Named(new QLabel(QStringLiteral("Object information"), Tab), "lbObjectInformation"));
  for (const auto& Box : {std::pair{"seLeft", "X :"}, std::pair{"seTop", "Y :"}, std::pair{"seWidth", "Width :"},
                          std::pair{"seHeight", "Height :"}}) {
    auto* Row = new QHBoxLayout;
    auto* Caption = new QLabel(QString::fromLatin1(Box.second), Tab);
    if (QLatin1String(Box.first) == QLatin1String("seWidth"))
      Caption->setObjectName(QStringLiteral("lbWidth"));
    if (QLatin1String(Box.first) == QLatin1String("seHeight"))
      Caption->setObjectName(QStringLiteral("lbHeight"));
    Row->addWidget(Caption);
    auto* Spin = Named(new TPositionBox(Tab), Box.first);
    Spin->setEnabled(false);
    Row->addWidget(Spin, 1);
    Column->addLayout(Row);
  }
  for (const TObjectButton& Button : PictureButtons)
    AddButton(Tab, Column, Button.Name, Button.Caption);
  Column->addStretch(1);
  return Tab;
}

} // namespace

namespace MainPanels {

QDockWidget* BuildInsertPanel(QWidget* Owner)
{
  auto* Dock = Named(new QDockWidget(Owner), "dpnInsert");
  Dock->setFeatures(QDockWidget::NoDockWidgetFeatures);
  auto* Scroll = Named(new QScrollArea(Dock), "sbInsert");
  auto* Panel = Named(new QWidget(Scroll), "pnInsert");
  auto* Column = new QVBoxLayout(Panel);
  for (const TToolButton& Tool : InsertButtons) {
    QPushButton* Button = AddButton(Panel, Column, Tool.Name, Tool.Caption);
    Button->setCheckable(true);
    Button->setVisible(!Tool.Hidden);
    if (QLatin1String(Tool.Name) == QLatin1String("btnShap")) {
      auto* Menu = Named(new QMenu(Button), "pmFigure");
      for (const auto& Item : FigureMenuItems)
        Menu->addAction(QString::fromUtf8(Item[1]))->setObjectName(QString::fromLatin1(Item[0]));
      Button->setMenu(Menu);
    }
  }
  Column->addStretch(1);
  Scroll->setWidget(Panel);
  Scroll->setWidgetResizable(true);
  Dock->setWidget(Scroll);
  return Dock;
}

QDockWidget* BuildLabelObjEditPanel(QWidget* Owner)
{
  auto* Dock = Named(new QDockWidget(Owner), "dpnLabelObjEdit");
  Dock->setFeatures(QDockWidget::NoDockWidgetFeatures);
  auto* Tabs = Named(new QTabWidget(Dock), "pgLabelObjEdit");
  static_cast<TKXCaptionedPage*>(BuildLabelPaperTab(Owner))->AddTo(Tabs);
  static_cast<TKXCaptionedPage*>(BuildObjectTab())->AddTo(Tabs);
  Dock->setWidget(Tabs);
  return Dock;
}

QTabWidget* BuildBackstage(QWidget* Owner)
{
  auto* Backstage = Named(new QTabWidget(Owner), "rbBackView");
  Backstage->setTabPosition(QTabWidget::West);
  auto* Select = Named(new TKXBackstageTabSheet, "bvsSelectSheet");
  Select->SetCaption(QStringLiteral("Select product"));
  Select->AddTo(Backstage);
  auto* Environment = Named(new TKXBackstageTabSheet, "bvsEnvironment");
  Environment->SetCaption(QStringLiteral("Environment"));
  Environment->AddTo(Backstage);
  return Backstage;
}

QWidget* BuildPageArea(QWidget* Owner)
{
  auto* Area = Named(new QWidget(Owner), "pnDClient");
  auto* Column = new QVBoxLayout(Area);
  Column->setContentsMargins(0, 0, 0, 0);
  auto* Title = Named(new QLabel(Area), "lbTitle");
  Title->setAlignment(Qt::AlignCenter);
  Column->addWidget(Title);
  auto* Pages = Named(new QTabWidget(Area), "pgDesigner");
  Pages->setTabPosition(QTabWidget::South);
  Column->addWidget(Pages, 1);

  auto* Progress = Named(new QWidget(Area), "pnProgress");
  auto* ProgressRow = new QHBoxLayout(Progress);
  auto* ProgressLayout = Named(new QWidget(Progress), "lcrProgress");
  auto* ProgressItems = new QHBoxLayout(ProgressLayout);
  ProgressItems->addWidget(
      Named(new QLabel(QStringLiteral("Creating Image Field Data..."), ProgressLayout), "litProgress"));
  ProgressItems->addWidget(Named(new QProgressBar(ProgressLayout), "pbProgress"), 1);
  ProgressRow->addWidget(ProgressLayout, 1);
  AddButton(Progress, ProgressRow, "btnProgAbort", "Stop");
  Progress->hide();
  Column->addWidget(Progress);
  return Area;
}

} // namespace MainPanels
