/*
 * Runs a postal-code lookup window with two search pages that share one result table. The parcel
 * page queries the data module's database, while the road page posts a form to a web script and
 * parses the reply. Each page keeps its hits in its own list, so changing the tab redraws the
 * table from that list without a new search. The table's current row is the index into the visible
 * page's list, from which the opener or the clipboard gets its text. The last page and search kind
 * are read from the registry at the first show and written back on closing.
 */
#include "datamerge/uZipCode.h"

#include "common/KXNamed.h"
#include "common/UDataManagement.h"
#include "common/uCommonMessages.h"
#include "datamerge/KXPostalServices.h"
#include "platform/Registry.h"
#include "platform/db/DbError.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString SettingsKey = QStringLiteral("\\Software\\Quorvel\\Vanta Mark9");
const QString PageValue = QStringLiteral("ZipCodeGubun");
// One value serves both pages: it holds an index into cbSTATE when the stored page is the road
// page, and into cbGubun otherwise, so it can only be read together with PageValue.
const QString KindValue = QStringLiteral("ZipCodeSearchGubun");
const QString RoadPlaceholder = QStringLiteral("도로명 입력");
const QString NumberPlaceholder = QStringLiteral("번지 입력");
// First entry of cbSi, standing for no choice; the input check and cbSiChange compare against this
// text.
const QString NoDistrict = QStringLiteral("구군시");
// Lies outside the search kinds 0 to 3, so it can never equal the index of a kind.
constexpr int AlwaysShown = 100;
// These numbers are both the order in which the tabs are added and the values stored in the
// registry, so reordering the tabs changes what a stored page means.
constexpr int ParcelPage = 0;
constexpr int RoadPage = 1;

// The parent owns the box and deletes it. The placeholder is only a prompt and is not part of
// text(), so an untouched field reads as empty.
QLineEdit* Edit(const char* Name, QWidget* Parent, const QString& Placeholder = QString())
{
  auto* Box = new QLineEdit(Parent);
  Box->setObjectName(QLatin1String(Name));
  Box->setPlaceholderText(Placeholder);
  return Box;
}

// Filling an empty combo selects item 0; this happens before the caller connects any signal, so no
// change handler runs during the build.
QComboBox* Combo(const char* Name, QWidget* Parent, const QStringList& Items)
{
  auto* Box = new QComboBox(Parent);
  Box->setObjectName(QLatin1String(Name));
  Box->addItems(Items);
  return Box;
}

} // namespace

TfrmZipCode::TfrmZipCode(TfrmDM& DataModule, QWidget* Owner) : QDialog(Owner), FDM(DataModule)
{
  setObjectName(QStringLiteral("frmZipCode"));
  setWindowTitle(QStringLiteral("우편번호 검색"));
  auto* Layout = new QVBoxLayout(this);
  pgc1 = Named(new QTabWidget(this), "pgc1");
  tsJi = BuildParcelPage();
  tsDo = BuildRoadPage();
  pgc1->addTab(tsJi, QStringLiteral("지번명 우편번호 검색"));
  pgc1->addTab(tsDo, QStringLiteral("도로명 우편번호 검색"));
  Layout->addWidget(pgc1);
  pnWait = Named(new QLabel(QStringLiteral("검색중입니다. 잠시만 기다려주세요"), this), "pnWait");
  pnWait->setAlignment(Qt::AlignCenter);
  pnWait->hide();
  Layout->addWidget(pnWait);
  dbgZipcode = Named(new QTableWidget(0, 2, this), "dbgZipcode");
  dbgZipcode->setHorizontalHeaderLabels({QStringLiteral("우편번호"), QStringLiteral("주소")});
  dbgZipcode->horizontalHeader()->setStretchLastSection(true);
  dbgZipcode->setSelectionBehavior(QAbstractItemView::SelectRows);
  dbgZipcode->setSelectionMode(QAbstractItemView::SingleSelection);
  dbgZipcode->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Layout->addWidget(dbgZipcode, 1);
  Layout->addWidget(BuildHandOver());
  edClipboard = Named(new QLineEdit(this), "edClipboard");
  edClipboard->hide();

  // Connected only now because adding the first tab already emits currentChanged, and pgc1Change
  // would then use dbgZipcode before it exists.
  connect(pgc1, &QTabWidget::currentChanged, this, &TfrmZipCode::pgc1Change);
  // A double click goes through the OK button, so both ways of accepting share one handler.
  connect(dbgZipcode, &QTableWidget::cellDoubleClicked, this, [this] {
    if (dbgZipcode->rowCount() > 0)
      btnOK->click();
  });
  // cbSTATE already stands at 0 and emits nothing, so the call is made by hand to hide the fields
  // of the other kinds.
  cbSTATEChange(0);
  cbSi->setEnabled(false);
  // Road and number of the detailed search stay closed until a district is chosen, or a province
  // that has none.
  edDong->setEnabled(false);
  edJibeon->setEnabled(false);
  mnJibeonGbn = cbGubun->currentIndex();
}

