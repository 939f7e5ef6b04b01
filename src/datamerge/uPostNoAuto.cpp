/*
 * Looks up a postal code for each address in a chosen column and lets the user settle the doubtful
 * ones. SetRecords supplies the field names and a callback for their texts, lstFieldNameClick
 * fills the table, and btnSearchClick walks its rows. For each row the service's answer lands in
 * FLastCandidates, and the row is then resolved, offered as a choice or marked as failed. The
 * hidden column ties a row to its stored candidates by number. When the dialog is done,
 * DecidedCodes reads the outcome from the table.
 */
#include "datamerge/uPostNoAuto.h"

#include "common/KXLanguageResource.h"
#include "common/KXNamed.h"
#include "common/uCommon.h"
#include "common/uCommonMessages.h"

#include <QApplication>
#include <QCursor>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Sent once before each run to see whether the service answers; the candidates it returns are not
// used.
const QString ServiceCheckKeyword = QStringLiteral("세종특별자치시 한누리대로 411");
const QColor ChoiceColour(255, 235, 160);
constexpr int StopText = 117;

} // namespace

TfrmPostNoAuto::TfrmPostNoAuto(QWidget* Owner) : QDialog(Owner)
{
  setObjectName(QStringLiteral("frmPostNoAuto"));
  setWindowTitle(QStringLiteral("우편번호 자동 검색"));
  auto* Layout = new QVBoxLayout(this);
  auto* Top = new QHBoxLayout;
  lstFieldName = Named(new QListWidget(this), "lstFieldName");
  lstFieldName->setMaximumHeight(120);
  Top->addWidget(lstFieldName, 1);
  auto* Commands = new QVBoxLayout;
  btnSearch = Named(new QPushButton(QStringLiteral("검색 시작"), this), "btnSearch");
  // The window keeps the Korean texts it was designed with; the two buttons
  // that had none take the program's English.
  btnSearchStop = Named(new QPushButton(LanguageText(StopText), this), "btnSearchStop");
  // The pressed state is the stop request that SearchAllAddresses polls between rows, and the
  // button's visibility tells reject() that a search is running.
  btnSearchStop->setCheckable(true);
  btnSearchStop->hide();
  btnHelp = Named(new QToolButton(this), "btnHelp");
  btnHelp->setText(QStringLiteral("Recommendations"));
  btnHelp->setPopupMode(QToolButton::InstantPopup);
  BuildHelpMenu();
  for (QWidget* Control : std::initializer_list<QWidget*>{btnSearch, btnSearchStop, btnHelp})
    Commands->addWidget(Control);
  Top->addLayout(Commands);
  Layout->addLayout(Top);
  auto* Progress = new QHBoxLayout;
  pgTotal = Named(new QProgressBar(this), "pgTotal");
  pgTotal->setRange(0, 0);
  pgTotal->setValue(0);
  lblCount = Named(new QLabel(this), "lblCount");
  Progress->addWidget(pgTotal, 1);
  Progress->addWidget(lblCount);
  Layout->addLayout(Progress);
  dgZipList = Named(new QTableWidget(0, 4, this), "dgZipList");
  dgZipList->setHorizontalHeaderLabels(
      {QStringLiteral("원본 주소"), QStringLiteral("우편번호"), QStringLiteral("검색결과"), QString()});
  // Holds the row's state for the code: "0" when resolved, a number from 1 up with the searched
  // text, as in "3|address", when a choice is open, and "-1|" with the keyword when the search
  // failed.
  dgZipList->setColumnHidden(ColHidden, true);
  dgZipList->horizontalHeader()->setSectionResizeMode(ColAddress, QHeaderView::Stretch);
  dgZipList->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Layout->addWidget(dgZipList, 1);
  auto* Bottom = new QHBoxLayout;
  Bottom->addStretch(1);
  btnApply = Named(new QPushButton(QStringLiteral("적용"), this), "btnApply");
  btnCancel = Named(new QPushButton(QStringLiteral("취소"), this), "btnCancel");
  Bottom->addWidget(btnApply);
  Bottom->addWidget(btnCancel);
  Layout->addLayout(Bottom);
  pmSelectPostNo = Named(new QMenu(this), "pmSelectPostNo");

  connect(lstFieldName, &QListWidget::itemClicked, this, &TfrmPostNoAuto::lstFieldNameClick);
  connect(btnSearch, &QPushButton::clicked, this, &TfrmPostNoAuto::btnSearchClick);
  connect(dgZipList, &QTableWidget::cellClicked, this, &TfrmPostNoAuto::zViewCellClick);
  // Apply ends with result 1 and Cancel with 2, so both differ from the 0 that QDialog gives for
  // Escape.
  connect(btnApply, &QPushButton::clicked, this, [this] { done(1); });
  connect(btnCancel, &QPushButton::clicked, this, [this] { done(2); });
}

