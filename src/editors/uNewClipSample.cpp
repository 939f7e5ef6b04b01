/*
 * Runs the dialog in which the user picks clip art or sample designs from the content service and
 * gets them as unpacked local files. The opener sets mstrFormType before the dialog is shown,
 * since FormShow builds the category tree for that mode. The tree, the two combo boxes and the
 * name search all end in tvNavChange, which has ShowCategory fill the galleries. A single click
 * previews an item; a double click, the preview's OK or the ticked items on closing go through
 * GetLocalPackagePath and FetchContent, and the resulting paths collect in mmoTmp. FBusy holds off
 * input while a category loads, and a close asked for meanwhile waits in FCloseWhenIdle.
 */
#include "editors/uNewClipSample.h"

#include "common/KXLanguageResource.h"
#include "common/KXNamed.h"
#include "common/uCommon.h"
#include "common/uCommonMessages.h"
#include "common/uCommonText.h"
#include "editors/KXContentFiles.h"
#include "platform/Exceptions.h"
#include "platform/FileReplacement.h"
#include "platform/Paths.h"
#include "platform/Registry.h"
#include "platform/ZipArchive.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

// Registry key that ReadSettings and WriteSetting share; both open it with creation allowed.
const QString DesignerKey = QStringLiteral("\\Software\\Quorvel\\Vanta Mark9_ENG");
const QString ClipArtMode = QStringLiteral("clipart");
const QString SampleDesignMode = QStringLiteral("sdesign");
// CodeRole and ImageRole have the same value without clashing: CodeRole is stored on tree nodes,
// ImageRole and FileRole on gallery items.
constexpr int CodeRole = Qt::UserRole;
constexpr int ImageRole = Qt::UserRole;
constexpr int FileRole = Qt::UserRole + 1;

QString TwoLines(const char* First, const char* Second)
{
  return QString::fromUtf8(First) + QLatin1Char('\n') + QString::fromUtf8(Second);
}

QString NodeTitle(const QTreeWidgetItem* Node)
{
  return Node->text(0);
}

// A title as the sample designs' tree compares it with the stock's type name.
QString SampleTypeTitle(const QString& Title)
{
  const QString Plain = RemoveSpaces(Title);
  // FindCategoryNode passes both the wanted type name and the node titles through here, so the two
  // spellings of these names find each other.
  if (Plain == QString::fromUtf8("주소표기용라벨"))
    return QString::fromUtf8("주소용라벨");
  if (Plain == QString::fromUtf8("파일인덱스용라벨"))
    return QString::fromUtf8("화일인덱스용라벨");
  return Plain;
}

// The service names codes and addresses; a tool tip would take markup in
// them as rich text.
QString PlainToolTip(const QString& Text)
{
  return Qt::convertFromPlainText(Text, Qt::WhiteSpaceNoWrap);
}

// Counts the characters of Search that occur anywhere in Title, ignoring their order and
// respecting case. A repeated character counts each time: "aab" against "bar" scores 3.
int SearchScore(const QString& Search, const QString& Title)
{
  return static_cast<int>(std::count_if(Search.begin(), Search.end(), [&Title](QChar C) { return Title.contains(C); }));
}

} // namespace

TfrmNewClipSample::TfrmNewClipSample(QWidget* Owner) : QDialog(Owner), FService(std::make_unique<TKXContentService>())
{
  setObjectName(QStringLiteral("frmNewClipSample"));
  resize(1000, 680);
  BuildControls();
  ApplyLanguageTexts();
  // A single click waits for this timer before it previews, so that a double click within
  // ClickWindowMs can stop it and fetch the package instead.
  FClickTimer.setSingleShot(true);
  FClickTimer.setInterval(ClickWindowMs);
  connect(&FClickTimer, &QTimer::timeout, this, [this] { HandleGalleryClick(FClickedItem, false); });
}

