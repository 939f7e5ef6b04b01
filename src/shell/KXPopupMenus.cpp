/*
 * Builds the popup menus for a selected object, for the page and for the label strip, and carries
 * out those items that no button or ribbon command covers. The constructor makes the items once
 * and names most of them, and later code finds items by those names through FMain.Action. Just
 * before a menu opens, its aboutToShow handlers enable, hide or check items according to the
 * buttons, the selection and the designer. A click is either passed on to the window's own
 * commands or goes by tag through miRegInfoClick, which reads and writes clip files, saves
 * pictures and shows their size.
 */
#include "shell/KXPopupMenus.h"

#include "common/uCommonMessages.h"
#include "designer/view/KXDPvLabel.h"
#include "designer/view/KXDesigner.h"
#include "document/KXDImage.h"
#include "document/KXDLine.h"
#include "document/KXDPictureGraphic.h"
#include "document/KXDRectangle.h"
#include "editors/uResize.h"
#include "platform/FileChooser.h"
#include "platform/FileReplacement.h"
#include "platform/Picture.h"
#include "platform/PictureLoader.h"
#include "shell/KXDrawingTools.h"
#include "shell/KXMergeSet.h"
#include "shell/KXPageCommands.h"
#include "shell/uMainControls.h"
#include "shell/uMainSettings.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QPushButton>
#include <QtEndian>
#include <vector>

namespace {

// These tags reach miRegInfoClick through the lambdas only and are not stored as the items' "Tag"
// property. PMObjectPopup therefore reads 0 for these items and leaves their state alone.
constexpr int RegInfoTag = 1;
constexpr int LabelEditTag = 2;
constexpr int ImageEditTag = 3;
constexpr int SaveImageTag = 4;
constexpr int ClipOpenTag = 29;
constexpr int ClipSaveTag = 30;
constexpr int ImageFieldSizeTag = 31;
const QString ClipFilter = QStringLiteral("Quorvel Design Clip File(*.clp)|*.clp");
// Clip files from this word on carry the current object-list layout.
constexpr uint16_t CurrentClipVersion = 420;

// One row for each item that moves through the records; AddRecordItems uses the same rows for the
// object menu and the page menu.
struct TRecordItem {
  const char* Name;
  const char* Caption;
  int Tag;
  // The ribbon command that moves the merge data the same way.
  const char* Command;
};

const TRecordItem RecordItems[] = {{"miFirstData", "First data", 12, "lbtnDataFirst"},
                                   {"miPreData", "Previous data", 13, "lbtnDataPre"},
                                   {"miNextData", "Next data", 14, "lbtnDataNext"},
                                   {"miLastData", "Last data", 15, "lbtnDataLast"}};

struct TSaveKind {
  QString Extension;
  QString Filter;
};

// The save dialog offers the picture's own kind only, so its bytes go out
// unchanged; an enhanced metafile keeps its own extension, which is what
// other programs read it by.
TSaveKind SaveKindOf(const TPicture& Picture)
{
  switch (Picture.Format()) {
  case TPictureFormat::pfJPEG:
    return {QStringLiteral("JPG"), QStringLiteral("JPEG Image File (*.jpg)|*.jpg|")};
  case TPictureFormat::pfGIF:
    return {QStringLiteral("GIF"), QStringLiteral("CompuServe GIF Image (*.gif)|*.gif|")};
  case TPictureFormat::pfIcon:
    return {QStringLiteral("ICO"), QStringLiteral("Icons (*.ico)|*.ico|")};
  case TPictureFormat::pfMetafile:
    // Both metafile kinds share one format value, so the bytes themselves decide between EMF and
    // WMF.
    if (IsEnhancedMetafile(Picture.Bytes()))
      return {QStringLiteral("EMF"), QStringLiteral("Enhanced Metafiles (*.emf)|*.emf")};
    return {QStringLiteral("WMF"), QStringLiteral("Metafiles (*.wmf)|*.wmf")};
  case TPictureFormat::pfPNG:
    return {QStringLiteral("PNG"), QStringLiteral("Portable Network Graphics (*.png)|*.png")};
  default:
    return {QStringLiteral("BMP"), QStringLiteral("Bitmaps (*.bmp)|*.bmp|")};
  }
}

// A line counts as an arrow when at least one end has a head. The range test relies on the head
// styles standing together in the enumeration, from asArrow to asEllipse; a head style added
// outside that range would not be recognised.
bool HasArrowHead(const TKXGraphic& Object)
{
  const auto* Line = dynamic_cast<const TKXLine*>(&Object);
  const auto IsHead = [](TArrowStyle Style) { return Style >= asArrow && Style <= asEllipse; };
  return Line != nullptr && (IsHead(Line->StartArrowStyle()) || IsHead(Line->EndArrowStyle()));
}

bool IsCurvedRectangle(const TKXGraphic& Object)
{
  const auto* Rectangle = dynamic_cast<const TKXRect*>(&Object);
  return Rectangle != nullptr && Rectangle->RoundWidth() > 0;
}

// The type and the class must both fit. The cast in miRegInfoClick then succeeds for an object
// that was offered the save item.
bool HasSavablePicture(const TKXGraphic& Object)
{
  switch (Object.ObjectType()) {
  case TObjectType::otImage:
  case TObjectType::otClipArt:
  case TObjectType::otImageData:
    return dynamic_cast<const TKXPictureGraphic*>(&Object) != nullptr;
  default:
    return false;
  }
}

// The object types for which the menu offers to move through the records, provided the page is
// linked to data.
bool FollowsRecords(TObjectType Type)
{
  switch (Type) {
  case TObjectType::otData:
  case TObjectType::otBarcode:
  case TObjectType::otZipBarcode:
  case TObjectType::ot2DBarcode:
  case TObjectType::otImageData:
    return true;
  default:
    return false;
  }
}

// Asked twice, when the menu opens to enable the centring item and again on its click, so both
// follow the same list of types.
bool CentresItsText(TObjectType Type)
{
  return Type == TObjectType::otLabel || Type == TObjectType::otWordArt || Type == TObjectType::otFxLabel;
}

} // namespace