void TfrmPostNoAuto::BuildHelpMenu()
{
  auto* Help = Named(new QMenu(this), "bpmPopHelp");
  Help->addAction(QStringLiteral("보다 정확한 검색을 위하여 다음 권장사항을 확인하여 주시기 바랍니다."))
      ->setEnabled(false);
  const std::pair<const char16_t*, const char16_t*> Lines[] = {
      {u"도로명 + 건물번호 ", u"예) 서울시 종로구 사직로 161"},
      {u" 읍면동리 + 지번   ", u"예) 서울시 종로구 관훈동 198-1"},
      {u"       건물명          ", u"예) 서울시 마포구 중소기업 DMC 타워"},
      {u"   법정동 사용       ", u"예) 석천리 10(O), 석천1리 10(X), 석천2리 10(X)"},
  };
  // Text after a tab goes in the menu's shortcut column, which lines the examples up. The entries
  // are disabled because they are only there to be read.
  for (const auto& [Caption, Example] : Lines)
    Help->addAction(QString::fromUtf16(Caption) + QLatin1Char('\t') + QString::fromUtf16(Example))->setEnabled(false);
  Help->addAction(
          QStringLiteral("※ '양천구 중앙로', '양산시 중앙로'와 같이 지역명과 함께 입력하시는 것을 권장해 드립니다."))
      ->setEnabled(false);
  btnHelp->setMenu(Help);
}

// The callback is kept and called later, when a field is clicked, so whatever it refers to must
// live as long as this dialog uses it.
void TfrmPostNoAuto::SetRecords(const QStringList& FieldNames, std::function<QStringList(const QString&)> ColumnTexts)
{
  lstFieldName->clear();
  lstFieldName->addItems(FieldNames);
  FColumnTexts = std::move(ColumnTexts);
}

// setItem takes ownership and deletes the item it replaces. Since a new item starts without a
// background, the choice colour disappears by itself once a row is resolved.
void TfrmPostNoAuto::SetCell(int Row, int Column, const QString& Text)
{
  auto* Item = new QTableWidgetItem(Text);
  if (Column == ColStatus && Text == StatusChoose)
    Item->setBackground(ChoiceColour);
  dgZipList->setItem(Row, Column, Item);
}

// With KeepAddresses the rows and their addresses stay for another search, and only the three
// result columns are emptied. Otherwise the table is emptied too and the progress goes back to 0.
// FSearchedRows becomes 0 either way, so DecidedCodes returns an empty list until the next search.
void TfrmPostNoAuto::ClearResults(bool KeepAddresses)
{
  mbSearchFlag = false;
  lblCount->clear();
  FRowCandidates.clear();
  pmSelectPostNo->clear();
  FSearchedRows = 0;
  if (!KeepAddresses) {
    pgTotal->setValue(0);
    dgZipList->setRowCount(0);
    return;
  }
  for (int Row = 0; Row < dgZipList->rowCount(); ++Row)
    for (int Column : {ColCode, ColStatus, ColHidden})
      dgZipList->setItem(Row, Column, nullptr);
}

void TfrmPostNoAuto::lstFieldNameClick()
{
  QListWidgetItem* Chosen = lstFieldName->currentItem();
  if (Chosen == nullptr || !FColumnTexts)
    return;
  // A progress value other than 0 stands for results that a change of field would lose, hence the
  // question.
  if (pgTotal->value() != 0 &&
      !QuestionBoxOwned(this,
                        QStringLiteral("기존에 검색된 우편번호 정보를 초기화하고, 다른 주소열로 이동하시겠습니까?"))) {
    // Puts the selection back on the field whose addresses are shown. This does not emit
    // itemClicked, so the handler is not entered again.
    lstFieldName->setCurrentRow(mnItemIndexTmp);
    return;
  }
  ClearResults(false);
  mnItemIndexTmp = lstFieldName->currentRow();
  const QStringList Addresses = FColumnTexts(Chosen->text());
  dgZipList->setRowCount(static_cast<int>(Addresses.size()));
  for (int Row = 0; Row < Addresses.size(); ++Row)
    SetCell(Row, ColAddress, Addresses[Row]);
}

