#include "datamerge/UDataManager.h"

#include "common/uCommonMessages.h"
#include "datamerge/KXImageFieldDelegate.h"
#include "platform/db/DbError.h"

#include <QHeaderView>
#include <QPushButton>
#include <QStackedWidget>

namespace {

const QString ImageFilter = QStringLiteral(
    "All (*.jpg;*.jpeg;*.bmp;*.gif;*.png;*.wmf;*.emf;)|*.jpg;*.jpeg;*.bmp;*.gif;*.png;*.wmf;*.emf;|JPEG Image File "
    "(*.jpg)|*.jpg|JPEG Image File (*.jpeg)|*.jpeg|Bitmaps (*.bmp)|*.bmp|GIF Image (*.gif)|*.gif|PNG Image "
    "(*.png)|*.png|Metafiles (*.wmf)|*.wmf|Enhanced Metafiles (*.emf)|*.emf");

} // namespace

int TfrmDataManager::FocusedRow() const
{
  const QModelIndex current = dgMember->currentIndex();
  return current.isValid() && current.row() < dsMember->RecordCount() ? current.row() : -1;
}

void TfrmDataManager::FocusRow(int Row, int Column)
{
  if (Row < 0 || Row >= dsMember->rowCount())
    return;
  int column = Column >= 0 ? Column : dgMember->currentIndex().column();
  if (column < 0 || dgMember->isColumnHidden(column))
    for (column = 0; column < dsMember->columnCount() && dgMember->isColumnHidden(column); ++column)
      ;
  dgMember->setCurrentIndex(dsMember->index(Row, column));
  dgMember->scrollTo(dgMember->currentIndex());
}

void TfrmDataManager::dgMemberCellClick(const QModelIndex& Index)
{
  if (pgControl->currentWidget() != tbData1_3)
    pgControl->setCurrentWidget(tbData1_3);
  mnCurrentCellIndex = Index.column();
  mnFindWord = Index.row();
}

// The picture path goes into the field of the column whose button was used.
void TfrmDataManager::ImageFieldBtnClick(const QModelIndex& Cell)
{
  if (!Cell.isValid() || !IsImageFieldName(dsMember->FieldName(Cell.column())))
    return;
  const QString path = AskImageFile(QStringLiteral("Get image file path"), ImageFilter);
  if (path.isEmpty())
    return;
  const int row = Cell.row(), column = Cell.column();
  dgMember->PostPendingEdit();
  dsMember->WriteValue(row, column, path);
}

void TfrmDataManager::btnDataAdd1_3Click(QPushButton* Button)
{
  if (!FDataset || !FDataset->Active())
    return;
  const int records = dsMember->RecordCount();
  switch (Button->property("Tag").toInt()) {
  case 1:
    // The new record is written only once something is typed into it.
    if (FDataset->CanModify())
      for (int column = 0; column < dsMember->columnCount(); ++column)
        if (!dgMember->isColumnHidden(column) &&
            dsMember->flags(dsMember->index(records, column)).testFlag(Qt::ItemIsEditable)) {
          FocusRow(records, column);
          dgMember->edit(dgMember->currentIndex());
          break;
        }
    break;
  case 2: {
    const int row = FocusedRow();
    if (row < 0 || !dsMember->GotoRow(row))
      return;
    try {
      FDataset->Delete();
    } catch (const EDatabaseError& error) {
      if (error.Kind() != TDbErrorKind::ReadOnly)
        ReportError(error.Message());
    }
    dsMember->Reload();
    FocusRow(std::min(row, dsMember->RecordCount() - 1));
    break;
  }
  case 3:
    mnFindWord = 0;
    FocusRow(0);
    break;
  case 4:
    if (FocusedRow() > 0)
      mnFindWord = FocusedRow() - 1;
    FocusRow(std::max(0, FocusedRow() - 1));
    break;
  case 5:
    if (mnFindWord + 1 != records)
      mnFindWord = FocusedRow() + 1;
    FocusRow(std::min(records - 1, FocusedRow() + 1));
    break;
  case 6:
    mnFindWord = records - 1;
    FocusRow(records - 1);
    break;
  default:
    break;
  }
}

void TfrmDataManager::GridSortDataSet(const QString& FieldName, const QString& Order)
{
  mstrSortFieldName = FieldName;
  mstrSortOrder = Order;
}

void TfrmDataManager::btnDataSortClear1_3Click()
{
  if (!FDataset || !FDataset->Active() || FDataset->IsEmpty())
    return;
  mstrSortFieldName.clear();
  mstrSortOrder.clear();
  FDataset->SetSort(QString());
  dsMember->Reload();
  dgMember->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
}