QWidget* TfrmZipCode::BuildParcelPage()
{
  auto* Page = Named(new QWidget(this), "tsJi");
  auto* Row = new QHBoxLayout(Page);
  cbGubun = Combo("cbGubun", Page, {QStringLiteral("우편번호"), QStringLiteral("주소[동]")});
  // Set before the connection below, since cbGubunChange would use lbKeyword and edKeyword, which
  // are not created yet.
  cbGubun->setCurrentIndex(1);
  cbAddrDo = Combo("cbAddrDo", Page,
                   {QStringLiteral("전국"), QStringLiteral("서울"), QStringLiteral("부산"), QStringLiteral("대구"),
                    QStringLiteral("인천"), QStringLiteral("광주"), QStringLiteral("대전"), QStringLiteral("울산"),
                    QStringLiteral("강원"), QStringLiteral("경기"), QStringLiteral("경남"), QStringLiteral("경북"),
                    QStringLiteral("전남"), QStringLiteral("전북"), QStringLiteral("제주"), QStringLiteral("충남"),
                    QStringLiteral("충북")});
  cbAddrSi = Combo("cbAddrSi", Page, {QStringLiteral("전체")});
  lbKeyword = Named(new QLabel(QStringLiteral("읍/면/동:"), Page), "lbKeyword");
  edKeyword = Edit("edKeyword", Page);
  btnJiSearch = Named(new QPushButton(QStringLiteral("검색"), Page), "btnJiSearch");
  // The list type is spelled out because the controls have different pointer types, from which no
  // common element type can be deduced.
  for (QWidget* Control :
       std::initializer_list<QWidget*>{cbGubun, cbAddrDo, cbAddrSi, lbKeyword, edKeyword, btnJiSearch})
    Row->addWidget(Control);
  connect(cbGubun, &QComboBox::currentIndexChanged, this, &TfrmZipCode::cbGubunChange);
  connect(cbAddrDo, &QComboBox::currentIndexChanged, this, &TfrmZipCode::cbAddrDoChange);
  connect(edKeyword, &QLineEdit::returnPressed, btnJiSearch, &QPushButton::click);
  connect(btnJiSearch, &QPushButton::clicked, this, &TfrmZipCode::btnJiSearchClick);
  return Page;
}