// The Stop button shows exactly while the rest is locked, and any earlier press is cleared on both
// changes, so a new run does not begin with a stop request.
void TfrmPostNoAuto::SetLocked(bool Locked)
{
  for (QWidget* Control :
       std::initializer_list<QWidget*>{lstFieldName, btnSearch, btnApply, btnCancel, btnHelp, dgZipList})
    Control->setEnabled(!Locked);
  btnSearchStop->setChecked(false);
  btnSearchStop->setVisible(Locked);
}

void TfrmPostNoAuto::btnSearchClick()
{
  if (mnItemIndexTmp < 0) {
    InfoBoxOwned(this, QStringLiteral("주소 필드를 선택하여 주세요!"));
    lstFieldName->setFocus();
    return;
  }
  // Set by an earlier run. A repeat is confirmed first and then starts from the same addresses
  // with the old results removed.
  if (mbSearchFlag) {
    if (!QuestionBoxOwned(this, QStringLiteral("다시 검색하시겠습니까?")))
      return;
    ClearResults(true);
  }
  // The search runs pending events between rows, so without the lock a click could change the
  // table or start a second search in the middle of the first.
  SetLocked(true);
  SearchAllAddresses();
  SetLocked(false);
}

// QDialog sends both Escape and the title bar's close here.
void TfrmPostNoAuto::reject()
{
  // Closing is refused while the search runs; Stop ends it.
  if (!btnSearchStop->isVisible())
    QDialog::reject();
}

bool TfrmPostNoAuto::CheckAddressService()
{
  const TAddressServiceAnswer Answer = FService->Search(ServiceCheckKeyword);
  if (Answer.Success)
    return true;
  WarnServiceFailed(Answer);
  return false;
}

void TfrmPostNoAuto::WarnServiceFailed(const TAddressServiceAnswer& Answer)
{
  // Code and message are joined by a space and trimmed, so if one of them is empty no stray space
  // is left inside the brackets.
  WarningBoxOwned(
      this, QStringLiteral("현재 통합 주소검색 사이트에 접속 할 수 없습니다.\n다음에 다시 시도해주세요.") +
                QStringLiteral("\n(%1)").arg((Answer.ErrorCode + QLatin1Char(' ') + Answer.ErrorMessage).trimmed()));
}

// Returns the number of hits and leaves the hits themselves in FLastCandidates, replacing those of
// the call before. A result of 0 can mean no match, a blank keyword or a failed service, so
// callers test FServiceFailed before they judge a row. After the first failure no further request
// is sent, which keeps the warning to one per run.
int TfrmPostNoAuto::CountAddressMatches(const QString& Keyword)
{
  FLastCandidates.clear();
  if (Keyword.trimmed().isEmpty() || FServiceFailed)
    return 0;
  const TAddressServiceAnswer Answer = FService->Search(Keyword);
  if (!Answer.Success) {
    FServiceFailed = true;
    WarnServiceFailed(Answer);
    return 0;
  }
  FLastCandidates = Answer.Candidates;
  return static_cast<int>(FLastCandidates.size());
}

