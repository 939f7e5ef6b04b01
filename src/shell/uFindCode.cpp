/*
 * Looks up product codes in the label catalogue and lets the user pick one hit from a list. Search
 * reads the matching rows into FFound, sorts them and has ShowFound copy them to the table, so a
 * table row and the FFound entry of the same index are one stock; Highlighted depends on that.
 * Opening the dialog also corrects known rows in TA130, before a search can read them.
 */
#include "shell/uFindCode.h"

#include "common/uCommonText.h"
#include "platform/ReadingOrder.h"
#include "platform/db/DbConnection.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <functional>

namespace {

// Four stocks once entered with two columns where their sheets have one row.
struct TCodeCorrection {
  const char* LablName;
  int Rows;
  int Cols;
};

// FormCreate's SELECT repeats these names, so a new entry has to go into both places. Rows times
// Cols is the label count the list shows: 7041 becomes 1 by 10, which is 10 labels.
const TCodeCorrection Corrections[] = {{"7041", 1, 10}, {"7054Q", 1, 12}, {"7054TQ", 1, 12}, {"RMV-2300", 1, 4}};

// Enter in the list confirms the highlighted stock, as a double click does.
class TFoundList : public QTableWidget {
public:
  using QTableWidget::QTableWidget;
  std::function<void()> OnConfirm;

protected:
  void keyPressEvent(QKeyEvent* Event) override
  {
    // Return is the main keyboard's key, Enter the numeric pad's. The early return keeps the table
    // from handling the same key press as well.
    if ((Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter) && OnConfirm) {
      OnConfirm();
      return;
    }
    QTableWidget::keyPressEvent(Event);
  }
};

} // namespace

TfrmFindCode::TfrmFindCode(TDbConnection& Catalogue, QWidget* Owner) : QDialog(Owner, Qt::Tool), FCatalogue(Catalogue)
{
  setObjectName(QStringLiteral("frmFindCode"));
  setWindowTitle(QStringLiteral("Find product code"));
  auto* Column = new QVBoxLayout(this);
  auto* List = new TFoundList(0, 3, this);
  dbgList = List;
  dbgList->setObjectName(QStringLiteral("dbgList"));
  dbgList->setHorizontalHeaderLabels(
      {QStringLiteral("Product code"), QStringLiteral("Product description"), QStringLiteral("number of labels")});
  dbgList->verticalHeader()->hide();
  dbgList->horizontalHeader()->setStretchLastSection(true);
  dbgList->setEditTriggers(QAbstractItemView::NoEditTriggers);
  dbgList->setSelectionBehavior(QAbstractItemView::SelectRows);
  dbgList->setSelectionMode(QAbstractItemView::SingleSelection);
  Column->addWidget(dbgList, 1);
  auto* Buttons = new QHBoxLayout;
  Buttons->addStretch(1);
  auto* btnOk = new QPushButton(QStringLiteral("Confirm"), this);
  btnOk->setObjectName(QStringLiteral("btnOk"));
  btnOk->setDefault(true);
  auto* btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  Buttons->addWidget(btnOk);
  Buttons->addWidget(btnCancel);
  Column->addLayout(Buttons);
  // Both buttons apply the highlighted stock; only the close box does not.
  connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::accept);
  connect(dbgList, &QTableWidget::cellDoubleClicked, btnOk, &QPushButton::click);
  // Enter and the double click both press btnOk rather than accept directly, so every confirmation
  // from the list takes the button's path.
  List->OnConfirm = [btnOk] { btnOk->click(); };
  resize(520, 360);
  FormCreate();
}

// Runs the updates only while at least one of the rows still has two columns. Once they are
// corrected the SELECT finds nothing, and later openings write nothing.
void TfrmFindCode::FormCreate()
{
  if (!FCatalogue.Connected())
    return;
  QSqlQuery Query(FCatalogue.Database());
  const bool Found =
      OpenSqlQuery(Query,
                   QStringLiteral("SELECT LABL_NAME, LABL_ROWS, LABL_COLS, LABL_MIXE FROM TA130 WHERE LABL_NAME IN "
                                  "('7041', '7054Q', 'RMV-2300', '7054TQ') AND LABL_COLS = 2")) &&
      Query.next();
  // The result set is released before the same query object is used again for the updates.
  Query.finish();
  if (!Found)
    return;
  for (const TCodeCorrection& Row : Corrections)
    ExecSqlText(Query, QStringLiteral("UPDATE TA130 SET LABL_ROWS = ?, LABL_COLS = ? WHERE LABL_NAME = ?"),
                {Row.Rows, Row.Cols, QString::fromLatin1(Row.LablName)});
}