// The special names are tried before the object's own. A rectangle with a RoundWidth of 5 is
// called "Curved rectangle"; with 0 it falls through to ObjectName.
QString ObjectMenuName(const TKXGraphic& Object)
{
  if (HasArrowHead(Object))
    return QStringLiteral("Arrow");
  if (IsCurvedRectangle(Object))
    return QStringLiteral("Curved rectangle");
  if (Object.ObjectType() == TObjectType::otVLabel)
    return QStringLiteral("Vertical string");
  return Object.ObjectName();
}

// Must run after the arrangement items are in the menu, because the first three items here are
// inserted by position in front of them; the rest are appended at the end.
void TKXPopupMenus::AddObjectMenuItems()
{
  // Made without a text: ShowObjectMenuItems writes one that names the selected object each time
  // the menu opens.
  QAction* RegInfo = new QAction(FObjectMenu);
  RegInfo->setObjectName(QStringLiteral("miRegInfo"));
  FObjectMenu->insertAction(FObjectMenu->actions().value(0), RegInfo);
  connect(RegInfo, &QAction::triggered, this, [this] { miRegInfoClick(RegInfoTag); });
  QAction* LabelEdit = new QAction(QStringLiteral("Edit String"), FObjectMenu);
  LabelEdit->setObjectName(QStringLiteral("miLabelEdit"));
  // The item just inserted is now at position 0, so position 1 holds the former first item and
  // this one goes in front of it. After the next insertion at 2, the menu starts with miRegInfo,
  // miLabelEdit, miLabelExtendVHCenter and miBringToFront.
  FObjectMenu->insertAction(FObjectMenu->actions().value(1), LabelEdit);
  connect(LabelEdit, &QAction::triggered, this, [this] { miRegInfoClick(LabelEditTag); });
  QAction* Centre = new QAction(QStringLiteral("Vertical Horizontal Center Alignment"), FObjectMenu);
  Centre->setObjectName(QStringLiteral("miLabelExtendVHCenter"));
  FObjectMenu->insertAction(FObjectMenu->actions().value(2), Centre);
  connect(Centre, &QAction::triggered, this, &TKXPopupMenus::miLabelExtendVHCenterClick);

  FObjectMenu->addSeparator();
  QAction* ImageEdit = FObjectMenu->addAction(QStringLiteral("Edit Image"));
  ImageEdit->setObjectName(QStringLiteral("miImageEdit"));
  ImageEdit->setToolTip(QStringLiteral("Edit Image"));
  connect(ImageEdit, &QAction::triggered, this, [this] { miRegInfoClick(ImageEditTag); });
  QAction* SaveImage = FObjectMenu->addAction(QStringLiteral("Save to Image File"));
  SaveImage->setObjectName(QStringLiteral("miSaveImage"));
  connect(SaveImage, &QAction::triggered, this, [this] { miRegInfoClick(SaveImageTag); });
  QAction* FieldSize = FObjectMenu->addAction(QStringLiteral("Image field size confirmation"));
  FieldSize->setObjectName(QStringLiteral("miImageFieldImgSize"));
  connect(FieldSize, &QAction::triggered, this, [this] { miRegInfoClick(ImageFieldSizeTag); });
  FObjectMenu->addSeparator();
  AddRecordItems(FObjectMenu, false);
  FObjectMenu->addSeparator();
  AddClipFileItems(FObjectMenu, "miClipOpen", "miClipSave");
}

