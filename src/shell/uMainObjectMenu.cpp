#include "common/uCommonMessages.h"
#include "designer/KXDesigner.h"
#include "document/KXDImage.h"
#include "document/KXDLine.h"
#include "document/KXDPictureGraphic.h"
#include "document/KXDRectangle.h"
#include "editors/uResize.h"
#include "platform/FileChooser.h"
#include "platform/FileReplacement.h"
#include "platform/Picture.h"
#include "platform/PictureLoader.h"
#include "shell/KXMergeSet.h"
#include "shell/uMain.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QtEndian>

namespace {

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
    if (IsEnhancedMetafile(Picture.Bytes()))
      return {QStringLiteral("EMF"), QStringLiteral("Enhanced Metafiles (*.emf)|*.emf")};
    return {QStringLiteral("WMF"), QStringLiteral("Metafiles (*.wmf)|*.wmf")};
  case TPictureFormat::pfPNG:
    return {QStringLiteral("PNG"), QStringLiteral("Portable Network Graphics (*.png)|*.png")};
  default:
    return {QStringLiteral("BMP"), QStringLiteral("Bitmaps (*.bmp)|*.bmp|")};
  }
}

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

bool CentresItsText(TObjectType Type)
{
  return Type == TObjectType::otLabel || Type == TObjectType::otWordArt || Type == TObjectType::otFxLabel;
}

} // namespace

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