bool TfrmFindCode::Search(const QString& Typed)
{
  // Without a connection the list ends up empty and the result is false, instead of the previous
  // hits staying on view.
  FFound.clear();
  const QString Code = Typed.trimmed();
  if (FCatalogue.Connected())
    try {
      // The digits find a code however it is written; the code itself finds a
      // stock whose digits are apart, as in A1-2. A code without digits finds
      // the stocks whose names hold it, never every stock.
      const QString Digits = DigitsOnly(Code);
      // Typing AB-5160 gives the pattern %5160%, which also finds 15160. The second condition
      // compares the whole name with the typed code, ignoring case.
      QSqlQuery Query = FCatalogue.Select(
          QStringLiteral("select LABL_NOXX, TYPE_NOXX, LABL_NAME, LABL_DESC, LABL_ROWS, LABL_COLS from TA130 "
                         "where labl_name like :p_labl_name or ucase(labl_name) = ucase(:p_code) order by labl_name"),
          {{QStringLiteral("p_labl_name"), QLatin1Char('%') + (Digits.isEmpty() ? Code : Digits) + QLatin1Char('%')},
           {QStringLiteral("p_code"), Code}});
      while (Query.next())
        FFound.push_back({Query.value(0).toInt(), Query.value(1).toInt(), Query.value(2).toString(),
                          Query.value(3).toString(), Query.value(4).toInt() * Query.value(5).toInt()});
    } catch (const std::exception&) {
      // An unreadable catalogue finds nothing, which the caller reports.
    }
  // The code the user typed comes first, highlighted, so Enter takes it; the
  // others read as a person reads them: 5160 before 15160 and 25160.
  const auto Exact = [&Code](const TFoundStock& Stock) {
    return Stock.LablName.compare(Code, Qt::CaseInsensitive) == 0;
  };
  // Two hits that both match the typed code fall through to the reading order, and the stable sort
  // leaves names that tie there in the order the query gave.
  std::stable_sort(FFound.begin(), FFound.end(), [&Exact](const TFoundStock& Left, const TFoundStock& Right) {
    if (Exact(Left) != Exact(Right))
      return Exact(Left);
    return CompareForReading(Left.LablName.toUtf8().toStdString(), Right.LablName.toUtf8().toStdString()) < 0;
  });
  ShowFound();
  return !FFound.empty();
}

void TfrmFindCode::ShowFound()
{
  dbgList->setRowCount(static_cast<int>(FFound.size()));
  for (int Row = 0; Row < static_cast<int>(FFound.size()); ++Row) {
    const TFoundStock& Stock = FFound[static_cast<size_t>(Row)];
    dbgList->setItem(Row, 0, new QTableWidgetItem(Stock.LablName));
    dbgList->setItem(Row, 1, new QTableWidgetItem(Stock.LablDesc));
    auto* Count = new QTableWidgetItem(QString::number(Stock.LabelCount));
    Count->setTextAlignment(Qt::AlignCenter);
    dbgList->setItem(Row, 2, Count);
  }
  dbgList->resizeColumnsToContents();
  if (!FFound.empty())
    dbgList->setCurrentCell(0, 0);
}

// The pointer goes into FFound, so it holds only until the next Search refills the vector. Qt
// reports row -1 when no cell is current, which gives null here.
const TFoundStock* TfrmFindCode::Highlighted() const
{
  const int Row = dbgList->currentRow();
  return Row >= 0 && Row < static_cast<int>(FFound.size()) ? &FFound[static_cast<size_t>(Row)] : nullptr;
}

// No connection, an unknown type and a failed query all give 0, so the caller cannot tell them
// apart.
int TfrmFindCode::CompanyOfType(int TypeNo) const
{
  if (!FCatalogue.Connected())
    return 0;
  try {
    QSqlQuery Query = FCatalogue.Select(QStringLiteral("select COMP_NOXX from TA120 where TYPE_NOXX = :TYPE_NOXX"),
                                        {{QStringLiteral("TYPE_NOXX"), TypeNo}});
    return Query.next() ? Query.value(0).toInt() : 0;
  } catch (const std::exception&) {
    return 0;
  }
}