void TKXPopupMenus::AddDesignerMenuItems()
{
  const struct {
    const char* Name;
    const char* Caption;
    QAction* Command;
  } Commands[] = {{"N4", "Save", FControls.lbtnSave}, {"N5", "Print", FControls.lbtnPrint}};
  for (const auto& Item : Commands) {
    QAction* Added = FDesignerMenu->addAction(QString::fromLatin1(Item.Caption));
    Added->setObjectName(QString::fromLatin1(Item.Name));
    // The click triggers the ribbon command itself, so whatever is connected to that command runs
    // just as from the ribbon.
    connect(Added, &QAction::triggered, Item.Command, &QAction::trigger);
    // The enabled state is fetched at each opening. The command pointer is copied into the lambda
    // because the local table it comes from is gone by then.
    connect(FDesignerMenu, &QMenu::aboutToShow, Added,
            [Added, Command = Item.Command] { Added->setEnabled(Command->isEnabled()); });
  }
  FDesignerMenu->addSeparator();
  AddRecordItems(FDesignerMenu, true);
  FDesignerMenu->addSeparator();
  AddClipFileItems(FDesignerMenu, "N10", "N11");
}

void TKXPopupMenus::AddRecordItems(QMenu* Menu, bool OnPageMenu)
{
  // The page menu numbers its items N1 to N11 by their place.
  int PageMenuNo = 6;
  // On the page menu the four items become N6, N7, N8 and N9, and AddClipFileItems goes on with
  // N10 and N11. The object menu keeps the names of the table, by which ShowObjectMenuItems looks
  // them up.
  for (const TRecordItem& Item : RecordItems) {
    QAction* Record = Menu->addAction(QString::fromLatin1(Item.Caption));
    Record->setObjectName(OnPageMenu ? QStringLiteral("N%1").arg(PageMenuNo++) : QString::fromLatin1(Item.Name));
    // The command is looked up on the click rather than while the menu is built. Nothing happens
    // when no such action is found or the merge set is not active.
    connect(Record, &QAction::triggered, this, [this, Command = Item.Command] {
      if (QAction* Move = FMain.Action(QString::fromLatin1(Command)); Move != nullptr && FMain.MergeSet().Active())
        Move->trigger();
    });
  }
}