QWidget* TfrmZipCode::BuildRoadPage()
{
  auto* Page = Named(new QWidget(this), "tsDo");
  auto* Row = new QHBoxLayout(Page);
  cbSTATE = Combo("cbSTATE", Page,
                  {QStringLiteral("도로명 검색"), QStringLiteral("상세주소검색"), QStringLiteral("전체주소검색"),
                   QStringLiteral("도로명간편검색")});
  edRoadName = Edit("edRoadName", Page);
  cbDo = Combo("cbDo", Page,
               {QStringLiteral("전국"), QStringLiteral("서울특별시"), QStringLiteral("부산광역시"),
                QStringLiteral("대구광역시"), QStringLiteral("인천광역시"), QStringLiteral("광주광역시"),
                QStringLiteral("대전광역시"), QStringLiteral("울산광역시"), QStringLiteral("세종특별자치시"),
                QStringLiteral("경기도"), QStringLiteral("강원도"), QStringLiteral("충청북도"),
                QStringLiteral("충청남도"), QStringLiteral("전라북도"), QStringLiteral("전라남도"),
                QStringLiteral("경상북도"), QStringLiteral("경상남도"), QStringLiteral("제주특별자치도")});
  cbSi = Combo("cbSi", Page, {NoDistrict});
  edDong = Edit("edDong", Page, RoadPlaceholder);
  edJibeon = Edit("edJibeon", Page, NumberPlaceholder);
  edLogAddr = Edit("edLogAddr", Page);
  edDong2 = Edit("edDong2", Page, RoadPlaceholder);
  edJibeon2 = Edit("edJibeon2", Page, NumberPlaceholder);
  btnDoSearch = Named(new QPushButton(QStringLiteral("검색"), Page), "btnDoSearch");
  chk1 = Named(new QCheckBox(QStringLiteral("일치하는 지번만 검색"), Page), "chk1");
  chk1->setChecked(true);
  // The tag is the cbSTATE index under which a control is visible. Index 1, for example, shows
  // cbDo, cbSi, edDong and edJibeon, while the kind combo, the button and the check box remain for
  // every kind.
  const std::pair<QWidget*, int> Tagged[] = {
      {cbSTATE, AlwaysShown}, {edRoadName, 0}, {cbDo, 1},    {cbSi, 1},      {edDong, 1},
      {edJibeon, 1},          {edLogAddr, 2},  {edDong2, 3}, {edJibeon2, 3}, {btnDoSearch, AlwaysShown},
      {chk1, AlwaysShown}};
  for (const auto& [Control, Tag] : Tagged) {
    Control->setProperty("tag", Tag);
    Row->addWidget(Control);
  }
  for (QLineEdit* Box : {edRoadName, edDong, edJibeon, edLogAddr, edDong2, edJibeon2})
    connect(Box, &QLineEdit::returnPressed, btnDoSearch, &QPushButton::click);
  connect(cbSTATE, &QComboBox::currentIndexChanged, this, &TfrmZipCode::cbSTATEChange);
  connect(cbDo, &QComboBox::currentIndexChanged, this, &TfrmZipCode::cbDoChange);
  connect(cbSi, &QComboBox::currentIndexChanged, this, &TfrmZipCode::cbSiChange);
  connect(btnDoSearch, &QPushButton::clicked, this, &TfrmZipCode::btnDoSearchClick);
  return Page;
}

QWidget* TfrmZipCode::BuildHandOver()
{
  auto* Bottom = new QWidget(this);
  auto* Row = new QHBoxLayout(Bottom);
  rbZipCode = Named(new QRadioButton(QStringLiteral("우편번호"), Bottom), "rbZipCode");
  rbAddress = Named(new QRadioButton(QStringLiteral("주소"), Bottom), "rbAddress");
  rbZipAndAddr = Named(new QRadioButton(QStringLiteral("우편번호, 주소"), Bottom), "rbZipAndAddr");
  rbZipCode->setChecked(true);
  btnCopytoClip = Named(new QPushButton(QStringLiteral("클립보드로 복사"), Bottom), "btnCopytoClip");
  btnOK = Named(new QPushButton(QStringLiteral("확인"), Bottom), "btnOK");
  btnCancel = Named(new QPushButton(QStringLiteral("취소"), Bottom), "btnCancel");
  for (QWidget* Control :
       std::initializer_list<QWidget*>{rbZipCode, rbAddress, rbZipAndAddr, btnCopytoClip, btnOK, btnCancel})
    Row->addWidget(Control);
  connect(btnCopytoClip, &QPushButton::clicked, this, &TfrmZipCode::btnCopytoClipClick);
  // The result codes are 1 for OK and 2 for cancel. QDialog's own reject gives 0, so an opener has
  // to compare with 1 rather than test for nonzero.
  connect(btnOK, &QPushButton::clicked, this, [this] { done(1); });
  connect(btnCancel, &QPushButton::clicked, this, [this] { done(2); });
  return Bottom;
}

// Settings are read at the first show only; a window that is hidden and shown again keeps its
// page, inputs and hits.
void TfrmZipCode::showEvent(QShowEvent* Event)
{
  QDialog::showEvent(Event);
  if (FShownOnce)
    return;
  FShownOnce = true;
  ReadSettings();
}

// OK, cancel and Escape all end here, so the page and kind are saved even when the lookup is
// abandoned.
void TfrmZipCode::done(int Result)
{
  WriteSettings();
  QDialog::done(Result);
}

