#include "editors/uEditImage.h"

#include "common/uCommon.h"
#include "common/uCommonMessages.h"
#include "common/uEnglishCaptions.h"
#include "editors/KXImageOneShot.h"
#include "editors/KXImageOperations.h"
#include "editors/KXImageView.h"
#include "editors/uImageColor.h"
#include "editors/uResize.h"
#include "editors/uRotate.h"
#include "platform/FileChooser.h"
#include "platform/FileReplacement.h"
#include "platform/NavBar.h"
#include "platform/PictureLoader.h"
#include "platform/PictureWriter.h"
#include "platform/Rounding.h"
#include "platform/TabSheet.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace {

struct TCommandItem {
  const char* Name;
  const char16_t* Caption;
  int Tag;
};

struct TCommandGroup {
  const char* Name;
  const char16_t* Caption;
  std::vector<TCommandItem> Items;
};

// The command list as the user sees it; the hidden items (white balance,
// frames, the processing preview) are not offered.
const std::array<TCommandGroup, 5>& CommandGroups()
{
  static const std::array<TCommandGroup, 5> Groups{{
      {"bgFuncFunny",
       u"Fun features",
       {{"biMakeBW", u"Create black and white photo", 3},
        {"biColorChange", u"Reverse color", 4},
        {"biRedeye", u"Remove Red Eye", 5},
        {"biReturnOri", u"Revert to original image", 6}}},
      {"bgHighFunc",
       u"Select area",
       {{"biAreaNone", u"N/A", 15},
        {"biAreaRect", u"Rectangle", 16},
        {"biAreaRoundRect", u"Oval", 17},
        {"biAreaFreeLine", u"Scribble", 18},
        {"biAreaMagicTool", u"Magic tools", 19},
        {"biAreaClear", u"Dismiss selection", 20}}},
      {"bgImage",
       u"Image",
       {{"biImgVFlip", u"Flip horizontally", 26},
        {"biImgHFlip", u"Flip vertically", 27},
        {"biImgReSize", u"Size", 33},
        {"biImgCut", u"Cut", 34},
        {"biImgCopy", u"Copy", 35},
        {"biImgPaste", u"Paste", 36}}},
      {"bgColor",
       u"Color",
       {{"biColorCompare", u"Contrast", 54},
        {"biColorLight", u"Color,Chroma,Brightness,Luminance", 55},
        {"biColorRGB", u"RGB", 56},
        {"biColorEqual", u"Equalization", 57},
        {"biColorHigh", u"High speed ", 58},
        {"biColorGamma", u"Gamma", 59},
        {"biColorShape", u"Sharpness", 60}}},
      {"bgRotate",
       u"Rotation",
       {{"biRtR90", u"Rotate 90 degrees clockwise", 29},
        {"biRtW90", u"Rotate 90 degrees anticlockwise", 30},
        {"biRtR180", u"Rotate 180 degrees", 31},
        {"biRtRamdom", u"Ramdom", 32}}},
  }};
  return Groups;
}

// Steps the view's own undo keeps.
constexpr size_t MaxUndoSteps = 50;
constexpr int MinZoomPercent = 10;
constexpr int MaxZoomPercent = 250;

QString ExtensionOf(TPictureFormat Format)
{
  switch (Format) {
  case TPictureFormat::pfBitmap:
    return QStringLiteral("bmp");
  case TPictureFormat::pfIcon:
    return QStringLiteral("ico");
  case TPictureFormat::pfGIF:
    return QStringLiteral("gif");
  case TPictureFormat::pfPNG:
    return QStringLiteral("png");
  default:
    return QStringLiteral("jpg");
  }
}

// The kind a saved file is written in, by its extension; pfNone for one no
// writer of ours holds.
TPictureFormat FormatOfExtension(const QString& Extension)
{
  const QString Lower = Extension.toLower();
  if (Lower == u"bmp")
    return TPictureFormat::pfBitmap;
  if (Lower == u"ico")
    return TPictureFormat::pfIcon;
  if (Lower == u"jpg" || Lower == u"jpeg")
    return TPictureFormat::pfJPEG;
  if (Lower == u"gif")
    return TPictureFormat::pfGIF;
  if (Lower == u"png")
    return TPictureFormat::pfPNG;
  return TPictureFormat::pfNone;
}