// Builds the widgets first and connects them last, so no slot runs against a control that does not
// exist yet. FormShow later hides what the chosen mode does not use.
void TfrmNewClipSample::BuildControls()
{
  auto* Main = new QVBoxLayout(this);
  lcrTop = Named(new QWidget(this), "lcrTop");
  auto* Top = new QHBoxLayout(lcrTop);
  Top->setContentsMargins(0, 0, 0, 0);
  cbxOne = Named(new QComboBox(lcrTop), "cbxOne");
  cbxTwo = Named(new QComboBox(lcrTop), "cbxTwo");
  edtSearch = Named(new QLineEdit(lcrTop), "edtSearch");
  btnSearch = Named(new QPushButton(lcrTop), "btnSearch");
  chkCategory = Named(new QCheckBox(lcrTop), "chkCategory");
  Top->addWidget(cbxOne, 1);
  Top->addWidget(cbxTwo, 1);
  Top->addWidget(edtSearch, 1);
  Top->addWidget(btnSearch);
  Top->addWidget(chkCategory);
  Main->addWidget(lcrTop);

  auto* Body = new QHBoxLayout;
  tvNav = Named(new QTreeWidget(this), "tvNav");
  tvNav->setHeaderHidden(true);
  tvNav->setEditTriggers(QAbstractItemView::NoEditTriggers);
  tvNav->setMaximumWidth(260);
  Body->addWidget(tvNav);

  FRightSide = new QStackedWidget(this);
  litEmpty = Named(new QWidget(FRightSide), "litEmpty");
  auto* Empty = new QVBoxLayout(litEmpty);
  pnEmpty = Named(new QLabel(litEmpty), "pnEmpty");
  pnEmpty->setAlignment(Qt::AlignCenter);
  pgTotal = Named(new QProgressBar(litEmpty), "pgTotal");
  pgTotal->hide();
  Empty->addStretch(1);
  Empty->addWidget(pnEmpty);
  Empty->addWidget(pgTotal, 0, Qt::AlignHCenter);
  Empty->addStretch(1);
  sbxView = Named(new QScrollArea(FRightSide), "sbxView");
  sbxView->setWidgetResizable(true);
  // Made without a parent; setWidget below hands it to sbxView, which then owns it. imgPreview is
  // passed to sbxPreview in the same way.
  gclView = Named(new QWidget, "gclView");
  auto* Groups = new QVBoxLayout(gclView);
  lblBestGroup = Named(new QLabel(QStringLiteral("Best Contents"), gclView), "lblBestGroup");
  gclBest = Named(new QListWidget(gclView), "gclBest");
  lblItemsGroup = Named(new QLabel(gclView), "lblItemsGroup");
  // The content service names the groups.
  lblItemsGroup->setTextFormat(Qt::PlainText);
  gclItems = Named(new QListWidget(gclView), "gclItems");
  for (QListWidget* Group : {gclBest, gclItems}) {
    Group->setViewMode(QListView::IconMode);
    Group->setResizeMode(QListView::Adjust);
    Group->setMovement(QListView::Static);
    Group->setSelectionMode(QAbstractItemView::SingleSelection);
    // The tree keeps the focus; the gallery only shows.
    Group->setFocusPolicy(Qt::NoFocus);
    connect(Group, &QListWidget::itemClicked, this, &TfrmNewClipSample::ItemClicked);
    connect(Group, &QListWidget::itemDoubleClicked, this, &TfrmNewClipSample::ItemDoubleClicked);
    // itemChanged also fires when code changes an item, not just the user. Code that alters many
    // items at once therefore blocks the list's signals, or ItemChecked would run for each change.
    connect(Group, &QListWidget::itemChanged, this, &TfrmNewClipSample::ItemChecked);
  }
  Groups->addWidget(lblBestGroup);
  Groups->addWidget(gclBest);
  Groups->addWidget(lblItemsGroup);
  Groups->addWidget(gclItems, 1);
  sbxView->setWidget(gclView);
  FRightSide->addWidget(litEmpty);
  FRightSide->addWidget(sbxView);
  Body->addWidget(FRightSide, 1);
  Main->addLayout(Body, 1);

  auto* Bottom = new QHBoxLayout;
  chkDirectOK = Named(new QCheckBox(this), "chkDirectOK");
  chkMultiClip = Named(new QCheckBox(this), "chkMultiClip");
  edtMultiClipCnt = Named(new QLineEdit(this), "edtMultiClipCnt");
  edtMultiClipCnt->setReadOnly(true);
  edtMultiClipCnt->setAlignment(Qt::AlignCenter);
  edtMultiClipCnt->setMaximumWidth(90);
  edtMultiClipCnt->hide();
  lblInfo1 = Named(new QLabel(this), "lblInfo1");
  lblInfo2 = Named(new QLabel(this), "lblInfo2");
  btnOK = Named(new QPushButton(this), "btnOK");
  btnCancel = Named(new QPushButton(this), "btnCancel");
  Bottom->addWidget(chkDirectOK);
  Bottom->addWidget(chkMultiClip);
  Bottom->addWidget(edtMultiClipCnt);
  Bottom->addWidget(lblInfo1);
  Bottom->addWidget(lblInfo2);
  Bottom->addStretch(1);
  Bottom->addWidget(btnOK);
  Bottom->addWidget(btnCancel);
  Main->addLayout(Bottom);

  // The preview belongs to no layout of the dialog. It lies over the other controls, so
  // HandleGalleryClick and resizeEvent must set its geometry by hand, and the filled background
  // keeps the controls below from showing through.
  pnlPreview = Named(new QWidget(this), "pnlPreview");
  pnlPreview->setAutoFillBackground(true);
  auto* Preview = new QVBoxLayout(pnlPreview);
  sbxPreview = Named(new QScrollArea(pnlPreview), "sbxPreview");
  sbxPreview->setAlignment(Qt::AlignCenter);
  imgPreview = Named(new QLabel, "imgPreview");
  // With scaled contents the label stretches its pixmap to its own size, so ZoomPreview zooms
  // simply by resizing the label.
  imgPreview->setScaledContents(true);
  sbxPreview->setWidget(imgPreview);
  Preview->addWidget(sbxPreview, 1);
  auto* PreviewButtons = new QHBoxLayout;
  edtImgZipURL = Named(new QLineEdit(pnlPreview), "edtImgZipURL");
  edtImgZipURL->setReadOnly(true);
  btnImgZoomIn = Named(new QPushButton(QStringLiteral("+"), pnlPreview), "btnImgZoomIn");
  btnImgZoomOut = Named(new QPushButton(QStringLiteral("-"), pnlPreview), "btnImgZoomOut");
  btnImgZoomHelp = Named(new QToolButton(pnlPreview), "btnImgZoomHelp");
  btnImgZoomHelp->setText(QStringLiteral("?"));
  btnImgZoomHelp->setPopupMode(QToolButton::InstantPopup);
  auto* Help = new QMenu(btnImgZoomHelp);
  for (const char* Line : {"[ Description of shortcut keys to zoom in and out of the preview ]",
                           "Zoom in on preview image   (mouse wheel ▲)", "Zoom out on preview image  (mouse wheel ▼)",
                           "If the preview image is full on the current screen,",
                           "If you want to zoom in more, click the zoom in button or ",
                           "operate the mouse wheel on the image in the center of the screen."})
    Help->addAction(QString::fromUtf8(Line))->setToolTip(QString::fromUtf8(Line));
  btnImgZoomHelp->setMenu(Help);
  btnImgOK = Named(new QPushButton(pnlPreview), "btnImgOK");
  btnImgClose = Named(new QPushButton(pnlPreview), "btnImgClose");
  PreviewButtons->addWidget(edtImgZipURL, 1);
  PreviewButtons->addWidget(btnImgZoomIn);
  PreviewButtons->addWidget(btnImgZoomOut);
  PreviewButtons->addWidget(btnImgZoomHelp);
  PreviewButtons->addWidget(btnImgOK);
  PreviewButtons->addWidget(btnImgClose);
  Preview->addLayout(PreviewButtons);
  pnlPreview->hide();

  connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  // The numbers are the cases of PreviewBtnsClick and must change together with them.
  const std::pair<QPushButton*, int> PreviewButtonTags[] = {
      {btnImgOK, 1}, {btnImgClose, 2}, {btnImgZoomIn, 3}, {btnImgZoomOut, 4}};
  for (const auto& [Button, Tag] : PreviewButtonTags)
    connect(Button, &QPushButton::clicked, this, [this, Tag = Tag] { PreviewBtnsClick(Tag); });
  // The numbers are the cases of chkBoxesClick, which ReadSettings also calls directly with 1 and
  // 3.
  const std::pair<QCheckBox*, int> CheckTags[] = {{chkDirectOK, 1}, {chkMultiClip, 2}, {chkCategory, 3}};
  for (const auto& [Box, Tag] : CheckTags)
    connect(Box, &QCheckBox::toggled, this, [this, Tag = Tag] { chkBoxesClick(Tag); });
  connect(tvNav, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* Node) { tvNavChange(Node); });
  // This signal also fires when the box is cleared or gets its first entry. Code that refills a
  // combo box blocks it, or a half-filled list would start loading a category.
  connect(cbxOne, &QComboBox::currentIndexChanged, this, [this] { cbxPropertiesChange(1); });
  connect(cbxTwo, &QComboBox::currentIndexChanged, this, [this] { cbxPropertiesChange(2); });
  connect(btnSearch, &QPushButton::clicked, this, &TfrmNewClipSample::btnSearchClick);
  connect(edtSearch, &QLineEdit::returnPressed, btnSearch, &QPushButton::click);
  // The search field and its button appear once chkCategory is ticked; see case 3 of
  // chkBoxesClick.
  edtSearch->hide();
  btnSearch->hide();
  // Only once every control the filter looks at exists.
  for (QObject* Watched :
       std::initializer_list<QObject*>{gclBest->viewport(), gclItems->viewport(), imgPreview, sbxPreview->viewport()})
    Watched->installEventFilter(this);
}