void TfrmZipCode::ReadSettings()
{
  pgc1->setCurrentIndex(ParcelPage);
  cbSTATE->setCurrentIndex(0);
  TRegistry Registry;
  // Without the key the window simply stays on the parcel page with the kinds set at construction.
  if (!Registry.OpenKey(SettingsKey, true))
    return;
  // Missing values are written with their defaults first: with an empty key the page becomes 1 and
  // the kind 3, so the window opens on the last kind of the road page. Any stored page other than
  // 1 counts as the parcel page.
  if (!Registry.ValueExists(PageValue))
    Registry.WriteInteger(PageValue, RoadPage);
  const int Page = Registry.ReadInteger(PageValue) == RoadPage ? RoadPage : ParcelPage;
  if (!Registry.ValueExists(KindValue))
    Registry.WriteInteger(KindValue, Page == RoadPage ? 3 : 1);
  const int Kind = Registry.ReadInteger(KindValue);
  if (Page == RoadPage) {
    // Clamping keeps a stored kind within the combo: a 9 becomes 3 here and would become 1 on the
    // parcel page. The field must be set before the page changes, because pgc1Change selects the
    // kind from it.
    mnRoadGbn = std::clamp(Kind, 0, cbSTATE->count() - 1);
    pgc1->setCurrentIndex(RoadPage);
    cbSTATE->setCurrentIndex(mnRoadGbn);
    // Called directly as well, since setCurrentIndex emits nothing when the index is already the
    // wanted one.
    cbSTATEChange(mnRoadGbn);
  } else {
    mnJibeonGbn = std::clamp(Kind, 0, cbGubun->count() - 1);
    cbGubun->setCurrentIndex(mnJibeonGbn);
    cbGubunChange(mnJibeonGbn);
  }
  Registry.Flush();
}

void TfrmZipCode::WriteSettings()
{
  TRegistry Registry;
  if (!Registry.OpenKey(SettingsKey, true))
    return;
  // Only the visible page's kind is stored; the other page's kind lasts as long as the window.
  const bool OnRoadPage = pgc1->currentIndex() == RoadPage;
  Registry.WriteInteger(PageValue, pgc1->currentIndex());
  Registry.WriteInteger(KindValue, OnRoadPage ? cbSTATE->currentIndex() : cbGubun->currentIndex());
  Registry.Flush();
}

// Swaps in the new page's own hits, then restores its remembered kind. The handlers are called
// explicitly because an unchanged combo index sends no signal, yet focus and visible fields must
// still be set.
void TfrmZipCode::pgc1Change(int Page)
{
  ShowResults(Page == RoadPage ? FRoadRows : FParcelRows);
  if (Page == RoadPage) {
    cbSTATE->setCurrentIndex(mnRoadGbn);
    cbSTATEChange(mnRoadGbn);
  } else {
    cbGubun->setCurrentIndex(mnJibeonGbn);
    cbGubunChange(mnJibeonGbn);
  }
}

void TfrmZipCode::cbGubunChange(int Kind)
{
  // While the road page is in front the handler leaves the focus and the remembered kind alone.
  if (pgc1->currentIndex() != ParcelPage)
    return;
  edKeyword->setFocus();
  const bool ByCode = Kind == static_cast<int>(TParcelSearchKind::PostalCode);
  lbKeyword->setText(ByCode ? QStringLiteral("우편번호:") : QStringLiteral("읍/면/동:"));
  // Lowering the limit cuts text already typed, so ten characters shrink to seven; 32767 is
  // QLineEdit's default.
  edKeyword->setMaxLength(ByCode ? 7 : 32767);
  mnJibeonGbn = Kind;
}

// Rebuilds the district list for the chosen province. The nationwide entry needs no query and
// leaves just the entry for all districts.
void TfrmZipCode::cbAddrDoChange()
{
  cbAddrSi->clear();
  cbAddrSi->addItem(QStringLiteral("전체"));
  const QString Province = cbAddrDo->currentText();
  if (Province == QStringLiteral("전국"))
    return;
  TDbDataset& Districts = FDM.qrZipCode2;
  try {
    // Grouping by GU yields each district once, however many rows of TAZIP share it; the province
    // is bound as a parameter, not pasted into the text.
    Districts.SetSQL(QStringLiteral("SELECT GU FROM TAZIP WHERE SI = :si GROUP BY GU"));
    Districts.SetParamValue(QStringLiteral("si"), Province);
    Districts.Open();
    for (Districts.First(); !Districts.Eof(); Districts.Next())
      cbAddrSi->addItem(Districts.FieldByName(QStringLiteral("GU")).AsString());
  } catch (const EDatabaseError& Error) {
    // After a database error the combo remains usable with its first entry and whatever districts
    // were read before it.
    ErrorBoxOwned(this, Error.Message());
  }
  cbAddrSi->setCurrentIndex(0);
}

