/*
 * Lets the user pick a clip-art picture from a local catalogue and unpacks it into a folder of its
 * category. FormShow finds the folders and opens the catalogue, or falls back to a notice page. A
 * click in the tree sets the category codes, ShowLocalCategory reads the matching records, and
 * FillPage shows them a page at a time. A download button copies the record's package and puts its
 * path in edt3, which btn3Click replaces with the path of the unpacked metafile. FRecNo is a
 * cursor into FRecords shared by paging and downloading, so the paging buttons set it anew before
 * they fill a page.
 */
#include "editors/UClipart.h"

#include "common/uCommonMessages.h"
#include "editors/KXClipArtCodes.h"
#include "platform/Exceptions.h"
#include "platform/Paths.h"
#include "platform/PictureLoader.h"
#include "platform/ZipArchive.h"
#include "platform/db/DbError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// These two captions belong to the codes "family" and "bath" that ShowLocalCategory falls back to;
// change them together.
const QString DefaultCategory = QStringLiteral("가정");
const QString DefaultSubcategory = QStringLiteral("목욕용품및청소도구");
const QString DownloadCaption = QStringLiteral("다운로드");
constexpr int ThumbnailSidePx = 96;

QString WithoutSpaces(QString Text)
{
  return Text.remove(QLatin1Char(' '));
}

// The metafile a package unpacks to: the package's path with only its last
// extension changed, so a folder or name holding "zip" is kept as it is.
QString MetafileOfPackage(const QString& Package)
{
  const QString Suffix = QFileInfo(Package).suffix();
  if (Suffix.isEmpty())
    return Package + QStringLiteral(".wmf");
  // The dot stays in the kept part: "zip/rose.zip" has 12 characters and a suffix of 3, so
  // "zip/rose." is kept and the result is "zip/rose.wmf".
  return Package.left(Package.size() - Suffix.size()) + QStringLiteral("wmf");
}

QLabel* NewThumbnail(QWidget* Parent, const QString& Name)
{
  auto* Image = new QLabel(Parent);
  Image->setObjectName(Name);
  Image->setFixedSize(ThumbnailSidePx, ThumbnailSidePx);
  Image->setAlignment(Qt::AlignCenter);
  Image->hide();
  return Image;
}

// Tag holds the idx of the record the button fetches; 0 means none, and ExecPrevOrDown ignores it.
QPushButton* NewDownloadButton(QWidget* Parent, const QString& Name)
{
  auto* Button = new QPushButton(DownloadCaption, Parent);
  Button->setObjectName(Name);
  Button->setProperty("Tag", 0);
  Button->hide();
  return Button;
}

// Pads to two digits, so "img" and 3 give "img03".
QString Numbered(const char* Prefix, int Number)
{
  return QString::fromLatin1(Prefix) + QStringLiteral("%1").arg(Number, 2, 10, QLatin1Char('0'));
}

} // namespace

