#include "shell/uMainRibbon.h"

#include "platform/Ribbon.h"

#include <QAction>
#include <QComboBox>
#include <QFontComboBox>
#include <QKeySequence>
#include <QMenu>
#include <QStyle>
#include <QTabWidget>

#include <initializer_list>

namespace {

enum class TItemKind { Small, Large, Toggle, LargeToggle, SubItem, FontBox, FontSizeBox, ColorBox, SkinGallery };

struct TRibbonItem {
  const char* Name;
  TItemKind Kind;
  const char* Caption;
  const char* Shortcut = nullptr;
};

struct TRibbonGroup {
  const char* Name;
  std::initializer_list<TRibbonItem> Items;
};

struct TRibbonTabDef {
  const char* Name;
  std::initializer_list<TRibbonGroup> Groups;
};

using K = TItemKind;

// Commands that exist but are never shown.
const char* const HiddenItems[] = {"btnSampleDesign",  "lbtnSelect",           "lbtnZipBarCode",  "lbtnClipArt",
                                   "lbtnMP3",          "lbtnSpecialCharacter", "lbtnDataCurrent", "lbtnDataPostZip",
                                   "lbtnNotice",       "lbtnMoveHelp",         "lbtnRemote",      "lbtnBuyPlace",
                                   "lbtnBeginnerGuide"};

const TRibbonTabDef RibbonTabs[] = {
    {"rtHome",
     {
         {"tbBasicTool",
          {{"lbtnSave", K::Large, "Save", "Ctrl+S"},
           {"btnFileNew", K::Small, "New", "Ctrl+N"},
           {"btnFileOpen", K::Small, "Open", "Ctrl+O"},
           {"btnFileSave", K::Small, "Save"},
           {"btnSaveAs", K::Small, "Save As", "Ctrl+B"},
           {"lbtnPrint", K::Large, "Print Preview", "Ctrl+P"},
           {"btnChangeSheet", K::Small, "Change Sheet"},
           {"btnLandScape", K::Toggle, "Landscape"},
           {"btnSampleDesign", K::Small, "Sample Design"}}},
         {"tbEditTool",
          {{"lbtnPaste", K::Large, "Paste"},
           {"btnCut", K::Small, "Cut"},
           {"btnCopy", K::Small, "Copy"},
           {"btnDelete", K::Small, "Delete"},
           {"btnUndo", K::Small, "Undo", "Ctrl+Z"}}},
         {"tbFontTool",
          {{"cbFont", K::FontBox, "Font"},
           {"cbFontSize", K::FontSizeBox, "Size"},
           {"btnBold", K::Toggle, "Bold"},
           {"btnItalic", K::Toggle, "Italic"},
           {"btnUnderLine", K::Toggle, "Under Line"},
           {"btnStrikeOut", K::Toggle, "Strikethrough"},
           {"btnFontColor", K::SubItem, "Font Color"},
           {"btnBGColor", K::SubItem, "BackGround Color"},
           {"btnFontSizeIn", K::Small, "Increase font size"},
           {"btnFontSizeOut", K::Small, "Decrease font size"}}},
         {"tbParagraph",
          {{"btnHArLeft", K::Toggle, "Ragged right"},
           {"btnHArCenter", K::Toggle, "Centered"},
           {"btnHArRight", K::Toggle, "Right justified"},
           {"btnVArTop", K::Toggle, "Align top"},
           {"btnVArCenter", K::Toggle, "Align middle"},
           {"btnVArBottom", K::Toggle, "Align bottom"},
           {"btnFontLineGapReduce", K::Small, "Increase row spacing"},
           {"btnLineGapReduce", K::Small, "Decrease row spacing"}}},
         {"tbImageTool", {{"lbtnHomeImage", K::Large, "Edit"}}},
         {"tbFigure",
          {{"eiFigureFillColor", K::ColorBox, "Fill"},
           {"eiFigureDrawColor", K::ColorBox, "Line Color"},
           {"cbFigureTransfer", K::Toggle, "Background Transparent"}}},
         {"tbSkinTool", {{"scSkins", K::SkinGallery, "Skin"}}},
     }},
    {"rtData",
     {
         {"tbDataManagerTool",
          {{"lbtnDataManager", K::Large, "Data management"},
           {"lbtnDataWizard", K::Large, "Data Wizard"},
           {"lbtnDataClose", K::Large, "Close data"}}},
         {"tbData",
          {{"lbtnDataFirst", K::Large, "First data"},
           {"lbtnDataPre", K::Large, "Previous data"},
           {"lbtnDataNext", K::Large, "Next data"},
           {"lbtnDataLast", K::Large, "Last data"},
           {"lbtnDataCurrent", K::Large, "Current data"},
           {"lbtnDataPostZip", K::Large, "Postal code"}}},
         {"tbDataManager", {{"lbtnDataSearch", K::Large, "Search data"}}},
     }},
    {"rtInsert",
     {
         {"tbInsert",
          {{"lbtnSelect", K::LargeToggle, "Select"},
           {"lbtnData", K::LargeToggle, "Load field"},
           {"lbtnImageData", K::LargeToggle, "Image Field Settings"},
           {"lbtnLabel", K::LargeToggle, "Horizontal string"},
           {"lbtnHeightLabel", K::LargeToggle, "Vertical string"},
           {"lbtnRichLabel", K::LargeToggle, "Extended string"},
           {"lbtnFxLabel", K::LargeToggle, "User-defined character string"},
           {"lbtn2DBarcode", K::LargeToggle, "2D barcode"},
           {"lbtnBarCode", K::LargeToggle, "Barcode"},
           {"lbtnZipBarCode", K::LargeToggle, "Postal barcode"},
           {"sibtnFigure", K::SubItem, "Line·shape"},
           {"lbtnTable", K::LargeToggle, "Draw a table"},
           {"lbtnGradRect", K::LargeToggle, "Gradation"},
           {"lbtnWordArt", K::LargeToggle, "Word art"},
           {"lbtnClipArt", K::LargeToggle, "Clip art"},
           {"lbtnImage", K::LargeToggle, "Image"},
           {"lbtnMP3", K::LargeToggle, "MP3 automatic reading"},
           {"lbtnSpecialCharacter", K::Large, "Special characters"}}},
     }},
    {"rtImage",
     {
         {"tbImageToolL",
          {{"lbtnImageEdit", K::Large, "Image edit"},
           {"lbtnImageInfo", K::Large, "Image infomatation"},
           {"lbtn90CW", K::Large, "Rotate 90 degrees clockwise"},
           {"lbtn90CRW", K::Large, "Rotate 90 degrees anticlockwise"},
           {"lbtnHFlip", K::Large, "Flip vertically"},
           {"lbtnVFlip", K::Large, "Flip horizontally"}}},
     }},
    {"rtView",
     {
         {"tbViewTool",
          {{"lbtnViewLabelObjEdit", K::LargeToggle, "Label sheet window"},
           {"lbtnViewInsert", K::LargeToggle, "Toolbar"},
           {"lbtnClipping", K::LargeToggle, "Clipping"},
           {"lbtnViewData", K::LargeToggle, "Data window"},
           {"lbtnViewRuler", K::LargeToggle, "Ruler"},
           {"lbtnNotice", K::LargeToggle, "Notice"}}},
         {"tbZInOutTool",
          {{"lbtnViewZin", K::Large, "Enlarge"},
           {"lbtnViewZOut", K::Large, "Reduce"},
           {"lbtnViewZReal", K::Large, "Actual size"}}},
         {"tbSkin", {{"scSkins", K::SkinGallery, "Skin"}}},
     }},
    {"rtHelp",
     {
         {"tbHelp",
          {{"lbtnHelpList", K::Large, "Contents of help"},
           {"lbtnQuorvelHomePage", K::Large, "Quorvel website"},
           {"lbtnVantaMarkInfo", K::Large, "Information on VantaMark9"},
           {"btnChkUpdate", K::Large, "Update"},
           {"lbtnMoveHelp", K::Large, "Video help"},
           {"lbtnRemote", K::Large, "Remote support"},
           {"lbtnBuyPlace", K::Large, "Where to buy"},
           {"lbtnBeginnerGuide", K::Large, "Beginner's guide"}}},
     }},
};

// The shape commands of the ribbon's line and shape item.
const char* const FigureItems[][2] = {
    {"btnRect", "Rectangle"}, {"btnRoundRect", "Curved rectangle"}, {"btnCircle", "Circle"}, {"btnLine", "Line"},
    {"btnArrow", "Arrow"},
};

// Pictures the style offers for commands whose meaning they show; the other
// items get a plain glyph from their group.
const std::pair<const char*, QStyle::StandardPixmap> StandardIcons[] = {
    {"lbtnSave", QStyle::SP_DialogSaveButton},
    {"btnFileSave", QStyle::SP_DialogSaveButton},
    {"btnSaveAs", QStyle::SP_DriveFDIcon},
    {"btnFileNew", QStyle::SP_FileIcon},
    {"btnFileOpen", QStyle::SP_DialogOpenButton},
    {"lbtnPrint", QStyle::SP_FileDialogContentsView},
    {"btnChangeSheet", QStyle::SP_FileDialogDetailedView},
    {"btnLandScape", QStyle::SP_BrowserReload},
    {"lbtnPaste", QStyle::SP_FileDialogNewFolder},
    {"btnDelete", QStyle::SP_TrashIcon},
    {"btnUndo", QStyle::SP_ArrowBack},
    {"lbtnDataFirst", QStyle::SP_MediaSkipBackward},
    {"lbtnDataPre", QStyle::SP_MediaSeekBackward},
    {"lbtnDataNext", QStyle::SP_MediaSeekForward},
    {"lbtnDataLast", QStyle::SP_MediaSkipForward},
    {"lbtnDataClose", QStyle::SP_DialogCloseButton},
    {"lbtnDataManager", QStyle::SP_FileDialogListView},
    {"lbtnDataSearch", QStyle::SP_FileDialogContentsView},
    {"lbtnHelpList", QStyle::SP_DialogHelpButton},
    {"lbtnVantaMarkInfo", QStyle::SP_MessageBoxInformation},
    {"lbtnQuorvelHomePage", QStyle::SP_DirHomeIcon},
    {"btnChkUpdate", QStyle::SP_BrowserReload},
    {"lbtn90CW", QStyle::SP_ArrowRight},
    {"lbtn90CRW", QStyle::SP_ArrowLeft},
    {"lbtnHFlip", QStyle::SP_ArrowDown},
    {"lbtnVFlip", QStyle::SP_ArrowUp},
    {"lbtnViewZin", QStyle::SP_ArrowUp},
    {"lbtnViewZOut", QStyle::SP_ArrowDown},
    {"lbtnViewZReal", QStyle::SP_TitleBarNormalButton},
    {"lbtnImage", QStyle::SP_FileDialogInfoView},
    {"lbtnClipping", QStyle::SP_TitleBarShadeButton},
};

void SetStandardIcon(QWidget* Owner, QAction* Action)
{
  for (const auto& [Name, Pixmap] : StandardIcons)
    if (Action->objectName() == QLatin1String(Name))
      Action->setIcon(Owner->style()->standardIcon(Pixmap));
}

constexpr int DefaultFontSizes[] = {6, 7, 8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

// An editor placed in a ribbon group, made afresh for each group that shows it.
class TRibbonEditor : public TKXBarEditItem {
public:
  TRibbonEditor(QObject* Parent, TItemKind Kind) : TKXBarEditItem(Parent), FKind(Kind) {}

protected:
  QWidget* createWidget(QWidget* Parent) override
  {
    switch (FKind) {
    case TItemKind::FontBox: {
      auto* Box = new QFontComboBox(Parent);
      Box->setObjectName(objectName());
      return Box;
    }
    case TItemKind::FontSizeBox: {
      auto* Box = new QComboBox(Parent);
      Box->setObjectName(objectName());
      Box->setEditable(true);
      for (int Size : DefaultFontSizes)
        Box->addItem(QString::number(Size));
      return Box;
    }
    default: {
      auto* Box = new QComboBox(Parent);
      Box->setObjectName(objectName());
      return Box;
    }
    }
  }

private:
  TItemKind FKind;
};

QAction* MakeItem(QWidget* Owner, const TRibbonItem& Item)
{
  if (QAction* Existing = ActionNamed(Owner, Item.Name))
    return Existing;
  QAction* Action = nullptr;
  switch (Item.Kind) {
  case K::Small:
  case K::Toggle:
    Action = new TKXBarButton(Owner);
    break;
  case K::Large:
  case K::LargeToggle:
    Action = new TKXBarLargeButton(Owner);
    break;
  case K::SubItem:
    Action = new TKXBarSubItem(Owner);
    break;
  case K::SkinGallery:
    Action = new TKXSkinChooserGalleryItem(Owner);
    break;
  case K::FontBox:
  case K::FontSizeBox:
  case K::ColorBox:
    Action = new TRibbonEditor(Owner, Item.Kind);
    break;
  }
  Action->setObjectName(Item.Name);
  Action->setText(QString::fromUtf8(Item.Caption));
  Action->setCheckable(Item.Kind == K::Toggle || Item.Kind == K::LargeToggle);
  if (Item.Shortcut)
    Action->setShortcut(QKeySequence(QString::fromLatin1(Item.Shortcut)));
  Action->setVisible(!TMainRibbon::IsHiddenItem(Item.Name));
  SetStandardIcon(Owner, Action);
  return Action;
}

void AddFigureItems(QWidget* Owner, QAction* Figure)
{
  QMenu* Menu = Figure->menu();
  for (const auto& Item : FigureItems) {
    auto* Action = new QAction(QString::fromUtf8(Item[1]), Owner);
    Action->setObjectName(Item[0]);
    Action->setCheckable(true);
    Menu->addAction(Action);
  }
}

} // namespace

QAction* ActionNamed(const QWidget* Owner, const QString& Name)
{
  return Owner->findChild<QAction*>(Name);
}

bool TMainRibbon::IsHiddenItem(const QString& Name)
{
  for (const char* Hidden : HiddenItems) {
    if (Name == QLatin1String(Hidden))
      return true;
  }
  return false;
}

QTabWidget* TMainRibbon::Build(QWidget* Owner)
{
  auto* Ribbon = new QTabWidget(Owner);
  Ribbon->setObjectName(QStringLiteral("rbMain"));
  Ribbon->setDocumentMode(true);
  for (const TRibbonTabDef& TabDef : RibbonTabs) {
    auto* Tab = new TKXRibbonTab(Ribbon);
    Tab->setObjectName(TabDef.Name);
    for (const TRibbonGroup& GroupDef : TabDef.Groups) {
      auto* Group = new TKXBar(Tab);
      Group->setObjectName(GroupDef.Name);
      for (const TRibbonItem& Item : GroupDef.Items) {
        QAction* Action = MakeItem(Owner, Item);
        if (QLatin1String(Item.Name) == QLatin1String("sibtnFigure") && Action->menu()->isEmpty())
          AddFigureItems(Owner, Action);
        Group->AddItem(Action);
      }
      Tab->AddGroup(Group);
    }
    Tab->SetCaption(QString::fromLatin1(TabDef.Name + 2));
    Tab->AddTo(Ribbon);
  }
  return Ribbon;
}