void TfrmZipCode::btnJiSearchClick()
{
  SearchParcelNumber();
}

// Leaves the data module's shared query open on the result, so the caller reads the rows from
// FDM.qrZipCode before the next search replaces them. Database errors pass through to the caller.
bool TfrmZipCode::OpenParcelQuery(const TParcelSearch& Search)
{
  const TParcelQuery Query = BuildParcelQuery(Search);
  TDbDataset& Codes = FDM.qrZipCode;
  Codes.SetSQL(Query.SQL());
  for (auto Param = Query.Params.cbegin(); Param != Query.Params.cend(); ++Param)
    Codes.SetParamValue(Param.key(), Param.value());
  Codes.Open();
  return !Codes.IsEmpty();
}

// Searches in up to three steps, each taken only if the one before found nothing: the keyword as
// typed, the same keyword matched anywhere, and for a dong search the keyword after
// RenameMergedDong. An empty keyword gets the first step alone.
void TfrmZipCode::SearchParcelNumber()
{
  TParcelSearch Search;
  Search.Kind = static_cast<TParcelSearchKind>(cbGubun->currentIndex());
  Search.Keyword = edKeyword->text().trimmed();
  Search.Province = cbAddrDo->currentText();
  Search.District = cbAddrSi->currentText();
  // A malformed postal code is refused before the list is cleared, so the previous hits stay on
  // screen.
  if (Search.Kind == TParcelSearchKind::PostalCode && !Search.Keyword.isEmpty() &&
      !IsValidPostalCodeKeyword(Search.Keyword)) {
    InfoBoxOwned(this, QStringLiteral("올바른 우편번호가 아닙니다. 확인 후 다시 검색해 주십시오."));
    edKeyword->setEnabled(true);
    edKeyword->setFocus();
    return;
  }
  // Cleared before the query, so an error leaves no hits from an earlier search behind.
  FParcelRows.clear();
  try {
    bool Found = OpenParcelQuery(Search);
    if (!Found && !Search.Keyword.isEmpty() && RetriesAnywhere(Search.Keyword)) {
      Search.Anywhere = true;
      Found = OpenParcelQuery(Search);
      // Reset so that the search for the renamed dong starts with the normal match again.
      Search.Anywhere = false;
    }
    if (!Found && Search.Kind == TParcelSearchKind::Dong && !Search.Keyword.isEmpty()) {
      Search.Keyword = RenameMergedDong(Search.Keyword);
      Found = OpenParcelQuery(Search);
    }
    TDbDataset& Codes = FDM.qrZipCode;
    for (Codes.First(); Found && !Codes.Eof(); Codes.Next())
      FParcelRows.append({Codes.FieldByName(QStringLiteral("cZIPCODE")).AsString(),
                          Codes.FieldByName(QStringLiteral("cADDRESS")).AsString()});
    // The loop leaves the query past its last row; this puts it back on the first, the row
    // ShowResults selects in the table.
    if (Found)
      Codes.First();
  } catch (const EDatabaseError& Error) {
    ErrorBoxOwned(this, Error.Message());
  }
  ShowResults(FParcelRows);
}

void TfrmZipCode::cbSTATEChange(int Kind)
{
  // findChildren also returns Qt's inner widgets, such as the parts of a combo box; they carry no
  // tag and must keep their own visibility.
  for (QWidget* Control : tsDo->findChildren<QWidget*>()) {
    const QVariant Tag = Control->property("tag");
    if (Tag.isValid() && Tag.toInt() != AlwaysShown)
      Control->setVisible(Tag.toInt() == Kind);
  }
  // Focus moves only when this page is in front, as the constructor calls this while the parcel
  // page is showing.
  if (pgc1->currentIndex() == RoadPage) {
    if (Kind == 0)
      edRoadName->setFocus();
    else if (Kind == 1)
      cbDo->setFocus();
    else if (Kind == 2)
      edLogAddr->setFocus();
  }
  mnRoadGbn = Kind;
}