TfrmClipArt::TfrmClipArt(QWidget* Owner) : QDialog(Owner)
{
  setObjectName(QStringLiteral("frmClipArt"));
  tv1 = new QTreeWidget(this);
  tv1->setObjectName(QStringLiteral("tv1"));
  tv1->setHeaderHidden(true);
  tv1->setFixedWidth(200);
  BuildTree();
  connect(tv1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* Node) { tv1Click(Node); });

  // These boxes are never shown and serve as state: edt1 holds the category, edt2 the subcategory,
  // and edt3 the path of the package or, after OK, of the metafile.
  edt1 = new QLineEdit(this);
  edt2 = new QLineEdit(this);
  edt3 = new QLineEdit(this);
  for (auto [Box, Name] : {std::pair{edt1, "edt1"}, {edt2, "edt2"}, {edt3, "edt3"}}) {
    Box->setObjectName(QString::fromLatin1(Name));
    Box->hide();
  }

  pgcPages = new QStackedWidget(this);
  tsWeb = new QWidget(pgcPages);
  lblWeb = new QLabel(tsWeb);
  lblWeb->setObjectName(QStringLiteral("lblWeb"));
  lblWeb->setAlignment(Qt::AlignCenter);
  lblWeb->setWordWrap(true);
  (new QVBoxLayout(tsWeb))->addWidget(lblWeb);
  pgcPages->addWidget(tsWeb);

  tsLocal = new QWidget(pgcPages);
  auto* LocalLayout = new QVBoxLayout(tsLocal);
  cxLabel3 = new QLabel(tsLocal);
  cxLabel3->setObjectName(QStringLiteral("cxLabel3"));
  LocalLayout->addWidget(cxLabel3);
  auto* BestGrid = new QGridLayout;
  for (int i = 0; i < BestCount; ++i) {
    imgBest[i] = NewThumbnail(tsLocal, Numbered("imgBest", i + 1));
    btnPrevDown[i] = NewDownloadButton(tsLocal, Numbered("btnPrevDown", i + 1));
    BestGrid->addWidget(imgBest[i], 0, i);
    BestGrid->addWidget(btnPrevDown[i], 1, i);
  }
  LocalLayout->addLayout(BestGrid);
  auto* PageGrid = new QGridLayout;
  for (int i = 0; i < PageSize; ++i) {
    img[i] = NewThumbnail(tsLocal, Numbered("img", i + 1));
    btnDown[i] = NewDownloadButton(tsLocal, Numbered("btnDown", i + 1));
    // Each line of pictures takes two grid rows, the buttons going under their pictures. If
    // BestCount were 5, slot 7 would be in row 2, column 2, with its button in row 3.
    PageGrid->addWidget(img[i], (i / BestCount) * 2, i % BestCount);
    PageGrid->addWidget(btnDown[i], (i / BestCount) * 2 + 1, i % BestCount);
  }
  LocalLayout->addLayout(PageGrid);
  btnPrevPage = new QPushButton(QStringLiteral("이전"), tsLocal);
  btnPrevPage->setObjectName(QStringLiteral("btnPrevPage"));
  btnNextPage = new QPushButton(QStringLiteral("다음"), tsLocal);
  btnNextPage->setObjectName(QStringLiteral("btnNextPage"));
  auto* Paging = new QHBoxLayout;
  Paging->addStretch();
  Paging->addWidget(btnPrevPage);
  Paging->addWidget(btnNextPage);
  Paging->addStretch();
  LocalLayout->addLayout(Paging);
  pgcPages->addWidget(tsLocal);
  connect(btnPrevPage, &QPushButton::clicked, this, [this] { btnPrevPageClick(); });
  connect(btnNextPage, &QPushButton::clicked, this, [this] { btnNextPageClick(); });
  // Must follow the creation of all the buttons. The caption tells the download buttons from the
  // two paging buttons, and Tag is read at the click, so refilling a page needs no new connection.
  for (QPushButton* Button : tsLocal->findChildren<QPushButton*>()) {
    if (Button->text() == DownloadCaption)
      connect(Button, &QPushButton::clicked, this, [this, Button] { ExecPrevOrDown(Button->property("Tag").toInt()); });
  }

  pnl9 = new QWidget(this);
  pnl9->setObjectName(QStringLiteral("pnl9"));
  auto* PanelLayout = new QGridLayout(pnl9);
  PanelLayout->addWidget(new QLabel(QStringLiteral(" 파일을 내려받고 있습니다. 잠시만 기다려주세요."), pnl9), 0, 0);
  btn4 = new QPushButton(QStringLiteral("X"), pnl9);
  btn4->setObjectName(QStringLiteral("btn4"));
  PanelLayout->addWidget(btn4, 0, 1);
  lbl2 = new QLabel(pnl9);
  lbl2->setObjectName(QStringLiteral("lbl2"));
  PanelLayout->addWidget(lbl2, 1, 0, 1, 2);
  ProgressBar2 = new QProgressBar(pnl9);
  ProgressBar2->setObjectName(QStringLiteral("ProgressBar2"));
  PanelLayout->addWidget(ProgressBar2, 2, 0, 1, 2);
  pnl9->hide();
  // Hides the panel and nothing more; a copy is not stopped by it.
  connect(btn4, &QPushButton::clicked, pnl9, &QWidget::hide);

  btn3 = new QPushButton(QStringLiteral("확인"), this);
  btn3->setObjectName(QStringLiteral("btn3"));
  btn2 = new QPushButton(QStringLiteral("취소"), this);
  btn2->setObjectName(QStringLiteral("btn2"));
  connect(btn3, &QPushButton::clicked, this, [this] { btn3Click(); });
  connect(btn2, &QPushButton::clicked, this, &QDialog::reject);

  auto* Body = new QHBoxLayout;
  Body->addWidget(tv1);
  auto* Right = new QVBoxLayout;
  Right->addWidget(pgcPages);
  Right->addWidget(pnl9);
  Body->addLayout(Right);
  auto* Buttons = new QHBoxLayout;
  Buttons->addStretch();
  Buttons->addWidget(btn3);
  Buttons->addWidget(btn2);
  auto* Layout = new QVBoxLayout(this);
  Layout->addLayout(Body);
  Layout->addLayout(Buttons);
}