// Sets the starting texts only. SetBusy and ShowEmpty rewrite pnEmpty as loading goes on, and
// chkBoxesClick rewrites lblInfo1 and lblInfo2 to suit the mode.
void TfrmNewClipSample::ApplyLanguageTexts()
{
  pnEmpty->setText(LanguageText(291));
  btnSearch->setText(LanguageText(295));
  chkDirectOK->setText(LanguageText(296));
  chkMultiClip->setText(LanguageText(297));
  lblInfo1->setText(LanguageText(298));
  lblInfo2->setText(LanguageText(299));
  chkCategory->setText(LanguageText(300));
  btnOK->setText(LanguageText(301));
  btnImgOK->setText(LanguageText(301));
  btnCancel->setText(LanguageText(70));
  btnImgClose->setText(LanguageText(304));
  btnImgZoomIn->setToolTip(QString::fromUtf8("Zoom in on preview image (mouse wheel △)"));
  btnImgZoomOut->setToolTip(QString::fromUtf8("Zoom out on preview image (mouse wheel ▽)"));
}

void TfrmNewClipSample::showEvent(QShowEvent* Event)
{
  QDialog::showEvent(Event);
  // exchange returns the old value, so only the first showing starts the load. The zero timer lets
  // FormShow run from the event loop instead of inside the show event, as it sends requests and
  // may open message boxes.
  if (!std::exchange(FShown, true))
    QTimer::singleShot(0, this, &TfrmNewClipSample::FormShow);
}

// Loads the tree, opens the first category and then reads the settings. A failure on the way sets
// mbRestErr, which skips the steps after it, but each path still ends in Finish so that the
// controls come back.
void TfrmNewClipSample::FormShow()
{
  const bool ClipArt = mstrFormType == ClipArtMode;
  SetBusy(true);
  const auto Finish = [this] {
    SetBusy(false);
    FLoaded = true;
  };
  if (!ClipArt && mstrFormType != SampleDesignMode) {
    WarningBoxOwned(this, QStringLiteral("FormType ERROR!"));
    Finish();
    return;
  }
  FService->SetFormType(mstrFormType);
  if (!CheckInternetConnection()) {
    WarningBoxOwned(this, QStringLiteral("Please use after internet connection"));
    ShowEmpty(LanguageText(291));
    Finish();
    return;
  }
  const int Side = ClipArt ? 198 : 132;
  for (QListWidget* Group : {gclBest, gclItems}) {
    Group->setIconSize(QSize(Side, Side));
    Group->setSpacing(ClipArt ? 8 : 7);
  }
  lcrTop->setVisible(ClipArt);
  chkMultiClip->setVisible(ClipArt);
  LoadCategoryTree();
  if (!mbRestErr) {
    const QString Product = DocumentsFolder() + QStringLiteral("/Quorvel/VantaMark9_ENG/");
    if (ClipArt) {
      mstrDir = Product + QStringLiteral("ClipArt/");
      // Must come before the first category is opened, because tvNavChange ignores calls while
      // FBusy is set.
      SetBusy(false);
      if (cbxOne->count() > 0) {
        // The signal is blocked and cbxPropertiesChange called by hand below. The first entry is
        // usually current already, so setting index 0 would raise no signal and load nothing.
        const QSignalBlocker Blocker(cbxOne);
        cbxOne->setCurrentIndex(0);
      }
      cbxPropertiesChange(1);
    } else {
      mstrDir = Product + QStringLiteral("Template/");
      SetBusy(false);
      // Opens the design type of the label the opener named. Without a match FindCategoryNode
      // gives the first top-level node, and null only when the tree is empty.
      if (QTreeWidgetItem* Node = FindCategoryNode(mstrLabelName, mstrTypeName))
        tvNavChange(Node);
    }
  }
  // Asked a second time because opening the first category may have failed in the meantime and set
  // mbRestErr through RestError.
  if (!mbRestErr)
    ReadSettings();
  Finish();
}

// Fills the tree and cbxOne from one request, in the same order, with each node keeping its
// service code under CodeRole. On failure the tree stays empty and mbRestErr is set.
void TfrmNewClipSample::LoadCategoryTree()
{
  tvNav->clear();
  QFont Font = tvNav->font();
  Font.setPointSize(11);
  tvNav->setFont(Font);
  const std::optional<QList<TKXContentCategory>> Categories = FService->Categories();
  if (!Categories) {
    // When the user is closing the window, the request was ended by done, so no error is shown for
    // it.
    if (!FCloseWhenIdle)
      RestError(FService->Error());
    mbRestErr = true;
    return;
  }
  const bool ClipArt = mstrFormType == ClipArtMode;
  // A sample design's type is found by its own name, which the clip-art
  // table of names does not know.
  const auto Title = [ClipArt](const QString& Sent) {
    // Clip art takes the translation even when it is empty; a sample design with an empty
    // translation keeps the name as sent.
    const QString English = TranslateCategoryName(Sent);
    return ClipArt || !English.isEmpty() ? English : Sent;
  };
  // The first addItem makes that entry current and would otherwise call cbxPropertiesChange while
  // the tree is still being built.
  const QSignalBlocker Blocker(cbxOne);
  cbxOne->clear();
  for (const TKXContentCategory& Category : *Categories) {
    auto* Top = new QTreeWidgetItem(tvNav, {Title(Category.Title)});
    Top->setData(0, CodeRole, Category.Code);
    Top->setToolTip(0, PlainToolTip(Category.Code));
    cbxOne->addItem(NodeTitle(Top));
    for (const TKXContentCategory& Sub : Category.Children) {
      auto* Child = new QTreeWidgetItem(Top, {ClipArt ? TranslateCategoryName(Sub.Title) : Sub.Title.toUpper()});
      Child->setData(0, CodeRole, Sub.Code);
      Child->setToolTip(0, PlainToolTip(Sub.Code));
    }
  }
}