void TfrmZipCode::cbDoChange()
{
  const QString Province = cbDo->currentText();
  // Clearing and refilling both fire cbSiChange, first with index -1 and then with the first new
  // item; its guard ignores the former.
  cbSi->clear();
  QStringList Districts{NoDistrict};
  if (Province != QStringLiteral("전국")) {
    const std::optional<QString> Reply =
        PostSearchForm(TKXPostalScript::DistrictPath, QStringLiteral("name"), Province);
    // On a failed request PostSearchForm has already warned, and the list keeps only the entry for
    // no choice.
    if (Reply)
      Districts = ParseDistrictReply(*Reply);
  }
  cbSi->addItems(Districts);
  const bool Sejong = Province == QStringLiteral("세종특별자치시");
  cbSi->setEnabled(Province != QStringLiteral("전국"));
  // Sejong has no districts beneath it, so its road and number fields open at once instead of
  // waiting for cbSiChange.
  if (Sejong) {
    edDong->setEnabled(true);
    edJibeon->setEnabled(true);
  }
  cbSi->setCurrentIndex(0);
}

void TfrmZipCode::cbSiChange()
{
  if (cbSi->currentIndex() >= 0 && cbSi->currentText() != NoDistrict) {
    edDong->setEnabled(true);
    edJibeon->setEnabled(true);
  }
}

// Trims the number and treats the prompt text itself as no number, so " 12-3 " gives "12-3".
QString TfrmZipCode::TypedNumber(const QLineEdit* Box) const
{
  const QString Number = Box->text().trimmed();
  return Number == NumberPlaceholder ? QString() : Number;
}

// Checks only the fields of the chosen kind and stops at the first one that fails, with a message
// and the focus on it. Building numbers are not checked, so a search may go without one.
bool TfrmZipCode::CheckRoadInput()
{
  // Returns false in every case, so a check can report, move the focus and fail in a single return
  // statement.
  const auto Refuse = [this](QWidget* Box, const QString& Message) {
    InfoBoxOwned(this, Message);
    Box->setFocus();
    return false;
  };
  const QString RoadMissing = QStringLiteral("도로명을 입력하세요!");
  const auto CheckRoadTerm = [&Refuse](QLineEdit* Box) {
    return IsSearchTerm(Box->text()) || Refuse(Box, QStringLiteral("도로명은 글자나 숫자로 입력하세요!"));
  };
  // The combo index is cast straight to the enum, so the item order, the tags and the enum values
  // must stay in step.
  switch (static_cast<TRoadSearchKind>(cbSTATE->currentIndex())) {
  case TRoadSearchKind::RoadName:
    if (edRoadName->text().isEmpty() || edRoadName->text() == QStringLiteral("도로명만 입력하세요"))
      return Refuse(edRoadName, RoadMissing);
    return CheckRoadTerm(edRoadName);
  case TRoadSearchKind::Detailed:
    if (cbDo->currentText() == QStringLiteral("전국"))
      return Refuse(cbDo, QStringLiteral("시도를 입력하세요!"));
    // A district is required except for Sejong, where the entry for no choice is accepted.
    if (cbSi->currentText() == QStringLiteral("전체") ||
        (cbSi->currentText() == NoDistrict && cbDo->currentText() != QStringLiteral("세종특별자치시")))
      return Refuse(cbSi, QStringLiteral("시구군을 입력하세요!"));
    if (edDong->text().isEmpty() || edDong->text() == RoadPlaceholder)
      return Refuse(edDong, RoadMissing);
    return CheckRoadTerm(edDong);
  case TRoadSearchKind::FullAddress:
    if (edLogAddr->text().isEmpty())
      return Refuse(edLogAddr, QStringLiteral("주소명을 입력하세요!"));
    return true;
  case TRoadSearchKind::SimpleRoad:
    if (edDong2->text().isEmpty())
      return Refuse(edDong2, RoadMissing);
    return CheckRoadTerm(edDong2);
  }
  return false;
}