void TfrmPostNoAuto::SearchAllAddresses()
{
  if (!CheckInternetConnection()) {
    WarningBoxOwned(this, QStringLiteral("인터넷 연결 후 사용해주세요"));
    return;
  }
  // Each run gets a new service object and a cleared failure flag, so a failure in one run does
  // not block the next.
  FService = std::make_unique<TKXAddressService>(mnMitLimit, mServiceLimits);
  FServiceFailed = false;
  if (!CheckAddressService())
    return;
  mnSelStatNum = 0;
  FRowCandidates.clear();
  const int Rows = dgZipList->rowCount();
  // The bar shows row indexes, so 5 rows give 0 to 4. The max keeps an empty table from producing
  // an upper end of -1.
  pgTotal->setRange(0, std::max(0, Rows - 1));
  for (int Row = 0; Row < Rows && !FServiceFailed; ++Row) {
    // The button is released before the question, so if the user decides to go on, the search
    // continues with this row and a later press counts as a new request.
    if (btnSearchStop->isChecked()) {
      btnSearchStop->setChecked(false);
      if (QuestionBoxOwned(this, QStringLiteral("검색을 중지하시겠습니까?")))
        break;
    }
    SearchRow(Row);
    FSearchedRows = Row + 1;
    FIsOneData = Rows == 1;
    // A single row has index 0, which lstFieldNameClick would take for nothing searched, so 1 is
    // set instead. QProgressBar accepts that although the range is 0 to 0, because with both ends
    // at 0 it does not check the limits.
    pgTotal->setValue(FIsOneData ? 1 : Row);
    lblCount->setText(QStringLiteral("[ %1 / %2 ]").arg(Row + 1).arg(Rows));
    // Lets a click on Stop arrive and the new figures be painted before the next row.
    QApplication::processEvents();
  }
  // Reached after a full run as well as after a stop or a failure among the rows, but not when the
  // checks above end the run before it starts.
  mbSearchFlag = true;
}

// The "0" cuts the row's tie to its stored candidates, since offered choices are numbered from 1.
void TfrmPostNoAuto::Resolve(int Row, const QString& Code)
{
  SetCell(Row, ColCode, Code);
  SetCell(Row, ColStatus, StatusFound);
  SetCell(Row, ColHidden, QStringLiteral("0"));
}

bool TfrmPostNoAuto::Decide(int Row, const QString& Address, bool WordLevel)
{
  // A shared code settles the row only if the list is shorter than the limit, because a full list
  // may have been cut off and hide other codes. With a limit of 10, nine agreeing candidates
  // decide, while ten go on to the exact comparison. Callers come here with at least two
  // candidates, so first() is valid.
  if (ShareOnePostalCode(FLastCandidates) && FLastCandidates.size() < mnMitLimit) {
    Resolve(Row, FLastCandidates.first().zipNo);
    return true;
  }
  const int Exact = FindExactCandidate(Address, FLastCandidates, WordLevel);
  if (Exact < 0)
    return false;
  Resolve(Row, FLastCandidates[Exact].zipNo);
  return true;
}

// The first open row of a run gets number 1, the next 2, and so on. The candidates are stored
// under that number because the next search overwrites FLastCandidates.
void TfrmPostNoAuto::OfferCandidates(int Row, const QString& Searched)
{
  ++mnSelStatNum;
  SetCell(Row, ColCode, QString());
  SetCell(Row, ColStatus, StatusChoose);
  SetCell(Row, ColHidden, QString::number(mnSelStatNum) + QLatin1Char('|') + Searched);
  FRowCandidates.append({mnSelStatNum, FLastCandidates});
}

void TfrmPostNoAuto::SearchRow(int Row)
{
  const QTableWidgetItem* Typed = dgZipList->item(Row, ColAddress);
  const QString Address = NormalizeAddress(Typed ? Typed->text().trimmed() : QString());
  const int Count = CountAddressMatches(Address);
  // A failed request also counts 0, so without this test the row would go on to the fallback and
  // be marked as not found.
  if (FServiceFailed)
    return;
  if (Count == 0)
    SearchFallback(Row, Address);
  else if (Count == 1)
    Resolve(Row, FLastCandidates.first().zipNo);
  else if (!Decide(Row, Address, false))
    OfferCandidates(Row, Address);
}