// Both menus get this pair, under different names so that each item can be found on its own.
void TKXPopupMenus::AddClipFileItems(QMenu* Menu, const char* OpenName, const char* SaveName)
{
  QAction* Open = Menu->addAction(QStringLiteral("Open clip file"));
  Open->setObjectName(QString::fromLatin1(OpenName));
  connect(Open, &QAction::triggered, this, [this] { miRegInfoClick(ClipOpenTag); });
  QAction* Save = Menu->addAction(QStringLiteral("Save clip file"));
  Save->setObjectName(QString::fromLatin1(SaveName));
  connect(Save, &QAction::triggered, this, [this] { miRegInfoClick(ClipSaveTag); });
  // Opening a clip needs a designer that is not editing properties; saving one needs at least one
  // selected object. Without a designer both items are off.
  connect(Menu, &QMenu::aboutToShow, this, [this, Open, Save] {
    const TKXDesigner* Designer = FMain.CurrentDesigner();
    Open->setEnabled(Designer != nullptr && !Designer->PropertyEditing());
    Save->setEnabled(Designer != nullptr && !Designer->SelectedObjects().empty());
  });
}

// Settles what depends on the selection rather than on a button. PMObjectPopup calls it last, so
// its settings win over the states copied from the buttons.
void TKXPopupMenus::ShowObjectMenuItems()
{
  const TKXDesigner* Designer = FMain.CurrentDesigner();
  const TKXGraphic* First = FMain.FirstSelectedObject();
  // True for exactly one selected object. The tests below put it in front of each use of First,
  // which is null when nothing is selected.
  const bool One = First != nullptr && Designer->SelectedObjects().size() == 1;
  QAction* RegInfo = FMain.Action(QStringLiteral("miRegInfo"));
  RegInfo->setVisible(First != nullptr);
  if (First != nullptr)
    RegInfo->setText(ObjectMenuName(*First) + QStringLiteral(" registration information"));
  FMain.Action(QStringLiteral("miLabelEdit"))->setVisible(One && First->ObjectType() == TObjectType::otLabel);
  // This item stays visible and is only greyed when it does not apply, unlike its neighbours,
  // which are hidden.
  FMain.Action(QStringLiteral("miLabelExtendVHCenter"))->setEnabled(One && CentresItsText(First->ObjectType()));
  FMain.Action(QStringLiteral("miSaveImage"))->setVisible(One && HasSavablePicture(*First));
  FMain.Action(QStringLiteral("miImageFieldImgSize"))
      ->setVisible(One && First->ObjectType() == TObjectType::otImageData);
  const bool Editable =
      One && (First->ObjectType() == TObjectType::otImage || First->ObjectType() == TObjectType::otClipArt);
  FMain.Action(QStringLiteral("miImageEdit"))->setVisible(Editable);
  FMain.Action(QStringLiteral("miImageEdit"))->setEnabled(Editable);
  // All three conditions are needed: a single barcode on a page whose UsedDB is false gets no
  // record items, and neither does a plain label on a linked page.
  const bool Records = One && Designer->Page().DataLink().UsedDB && FollowsRecords(First->ObjectType());
  for (const TRecordItem& Item : RecordItems)
    FMain.Action(QString::fromLatin1(Item.Name))->setVisible(Records);
  // Grouping and aligning need more than one object, so for a single one both are switched off,
  // whatever state was just copied from their buttons.
  if (One) {
    FMain.Action(QStringLiteral("miObject1"))->setEnabled(false);
    FMain.Action(QStringLiteral("miObject3"))->setEnabled(false);
  }
}