const QString SaveFilter = QStringLiteral(
    "All (*.png;*.gif;*.jpg;*.jpeg;*.bmp;*.ico;*.wmf)|*.png;*.gif;*.jpg;*.jpeg;*.bmp;*.ico;*.wmf|Bitmaps "
    "(*.bmp)|*.bmp|JPEG Image File (*.jpg)|*.jpg|CompuServe GIF Image (*.gif)|*.gif|Icons (*.ico)|*.ico|Portable "
    "Network Graphics (*.png)|*.png|Metafiles (*.wmf)|*.wmf");

// The extension of each save filter after the first ("All"), in order.
constexpr const char* FilterExtensions[] = {"bmp", "jpg", "gif", "ico", "png", "wmf"};

// The extension a name without one gets under a filter; "All" adds none.
QString ExtensionOfFilter(int FilterIndex)
{
  if (FilterIndex < 2 || FilterIndex > static_cast<int>(std::size(FilterExtensions)) + 1)
    return {};
  return QLatin1Char('.') + QLatin1String(FilterExtensions[FilterIndex - 2]);
}

// The filter a kind's extension preselects in the save dialog.
int FilterOfExtension(const QString& Extension)
{
  for (int Index = 0; Index < static_cast<int>(std::size(FilterExtensions)); ++Index)
    if (Extension == QLatin1String(FilterExtensions[Index]))
      return Index + 2;
  return 1;
}

QPushButton* Button(QWidget* Parent, const char* Name, const QString& Caption)
{
  auto* Result = new QPushButton(Caption, Parent);
  Result->setObjectName(QString::fromLatin1(Name));
  return Result;
}

} // namespace

TfrmEditImage::TfrmEditImage(QWidget* Owner)
    : QDialog(Owner), ievCanvas(new TKXImageView), imgSrcImg(new QLabel), lstImgEdit(new QListWidget),
      pgImage(new QTabWidget)
{
  setObjectName(QStringLiteral("frmEditImage"));
  setWindowTitle(QStringLiteral(" Edit image"));
  // Esc closes the editor whichever of its parts has the focus.
  connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this, &TfrmEditImage::reject);
  ievCanvas->setObjectName(QStringLiteral("ievCanvas"));
  ievCanvas->SetTool(TSelectionTool::Rectangle);
  imgSrcImg->setObjectName(QStringLiteral("imgSrcImg"));
  imgSrcImg->setAlignment(Qt::AlignCenter);
  imgSrcImg->setMinimumSize(160, 120);
  lstImgEdit->setObjectName(QStringLiteral("lstImgEdit"));
  pgImage->setObjectName(QStringLiteral("pgImage"));
  auto* Original = new TKXTabSheet;
  Original->setObjectName(QStringLiteral("cxTabSheet1"));
  Original->SetCaption(QStringLiteral("Original image"));
  (new QVBoxLayout(Original))->addWidget(imgSrcImg);
  Original->AddTo(pgImage);
  auto* Edited = new TKXTabSheet;
  Edited->setObjectName(QStringLiteral("cxTabSheet2"));
  Edited->SetCaption(QStringLiteral("Edited contents"));
  (new QVBoxLayout(Edited))->addWidget(lstImgEdit);
  Edited->AddTo(pgImage);

  auto* Bar = new QWidget(this);
  BuildButtons(Bar);
  auto* Side = new QWidget(this);
  auto* SideColumn = new QVBoxLayout(Side);
  SideColumn->addWidget(BuildCommandList(), 1);
  SideColumn->addWidget(pgImage);
  auto* Scroller = new QScrollArea(this);
  Scroller->setWidget(ievCanvas);
  Scroller->setWidgetResizable(true);
  auto* Split = new QSplitter(this);
  Split->addWidget(Side);
  Split->addWidget(Scroller);
  Split->setStretchFactor(1, 1);
  auto* Column = new QVBoxLayout(this);
  Column->addWidget(Bar);
  Column->addWidget(Split, 1);

  if (const QScreen* Screen = QGuiApplication::primaryScreen())
    resize(Screen->availableSize() * 3 / 4);
}

