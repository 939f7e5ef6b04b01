/*
 * Puts postal codes and addresses into the records on show. Codes come from three places: the
 * search window for the focused cell, the TAZIP table for turning old codes into new ones, and the
 * automatic search for all records at once. Each path ends in WriteCell, which checks a value
 * against its field before the grid's model stores it. The batch paths address records by row
 * number, so the row order must not change between collecting texts and writing codes.
 */
#include "common/UDataManagement.h"
#include "common/uCommonMessages.h"
#include "common/uFileDownLoad.h"
#include "datamerge/KXAddressParsing.h"
#include "datamerge/KXBatchFormats.h"
#include "datamerge/KXDataGridModel.h"
#include "datamerge/KXDataGridView.h"
#include "datamerge/UDataManager.h"
#include "datamerge/uPostNoAuto.h"
#include "datamerge/uZipCode.h"
#include "platform/db/DbError.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QTableView>

namespace {

// WriteAutomaticPostalCodes looks for a field of this name and adds it when the data has none.
const QString PostalCodeField = QStringLiteral("우편번호");

} // namespace

// Returns false when the position is out of range, the check refuses the text or the model does
// not store it. FDataset must exist, so callers test it first. Grid columns and dataset fields
// share one numbering, as unwanted columns are hidden and not removed.
bool TfrmDataManager::WriteCell(int Row, int Column, const QString& Text)
{
  if (Row < 0 || Column < 0 || Column >= FDataset->FieldCount())
    return false;
  const TDbFieldDef Field = FDataset->FieldDef(Column);
  const std::optional<QString> Value = CheckReplacedValue(Field.DataType, Field.Name, Text);
  return Value && dsMember->WriteValue(Row, Column, *Value);
}

void TfrmDataManager::biSearchPostClick()
{
  TfrmZipCode ZipCode(FDM, this);
  // The search window may be opened without any data; its result is used only if a dataset is open
  // and the data page is in front.
  if (ZipCode.exec() != 1 || !FDataset || pgControl->currentWidget() != tbData1_3)
    return;
  const int Row = FocusedRow();
  const int Column = dgMember->currentIndex().column();
  if (Row < 0 || Column < 0)
    return;
  // Without the combined choice, one text goes into the focused cell and nothing else is touched.
  if (!ZipCode.rbZipAndAddr->isChecked()) {
    const QString Text = ZipCode.GetZipCodeAddr();
    if (!Text.isEmpty())
      WriteCell(Row, Column, Text);
    return;
  }
  const std::optional<TRoadResult> Chosen = ZipCode.ChosenResult();
  if (!Chosen)
    return;
  // The code goes into the focused cell and the address into the column to its right. With the
  // focus in the last of five columns, index 4, the address would need index 5, which WriteCell
  // turns down.
  WriteCell(Row, Column, Chosen->PostalCode);
  FocusRow(Row, Column + 1);
  WriteCell(Row, Column + 1, Chosen->Address);
}

// Needs both the old-code and the new-code column, and does nothing if either is absent.
void TfrmDataManager::biTransZipClick()
{
  if (!FDataset || mstrCurrentMDBFile.isEmpty())
    return;
  const int OldColumn = dsMember->ColumnOfField(QStringLiteral("구 우편"));
  const int NewColumn = dsMember->ColumnOfField(QStringLiteral("신 우편"));
  if (OldColumn < 0 || NewColumn < 0)
    return;
  int Unmatched = 0;
  try {
    for (int Row = 0; Row < dsMember->RecordCount(); ++Row) {
      // Codes already filled in are kept, so running the conversion again only works on records
      // that are still blank.
      if (!dsMember->DisplayText(Row, NewColumn).isEmpty())
        continue;
      const TParcelQuery Query = BuildCodeConversionQuery(dsMember->DisplayText(Row, OldColumn));
      QSqlQuery Found =
          FDM.connQuorvel.Select(QStringLiteral("SELECT NEW_ZIPCODE FROM TAZIP ") + Query.Condition, Query.Params);
      const QString Code = Found.next() ? Found.value(0).toString() : QString();
      // A record without a new code keeps its empty field, so that a later
      // conversion can still fill it.
      if (Code.isEmpty())
        ++Unmatched;
      else
        WriteCell(Row, NewColumn, Code);
    }
  } catch (const EDatabaseError& Error) {
    // An error ends the run without the count of unmatched records; codes written before it are
    // not taken back here.
    ReportError(Error.Message());
    return;
  }
  if (Unmatched > 0)
    InfoBoxOwned(this, QStringLiteral("새 우편번호를 찾지 못한 자료가 %1건 있습니다.").arg(Unmatched));
}