// The common handler of the items that carry a tag constant. It needs a designer in front; the
// commands other than the clip ones also need a selected object.
void TKXPopupMenus::miRegInfoClick(int Tag)
{
  TKXDesigner* Designer = FMain.CurrentDesigner();
  if (Designer == nullptr)
    return;
  // The clip commands come before the selection test because a clip can be opened with nothing
  // selected.
  if (Tag == ClipOpenTag) {
    OpenClipFile(*Designer);
    return;
  }
  if (Tag == ClipSaveTag) {
    SaveClipFile(*Designer);
    return;
  }
  TKXGraphic* First = FMain.FirstSelectedObject();
  if (First == nullptr)
    return;
  switch (Tag) {
  case RegInfoTag:
    FMain.btnImageInfoClick();
    // The alignment is read after the information command has returned, so a change made by it
    // counts. Only an image whose ImageAlign is 0 is fitted to the label.
    if (auto* Picture = dynamic_cast<TKXImage*>(First); Picture != nullptr && Picture->ImageAlign() == 0)
      FMain.DrawingTools().FitNewPictureToLabel(*Picture);
    break;
  case LabelEditTag:
    if (First->ObjectType() == TObjectType::otLabel)
      First->ShowPropertyEditor(3);
    break;
  case ImageEditTag:
    if (auto* Picture = dynamic_cast<TKXPictureGraphic*>(First))
      FMain.EditPicture(*Designer, *Picture, false);
    break;
  case SaveImageTag:
    if (auto* Picture = dynamic_cast<TKXPictureGraphic*>(First))
      SavePictureToFile(Picture->Picture());
    break;
  case ImageFieldSizeTag:
    if (auto* Picture = dynamic_cast<TKXPictureGraphic*>(First))
      ShowPictureSize(Picture->Picture());
    break;
  default:
    break;
  }
  // The picture and text commands meet here for a repaint; the clip commands have returned
  // earlier.
  Designer->viewport()->update();
}

// Loads a clip file into the page's current label, with the reader chosen by the version at the
// start of the file.
void TKXPopupMenus::OpenClipFile(TKXDesigner& Designer)
{
  const std::optional<TFileChoice> Choice = FileChooser().Choose({.Owner = FMain.Window(),
                                                                  .Title = QStringLiteral("Open"),
                                                                  .Filter = ClipFilter,
                                                                  .Folder = FMain.MainSettings().KXMyDocumentsDir});
  if (!Choice)
    return;
  QFile File(Choice->FileName);
  if (!File.open(QIODevice::ReadOnly)) {
    ErrorBoxOwned(FMain.Window(),
                  QStringLiteral("'%1' could not be opened: %2").arg(Choice->FileName, File.errorString()));
    return;
  }
  // The version is the first two bytes, low byte first: the bytes A4 01 (hexadecimal) give 420 and
  // lead to the current reader, while A3 01 gives 419 and leads to the older one. The file is
  // closed again because the readers are given its name, not this handle.
  const QByteArray Word = File.read(2);
  File.close();
  // A file shorter than two bytes counts as version 0 and so goes to the reader for old clips; if
  // that one refuses it, the user gets message 14.
  const uint16_t Version = Word.size() == 2 ? qFromLittleEndian<uint16_t>(Word.constData()) : 0;
  const bool Read = Version >= CurrentClipVersion
                        ? Designer.Page().LabelFiles().LoadFromClipFile(Choice->FileName, true)
                        : Designer.Page().LabelFiles().LoadCheckOldClipFile(Choice->FileName, Version);
  if (!Read)
    ShowCatalogMessage(14, FMain.Window());
  FMain.ShowArrangedSelection(Designer);
}

void TKXPopupMenus::SaveClipFile(TKXDesigner& Designer)
{
  const std::optional<TFileChoice> Choice = FileChooser().Choose({.Owner = FMain.Window(),
                                                                  .Title = QStringLiteral("Save"),
                                                                  .Filter = ClipFilter,
                                                                  .Folder = FMain.MainSettings().KXMyDocumentsDir,
                                                                  .Kind = TFileDialogKind::Save});
  if (!Choice)
    return;
  QString Target = Choice->FileName;
  // The extension is added only when the name has none: "card" becomes "card.clp", while
  // "card.txt" is left as typed.
  if (QFileInfo(Target).suffix().isEmpty())
    Target += QStringLiteral(".clp");
  if (!Designer.Page().LabelFiles().SaveToClipFile(Target))
    ErrorBoxOwned(FMain.Window(), QStringLiteral("'%1' could not be written.").arg(Target));
}