// Sets mbRestErr as well as telling the user, so FormShow stops after it. ShowCategory clears the
// flag at its next successful request. An empty Reason leaves out the last paragraph.
void TfrmNewClipSample::RestError(const QString& Reason)
{
  mbRestErr = true;
  WarningBoxOwned(
      this, TwoLines("No Internet connection, or the server has an error.", "Please try again in a few minutes.") +
                (Reason.isEmpty() ? QString() : QStringLiteral("\n\n") + Reason));
}

// Loads the stored choices into the check boxes, first writing the defaults where a value is
// absent: immediate use on (1), category search off (0). If the key cannot be opened, the boxes
// stay as they are.
void TfrmNewClipSample::ReadSettings()
{
  const bool ClipArt = mstrFormType == ClipArtMode;
  FImmKeyName = ClipArt ? QStringLiteral("ImmediateClipArt") : QStringLiteral("ImmediateSampleDesign");
  FCategorySearchName = ClipArt ? QStringLiteral("CategorySearchClipart") : QString();
  TRegistry Registry;
  if (!Registry.OpenKey(DesignerKey, true))
    return;
  if (!Registry.ValueExists(FImmKeyName))
    Registry.WriteInteger(FImmKeyName, 1);
  if (ClipArt && !Registry.ValueExists(FCategorySearchName))
    Registry.WriteInteger(FCategorySearchName, 0);
  // While this is set WriteSetting does nothing, so putting the stored values into the boxes does
  // not write them straight back.
  mbFirstReg = true;
  chkDirectOK->setChecked(Registry.ReadInteger(FImmKeyName) != 0);
  // Called by hand because setChecked raises toggled only when the state changes; a stored value
  // equal to the current one would otherwise leave the OK button and the texts unadjusted.
  chkBoxesClick(1);
  if (ClipArt) {
    chkCategory->setChecked(Registry.ReadInteger(FCategorySearchName) != 0);
    chkBoxesClick(3);
  }
  mbFirstReg = false;
}

void TfrmNewClipSample::WriteSetting(const QString& Name, bool Value) const
{
  // The name is empty for the category search of sample designs, which have no such setting.
  if (mbFirstReg || Name.isEmpty())
    return;
  TRegistry Registry;
  if (Registry.OpenKey(DesignerKey, true))
    Registry.WriteInteger(Name, Value ? 1 : 0);
}

// Locks or frees the controls around a load. Going busy also brings up the empty page with its
// waiting text; the caller picks the page to show afterwards.
void TfrmNewClipSample::SetBusy(bool Busy)
{
  FBusy = Busy;
  for (QWidget* Control : std::initializer_list<QWidget*>{tvNav, btnOK, btnCancel, chkDirectOK, chkMultiClip,
                                                          chkCategory, cbxOne, cbxTwo, edtSearch, btnSearch})
    Control->setEnabled(!Busy);
  if (Busy) {
    pnEmpty->setText(LanguageText(294));
    FRightSide->setCurrentWidget(litEmpty);
  } else {
    pgTotal->hide();
    // Carries out a close that done put off. It goes through the event loop, so the method that
    // was loading can return before the window closes.
    if (FCloseWhenIdle)
      QTimer::singleShot(0, this, [this] { done(*FCloseWhenIdle); });
  }
}

// Both lists are emptied too, so GalleryItems finds nothing left over from the category shown
// before.
void TfrmNewClipSample::ShowEmpty(const QString& Text)
{
  gclBest->clear();
  gclItems->clear();
  pnEmpty->setText(Text);
  FRightSide->setCurrentWidget(litEmpty);
}

// Handles OK, Cancel and the window's close. During a load it only remembers the result and aborts
// the request; SetBusy(false) then calls it again with that result, this time with FBusy off.
void TfrmNewClipSample::done(int Result)
{
  // A request under way ends first; the window closes when it has.
  if (FBusy) {
    FCloseWhenIdle = Result;
    FService->Abort();
    return;
  }
  FClickTimer.stop();
  // Several ticked clip arts are fetched here, at the moment of accepting. In the other modes
  // HandleGalleryClick or PreviewBtnsClick has already put the one file into mmoTmp before
  // pressing OK.
  if (Result == QDialog::Accepted && mstrFormType == ClipArtMode && chkMultiClip->isChecked()) {
    mmoTmp.clear();
    for (QListWidgetItem* Item : GalleryItems()) {
      if (Item->checkState() != Qt::Checked)
        continue;
      const QString Target = GetLocalPackagePath(ItemPackage(Item));
      if (Target.isEmpty())
        continue;
      // Asks nothing: a file unpacked earlier is reused. An item that cannot be fetched is left
      // out, after FetchContent has reported why, and the others still go through.
      const QString Found = FetchContent(Target, false, ItemPackage(Item));
      if (!Found.isEmpty())
        mmoTmp << Found;
    }
  }
  QDialog::done(Result);
}

// The common way into a category, for the tree, the combo boxes, the search and FormShow. It
// selects the node, loads its items and then brings the combo boxes into line. Null nodes and
// calls during a load are ignored.
void TfrmNewClipSample::tvNavChange(QTreeWidgetItem* Node)
{
  if (Node == nullptr || FBusy)
    return;
  sbxView->verticalScrollBar()->setValue(0);
  // Drops a file fetched earlier, so that the result cannot come from a category the user has
  // left.
  mmoTmp.clear();
  {
    // Without the block setCurrentItem would raise currentItemChanged and enter this method a
    // second time.
    const QSignalBlocker Blocker(tvNav);
    tvNav->setCurrentItem(Node);
  }
  tvNav->setFocus();
  QTreeWidgetItem* Parent = Node->parent();
  if (Parent != nullptr) {
    ShowCategory(Parent->data(0, CodeRole).toString(), NodeTitle(Parent), NodeTitle(Node),
                 Node->data(0, CodeRole).toString());
  } else {
    Node->setExpanded(true);
    ShowCategory(Node->data(0, CodeRole).toString(), NodeTitle(Node), QString(), QString());
  }
  if (mstrFormType == ClipArtMode) {
    // Keeps cbxPropertiesChange from navigating while the boxes merely follow the tree; otherwise
    // it would call back into tvNavChange.
    mbNavFlag = true;
    cbxOne->setCurrentText(NodeTitle(Parent ? Parent : Node));
    // Called by hand since setCurrentText raises no signal when cbxOne already shows this title.
    // cbxTwo must hold this category's entries before the next line can choose one.
    cbxPropertiesChange(1);
    cbxTwo->setCurrentText(Parent ? NodeTitle(Node) : QStringLiteral("All"));
    mbNavFlag = false;
  }
  // FillGroup replaced the items with its list's signals blocked, so ItemChecked did not refresh
  // the counter.
  if (chkMultiClip->isChecked())
    ShowCheckedCount();
}

