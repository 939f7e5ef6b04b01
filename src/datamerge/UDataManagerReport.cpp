/*
 * Draws the report from the data manager's records and runs its preview window. DrawReport hands
 * the records and the report page's settings to the drawer, showing a progress window that can
 * abort it. btnPreview3_4Click draws once before the preview opens and gives the window two
 * callbacks, for drawing again and for taking over the printer's paper.
 */
#include "datamerge/UDataManager.h"

#include "common/uCommon.h"
#include "common/uCommonMessages.h"
#include "datamerge/KXReportDrawing.h"
#include "datamerge/KXReportPage.h"
#include "datamerge/uDataPreview.h"
#include "datamerge/uDataPrintProg.h"
#include "platform/Exceptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPageLayout>
#include <QRadioButton>

// True only if the drawing ran to its end; an abort and an error both give false, and errors are
// shown to the user here.
bool TfrmDataManager::DrawReport(TKXPPreview& Preview, bool isSinglePage)
{
  TfrmDataPrintProg progress(this);
  SetFormFont(&progress, font().family(), font().pointSize());
  progress.show();
  TDbDataset* data = FDataset.get();
  TKXReportRecords records;
  // With no open dataset the count is 0 and the report is drawn without records; RecordAt needs a
  // real dataset.
  records.Count = data && data->Active() ? data->RecordCount() : 0;
  records.RecordAt = [data](int RecordNo) { return data->RecordAt(RecordNo); };
  records.FieldNames = tbData1_5->AllFields();
  try {
    TKXReportDrawer(tbData1_5->PreviewInfo3_4, tbData1_5->lstColumnList3_4)
        .Draw(Preview, records, isSinglePage, &progress);
    return !progress.isAborted();
  } catch (const EKXError& error) {
    // The program's own errors are caught first for their Message; other exceptions carry local
    // 8-bit text that must be converted.
    ErrorBoxOwned(this, error.Message());
  } catch (const std::exception& error) {
    ErrorBoxOwned(this, QString::fromLocal8Bit(error.what()));
  }
  return false;
}

void TfrmDataManager::btnPreview3_4Click()
{
  TfrmDataPreview preview(this);
  SetFormFont(&preview, font().family(), font().pointSize());
  preview.DrawReport = [this](TKXPPreview& Preview, bool FirstPageOnly) { return DrawReport(Preview, FirstPageOnly); };
  // The printer set-up's paper becomes the report page's, which shows it.
  preview.UsePaper = [this, &preview](const QPageLayout& Paper) {
    const std::optional<TKXPPaperSize> Size = ReportPaperSize(Paper.pageSize());
    // Paper the report cannot use is refused before any control changes, so the page keeps its
    // former size and orientation.
    if (!Size) {
      WarningBoxOwned(&preview, QStringLiteral("A report prints on A3, A4, A5, A6, B4, B5, C5, Legal or Letter "
                                               "paper; \"%1\" is none of them.")
                                    .arg(Paper.pageSize().name()));
      return false;
    }
    // The enum value serves directly as the combo box index, so the box's entries must stay in the
    // order of TKXPPaperSize.
    tbData1_5->cmbPaperSize3_4->setCurrentIndex(*Size);
    (Paper.orientation() == QPageLayout::Landscape ? tbData1_5->radHoriz3_4 : tbData1_5->radVert3_4)->setChecked(true);
    // Drawn only after size and orientation are set, since the drawer reads its settings from the
    // report page.
    return DrawReport(preview.Preview(), tbData1_5->cbSinglePage3_4->isChecked());
  };
  // The result is not looked at: the preview opens even after an aborted or failed drawing.
  DrawReport(preview.Preview(), tbData1_5->cbSinglePage3_4->isChecked());
  ShowDataPreview(preview);
}