QWidget* TfrmEditImage::BuildCommandList()
{
  auto* List = new QWidget;
  List->setObjectName(QStringLiteral("nbList"));
  auto* Groups = new QVBoxLayout(List);
  for (const TCommandGroup& Group : CommandGroups()) {
    auto* Header = new TKXNavBarGroup(List);
    Header->setObjectName(QString::fromLatin1(Group.Name));
    Header->SetCaption(QString::fromUtf16(Group.Caption));
    for (const TCommandItem& Item : Group.Items) {
      auto* Link = new TKXNavBarItem(QString::fromUtf16(Item.Caption), Header);
      Link->setObjectName(QString::fromLatin1(Item.Name));
      Header->AddItem(Link);
      const int Tag = Item.Tag;
      connect(Link, &QAction::triggered, this, [this, Tag, Link] {
        if (Tag <= 6)
          biShiningClick(Tag, Link->text());
        else if (Tag <= 20)
          SetSelectionTool(Tag);
        else if (Tag >= 54)
          ShowColorTool(Tag);
        else
          ApplyImageOperation(Tag);
      });
    }
    Groups->addWidget(Header);
  }
  Groups->addStretch();
  auto* Scroller = new QScrollArea;
  Scroller->setWidget(List);
  Scroller->setWidgetResizable(true);
  return Scroller;
}

void TfrmEditImage::BuildButtons(QWidget* Bar)
{
  auto* Row = new QHBoxLayout(Bar);
  btnZPlus = Button(Bar, "btnZPlus", QStringLiteral("Enlarge"));
  btnZMinus = Button(Bar, "btnZMinus", QStringLiteral("Reduce"));
  btnZToFit = Button(Bar, "btnZToFit", QStringLiteral("Adjust"));
  btnSave = Button(Bar, "btnSave", QStringLiteral("Save"));
  btnReSizing = Button(Bar, "btnReSizing", QStringLiteral("Resize"));
  btnCut = Button(Bar, "btnCut", QStringLiteral("Cut"));
  btnUndo = Button(Bar, "btnUndo", QStringLiteral("Undo"));
  btnApply = Button(Bar, "btnApply", QStringLiteral("Apply"));
  for (QPushButton* Each : {btnZPlus, btnZMinus, btnZToFit, btnSave, btnReSizing, btnCut, btnUndo, btnApply}) {
    Each->setAutoDefault(false);
    Row->addWidget(Each);
  }
  Row->addStretch();
  connect(btnZPlus, &QPushButton::clicked, this, [this] { Zoom(30); });
  connect(btnZMinus, &QPushButton::clicked, this, [this] { Zoom(-30); });
  connect(btnZToFit, &QPushButton::clicked, this, [this] { Zoom(0); });
  connect(btnSave, &QPushButton::clicked, this, &TfrmEditImage::btnSaveClick);
  connect(btnReSizing, &QPushButton::clicked, this, [this] { ApplyImageOperation(33); });
  connect(btnCut, &QPushButton::clicked, this, &TfrmEditImage::btnCutClick);
  connect(btnUndo, &QPushButton::clicked, this, &TfrmEditImage::btnUndoClick);
  connect(btnApply, &QPushButton::clicked, this, &TfrmEditImage::btnApplyClick);
}