// Tries again with a keyword derived from the address. BuildFallbackKeyword tests its attempts
// through the callback, and each one overwrites FLastCandidates, so the keyword it settles on is
// searched once more to make the candidates match it. KeywordError counts as no hits without
// asking the service. Unlike SearchRow, this passes WordLevel as true to the exact comparison.
void TfrmPostNoAuto::SearchFallback(int Row, const QString& Address)
{
  const QString Keyword =
      BuildFallbackKeyword(Address, [this](const QString& Tried) { return CountAddressMatches(Tried); });
  const int Count = Keyword == KeywordError ? 0 : CountAddressMatches(Keyword);
  if (FServiceFailed)
    return;
  if (Count == 0) {
    SetCell(Row, ColCode, QStringLiteral(" "));
    SetCell(Row, ColStatus, StatusFailed);
    SetCell(Row, ColHidden, QStringLiteral("-1|") + Keyword);
  } else if (Count == 1) {
    Resolve(Row, FLastCandidates.first().zipNo);
  } else if (!Decide(Row, Keyword, true)) {
    OfferCandidates(Row, Keyword);
  }
}

void TfrmPostNoAuto::zViewCellClick(int Row, int Column)
{
  if (Column != ColStatus)
    return;
  mnSelectedRow = Row;
  if (QMenu* Menu = ShowRowCandidates(Row))
    Menu->popup(QCursor::pos());
}

// Refills the shared menu with the row's candidates and returns it for the caller to show. The
// result is null for a row that was not searched or has no choice open, so clicking its status
// does nothing.
QMenu* TfrmPostNoAuto::ShowRowCandidates(int Row)
{
  const QTableWidgetItem* Status = dgZipList->item(Row, ColStatus);
  const QTableWidgetItem* Hidden = dgZipList->item(Row, ColHidden);
  if (!Status || !Hidden || Status->text() != StatusChoose)
    return nullptr;
  // Takes the part before the first bar: "3|address" gives 3.
  const int Selection = Hidden->text().section(QLatin1Char('|'), 0, 0).toInt();
  pmSelectPostNo->clear();
  for (const TRowCandidates& Offered : FRowCandidates) {
    if (Offered.Selection != Selection)
      continue;
    for (const TAddressCandidate& Candidate : Offered.Candidates) {
      // Each candidate gives two entries, its road address and its lot address, and either one
      // leads to the same postal code.
      for (const QString& Address : {Candidate.roadAddr, Candidate.jibunAddr}) {
        QAction* Item = pmSelectPostNo->addAction(Candidate.zipNo + QLatin1Char(' ') + Address);
        Item->setToolTip(Candidate.zipNo);
        Item->setData(Selection);
        const QString Code = Candidate.zipNo;
        // Number and code are captured by value, since the entry is triggered after these loops
        // have ended.
        connect(Item, &QAction::triggered, this, [this, Selection, Code] { ArrMitClick(Selection, Code); });
      }
      pmSelectPostNo->addSeparator();
    }
  }
  // A candidate adds three actions, two addresses and a separator, so with a limit of 10 the menu
  // reaches 30 exactly when the list is full. The user is then told that there are too many
  // results.
  if (pmSelectPostNo->actions().size() >= 3 * mnMitLimit) {
    pmSelectPostNo->addSeparator();
    pmSelectPostNo->addAction(QStringLiteral("[ 검색 결과 값이 너무 많습니다. 값을 확인 후 다시 입력해주세요. ]"))
        ->setEnabled(false);
  }
  return pmSelectPostNo;
}

// Finds the row by its selection number, not its position. The whole part before the bar is
// compared, so 3 does not match "31|address". Resolve then turns that part into "0", and the row's
// choice is closed.
void TfrmPostNoAuto::ArrMitClick(int Selection, const QString& Code)
{
  for (int Row = 0; Row < dgZipList->rowCount(); ++Row) {
    const QTableWidgetItem* Hidden = dgZipList->item(Row, ColHidden);
    if (Hidden && Hidden->text().section(QLatin1Char('|'), 0, 0) == QString::number(Selection)) {
      Resolve(Row, Code);
      return;
    }
  }
}

// Gives one entry per searched row in table order, so an index in the list is the row number. Rows
// still open or failed give an empty string, and rows after a stop are left out: 10 rows stopped
// after 4 give 4 entries.
QStringList TfrmPostNoAuto::DecidedCodes() const
{
  QStringList Codes;
  for (int Row = 0; Row < FSearchedRows; ++Row) {
    const QTableWidgetItem* Status = dgZipList->item(Row, ColStatus);
    const QTableWidgetItem* Code = dgZipList->item(Row, ColCode);
    Codes << (Status && Code && Status->text() == StatusFound ? Code->text() : QString());
  }
  return Codes;
}