void TfrmDataManager::biPostNoAutoClick()
{
  if (!FDataset) {
    ShowCatalogMessage(35, this);
    return;
  }
  TfrmPostNoAuto PostNoAuto(this);
  PostNoAuto.setFont(font());
  // The window asks for a field's texts by name and gets one per record in row order. An unknown
  // field yields empty texts, so the number still equals the record count.
  PostNoAuto.SetRecords(FieldList(), [this](const QString& Field) {
    QStringList Texts;
    const int Column = dsMember->ColumnOfField(Field);
    for (int Row = 0; Row < dsMember->RecordCount(); ++Row)
      Texts << (Column < 0 ? QString() : dsMember->DisplayText(Row, Column));
    return Texts;
  });
  if (PostNoAuto.exec() != 1)
    return;
  WriteAutomaticPostalCodes(PostNoAuto.DecidedCodes());
}

// Codes[n] belongs to row n, and an empty entry means that nothing was decided for that record.
void TfrmDataManager::WriteAutomaticPostalCodes(const QStringList& Codes)
{
  if (Codes.isEmpty())
    return;
  if (isXLSOpen && FWorkbook.Active())
    SaveWorkbook();
  bool OnlyEmpty = false;
  if (dsMember->ColumnOfField(PostalCodeField) < 0) {
    // The field is added through the form's own inputs and button handler, so those controls are
    // left holding these values.
    txtFieldName1_3->setText(PostalCodeField);
    cbFieldType1_3->setCurrentText(QStringLiteral("String"));
    seFieldSize1_3->setValue(10);
    btnFieldAdd1_3Click();
  } else {
    // A true answer limits the writing to records whose code is blank; otherwise decided codes
    // replace those present.
    OnlyEmpty = QuestionBoxOwned(
        this,
        QStringLiteral("이미 우편번호 필드가 있습니다.\r\n기존 우편번호외에 데이터가 없는 경우에만 적용할 경우에는 "
                       "'예'를 선택해 주시고, 기존 우편번호를 무시하고 검색 된 데이터를 적용할 경우에는 "
                       "'아니오'를 선택해 주십시오."));
  }
  // Looked up again because the field may just have been added; if it is still absent, nothing is
  // written.
  const int Column = dsMember->ColumnOfField(PostalCodeField);
  if (Column < 0)
    return;
  // The smaller count bounds both the code list and the rows: 8 codes for 10 records fill rows 0
  // to 7.
  const int Total = std::min(static_cast<int>(Codes.size()), dsMember->RecordCount());
  TfrmFileDownLoad Progress(this);
  Progress.setFont(font());
  const QString Caption = QStringLiteral("우편번호 입력 중 입니다.");
  Progress.cxLabel1->setText(Caption);
  Progress.pgBar->setRange(0, std::max(0, dsMember->RecordCount() - 1));
  Progress.show();
  int Written = 0;
  for (int Row = 0; Row < Total; ++Row) {
    // Only decided codes are written: a blank or an open choice never
    // replaces what the record holds.
    if (!Codes[Row].isEmpty() && !(OnlyEmpty && !dsMember->DisplayText(Row, Column).isEmpty()) &&
        WriteCell(Row, Column, Codes[Row]))
      ++Written;
    Progress.pgBar->setValue(Row);
    Progress.cxLabel1->setText(Caption + QStringLiteral(" (%1/%2 입력중)").arg(Written).arg(Total));
  }
  dgMember->viewport()->update();
}