void TfrmZipCode::btnDoSearchClick()
{
  if (!CheckRoadInput())
    return;
  TRoadSearch Search;
  Search.Kind = static_cast<TRoadSearchKind>(cbSTATE->currentIndex());
  Search.RoadName = edRoadName->text();
  Search.Province = cbDo->currentText();
  Search.District = cbSi->currentText();
  // The simple search has its own pair of fields; every other kind takes road and number from the
  // detailed pair.
  Search.Road = Search.Kind == TRoadSearchKind::SimpleRoad ? edDong2->text() : edDong->text();
  Search.BuildingNumber = TypedNumber(Search.Kind == TRoadSearchKind::SimpleRoad ? edJibeon2 : edJibeon);
  Search.ExactNumbers = chk1->isChecked();
  Search.FullAddress = edLogAddr->text();
  const QString Query = BuildRoadQuery(Search);
  FRoadRows.clear();
  // BuildRoadQuery reports unusable input through this marker value, which must not be posted as a
  // query. The list is already empty, so the table is emptied too.
  if (Query == RoadQueryError) {
    InfoBoxOwned(this, QStringLiteral("주소 입력 오류입니다.!"));
    ShowResults(FRoadRows);
    return;
  }
  pnWait->show();
  // The post below returns only with its outcome, so pending events are handled first to let the
  // waiting label be painted.
  QApplication::processEvents();
  const std::optional<QString> Reply = PostSearchForm(TKXPostalScript::SearchPath, QStringLiteral("query"), Query);
  pnWait->hide();
  if (Reply)
    FRoadRows = ParseRoadReply(*Reply);
  ShowResults(FRoadRows);
}

// Warns the user on failure, so callers only need to handle the missing value. An empty reply is
// still a reply and raises no warning.
std::optional<QString> TfrmZipCode::PostSearchForm(const QString& Path, const QString& Field, const QString& Value)
{
  TKXPostalScript Script;
  const std::optional<QString> Reply = Script.Post(Path, Field, Value);
  if (!Reply)
    WarningBoxOwned(this, QStringLiteral("네트워크 환경이 불안정 합니다.\n(%1)").arg(Script.Error()));
  return Reply;
}

// Table rows must keep the order of the list, because ChosenResult uses the table's row number as
// its index. Sorting the table alone would hand over the wrong address.
void TfrmZipCode::ShowResults(const QList<TRoadResult>& Rows)
{
  dbgZipcode->clearContents();
  dbgZipcode->setRowCount(static_cast<int>(Rows.size()));
  for (int Row = 0; Row < Rows.size(); ++Row) {
    dbgZipcode->setItem(Row, 0, new QTableWidgetItem(Rows[Row].PostalCode));
    dbgZipcode->setItem(Row, 1, new QTableWidgetItem(Rows[Row].Address));
  }
  // Selecting the first hit lets OK work without a click; an empty list leaves no current row.
  if (!Rows.isEmpty())
    dbgZipcode->setCurrentCell(0, 0);
}

std::optional<TRoadResult> TfrmZipCode::ChosenResult() const
{
  const QList<TRoadResult>& Rows = pgc1->currentIndex() == RoadPage ? FRoadRows : FParcelRows;
  const int Row = dbgZipcode->currentRow();
  // The current row is -1 when nothing is selected, which gives no result rather than an index out
  // of range.
  if (Row < 0 || Row >= Rows.size())
    return std::nullopt;
  return Rows[Row];
}

QString TfrmZipCode::GetZipCodeAddr()
{
  const bool OnRoadPage = pgc1->currentIndex() == RoadPage;
  // Without hits the result is empty and no message appears; the prompt below is for hits of which
  // none is selected.
  if ((OnRoadPage ? FRoadRows : FParcelRows).isEmpty())
    return QString();
  const std::optional<TRoadResult> Chosen = ChosenResult();
  if (!Chosen) {
    InfoBoxOwned(this, QStringLiteral("대상을 선택하여 주세요"));
    return QString();
  }
  if (rbZipCode->isChecked())
    return Chosen->PostalCode;
  if (rbAddress->isChecked())
    return Chosen->Address;
  // Both values go into one arg call, which fills the markers in a single pass, so a "%1" inside
  // an address is not replaced.
  return QStringLiteral("%1 %2").arg(Chosen->PostalCode, Chosen->Address);
}

void TfrmZipCode::btnCopytoClipClick()
{
  edClipboard->setText(GetZipCodeAddr());
  QApplication::clipboard()->setText(edClipboard->text());
}