// Writes the picture's bytes as they are held, without encoding them again, which is why the
// dialog's filter and extension come from SaveKindOf.
void TKXPopupMenus::SavePictureToFile(const TPicture& Picture)
{
  const TSaveKind Kind = SaveKindOf(Picture);
  const QString Target = FMain.AskSaveFileName(QString(), Kind.Filter, Kind.Extension, QString(), QString());
  if (Target.isEmpty())
    return;
  // An existing file is replaced only on the answer 1; the message shows its bare name, without
  // the folder.
  if (QFileInfo::exists(Target) && ShowCatalogMessage(18, FMain.Window(), QFileInfo(Target).fileName()) != 1)
    return;
  TFileReplacement File(Target);
  // The steps stop at the first that fails, so Commit is reached only when the file opened and as
  // many bytes were written as the picture has. The error text comes from the same object,
  // whichever step failed.
  if (!File.open(QIODevice::WriteOnly) || File.write(Picture.Bytes()) != Picture.Bytes().size() || !File.Commit())
    ErrorBoxOwned(FMain.Window(), File.errorString());
}

void TKXPopupMenus::ShowPictureSize(const TPicture& Picture)
{
  // The size is taken from the decoded picture, so an empty or undecodable one gets a message
  // instead of the size window.
  if (Picture.IsEmpty() || !Picture.IsDecoded()) {
    ShowCatalogMessage(77, FMain.Window());
    return;
  }
  // The resize dialog serves here as a plain display. Its result is ignored, since nothing about
  // the picture is changed.
  TfrmResize SizeDisplay(FMain.Window());
  SizeDisplay.ShapeAsSizeDisplay(Picture.Width(), Picture.Height());
  SizeDisplay.exec();
}

// Stretches the object to the label and then centres its text both ways. The type is tested again
// here because the action could be triggered without the menu having been opened.
void TKXPopupMenus::miLabelExtendVHCenterClick()
{
  TKXDesigner* Designer = FMain.CurrentDesigner();
  const TKXGraphic* First = FMain.FirstSelectedObject();
  if (First == nullptr || !CentresItsText(First->ObjectType()))
    return;
  // The size is set before the two centring commands run, so they work on the object at its final
  // size.
  Designer->SetEqualToLabelSize(nullptr);
  FControls.btnHArCenter->trigger();
  FControls.btnVArCenter->trigger();
  FMain.ShowArrangedSelection(*Designer);
}

namespace {

// A table row from which AddItem makes a menu item.
struct TMenuItem {
  const char* Name;
  const char* Caption;
  // The arrangement or alignment tag the item shares with its panel button.
  int Tag;
};

// The rows stand in menu order. An item is tied to its button by the tag and not by its place, so
// rows may be moved but tags may not be renumbered alone.
const TMenuItem ArrangeItems[] = {{"miBringToFront", "Bring to front", 1},
                                  {"miSendToBack", "Send to back", 2},
                                  {"miObject1", "Group objects", 3},
                                  {"miObject2", "Ungroup objects", 4},
                                  {"miLabelSizeTo", "Size to the size of object label", 7},
                                  {"miLabelCenterTo", "Align to the center of object label", 6}};

// These tags are the case numbers of TKXPageCommands::mnCutClick and have nothing to do with the
// panel buttons: 3 is "Paste" here but "Group objects" in ArrangeItems.
const TMenuItem LabelItems[] = {{"mnCut", "Cut", 1},
                                {"mnCopy", "Copy", 2},
                                {"mnPaste", "Paste", 3},
                                {"mnNowPaste", "Paste on present page", 4},
                                {"mnAllPaste", "Paste on all pages", 5},
                                {"mnClear", "Clear", 6}};

const TMenuItem AlignItems[] = {{"N34", "Horizontal left align", 95},  {"N35", "Horizontal middle align", 96},
                                {"N36", "Horizontal right align", 97}, {"N37", "Horizontal equal space align", 98},
                                {"N40", "Vertical top align", 99},     {"N41", "Vertical middle align", 100},
                                {"N42", "Vertical bottom align", 101}, {"N43", "Vertical equal space align", 102}};

// Gives the item the name it is looked up by and the "Tag" property that PMObjectPopup compares
// with the buttons. Connecting it is left to the caller.
QAction* AddItem(QMenu* Menu, const TMenuItem& Item)
{
  QAction* Action = Menu->addAction(QString::fromUtf8(Item.Caption));
  Action->setObjectName(QString::fromLatin1(Item.Name));
  Action->setProperty("Tag", Item.Tag);
  return Action;
}

} // namespace