void TfrmMain::AddObjectMenuItems()
{
  QAction* RegInfo = new QAction(FObjectMenu);
  RegInfo->setObjectName(QStringLiteral("miRegInfo"));
  FObjectMenu->insertAction(FObjectMenu->actions().value(0), RegInfo);
  connect(RegInfo, &QAction::triggered, this, [this] { miRegInfoClick(RegInfoTag); });
  QAction* LabelEdit = new QAction(QStringLiteral("Edit String"), FObjectMenu);
  LabelEdit->setObjectName(QStringLiteral("miLabelEdit"));
  FObjectMenu->insertAction(FObjectMenu->actions().value(1), LabelEdit);
  connect(LabelEdit, &QAction::triggered, this, [this] { miRegInfoClick(LabelEditTag); });
  QAction* Centre = new QAction(QStringLiteral("Vertical Horizontal Center Alignment"), FObjectMenu);
  Centre->setObjectName(QStringLiteral("miLabelExtendVHCenter"));
  FObjectMenu->insertAction(FObjectMenu->actions().value(2), Centre);
  connect(Centre, &QAction::triggered, this, &TfrmMain::miLabelExtendVHCenterClick);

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

void TfrmMain::AddDesignerMenuItems()
{
  const struct {
    const char* Name;
    const char* Caption;
    QAction* Command;
  } Commands[] = {{"N4", "Save", FControls.lbtnSave}, {"N5", "Print", FControls.lbtnPrint}};
  for (const auto& Item : Commands) {
    QAction* Added = FDesignerMenu->addAction(QString::fromLatin1(Item.Caption));
    Added->setObjectName(QString::fromLatin1(Item.Name));
    connect(Added, &QAction::triggered, Item.Command, &QAction::trigger);
    connect(FDesignerMenu, &QMenu::aboutToShow, Added,
            [Added, Command = Item.Command] { Added->setEnabled(Command->isEnabled()); });
  }
  FDesignerMenu->addSeparator();
  AddRecordItems(FDesignerMenu, true);
  FDesignerMenu->addSeparator();
  AddClipFileItems(FDesignerMenu, "N10", "N11");
}

void TfrmMain::AddRecordItems(QMenu* Menu, bool OnPageMenu)
{
  // The page menu numbers its items N1 to N11 by their place.
  int PageMenuNo = 6;
  for (const TRecordItem& Item : RecordItems) {
    QAction* Record = Menu->addAction(QString::fromLatin1(Item.Caption));
    Record->setObjectName(OnPageMenu ? QStringLiteral("N%1").arg(PageMenuNo++) : QString::fromLatin1(Item.Name));
    connect(Record, &QAction::triggered, this, [this, Command = Item.Command] {
      if (QAction* Move = Action(QString::fromLatin1(Command)); Move != nullptr && FMergeSet->Active())
        Move->trigger();
    });
  }
}

void TfrmMain::AddClipFileItems(QMenu* Menu, const char* OpenName, const char* SaveName)
{
  QAction* Open = Menu->addAction(QStringLiteral("Open clip file"));
  Open->setObjectName(QString::fromLatin1(OpenName));
  connect(Open, &QAction::triggered, this, [this] { miRegInfoClick(ClipOpenTag); });
  QAction* Save = Menu->addAction(QStringLiteral("Save clip file"));
  Save->setObjectName(QString::fromLatin1(SaveName));
  connect(Save, &QAction::triggered, this, [this] { miRegInfoClick(ClipSaveTag); });
  connect(Menu, &QMenu::aboutToShow, this, [this, Open, Save] {
    const TKXDesigner* Designer = CurrentDesigner();
    Open->setEnabled(Designer != nullptr && !Designer->PropertyEditing());
    Save->setEnabled(Designer != nullptr && !Designer->SelectedObjects().empty());
  });
}

void TfrmMain::ShowObjectMenuItems()
{
  const TKXDesigner* Designer = CurrentDesigner();
  const TKXGraphic* First = FirstSelectedObject();
  const bool One = First != nullptr && Designer->SelectedObjects().size() == 1;
  QAction* RegInfo = Action(QStringLiteral("miRegInfo"));
  RegInfo->setVisible(First != nullptr);
  if (First != nullptr)
    RegInfo->setText(ObjectMenuName(*First) + QStringLiteral(" registration information"));
  Action(QStringLiteral("miLabelEdit"))->setVisible(One && First->ObjectType() == TObjectType::otLabel);
  Action(QStringLiteral("miLabelExtendVHCenter"))->setEnabled(One && CentresItsText(First->ObjectType()));
  Action(QStringLiteral("miSaveImage"))->setVisible(One && HasSavablePicture(*First));
  Action(QStringLiteral("miImageFieldImgSize"))->setVisible(One && First->ObjectType() == TObjectType::otImageData);
  const bool Editable =
      One && (First->ObjectType() == TObjectType::otImage || First->ObjectType() == TObjectType::otClipArt);
  Action(QStringLiteral("miImageEdit"))->setVisible(Editable);
  Action(QStringLiteral("miImageEdit"))->setEnabled(Editable);
  const bool Records = One && Designer->Page().DataLink().UsedDB && FollowsRecords(First->ObjectType());
  for (const TRecordItem& Item : RecordItems)
    Action(QString::fromLatin1(Item.Name))->setVisible(Records);
  if (One) {
    Action(QStringLiteral("miObject1"))->setEnabled(false);
    Action(QStringLiteral("miObject3"))->setEnabled(false);
  }
}

void TfrmMain::miRegInfoClick(int Tag)
{
  TKXDesigner* Designer = CurrentDesigner();
  if (Designer == nullptr)
    return;
  if (Tag == ClipOpenTag) {
    OpenClipFile(*Designer);
    return;
  }
  if (Tag == ClipSaveTag) {
    SaveClipFile(*Designer);
    return;
  }
  TKXGraphic* First = FirstSelectedObject();
  if (First == nullptr)
    return;
  switch (Tag) {
  case RegInfoTag:
    btnImageInfoClick();
    if (auto* Picture = dynamic_cast<TKXImage*>(First); Picture != nullptr && Picture->ImageAlign() == 0)
      FitNewPictureToLabel(*Picture);
    break;
  case LabelEditTag:
    if (First->ObjectType() == TObjectType::otLabel)
      First->ShowPropertyEditor(3);
    break;
  case ImageEditTag:
    if (auto* Picture = dynamic_cast<TKXPictureGraphic*>(First))
      EditPicture(*Designer, *Picture, false);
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
  Designer->viewport()->update();
}

void TfrmMain::OpenClipFile(TKXDesigner& Designer)
{
  const std::optional<TFileChoice> Choice = FileChooser().Choose(
      {.Owner = this, .Title = QStringLiteral("Open"), .Filter = ClipFilter, .Folder = Settings.KXMyDocumentsDir});
  if (!Choice)
    return;
  QFile File(Choice->FileName);
  if (!File.open(QIODevice::ReadOnly)) {
    ErrorBoxOwned(this, QStringLiteral("'%1' could not be opened: %2").arg(Choice->FileName, File.errorString()));
    return;
  }
  const QByteArray Word = File.read(2);
  File.close();
  const uint16_t Version = Word.size() == 2 ? qFromLittleEndian<uint16_t>(Word.constData()) : 0;
  const bool Read = Version >= CurrentClipVersion ? Designer.LoadFromClipFile(Choice->FileName, true)
                                                  : Designer.LoadCheckOldClipFile(Choice->FileName, Version);
  if (!Read)
    ShowCatalogMessage(14, this);
  ShowArrangedSelection(Designer);
}

void TfrmMain::SaveClipFile(TKXDesigner& Designer)
{
  const std::optional<TFileChoice> Choice = FileChooser().Choose({.Owner = this,
                                                                  .Title = QStringLiteral("Save"),
                                                                  .Filter = ClipFilter,
                                                                  .Folder = Settings.KXMyDocumentsDir,
                                                                  .Kind = TFileDialogKind::Save});
  if (!Choice)
    return;
  QString Target = Choice->FileName;
  if (QFileInfo(Target).suffix().isEmpty())
    Target += QStringLiteral(".clp");
  if (!Designer.SaveToClipFile(Target))
    ErrorBoxOwned(this, QStringLiteral("'%1' could not be written.").arg(Target));
}

void TfrmMain::SavePictureToFile(const TPicture& Picture)
{
  const TSaveKind Kind = SaveKindOf(Picture);
  const QString Target = AskSaveFileName(QString(), Kind.Filter, Kind.Extension, QString(), QString());
  if (Target.isEmpty())
    return;
  if (QFileInfo::exists(Target) && ShowCatalogMessage(18, this, QFileInfo(Target).fileName()) != 1)
    return;
  TFileReplacement File(Target);
  if (!File.open(QIODevice::WriteOnly) || File.write(Picture.Bytes()) != Picture.Bytes().size() || !File.Commit())
    ErrorBoxOwned(this, File.errorString());
}

void TfrmMain::ShowPictureSize(const TPicture& Picture)
{
  if (Picture.IsEmpty() || !Picture.IsDecoded()) {
    ShowCatalogMessage(77, this);
    return;
  }
  TfrmResize SizeDisplay(this);
  SizeDisplay.ShapeAsSizeDisplay(Picture.Width(), Picture.Height());
  SizeDisplay.exec();
}

void TfrmMain::miLabelExtendVHCenterClick()
{
  TKXDesigner* Designer = CurrentDesigner();
  const TKXGraphic* First = FirstSelectedObject();
  if (First == nullptr || !CentresItsText(First->ObjectType()))
    return;
  Designer->SetEqualToLabelSize(nullptr);
  FControls.btnHArCenter->trigger();
  FControls.btnVArCenter->trigger();
  ShowArrangedSelection(*Designer);
}