// Requests one category and fills both galleries. An empty Code2 means the whole top-level
// category. Each way out switches busy off, and the gallery page comes up only at the very end,
// once its pictures are in.
void TfrmNewClipSample::ShowCategory(const QString& Code1, const QString& Title1, const QString& Title2,
                                     const QString& Code2)
{
  SetBusy(true);
  const std::optional<TKXContentItems> Items = FService->Items(Code1, Code2);
  if (!Items) {
    ShowEmpty(LanguageText(291));
    if (!FCloseWhenIdle)
      RestError(FService->Error());
    SetBusy(false);
    return;
  }
  mbRestErr = false;
  const bool Nothing = Items->Best.isEmpty() && Items->All.isEmpty();
  // A sample design needs a subcategory: a type on its own shows text 293, asking nothing more of
  // the service, while a category without items shows text 292.
  if (Nothing || (mstrFormType == SampleDesignMode && Code2.isEmpty())) {
    SetBusy(false);
    ShowEmpty(LanguageText(Nothing ? 292 : 293));
    return;
  }
  // The thumbnails are cached by top-level code alone, so a subcategory reuses the pictures
  // already fetched for its parent.
  const QString CacheFolder =
      mstrDir +
      (mstrFormType == SampleDesignMode ? QStringLiteral("_pre_template/") : QStringLiteral("_pre_clipart/")) +
      SafeFolderName(Code1);
  QDir().mkpath(CacheFolder);
  // FillGroup reports indexes from 0, so 40 items give the range 0 to 39 and the last one fills
  // the bar. One item gives 0 to 0, which QProgressBar draws as a busy indicator.
  pgTotal->setRange(0, std::max(0, static_cast<int>(Items->All.size()) - 1));
  pgTotal->setValue(0);
  pgTotal->show();
  lblItemsGroup->setText(Title2.isEmpty() ? Title1 : Title1 + QStringLiteral(": ") + Title2);
  // The best items are cut off at MaxBestItems and leave the bar alone, as its range counts the
  // full list.
  FillGroup(gclBest, Items->Best, MaxBestItems, CacheFolder, false);
  FillGroup(gclItems, Items->All, static_cast<int>(Items->All.size()), CacheFolder, true);
  lblBestGroup->setVisible(gclBest->count() > 0);
  gclBest->setVisible(gclBest->count() > 0);
  pnEmpty->clear();
  SetBusy(false);
  if (!FCloseWhenIdle)
    FRightSide->setCurrentWidget(sbxView);
}

// Replaces a gallery's items, fetching each picture in turn. FCloseWhenIdle is tested on each
// pass, so a close asked for during a fetch ends the loop early. An item without a usable picture
// stays in the list, just without an icon.
void TfrmNewClipSample::FillGroup(QListWidget* Group, const QList<TKXContentItem>& Items, int Limit,
                                  const QString& CacheFolder, bool Progress)
{
  // Setting data, flags and check states raises itemChanged, which would have ItemChecked recount
  // the gallery for each item.
  const QSignalBlocker Blocker(Group);
  Group->clear();
  const bool Checkable = chkMultiClip->isChecked() && mstrFormType == ClipArtMode;
  for (int Index = 0; Index < Items.size() && Index < Limit && !FCloseWhenIdle; ++Index) {
    const TKXContentItem& Content = Items.at(Index);
    auto* Item = new QListWidgetItem(Group);
    Item->setData(ImageRole, Content.ImageUrl);
    Item->setData(FileRole, Content.FileUrl);
    Item->setToolTip(PlainToolTip(Content.FileUrl));
    if (Checkable) {
      Item->setFlags(Item->flags() | Qt::ItemIsUserCheckable);
      Item->setCheckState(Qt::Unchecked);
    }
    const QImage Picture = Thumbnail(Content.ImageUrl, CacheFolder);
    if (!Picture.isNull())
      Item->setIcon(QIcon(QPixmap::fromImage(Picture)));
    if (Progress)
      pgTotal->setValue(Index);
  }
}

// Gives the picture from the cache folder if a file of that name is there, otherwise from the
// service. A null image means the address gives no usable name, or the picture could not be
// fetched or read.
QImage TfrmNewClipSample::Thumbnail(const QString& Address, const QString& CacheFolder)
{
  const QString Name = SafeNameFromAddress(Address);
  if (Name.isEmpty())
    return QImage();
  const QString File = CacheFolder + QLatin1Char('/') + Name;
  if (QFileInfo::exists(File))
    return QImage(File);
  const THttpResult Answer = FService->FetchPicture(Address);
  QImage Picture;
  // Decoded before it is stored, so an answer that is no picture never reaches the cache.
  if (!Answer.Success || !Picture.loadFromData(Answer.Body))
    return QImage();
  // A thumbnail the disk has no room for is fetched again next time.
  ReplaceFileContent(File, Answer.Body);
  return Picture;
}

// Best items come first, then the full list, each in row order. In multi-select mode this is also
// the order of the files in mmoTmp.
QList<QListWidgetItem*> TfrmNewClipSample::GalleryItems() const
{
  QList<QListWidgetItem*> Items;
  for (const QListWidget* Group : {gclBest, gclItems})
    for (int Row = 0; Row < Group->count(); ++Row)
      Items << Group->item(Row);
  return Items;
}

QString TfrmNewClipSample::ItemPackage(const QListWidgetItem* Item) const
{
  return Item ? Item->data(FileRole).toString() : QString();
}