// The order of the steps fixes the order of the items. AddEditItems is called once, when the
// object menu has all its other items and the page menu only its first two, so what it appends to
// the page menu comes between "Unit of ruler" and "Save".
TKXPopupMenus::TKXPopupMenus(TKXPopupMenusHost& Main, TMainControls& Controls,
                             const std::function<void(QMenu* ObjectMenu, QMenu* DesignerMenu)>& AddEditItems)
    : QObject(Main.Window()), FMain(Main), FControls(Controls)
{
  FObjectMenu = new QMenu(FMain.Window());
  FObjectMenu->setObjectName(QStringLiteral("PMObject"));
  for (const TMenuItem& Item : ArrangeItems) {
    QAction* Action = AddItem(FObjectMenu, Item);
    // The action is handed over in place of the panel button; it carries the same tag.
    connect(Action, &QAction::triggered, this, [this, Action] { FMain.btnBringToFrontClick(Action); });
  }
  QMenu* Align = FObjectMenu->addMenu(QStringLiteral("Align object"));
  Align->menuAction()->setObjectName(QStringLiteral("miObject3"));
  for (const TMenuItem& Item : AlignItems) {
    QAction* Action = AddItem(Align, Item);
    connect(Action, &QAction::triggered, this, [this, Action] { FMain.btnObjHorzLeftClick(Action); });
  }
  QAction* Lock = FObjectMenu->addAction(QStringLiteral("Lock object"));
  Lock->setObjectName(QStringLiteral("miObject4"));
  Lock->setCheckable(true);
  // The lock item has no tag of its own. The button first takes over the item's new check state
  // and is then passed on itself, so that item and button agree when the command runs.
  connect(Lock, &QAction::triggered, this, [this](bool Down) {
    FControls.btnObjLock->setChecked(Down);
    FMain.btnBringToFrontClick(FControls.btnObjLock);
  });
  FObjectMenu->addSeparator();
  QAction* ChangeSheet = FObjectMenu->addAction(QStringLiteral("Change sheet"));
  ChangeSheet->setObjectName(QStringLiteral("miChangeSheet"));
  connect(ChangeSheet, &QAction::triggered, FControls.btnChangeSheet, &QAction::trigger);
  AddObjectMenuItems();
  connect(FObjectMenu, &QMenu::aboutToShow, this, &TKXPopupMenus::PMObjectPopup);

  FDesignerMenu = new QMenu(FMain.Window());
  FDesignerMenu->setObjectName(QStringLiteral("PMDesigner"));
  QAction* PageSheet = FDesignerMenu->addAction(QStringLiteral("Change sheet"));
  connect(PageSheet, &QAction::triggered, FControls.btnChangeSheet, &QAction::trigger);
  QAction* Rulers = FDesignerMenu->addAction(QStringLiteral("Unit of ruler"));
  Rulers->setCheckable(true);
  // The check mark is copied from the ribbon at each opening, so it is right even after the ruler
  // was switched elsewhere.
  connect(FDesignerMenu, &QMenu::aboutToShow, this,
          [this, Rulers] { Rulers->setChecked(FControls.lbtnViewRuler->isChecked()); });
  connect(Rulers, &QAction::triggered, FControls.lbtnViewRuler, &QAction::trigger);
  AddEditItems(FObjectMenu, FDesignerMenu);
  AddDesignerMenuItems();

  FLabelMenu = new QMenu(FMain.Window());
  FLabelMenu->setObjectName(QStringLiteral("pmEdit"));
  for (const TMenuItem& Item : LabelItems) {
    QAction* Action = AddItem(FLabelMenu, Item);
    // The tag is copied into the lambda, and the page commands are asked for only on the click,
    // not while the menu is being built.
    connect(Action, &QAction::triggered, this, [this, Tag = Item.Tag] { FMain.PageCommands().mnCutClick(Tag); });
  }
  connect(FLabelMenu, &QMenu::aboutToShow, this, &TKXPopupMenus::pmEditPopup);
}

