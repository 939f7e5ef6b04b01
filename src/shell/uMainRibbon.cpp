/*
 * Builds the main window's ribbon from constant tables and later pushes values into the editors it
 * made. Build walks tabs, groups and items in table order; for each item it makes or reuses an
 * action, fills the slot in TMainControls that the row names, if any, and adds the action to the
 * group's bar. Font, size, colour and width items create a box for each place they are shown, so
 * the Show functions loop over an item's boxes instead of holding one. TMainControls carries the
 * results to the window, so its slots are of use only after Build has run.
 */
#include "shell/uMainRibbon.h"

#include "platform/KXColorBox.h"
#include "platform/Ribbon.h"
#include "shell/uMainIcons.h"

#include <QAction>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontComboBox>
#include <QKeySequence>
#include <QMenu>
#include <QSignalBlocker>
#include <QTabWidget>

#include <initializer_list>

namespace {

// Decides in MakeItem which class an item gets and whether it can be checked. A new kind needs a
// case there, or Action stays null and the first call on it fails.
enum class TItemKind {
  Small,
  Large,
  Toggle,
  LargeToggle,
  SubItem,
  FontBox,
  FontSizeBox,
  ColorBox,
  LineWidthBox,
  SkinGallery
};

using C = TMainControls;

// One row of the table. Name is more than a label: it becomes the action's object name, the key
// for its icon and the text IsHiddenItem looks for, so renaming a row means following it there.
struct TRibbonItem {
  const char* Name;
  TItemKind Kind;
  const char* Caption;
  // Where the window keeps the item, for the items it works with.
  QAction* C::*Slot = nullptr;
  // Null for no key. Give a key to one row only, since Qt treats the same shortcut on two active
  // actions as ambiguous and triggers neither; of the two Save items just lbtnSave carries Ctrl+S.
  const char* Shortcut = nullptr;
};

// Whether a group's small buttons show their captions, or only their icons
// (the caption then in the tool tip) where the icons say enough.
enum class TCaptions { Shown, InToolTips };

struct TRibbonGroup {
  const char* Name;
  // The list only refers to its elements, so rows have to be written in place in the static table;
  // one copied from a local list would dangle.
  std::initializer_list<TRibbonItem> Items;
  TCaptions Captions = TCaptions::Shown;
};

// Name needs a two-letter prefix, because Build takes the caption from the third character on:
// rtInsert becomes Insert.
struct TRibbonTabDef {
  const char* Name;
  std::initializer_list<TRibbonGroup> Groups;
};

using K = TItemKind;

// Commands that exist but are never shown.
const char* const HiddenItems[] = {"lbtnSelect",      "lbtnZipBarCode",  "lbtnMP3",          "lbtnSpecialCharacter",
                                   "lbtnDataCurrent", "lbtnDataPostZip", "lbtnNotice",       "lbtnMoveHelp",
                                   "lbtnRemote",      "lbtnBuyPlace",    "lbtnBeginnerGuide"};

// Tabs, groups and items are added in the order written here. A row without a slot still becomes
// an action of the window and can be found by its object name. scSkins stands in both rtHome and
// rtView and yields one shared action.
const TRibbonTabDef RibbonTabs[] = {
    {"rtHome",
     {
         {"tbBasicTool",
          {{"lbtnSave", K::Large, "Save", &C::lbtnSave, "Ctrl+S"},
           {"btnFileNew", K::Small, "New", nullptr, "Ctrl+N"},
           {"btnFileOpen", K::Small, "Open", &C::btnFileOpen, "Ctrl+O"},
           {"btnFileSave", K::Small, "Save", &C::btnFileSave},
           {"btnSaveAs", K::Small, "Save As", nullptr, "Ctrl+B"},
           {"lbtnPrint", K::Large, "Print Preview", &C::lbtnPrint, "Ctrl+P"},
           {"btnChangeSheet", K::Small, "Change Sheet", &C::btnChangeSheet},
           {"btnLandScape", K::Toggle, "Landscape", &C::btnLandScape},
           {"btnSampleDesign", K::Small, "Sample Design"}}},
         {"tbEditTool",
          {{"lbtnPaste", K::Large, "Paste", &C::lbtnPaste},
           {"btnCut", K::Small, "Cut", &C::btnCut},
           {"btnCopy", K::Small, "Copy", &C::btnCopy},
           {"btnDelete", K::Small, "Delete", &C::btnDelete},
           {"btnUndo", K::Small, "Undo", &C::btnUndo, "Ctrl+Z"}}},
         {"tbFontTool",
          {{"cbFont", K::FontBox, "Font", &C::cbFont},
           {"cbFontSize", K::FontSizeBox, "Size", &C::cbFontSize},
           {"btnBold", K::Toggle, "Bold", &C::btnBold},
           {"btnItalic", K::Toggle, "Italic", &C::btnItalic},
           {"btnUnderLine", K::Toggle, "Under Line", &C::btnUnderLine},
           {"btnStrikeOut", K::Toggle, "Strikethrough", &C::btnStrikeOut},
           {"btnFontColor", K::SubItem, "Font Color", &C::btnFontColor},
           {"btnBGColor", K::SubItem, "BackGround Color", &C::btnBGColor},
           {"btnFontSizeIn", K::Small, "Increase font size", &C::btnFontSizeIn},
           {"btnFontSizeOut", K::Small, "Decrease font size", &C::btnFontSizeOut}},
          TCaptions::InToolTips},
         {"tbParagraph",
          {{"btnHArLeft", K::Toggle, "Ragged right", &C::btnHArLeft},
           {"btnHArCenter", K::Toggle, "Centered", &C::btnHArCenter},
           {"btnHArRight", K::Toggle, "Right justified", &C::btnHArRight},
           {"btnVArTop", K::Toggle, "Align top", &C::btnVArTop},
           {"btnVArCenter", K::Toggle, "Align middle", &C::btnVArCenter},
           {"btnVArBottom", K::Toggle, "Align bottom", &C::btnVArBottom},
           {"btnFontLineGapReduce", K::Small, "Increase row spacing", &C::btnFontLineGapReduce},
           {"btnLineGapReduce", K::Small, "Decrease row spacing", &C::btnLineGapReduce}},
          TCaptions::InToolTips},
         {"tbImageTool", {{"lbtnHomeImage", K::Large, "Edit", &C::lbtnHomeImage}}},
         {"tbFigure",
          {{"eiFigureFillColor", K::ColorBox, "Fill", &C::eiFigureFillColor},
           {"eiFigureDrawColor", K::ColorBox, "Line Color", &C::eiFigureDrawColor},
           {"seFigureDrawWidth", K::LineWidthBox, "Line Width", &C::seFigureDrawWidth},
           {"cbFigureTransfer", K::Toggle, "Background Transparent", &C::cbFigureTransfer}}},
         {"tbSkinTool", {{"scSkins", K::SkinGallery, "Skin"}}},
     }},
    {"rtData",
     {
         {"tbDataManagerTool",
          {{"lbtnDataManager", K::Large, "Data management", &C::lbtnDataManager},
           {"lbtnDataWizard", K::Large, "Data Wizard", &C::lbtnDataWizard},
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
          {{"lbtnSelect", K::LargeToggle, "Select", &C::lbtnSelect},
           {"lbtnData", K::LargeToggle, "Load field", &C::lbtnData},
           {"lbtnImageData", K::LargeToggle, "Image Field Settings", &C::lbtnImageData},
           {"lbtnLabel", K::LargeToggle, "Horizontal string", &C::lbtnLabel},
           {"lbtnHeightLabel", K::LargeToggle, "Vertical string", &C::lbtnHeightLabel},
           {"lbtnRichLabel", K::LargeToggle, "Extended string", &C::lbtnRichLabel},
           {"lbtnFxLabel", K::LargeToggle, "User-defined character string", &C::lbtnFxLabel},
           {"lbtn2DBarcode", K::LargeToggle, "2D barcode", &C::lbtn2DBarcode},
           {"lbtnBarCode", K::LargeToggle, "Barcode", &C::lbtnBarCode},
           {"lbtnZipBarCode", K::LargeToggle, "Postal barcode", &C::lbtnZipBarCode},
           {"sibtnFigure", K::SubItem, "Line·shape"},
           {"lbtnTable", K::LargeToggle, "Draw a table", &C::lbtnTable},
           {"lbtnGradRect", K::LargeToggle, "Gradation", &C::lbtnGradRect},
           {"lbtnWordArt", K::LargeToggle, "Word art", &C::lbtnWordArt},
           {"lbtnClipArt", K::LargeToggle, "Clip art", &C::lbtnClipArt},
           {"lbtnImage", K::LargeToggle, "Image", &C::lbtnImage},
           {"lbtnMP3", K::LargeToggle, "MP3 automatic reading", &C::lbtnMP3},
           {"lbtnSpecialCharacter", K::Large, "Special characters"}}},
     }},
    {"rtImage",
     {
         {"tbImageToolL",
          {{"lbtnImageEdit", K::Large, "Image edit", &C::lbtnImageEdit},
           {"lbtnImageInfo", K::Large, "Image information", &C::lbtnImageInfo},
           {"lbtn90CW", K::Large, "Rotate 90 degrees clockwise", &C::lbtn90CW},
           {"lbtn90CRW", K::Large, "Rotate 90 degrees anticlockwise", &C::lbtn90CRW},
           {"lbtnHFlip", K::Large, "Flip vertically", &C::lbtnHFlip},
           {"lbtnVFlip", K::Large, "Flip horizontally", &C::lbtnVFlip}}},
     }},
    {"rtView",
     {
         {"tbViewTool",
          {{"lbtnViewLabelObjEdit", K::LargeToggle, "Label sheet window", &C::lbtnViewLabelObjEdit},
           {"lbtnViewInsert", K::LargeToggle, "Toolbar", &C::lbtnViewInsert},
           {"lbtnClipping", K::LargeToggle, "Clipping", &C::lbtnClipping},
           {"lbtnViewData", K::LargeToggle, "Data window", &C::lbtnViewData},
           {"lbtnViewRuler", K::LargeToggle, "Ruler", &C::lbtnViewRuler},
           {"lbtnNotice", K::LargeToggle, "Notice", &C::lbtnNotice}}},
         {"tbZInOutTool",
          {{"lbtnViewZin", K::Large, "Enlarge", &C::lbtnViewZin},
           {"lbtnViewZOut", K::Large, "Reduce", &C::lbtnViewZOut},
           {"lbtnViewZReal", K::Large, "Actual size", &C::lbtnViewZReal}}},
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
struct TFigureItem {
  const char* Name;
  const char* Caption;
  // Must not be null: AddFigureItems writes through it without a test, unlike MakeItem.
  QAction* C::*Slot;
};

const TFigureItem FigureItems[] = {
    {"btnRect", "Rectangle", &C::btnRect},  {"btnRoundRect", "Curved rectangle", &C::btnRoundRect},
    {"btnCircle", "Circle", &C::btnCircle}, {"btnLine", "Line", &C::btnLine},
    {"btnArrow", "Arrow", &C::btnArrow},
};

// An editor placed in a ribbon group, made afresh for each group that shows it.
class TRibbonEditor : public TKXBarEditItem {
public:
  TRibbonEditor(QObject* Parent, TItemKind Kind) : TKXBarEditItem(Parent), FKind(Kind) {}

protected:
  // As with Qt's widget actions, this runs for each container that shows the item. The box copies
  // the action's object name at that moment, so MakeItem has to name the action before Build adds
  // it to a group.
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
      // Lets the user type a size that is not listed, such as 13; NoInsert keeps that size from
      // joining the list.
      Box->setEditable(true);
      Box->setInsertPolicy(QComboBox::NoInsert);
      for (int Size : TMainRibbon::FontSizes())
        Box->addItem(QString::number(Size));
      return Box;
    }
    case TItemKind::ColorBox: {
      auto* Box = new TKXColorBox(Parent);
      Box->setObjectName(objectName());
      return Box;
    }
    case TItemKind::LineWidthBox: {
      auto* Box = new QDoubleSpinBox(Parent);
      Box->setObjectName(objectName());
      Box->setDecimals(1);
      Box->setRange(0, 10);
      Box->setSingleStep(0.1);
      Box->setSuffix(QStringLiteral(" mm"));
      // A typed width counts once, when it is confirmed.
      Box->setKeyboardTracking(false);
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

// Makes the action for one row with Owner as its parent and publishes it through the row's slot.
// The kind picks the class first; name, caption, shortcut, visibility and icon are then set the
// same way for all classes.
QAction* MakeItem(QWidget* Owner, const TRibbonItem& Item, TMainControls& Controls)
{
  // The skin gallery shows on two tabs as one item.
  if (Item.Kind == K::SkinGallery && Controls.scSkins != nullptr)
    return Controls.scSkins;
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
    Controls.scSkins = new TKXSkinChooserGalleryItem(Owner);
    Action = Controls.scSkins;
    break;
  case K::FontBox:
  case K::FontSizeBox:
  case K::ColorBox:
  case K::LineWidthBox:
    Action = new TRibbonEditor(Owner, Item.Kind);
    break;
  }
  // Set before the icon lookup further down, which reads the object name back.
  Action->setObjectName(Item.Name);
  // UTF-8 because a caption can hold more than ASCII, as the dot in Line·shape does.
  Action->setText(QString::fromUtf8(Item.Caption));
  Action->setCheckable(Item.Kind == K::Toggle || Item.Kind == K::LargeToggle);
  if (Item.Shortcut) {
    Action->setShortcut(QKeySequence(QString::fromLatin1(Item.Shortcut)));
    // A key answers only while a widget holding its command shows; the window
    // holds it too, so Ctrl+Z and the others work whichever ribbon tab shows.
    Owner->addAction(Action);
  }
  // A hidden row still gets its action and its slot, so code that works through the slot finds a
  // valid pointer.
  Action->setVisible(!TMainRibbon::IsHiddenItem(Item.Name));
  Action->setIcon(MainIcons::Icon(Action->objectName()));
  if (Item.Slot != nullptr)
    Controls.*Item.Slot = Action;
  return Action;
}

// Fills the shape item's menu with one checkable action per shape. Figure has to be a SubItem,
// whose menu takes the entries. Owner is the parent of the actions, since adding an existing
// action to a menu does not hand over ownership. Nothing here unchecks one shape when another is
// checked.
void AddFigureItems(QWidget* Owner, QAction* Figure, TMainControls& Controls)
{
  QMenu* Menu = Figure->menu();
  for (const TFigureItem& Item : FigureItems) {
    auto* Action = new QAction(QString::fromUtf8(Item.Caption), Owner);
    Action->setObjectName(Item.Name);
    Action->setIcon(MainIcons::Icon(Action->objectName()));
    Action->setCheckable(true);
    Menu->addAction(Action);
    Controls.*Item.Slot = Action;
  }
}

} // namespace

// Compares whole names, with case. MakeItem asks it for each action it creates, so lbtnNotice,
// listed under rtView, is built but set invisible.
bool TMainRibbon::IsHiddenItem(const QString& Name)
{
  for (const char* Hidden : HiddenItems) {
    if (Name == QLatin1String(Hidden))
      return true;
  }
  return false;
}

// Built on the first call and kept until the program ends, so the reference stays valid. Sizes go
// up in single steps to 12 and in wider ones after that.
const std::vector<int>& TMainRibbon::FontSizes()
{
  static const std::vector<int> Sizes = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12,
                                         14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
  return Sizes;
}

// qobject_cast gives null for a null item as well as for one that is no edit item, so both are
// passed over.
void TMainRibbon::ShowColorInBoxes(QAction* Item, TColor Color)
{
  if (auto* Editor = qobject_cast<TKXBarEditItem*>(Item))
    for (QWidget* Shown : Editor->Editors())
      if (auto* Box = qobject_cast<TKXColorBox*>(Shown))
        Box->SetColorValue(Color);
}

// A box holds one decimal between 0 and 10, so 0.24 is shown as 0.2 and 12 as 10. Such a width
// never equals the box's value and is set again on each call; the blocker keeps those repeats
// silent.
void TMainRibbon::ShowWidthInBoxes(QAction* Item, double WidthMM)
{
  if (auto* Editor = qobject_cast<TKXBarEditItem*>(Item))
    for (QWidget* Shown : Editor->Editors())
      if (auto* Box = qobject_cast<QDoubleSpinBox*>(Shown); Box && Box->value() != WidthMM) {
        // Without it valueChanged would report the program's own update as if the user had entered
        // a width.
        const QSignalBlocker Quiet(Box);
        Box->setValue(WidthMM);
      }
}

// Serves font and size items alike, since QFontComboBox is a QComboBox. Signals are not blocked
// here: a box whose text changes reports it to whatever is connected, while equal text is skipped
// and reports nothing.
void TMainRibbon::ShowInBoxes(QAction* Item, const QString& Text)
{
  auto* Editor = qobject_cast<TKXBarEditItem*>(Item);
  if (Editor == nullptr)
    return;
  for (QWidget* Shown : Editor->Editors()) {
    if (auto* Box = qobject_cast<QComboBox*>(Shown); Box && Box->currentText() != Text)
      Box->setCurrentText(Text);
  }
}

// Controls should arrive with rtHome and scSkins null: the first tab is kept only while rtHome is
// null, and a gallery already present is reused instead of made. The actions have Owner as parent,
// not a bar, so one action can sit in several bars.
QTabWidget* TMainRibbon::Build(QWidget* Owner, TMainControls& Controls)
{
  auto* Ribbon = new QTabWidget(Owner);
  Ribbon->setObjectName(QStringLiteral("rbMain"));
  Ribbon->setDocumentMode(true);
  for (const TRibbonTabDef& TabDef : RibbonTabs) {
    auto* Tab = new TKXRibbonTab(Ribbon);
    Tab->setObjectName(TabDef.Name);
    // The first tab is Home, the one a new window shows.
    if (Controls.rtHome == nullptr)
      Controls.rtHome = Tab;
    for (const TRibbonGroup& GroupDef : TabDef.Groups) {
      auto* Group = new TKXBar(Tab);
      Group->setObjectName(GroupDef.Name);
      for (const TRibbonItem& Item : GroupDef.Items) {
        QAction* Action = MakeItem(Owner, Item, Controls);
        // Qt's tool buttons leave out the text of a low-priority action when they show text beside
        // icons; the action itself keeps its caption.
        if (GroupDef.Captions == TCaptions::InToolTips)
          Action->setPriority(QAction::LowPriority);
        // Tied to the row's name: if that row were renamed, the shape menu would stay empty and
        // the five shape slots unset.
        if (QLatin1String(Item.Name) == QLatin1String("sibtnFigure"))
          AddFigureItems(Owner, Action, Controls);
        Group->AddItem(Action);
      }
      Tab->AddGroup(Group);
    }
    Tab->SetCaption(QString::fromLatin1(TabDef.Name + 2));
    Tab->AddTo(Ribbon);
  }
  return Ribbon;
}