void TfrmNewClipSample::ItemClicked(QListWidgetItem* Item)
{
  if (FBusy || Item == nullptr)
    return;
  if (mstrFormType == ClipArtMode && chkMultiClip->isChecked()) {
    // Raises itemChanged, so ItemChecked applies the limit and refreshes the counter.
    Item->setCheckState(Item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    return;
  }
  // The release that ends a double click is reported as one more click. This swallows it, or the
  // timer would open a preview over the item just fetched.
  if (std::exchange(FIgnoreClick, false))
    return;
  FClickedItem = Item;
  FClickTimer.start();
}

void TfrmNewClipSample::ItemDoubleClicked(QListWidgetItem* Item)
{
  if (FBusy || (mstrFormType == ClipArtMode && chkMultiClip->isChecked()))
    return;
  // The list reports a double click only when both presses were on this
  // item; its first click previews nothing.
  FClickTimer.stop();
  // Set before the fetch, which may open message boxes, so the mark is in place whenever the
  // closing click arrives. The next plain press in a gallery clears it; see eventFilter.
  FIgnoreClick = true;
  HandleGalleryClick(Item, true);
}

// Keeps the number of ticked items at MaxMultiSelect or below. The count already includes this
// item, so one tick beyond the limit is taken back, with signals blocked to keep this method from
// being entered again.
void TfrmNewClipSample::ItemChecked(QListWidgetItem* Item)
{
  if (Item->checkState() == Qt::Checked && CheckedCount() > MaxMultiSelect) {
    const QSignalBlocker Blocker(Item->listWidget());
    Item->setCheckState(Qt::Unchecked);
  }
  ShowCheckedCount();
}

int TfrmNewClipSample::CheckedCount() const
{
  const QList<QListWidgetItem*> Items = GalleryItems();
  // An item that never got a check state reads as unchecked, so the count is 0 outside
  // multi-select mode.
  return static_cast<int>(std::count_if(Items.begin(), Items.end(),
                                        [](const QListWidgetItem* I) { return I->checkState() == Qt::Checked; }));
}

void TfrmNewClipSample::ShowCheckedCount()
{
  edtMultiClipCnt->setText(QStringLiteral("[ %1 / %2 ]").arg(CheckedCount()).arg(MaxMultiSelect));
}

// Does the work of both clicks: a single one, coming from the timer, opens the preview; a double
// one fetches the package and either accepts the dialog at once or waits for OK.
void TfrmNewClipSample::HandleGalleryClick(QListWidgetItem* Item, bool Double)
{
  FClickedItem = nullptr;
  if (Item == nullptr || FBusy)
    return;
  if (!Double) {
    imgPreview->clear();
    // The read-only field also carries the address to the preview's OK button, which reads it back
    // in PreviewBtnsClick.
    edtImgZipURL->setText(ItemPackage(Item));
    if (!LoadPreviewPicture(Item->data(ImageRole).toString()))
      return;
    pnlPreview->setGeometry(rect());
    pnlPreview->show();
    pnlPreview->raise();
    // Comes after the panel has its size and is visible, since centring measures the viewport.
    CenterPreview();
    tvNav->setFocus();
    return;
  }
  const QString Target = GetLocalPackagePath(ItemPackage(Item));
  if (Target.isEmpty())
    return;
  mmoTmp.clear();
  const bool Immediately = chkDirectOK->isChecked();
  // With immediate use on, nothing is asked and an existing file is taken as it is. Otherwise the
  // user may choose to download it again.
  const QString Found = FetchContent(Target, !Immediately, ItemPackage(Item));
  if (Found.isEmpty())
    return;
  mmoTmp << Found;
  // click works on a hidden button too, and chkBoxesClick hides btnOK while immediate use is on.
  if (Immediately)
    btnOK->click();
  else
    tvNav->setFocus();
}

// Fetches the picture anew and shows it at its natural size, which is kept as the base for
// zooming. On failure the user is told, with the service's reason only if the request itself
// failed, and the panel is not opened.
bool TfrmNewClipSample::LoadPreviewPicture(const QString& Address)
{
  const THttpResult Answer = FService->FetchPicture(Address);
  QImage Picture;
  if (!Answer.Success || !Picture.loadFromData(Answer.Body)) {
    ErrorBoxOwned(this, QStringLiteral("CAN NOT OPEN THIS IMAGE") +
                            (Answer.Success ? QString() : QStringLiteral("\n") + Answer.Reason));
    return false;
  }
  FPreview = Picture;
  mnPreviewHeight = Picture.height();
  mnPreviewWidth = Picture.width();
  imgPreview->setPixmap(QPixmap::fromImage(Picture));
  imgPreview->resize(Picture.size());
  return true;
}

void TfrmNewClipSample::PreviewBtnsClick(int Tag)
{
  switch (Tag) {
  case 1: {
    const QString Target = GetLocalPackagePath(edtImgZipURL->text());
    if (Target.isEmpty())
      return;
    mmoTmp.clear();
    // Never asks about downloading again; a file unpacked earlier is used. If nothing could be
    // fetched, the preview stays open.
    const QString Found = FetchContent(Target, false, edtImgZipURL->text());
    if (Found.isEmpty())
      return;
    mmoTmp << Found;
    btnOK->click();
    return;
  }
  case 2:
    pnlPreview->hide();
    imgPreview->clear();
    FPreview = QImage();
    // Sizes of -1 make ZoomPreview return at once until another picture is loaded.
    mnPreviewHeight = mnPreviewWidth = -1;
    tvNav->setFocus();
    return;
  case 3:
    ZoomPreview(1);
    return;
  case 4:
    ZoomPreview(-1);
    return;
  default:
    return;
  }
}

// Moves each side by an eighth of its natural length per step, held between half and three times
// that length. A picture of 800 by 600 goes to 900 by 675 in one step up; it can reach 400 by 300
// going down and 2400 by 1800 going up.
void TfrmNewClipSample::ZoomPreview(int Steps)
{
  if (mnPreviewHeight <= 0 || mnPreviewWidth <= 0)
    return;
  const auto Zoomed = [Steps](int Current, int Natural) {
    const int Step = static_cast<int>(std::lround(Natural / 8.0));
    return std::clamp(Current + Steps * Step, static_cast<int>(std::lround(Natural / 2.0)), 3 * Natural);
  };
  imgPreview->resize(Zoomed(imgPreview->width(), mnPreviewWidth), Zoomed(imgPreview->height(), mnPreviewHeight));
  // The scroll positions go back to the start first, because CenterPreview places the label by
  // plain viewport coordinates.
  sbxPreview->horizontalScrollBar()->setValue(0);
  sbxPreview->verticalScrollBar()->setValue(0);
  CenterPreview();
}

// Centres the label in the viewport: 800 wide in 900 starts at 50. A larger one would start at a
// negative place, so it is held at 0 and the scroll bars reach the rest.
void TfrmNewClipSample::CenterPreview()
{
  const QSize Box = sbxPreview->viewport()->size();
  imgPreview->move(std::max(0, static_cast<int>(std::lround((Box.width() - imgPreview->width()) / 2.0))),
                   std::max(0, static_cast<int>(std::lround((Box.height() - imgPreview->height()) / 2.0))));
}

void TfrmNewClipSample::resizeEvent(QResizeEvent* Event)
{
  QDialog::resizeEvent(Event);
  // No layout resizes the preview panel, so while it is open it has to follow the window here.
  if (pnlPreview->isVisible()) {
    pnlPreview->setGeometry(rect());
    CenterPreview();
  }
}

bool TfrmNewClipSample::eventFilter(QObject* Watched, QEvent* Event)
{
  // A new press starts a new click, so a mark left from an earlier double click must not swallow
  // it. The second press of a double click is a separate event type and does not clear it. The
  // event still goes on to the list.
  if (Event->type() == QEvent::MouseButtonPress && (Watched == gclBest->viewport() || Watched == gclItems->viewport()))
    FIgnoreClick = false;
  if (Watched == imgPreview && Event->type() == QEvent::Wheel) {
    ZoomPreview(static_cast<QWheelEvent*>(Event)->angleDelta().y() > 0 ? 1 : -1);
    // Consumed, or the scroll area would scroll as well as zoom.
    return true;
  }
  // A click on the picture or around it closes the preview.
  if ((Watched == imgPreview || Watched == sbxPreview->viewport()) && Event->type() == QEvent::MouseButtonRelease) {
    PreviewBtnsClick(2);
    return true;
  }
  return QDialog::eventFilter(Watched, Event);
}

// Builds the place for a package from the selected node: for plain names, Birds under Animals
// gives Animals/Birds/ below mstrDir, and Animals itself gives Animals/All/. The folder is created
// on the way. Empty means no node, no usable name or no folder, and callers then skip the item.
QString TfrmNewClipSample::GetLocalPackagePath(const QString& Address) const
{
  const QTreeWidgetItem* Node = tvNav->currentItem();
  if (Node == nullptr)
    return QString();
  const QString Name = SafeNameFromAddress(Address);
  if (Name.isEmpty())
    return QString();
  const QTreeWidgetItem* Parent = Node->parent();
  const QString Folder = Parent ? mstrDir + SafeFolderName(NodeTitle(Parent)) + QLatin1Char('/') +
                                      SafeFolderName(NodeTitle(Node)) + QLatin1Char('/')
                                : mstrDir + SafeFolderName(NodeTitle(Node)) + QStringLiteral("/All/");
  if (!QDir().mkpath(Folder))
    return QString();
  return Folder + Name;
}

// The files that count as the content of a package. FetchContent returns the first that exists, so
// a .kvf is preferred to a .kvt.
QStringList TfrmNewClipSample::CandidateFiles(const QString& Folder, const QString& Base) const
{
  if (mstrFormType == ClipArtMode)
    return {Folder + Base + QStringLiteral(".wmf")};
  return {Folder + Base + QStringLiteral(".kvf"), Folder + Base + QStringLiteral(".kvt")};
}

// Returns the path of the unpacked content, downloading the package if needed, or an empty string
// after telling the user what failed. Ask allows the question about downloading again and the
// closing messages; without it success is silent.
QString TfrmNewClipSample::FetchContent(const QString& TargetFile, bool Ask, const QString& Address)
{
  const QFileInfo Target(TargetFile);
  const QString Folder = Target.absolutePath() + QLatin1Char('/');
  // Everything up to the first dot: both b01.zip and b01.v2.zip give b01. The content inside must
  // bear this same name.
  const QString Base = Target.fileName().section(QLatin1Char('.'), 0, 0);
  QDir().mkpath(Folder);
  const auto Existing = [this, &Folder, &Base] {
    for (const QString& Candidate : CandidateFiles(Folder, Base))
      if (QFileInfo::exists(Candidate))
        return Candidate;
    return QString();
  };
  QString Found = Existing();
  // The question comes up only when a file is already there and Ask is set; with nothing on disk
  // the download starts unasked.
  const bool Download =
      Found.isEmpty() ||
      (Ask && QuestionBoxOwned(this, TwoLines("There is already a downloaded file.", "Do you want to re-download?")));
  if (Download) {
    const THttpResult Answer = FService->DownloadPackage(Address, TargetFile);
    // Tested before the general failure so that a disk problem is not reported as a connection
    // problem.
    if (Answer.NotStored) {
      ErrorBoxOwned(this, QStringLiteral("Cannot write \"%1\".\n\n%2").arg(TargetFile, Answer.Reason));
      return QString();
    }
    if (!Answer.Success) {
      WarningBoxOwned(
          this, TwoLines("No Internet connection, or the server has an error.", "Please try again in a few minutes.") +
                    QStringLiteral("\n\n") + Answer.Reason);
      return QString();
    }
    // Only a package that holds what it was fetched for is unpacked where
    // the user keeps it; a refused one leaves nothing there.
    bool Holds = false;
    try {
      Holds = PackageHolds(TargetFile, Base);
      if (Holds)
        UnzipToFolder(Folder, TargetFile);
    } catch (const EZipError& Error) {
      QFile::remove(TargetFile);
      ErrorBoxOwned(this, Error.Message());
      return QString();
    }
    // The archive is only a means of transport: it goes whether or not it held the content, and
    // the unpacked files remain.
    QFile::remove(TargetFile);
    if (!Holds) {
      WarningBoxOwned(this, QStringLiteral("The package \"%1\" holds no %2 file.")
                                .arg(Target.fileName(), mstrFormType == ClipArtMode ? QStringLiteral("clip-art")
                                                                                    : QStringLiteral("design")));
      return QString();
    }
    if (Ask)
      InfoBoxOwned(this, TwoLines("Download completed successfully.", "Please press the Apply button at the bottom."));
  } else if (Ask) {
    InfoBoxOwned(this, TwoLines("Load complete.", "Please press the Apply button at the bottom."));
  }
  // Looks again after a first download, as the earlier search found nothing. After a repeated
  // download the path found before is still the answer.
  return Found.isEmpty() ? Existing() : Found;
}

// Unpacks the archive into a temporary folder and looks for a candidate file at its top level: for
// clip art, b01.zip must hold b01.wmf. The folder is deleted when Staging goes out of scope.
bool TfrmNewClipSample::PackageHolds(const QString& Archive, const QString& Base) const
{
  const QTemporaryDir Staging;
  if (!Staging.isValid())
    throw EZipTargetError(QStringLiteral("No folder to look into \"%1\" can be made.").arg(Archive));
  UnzipArchive(Archive, Staging.path(), TFileReplacement::TDurability::WorkingCopy);
  const QStringList Candidates = CandidateFiles(Staging.path() + QLatin1Char('/'), Base);
  return std::any_of(Candidates.cbegin(), Candidates.cend(),
                     [](const QString& File) { return QFileInfo::exists(File); });
}

// Brings the controls into line with a check box. It runs on a toggle and is also called directly,
// so it reads the box's present state instead of relying on a change.
void TfrmNewClipSample::chkBoxesClick(int Tag)
{
  switch (Tag) {
  case 1: {
    const bool Immediately = chkDirectOK->isChecked();
    // Immediate use needs no OK button, but ticked items are applied through it, so multi-select
    // keeps it visible.
    btnOK->setVisible(!Immediately || chkMultiClip->isChecked());
    lblInfo1->setText(LanguageText(298));
    lblInfo2->setText(Immediately ? LanguageText(299) + QStringLiteral(" & ") + LanguageText(301) : LanguageText(299));
    WriteSetting(FImmKeyName, Immediately);
    return;
  }
  case 2: {
    const bool Multi = chkMultiClip->isChecked();
    chkDirectOK->setEnabled(!Multi);
    edtMultiClipCnt->setVisible(Multi);
    QFont Info = lblInfo2->font();
    Info.setBold(Multi);
    Info.setPointSize(Multi ? 9 : 10);
    lblInfo2->setFont(Info);
    for (QListWidgetItem* Item : GalleryItems()) {
      // Every item changes here; one counter refresh afterwards replaces a recount per item.
      const QSignalBlocker Blocker(Item->listWidget());
      if (Multi) {
        Item->setFlags(Item->flags() | Qt::ItemIsUserCheckable);
        Item->setCheckState(Qt::Unchecked);
      } else {
        Item->setFlags(Item->flags() & ~Qt::ItemIsUserCheckable);
        // Clearing the flag only stops the user from changing the tick. The check state itself
        // must go too, since a list draws the box for as long as that value is present.
        Item->setData(Qt::CheckStateRole, QVariant());
      }
    }
    if (Multi) {
      ShowCheckedCount();
      btnOK->show();
      lblInfo1->setText(LanguageText(302));
      lblInfo2->setText(LanguageText(303));
    } else {
      edtMultiClipCnt->clear();
      // Restores the button and the texts that multi-select replaced, according to the
      // immediate-use setting.
      chkBoxesClick(1);
    }
    return;
  }
  case 3: {
    const bool Search = chkCategory->isChecked();
    cbxOne->setEnabled(!Search);
    cbxTwo->setEnabled(!Search);
    edtSearch->setVisible(Search);
    btnSearch->setVisible(Search);
    WriteSetting(FCategorySearchName, Search);
    return;
  }
  default:
    return;
  }
}

// Finds a node by names compared without spaces: the top-level title must match exactly, a child's
// title may differ in case. If nothing matches, the result is the first top-level node, or null
// for an empty tree.
QTreeWidgetItem* TfrmNewClipSample::FindCategoryNode(const QString& ChildName, const QString& ParentName) const
{
  const bool Sample = mstrFormType == SampleDesignMode;
  const QString Parent = Sample ? SampleTypeTitle(ParentName) : RemoveSpaces(ParentName);
  const QString Child = RemoveSpaces(ChildName);
  const auto Title = [Sample](const QTreeWidgetItem* Node) {
    return Sample ? SampleTypeTitle(NodeTitle(Node)) : RemoveSpaces(NodeTitle(Node));
  };
  for (int Top = 0; Top < tvNav->topLevelItemCount(); ++Top) {
    QTreeWidgetItem* Node = tvNav->topLevelItem(Top);
    if (Title(Node) != Parent)
      continue;
    // For clip art an empty child name stands for the whole category, as chosen with "All".
    if (!Sample && Child.isEmpty())
      return Node;
    for (int Sub = 0; Sub < Node->childCount(); ++Sub)
      if (Title(Node->child(Sub)).compare(Child, Qt::CaseInsensitive) == 0)
        return Node->child(Sub);
  }
  return tvNav->topLevelItem(0);
}

// Goes through the whole tree, children included, and opens the node whose title shares the most
// characters with the text typed. With no shared character at all the user is asked to try again.
void TfrmNewClipSample::btnSearchClick()
{
  const QString Search = RemoveSpaces(edtSearch->text());
  if (Search.isEmpty()) {
    InfoBoxOwned(this, QStringLiteral("Please enter the category name you want to search for!"));
    return;
  }
  QTreeWidgetItem* Best = nullptr;
  int BestScore = 0;
  for (QTreeWidgetItemIterator It(tvNav); *It; ++It) {
    const QString Title = RemoveSpaces(NodeTitle(*It));
    const int Score = SearchScore(Search, Title);
    // Equal scores go to the shorter title: "an" scores 2 for both Animals and Plants, and Plants
    // wins. The test for a score above 0 also keeps Best from being read while it is still null.
    if (Score > BestScore || (Score == BestScore && Score > 0 && Title.size() < RemoveSpaces(NodeTitle(Best)).size())) {
      Best = *It;
      BestScore = Score;
    }
  }
  if (Best == nullptr) {
    InfoBoxOwned(this, TwoLines("The category name you searched for could not be found.", "Please enter again"));
    return;
  }
  tvNavChange(Best->parent() ? FindCategoryNode(NodeTitle(Best).toUpper(), NodeTitle(Best->parent()))
                             : FindCategoryNode(QString(), NodeTitle(Best)));
}

// Tag 1 means the first box changed, so the second is refilled and set to "All"; Tag 2 means the
// second changed. Both then open the category the two boxes name.
void TfrmNewClipSample::cbxPropertiesChange(int Tag)
{
  if (Tag == 1) {
    // Emptying and refilling cbxTwo would otherwise raise its signal and load a category before
    // the list is complete.
    const QSignalBlocker Blocker(cbxTwo);
    cbxTwo->clear();
    const QString Chosen = RemoveSpaces(cbxOne->currentText());
    for (int Top = 0; Top < tvNav->topLevelItemCount(); ++Top) {
      const QTreeWidgetItem* Node = tvNav->topLevelItem(Top);
      if (RemoveSpaces(NodeTitle(Node)) != Chosen)
        continue;
      cbxTwo->addItem(QStringLiteral("All"));
      for (int Sub = 0; Sub < Node->childCount(); ++Sub)
        cbxTwo->addItem(NodeTitle(Node->child(Sub)));
      break;
    }
    // While tvNavChange is setting the boxes, only the refill is wanted; it picks the entry itself
    // afterwards.
    if (mbNavFlag || cbxTwo->count() == 0)
      return;
    cbxTwo->setCurrentIndex(0);
  }
  if (mbNavFlag || cbxOne->currentIndex() < 0 || cbxTwo->currentIndex() < 0)
    return;
  // "All" becomes an empty name, for which FindCategoryNode returns the top-level node. Upper case
  // does no harm, as child titles are compared without regard to case.
  const QString Sub = cbxTwo->currentText() == QStringLiteral("All") ? QString() : cbxTwo->currentText().toUpper();
  tvNavChange(FindCategoryNode(Sub, cbxOne->currentText()));
}