// PopupMenuState answers a set of bits: 1 enables cut and both page pastes, 2 paste, 4 copy and 8
// clear. A state of 5 (1 + 4) thus leaves clear off, and paste too unless a label copied on
// another page is waiting. Without a strip the state is 0.
void TKXPopupMenus::pmEditPopup()
{
  const TKXPvLabel* Strip = FMain.CurrentPrvLabel();
  const int State = Strip ? Strip->PopupMenuState() : 0;
  const bool OtherPageCopy = FMain.PageCommands().LabelCopiedFromOtherPage();
  FMain.Action(QStringLiteral("mnCut"))->setEnabled(State & 1);
  FMain.Action(QStringLiteral("mnCopy"))->setEnabled(State & 4);
  FMain.Action(QStringLiteral("mnPaste"))->setEnabled((State & 2) || OtherPageCopy);
  FMain.Action(QStringLiteral("mnNowPaste"))->setEnabled(State & 1);
  FMain.Action(QStringLiteral("mnAllPaste"))->setEnabled(State & 1);
  FMain.Action(QStringLiteral("mnClear"))->setEnabled(State & 8);
}

void TKXPopupMenus::CloseMenus()
{
  for (QMenu* Menu : {FObjectMenu, FDesignerMenu, FLabelMenu})
    if (Menu != nullptr && Menu->isVisible())
      Menu->close();
}

// Brings the object menu up to date just before it opens: first the items matched to buttons by
// tag, then those without a tag, and last those that depend on the selection.
void TKXPopupMenus::PMObjectPopup()
{
  // Each item is on exactly when its button on the object tab is.
  std::vector<QPushButton*> Buttons = FControls.AlignButtons;
  for (QPushButton* Button :
       {FControls.btnBringToFront, FControls.btnSendToBack, FControls.btnObjBind, FControls.btnObjRelease,
        FControls.btnObjLock, FControls.btnObjAdjustCenter, FControls.btnObjSameLabel})
    Buttons.push_back(Button);
  // The search goes down into submenus, so the items of "Align object" are found as well. An item
  // with tag 96, for example, takes the state of the button with tag 96.
  for (QAction* Item : FObjectMenu->findChildren<QAction*>()) {
    const int Tag = Item->property("Tag").toInt();
    for (QPushButton* Button : Buttons) {
      // An item without the property reads as 0. Without this test it would follow any button that
      // has no tag either.
      if (Tag != 0 && Button->property("Tag").toInt() == Tag)
        Item->setEnabled(Button->isEnabled());
    }
  }
  QAction* Lock = FMain.Action(QStringLiteral("miObject4"));
  Lock->setEnabled(FControls.btnObjLock->isEnabled());
  Lock->setChecked(FControls.btnObjLock->isChecked());
  // The submenu as a whole follows the first alignment button, so AlignButtons must not be empty
  // here.
  FMain.Action(QStringLiteral("miObject3"))->setEnabled(FControls.AlignButtons.front()->isEnabled());
  FMain.Action(QStringLiteral("miChangeSheet"))->setEnabled(FControls.btnChangeSheet->isEnabled());
  ShowObjectMenuItems();
}