// Builds exactly two levels, which tv1Click relies on when it takes a node's parent as its
// category.
void TfrmClipArt::BuildTree()
{
  for (const TClipArtCategory& Category : ClipArtCategories()) {
    auto* Node = new QTreeWidgetItem(tv1, {Category.Text.toString()});
    for (const TClipArtSubcategory& Sub : Category.Subcategories)
      new QTreeWidgetItem(Node, {Sub.Text.toString()});
  }
}

// Returns false only when opening the catalogue raises a database error, and exec then gives
// Rejected. A catalogue that merely does not open still shows the dialog, with the notice page.
bool TfrmClipArt::FormShow()
{
  FShown = true;
  mnCurrCnt = 0;
  mnDspMode = 0;
  mnBNack = 0;
  mnDgtVer = 0;
  CdirCode = QString(GetCode_3).remove(QLatin1Char('-'));
  edt2->setText(CdirCode);
  // Selecting a node from code emits no itemClicked, so tv1Click does not run and the first list
  // is loaded at the end of this method.
  SelectInitialNode(CdirCode);

  FFolders = ClipArtFoldersFor(QCoreApplication::applicationName(), DocumentsFolder());
  ClipArtBaseDir = FFolders.BaseDir;
  // Without a base folder the pictures can still be browsed, but ExecPrevOrDown does nothing.
  if (!ClipArtBaseDir.isEmpty())
    QDir().mkpath(ClipArtBaseDir);
  if (!mbLocalClipArt) {
    ShowWebPage();
    return true;
  }
  pgcPages->setCurrentWidget(tsLocal);
  mstrClipArtDir = FFolders.LocalDir;
  mstrMDBDir = FFolders.Catalogue;
  try {
    FCatalogueOpen = FCatalogue.Open(mstrMDBDir, this);
  } catch (const EDatabaseError& Error) {
    ErrorBoxOwned(this, Error.Message());
    return false;
  }
  if (!FCatalogueOpen) {
    InfoBoxOwned(this, QStringLiteral("클립아트 불러오는데 실패 하였습니다. 온라인으로 실행합니다."));
    ShowWebPage();
    return true;
  }
  // Empty codes make ShowLocalCategory start with its default category, whichever node was
  // selected above.
  GetCode_1.clear();
  GetCode_2.clear();
  ShowLocalCategory();
  return true;
}

// The setup runs before the first showing only; a later exec shows the dialog as it was left.
int TfrmClipArt::exec()
{
  if (!FShown && !FormShow())
    return QDialog::Rejected;
  return QDialog::exec();
}

// OK, Cancel and closing the window all end here. An mnBNack that is still 0 becomes 2, and
// another value is kept.
void TfrmClipArt::done(int Result)
{
  if (mnBNack == 0)
    mnBNack = 2;
  QDialog::done(Result);
}

// Takes the first match in tree order, ignoring case, so a category comes before its own
// subcategories. Without a match the selection stays as it is.
void TfrmClipArt::SelectInitialNode(const QString& Text)
{
  for (QTreeWidgetItemIterator It(tv1); *It; ++It) {
    if ((*It)->text(0).toUpper() == Text.toUpper()) {
      tv1->setCurrentItem(*It);
      tv1->setFocus();
      return;
    }
  }
}

// Needs FFolders filled, as the notice names the catalogue path.
void TfrmClipArt::ShowWebPage()
{
  // No web pages are shown here: the window only says what is missing.
  edt1->setText(DefaultCategory);
  edt2->setText(DefaultSubcategory);
  lblWeb->setText(QStringLiteral("'") + FFolders.Catalogue + QStringLiteral("' 파일이 없습니다."));
  pgcPages->setCurrentWidget(tsWeb);
}