bool TfrmEditImage::SetPicture(const TPicture& Value)
{
  if (!IsEditablePicture(Value))
    return false;
  QImage Image;
  try {
    Image = ImageOperations::Editable(FullImageOf(Value));
  } catch (const EPictureError&) {
    return false;
  }
  if (Image.isNull())
    return false;
  FOriginal = Value;
  FOriginalImage = Image;
  ImageExt = ExtensionOf(Value.Format());
  ievCanvas->SetImage(Image);
  Zoom(0);
  imgSrcImg->setPixmap(QPixmap::fromImage(
      Value.Image().scaled(imgSrcImg->minimumSize(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
  return true;
}

QStringList TfrmEditImage::History() const
{
  QStringList Lines;
  for (int Row = 0; Row < lstImgEdit->count(); ++Row)
    Lines << lstImgEdit->item(Row)->text();
  return Lines;
}

QImage TfrmEditImage::CanvasImage() const
{
  return ievCanvas->Image();
}

void TfrmEditImage::Change(const QImage& Image)
{
  if (Image.isNull())
    return;
  FSteps.push_back(ievCanvas->Image());
  if (FSteps.size() > MaxUndoSteps)
    FSteps.erase(FSteps.begin());
  ievCanvas->SetImage(Image);
  ShowZoom();
}

bool TfrmEditImage::FitsBudget(const QSize& Size)
{
  if (static_cast<qint64>(Size.width()) * Size.height() <= MaxPicturePixels)
    return true;
  WarningBoxOwned(this, QStringLiteral("The picture would be %1 x %2 pixels, more than a picture may hold.")
                            .arg(Size.width())
                            .arg(Size.height()));
  return false;
}

void TfrmEditImage::biShiningClick(int Tag, const QString& Caption)
{
  setWindowTitle(QStringLiteral("Quorvel Data - ") + Caption);
  AddUndoStep(Caption);
  const QImage Image = ievCanvas->Image();
  switch (Tag) {
  case 3:
    Change(ImageOperations::ToGray(Image));
    break;
  case 4:
    Change(ImageOperations::Negative(Image));
    break;
  case 5:
    Change(ImageOperations::RemoveRedEye(Image, ievCanvas->Selection()));
    break;
  case 6:
    ReturnToOriginal();
    break;
  default:
    break;
  }
}

void TfrmEditImage::SetSelectionTool(int Tag)
{
  static const TSelectionTool Tools[] = {TSelectionTool::None, TSelectionTool::Rectangle, TSelectionTool::Ellipse,
                                         TSelectionTool::Polygon, TSelectionTool::MagicWand};
  if (Tag == 20) {
    ievCanvas->ClearSelection();
    return;
  }
  ievCanvas->SetTool(Tools[Tag - 15]);
}

void TfrmEditImage::ApplyImageOperation(int Tag)
{
  const QImage Image = ievCanvas->Image();
  switch (Tag) {
  case 26:
    Change(Image.mirrored(true, false));
    break;
  case 27:
    Change(Image.mirrored(false, true));
    break;
  case 29:
    Change(ImageOperations::Rotate(Image, 270, true));
    break;
  case 30:
    Change(ImageOperations::Rotate(Image, 90, true));
    break;
  case 31:
    Change(ImageOperations::Rotate(Image, 180, true));
    break;
  case 32:
    RotateFreely();
    break;
  case 33:
    ResizeImage();
    break;
  case 34:
    CropToSelection();
    break;
  case 35:
    CopySelection();
    break;
  case 36:
    PasteIntoSelection();
    break;
  default:
    break;
  }
}

void TfrmEditImage::RotateFreely()
{
  TfrmRotate Dialog(this);
  SetFormFont(&Dialog, font().family(), font().pointSize());
  Dialog.SetPreviewImage(ievCanvas->Image());
  if (Dialog.exec() != QDialog::Accepted)
    return;
  const int Degrees = Dialog.Angle();
  if (FitsBudget(ImageOperations::RotatedSize(ievCanvas->Image().size(), Degrees)))
    Change(ImageOperations::Rotate(ievCanvas->Image(), Degrees, true));
}

void TfrmEditImage::ResizeImage()
{
  TfrmResize Dialog(this);
  ApplyEnglishCaptions(&Dialog);
  SetFormFont(&Dialog, font().family(), font().pointSize());
  Dialog.SetSource(ievCanvas->Image(), FormatOfExtension(ImageExt));
  Dialog.txtOriSize->setText(QString::number(Round(FOriginal.Bytes().size() / 1024.0L)));
  if (Dialog.exec() != QDialog::Accepted)
    return;
  const QSize Size(Dialog.NewWidth(), Dialog.NewHeight());
  // A box left at 0 or below has no size to resample to.
  if (Size.width() > 0 && Size.height() > 0 && FitsBudget(Size))
    Change(ImageOperations::Resample(ievCanvas->Image(), Size));
}

void TfrmEditImage::CropToSelection()
{
  if (ievCanvas->Selection().isEmpty()) {
    InfoBoxOwned(this, QStringLiteral("Please select an area."));
    return;
  }
  const QPainterPath Area = ievCanvas->Selection();
  Change(ImageOperations::Cropped(ievCanvas->Image(), Area));
}

void TfrmEditImage::CopySelection()
{
  if (ievCanvas->Selection().isEmpty())
    return;
  QApplication::clipboard()->setImage(ImageOperations::Cropped(ievCanvas->Image(), ievCanvas->Selection()));
}

void TfrmEditImage::PasteIntoSelection()
{
  const QImage Pasted = QApplication::clipboard()->image();
  if (Pasted.isNull() || ievCanvas->Selection().isEmpty())
    return;
  const QPainterPath Area = ievCanvas->Selection();
  Change(ImageOperations::Pasted(ievCanvas->Image(), Pasted, Area));
  ievCanvas->SetSelection(Area);
}

void TfrmEditImage::ShowColorTool(int Tag)
{
  TfrmImageColor Dialog(this);
  SetFormFont(&Dialog, font().family(), font().pointSize());
  Dialog.mnObjTag = Tag;
  Dialog.SetBeforeImage(ievCanvas->Image());
  if (Dialog.exec() == QDialog::Accepted)
    Change(Dialog.AfterImage());
}

void TfrmEditImage::Zoom(int StepPercent)
{
  const int Wanted = StepPercent == 0 ? 100 : FZoomPercent + StepPercent;
  FZoomPercent = std::clamp(Wanted, MinZoomPercent, MaxZoomPercent);
  ShowZoom();
}

void TfrmEditImage::ShowZoom()
{
  ievCanvas->SetZoom(FZoomPercent);
  ievCanvas->setMinimumSize(ievCanvas->Image().size() * FZoomPercent / 100);
  btnZMinus->setEnabled(FZoomPercent != MinZoomPercent);
  btnZPlus->setEnabled(FZoomPercent != MaxZoomPercent);
}

void TfrmEditImage::btnCutClick()
{
  AddUndoStep(btnCut->text());
  ApplyImageOperation(34);
  unsetCursor();
}

void TfrmEditImage::btnUndoClick()
{
  if (FSteps.empty())
    return;
  ievCanvas->SetImage(FSteps.back());
  FSteps.pop_back();
  ShowZoom();
}

void TfrmEditImage::ReturnToOriginal()
{
  ClearUndoList();
  FSteps.clear();
  ievCanvas->SetImage(FOriginalImage);
  ShowZoom();
}

void TfrmEditImage::AddUndoStep(const QString& Operation)
{
  ++UndoLevel;
  if (UndoLevel > MaxUndoLevel)
    UndoLevel = 1;
  FUndoList.append(QStringLiteral("$.%1").arg(UndoLevel, 3, 10, QLatin1Char('0')));
  while (FUndoList.size() > MaxUndoLevel)
    FUndoList.removeFirst();
  lstImgEdit->addItem(Operation.trimmed());
}

void TfrmEditImage::ClearUndoList()
{
  FUndoList.clear();
  lstImgEdit->clear();
}

void TfrmEditImage::HandBack()
{
  TPicture Edited;
  if (EditedPicture(ievCanvas->Image(), FOriginal, Edited))
    FImageFile = Edited;
  else
    FImageFile.reset();
}

void TfrmEditImage::btnApplyClick()
{
  ApplyImage = true;
  HandBack();
  isApplyBtn = true;
  accept();
}

void TfrmEditImage::reject()
{
  // A picture the user did not change has nothing to apply: it closes without a question.
  if (!isApplyBtn && ievCanvas->Image() == FOriginalImage) {
    ApplyImage = false;
    FImageFile.reset();
  } else if (!isApplyBtn) {
    ApplyImage = false;
    switch (ShowCatalogMessage(61, this)) {
    case 1:
      ApplyImage = true;
      HandBack();
      break;
    case 2:
      break;
    default:
      return;
    }
  }
  QDialog::reject();
}

void TfrmEditImage::btnSaveClick()
{
  TFileRequest Request;
  Request.Owner = this;
  Request.Title = QStringLiteral("Save Image file");
  Request.Filter = SaveFilter;
  Request.Folder = DocumentsFolder;
  Request.Kind = TFileDialogKind::Save;
  Request.FilterIndex = FilterOfExtension(ImageExt);
  const std::optional<TFileChoice> Choice = FileChooser().Choose(Request);
  if (!Choice || Choice->FileName.isEmpty())
    return;
  QString FileName = Choice->FileName;
  if (QFileInfo(FileName).suffix().isEmpty())
    FileName += ExtensionOfFilter(Choice->FilterIndex);
  if (QFile::exists(FileName) && ShowCatalogMessage(18, this, QFileInfo(FileName).fileName()) != 1)
    return;
  const QString Extension = QFileInfo(FileName).suffix();
  const TPictureFormat Format = Extension.isEmpty() ? FormatOfExtension(ImageExt) : FormatOfExtension(Extension);
  TFileReplacement File(FileName);
  if (Format == TPictureFormat::pfNone || !File.open(QIODevice::WriteOnly) ||
      !WritePicture(ievCanvas->Image(), Format, File) || !File.Commit())
    ErrorBoxOwned(this, QStringLiteral("The picture could not be saved as %1.").arg(FileName));
}