void TfrmClipArt::tv1Click(QTreeWidgetItem* Node)
{
  if (Node == nullptr)
    return;
  // For a click on a category itself, edt1 and edt2 both get its name, and the last argument of
  // ClipArtCodesOf tells the two cases apart.
  QTreeWidgetItem* Category = Node->parent() ? Node->parent() : Node;
  edt1->setText(Category->text(0));
  edt2->setText(Node->text(0));
  CdirCode = Node->text(0);
  const TClipArtCodes Codes = ClipArtCodesOf(edt1->text(), edt2->text(), Node->parent() == nullptr);
  GetCode_1 = Codes.Code1;
  GetCode_2 = Codes.Code2;
  // Without a catalogue the click still updates the names and codes, but the notice page stays.
  if (FCatalogueOpen)
    ShowLocalCategory();
}

void TfrmClipArt::ShowLocalCategory()
{
  // Underscores are taken out of a copy for the query; GetCode_1 keeps them.
  QString Code1 = QString(GetCode_1).remove(QLatin1Char('_'));
  if (Code1.isEmpty()) {
    Code1 = QStringLiteral("family");
    edt1->setText(DefaultCategory);
  }
  QString Code2 = GetCode_2;
  if (Code2.isEmpty()) {
    Code2 = QStringLiteral("bath");
    edt2->setText(DefaultSubcategory);
  }
  cxLabel3->setText(edt1->text() + QStringLiteral(" < ") + edt2->text());

  std::vector<TClipArtRecord> Best;
  // Emptied before the queries, so that a failed one cannot leave the previous category's pictures
  // on the page.
  FRecords.clear();
  try {
    Best = FCatalogue.BestRecords(Code1, Code2);
    FRecords = FCatalogue.Records(Code1, Code2);
  } catch (const EDatabaseError& Error) {
    ErrorBoxOwned(this, Error.Message());
  }
  for (int i = 0; i < BestCount; ++i) {
    imgBest[i]->clear();
    imgBest[i]->hide();
    btnPrevDown[i]->setProperty("Tag", 0);
    btnPrevDown[i]->hide();
    if (i >= static_cast<int>(Best.size()))
      continue;
    ShowThumbnail(imgBest[i], Best[i].ThumbnailName);
    // The download looks this idx up in FRecords, so a best picture can be fetched only if the
    // category's own list holds it too.
    btnPrevDown[i]->setProperty("Tag", Best[i].idx);
    imgBest[i]->show();
    btnPrevDown[i]->show();
  }

  mnTotalCnt = static_cast<int>(FRecords.size());
  lbCount.clear();
  // lbCount gets the idx of the first record of every page after the first. If PageSize were 10,
  // 25 records would give the idx of FRecords[10] and FRecords[20]: two entries for three pages.
  for (int First = PageSize; First < mnTotalCnt; First += PageSize)
    lbCount.append(FRecords[First].idx);
  btnNextPage->setEnabled(!lbCount.isEmpty());
  FRecNo = 0;
  btnPrevPage->setEnabled(false);
  mnStartNo = 0;
  FillPage();
}

// Shows records from FRecNo on and leaves it just past the last one shown, so the caller must set
// it first. On a short last page the remaining slots are hidden and their tags set to 0.
void TfrmClipArt::FillPage()
{
  for (int i = 0; i < PageSize; ++i) {
    img[i]->clear();
    btnDown[i]->setProperty("Tag", 0);
    const bool Filled = FRecNo < FRecords.size();
    if (Filled) {
      ShowThumbnail(img[i], FRecords[FRecNo].ThumbnailName);
      btnDown[i]->setProperty("Tag", FRecords[FRecNo].idx);
      ++FRecNo;
    }
    img[i]->setVisible(Filled);
    btnDown[i]->setVisible(Filled);
  }
}

// Callers clear the label first, so returning early leaves an empty slot and not the previous
// picture.
void TfrmClipArt::ShowThumbnail(QLabel* Image, const QString& ThumbnailName) const
{
  const QString File = ConfinedPath(mstrClipArtDir, PathFromStored(ThumbnailName));
  if (File.isEmpty() || !QFileInfo(File).isFile())
    return;
  try {
    const TPicture Picture = LoadPictureFile(File);
    // The longer side becomes 96 pixels and the proportions stay: 200 x 100 is shown as 96 x 48.
    Image->setPixmap(QPixmap::fromImage(
        Picture.Image().scaled(ThumbnailSidePx, ThumbnailSidePx, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
  } catch (const EPictureError&) {
    // A damaged thumbnail leaves its slot empty; the picture can still be taken.
  }
}

// Searches the current category only; if idx is not found, FRecNo stays where it was.
bool TfrmClipArt::MoveTo(int idx)
{
  const auto Found =
      std::find_if(FRecords.begin(), FRecords.end(), [idx](const TClipArtRecord& Record) { return Record.idx == idx; });
  if (Found == FRecords.end())
    return false;
  FRecNo = static_cast<size_t>(Found - FRecords.begin());
  return true;
}

void TfrmClipArt::btnNextPageClick()
{
  ++mnStartNo;
  if (mnStartNo >= lbCount.size())
    btnNextPage->setEnabled(false);
  btnPrevPage->setEnabled(true);
  // mnStartNo counts pages from 0, and page n starts at entry n - 1. With two entries, the first
  // click reads entry 0; the second reads entry 1 and has already disabled the button. The range
  // test must come first, as it guards the index.
  if (mnStartNo > lbCount.size() || !MoveTo(lbCount[mnStartNo - 1]))
    return;
  FillPage();
}

void TfrmClipArt::btnPrevPageClick()
{
  mnStartNo = std::max(0, mnStartNo - 1);
  btnNextPage->setEnabled(mnStartNo < lbCount.size());
  // The first page has no entry in lbCount, so it is reached by setting FRecNo to 0 directly.
  if (mnStartNo > 0) {
    MoveTo(lbCount[mnStartNo - 1]);
  } else {
    FRecNo = 0;
    btnPrevPage->setEnabled(false);
  }
  FillPage();
}

// Creates the folder as well as naming it. The names are appended directly, so ClipArtBaseDir has
// to end with a separator.
QString TfrmClipArt::CategoryFolder() const
{
  const QString Folder =
      ClipArtBaseDir + WithoutSpaces(edt1->text()) + QLatin1Char('/') + WithoutSpaces(edt2->text()) + QLatin1Char('/');
  QDir().mkpath(Folder);
  return Folder;
}

void TfrmClipArt::ExecPrevOrDown(int Tag)
{
  // MoveTo comes last because it moves FRecNo, which then points at the clicked record for the
  // lines below.
  if (Tag == 0 || ClipArtBaseDir.isEmpty() || !MoveTo(Tag))
    return;
  const QString ContentsName = PathFromStored(FRecords[FRecNo].ContentsName);
  pnl9->show();
  // The bar moves through the fixed marks 0, 5 and 10; it does not measure the bytes copied.
  ProgressBar2->setRange(0, 10);
  ProgressBar2->setValue(0);
  const QString Package = ConfinedPath(CategoryFolder(), ContentsName);
  const QString Source = ConfinedPath(mstrClipArtDir, ContentsName);
  if (!Package.isEmpty() && !Source.isEmpty()) {
    // The stored name may contain folders of its own, which must exist before the copy.
    QDir().mkpath(QFileInfo(Package).path());
    dLocalPath = Package;
    mstrWMFFileName = MetafileOfPackage(Package);
    edt3->setText(dLocalPath);
    ProgressBar2->setValue(5);
    // Copied without asking, over an earlier copy; a failed copy leaves the
    // package missing, which OK then reports.
    if (QFileInfo(Source) != QFileInfo(Package)) {
      // QFile::copy does not overwrite, so the earlier copy has to go first. The test above keeps
      // this from deleting the source when both paths are the same file.
      QFile::remove(Package);
      QFile::copy(Source, Package);
    }
  }
  ProgressBar2->setValue(10);
  pnl9->hide();
}

// The dialog is accepted on every path, so the caller must look at edt3: it holds the metafile's
// path after unpacking and is empty when nothing was downloaded or the archive failed.
void TfrmClipArt::btn3Click()
{
  const QString Package = edt3->text();
  if (Package.isEmpty()) {
    InfoBoxOwned(this, QStringLiteral("클립아트 다운로드 후 사용해 주세요"));
  } else {
    try {
      UnzipArchive(Package, QFileInfo(Package).absolutePath());
      // The path is worked out from the package's name, not from the archive's entries, so the
      // metafile inside has to bear the same name.
      edt3->setText(MetafileOfPackage(Package));
      // Reached only after unpacking succeeded; an archive that fails stays on disk.
      QFile::remove(Package);
    } catch (const EZipError& Error) {
      ErrorBoxOwned(this, Error.Message());
      edt3->clear();
    }
  }
  accept();
}
