/*
 * Turns a print plan into labels recorded sheet by sheet on a preview. SheetLabelPlaces lists one
 * sheet's places in filling order, ForEachLabel picks the slots the plan uses, SheetLabels joins
 * each with its record, and RecordLabels prints them and then the outlines. Record,
 * RecordOnOnePage and CreatePages clear the preview first; RecordSheet fills single pages that
 * CreatePages made. Slots and run numbers are computed from the plan alone, so a sheet can be laid
 * out without the ones before it.
 */
#include "designer/print/KXDLabelWalk.h"

#include "designer/page/KXDLabelSerials.h"
#include "designer/page/KXDPageModel.h"
#include "document/KXDFieldDataLink.h"
#include "platform/db/DbDataset.h"
#include "printengine/KXPPreview.h"

#include <algorithm>

namespace {

// While it lives, what prints is clipped by the outline the stock gives the
// label's own shape of a mixed sheet rather than the shape being edited.
class TMixedShapeClip {
public:
  TMixedShapeClip(TKXPageModel& Page, const TKXSheetInfo& Info, int LabelNo) : FPage(Page)
  {
    // Stock that is not mixed sets no shape here, and the destructor's reset then changes nothing
    // that this object set.
    if (Info.MixLBLCnt >= 1)
      Page.SetPrintingShape(MixedLabelShapeOf(Info, LabelNo));
  }
  ~TMixedShapeClip() { FPage.SetPrintingShape(std::nullopt); }
  TMixedShapeClip(const TMixedShapeClip&) = delete;
  TMixedShapeClip& operator=(const TMixedShapeClip&) = delete;

private:
  TKXPageModel& FPage;
};

} // namespace

void TKXPageContentSource::PrintLabel(TKXPPreview& Preview, const TKXLabelPlace& Place, const TDbRecord&)
{
  // Sequence counts from 0 and serials from 1, so the first label of the run is numbered as 1. The
  // numbers are set on the page's own objects, so this must come before the page prints them.
  NumberForLabel(FPage.Objects(), Place.Sequence + 1, FPage.FxLabelRepeat());
  FPage.PrintLabel(Preview, Place.Left, Place.Top);
}

std::unique_ptr<TKXLabelContentSource> TKXPageContentSource::ForCopy(TKXPageModel& Copy) const
{
  return std::make_unique<TKXPageContentSource>(Copy);
}

std::vector<TKXLabelPlace> SheetLabelPlaces(const TKXPageModel& Page, long double PageHeightMM, int Direction,
                                            long double prnLeftMargin, long double prnTopMargin)
{
  const TKXPageStock& Stock = Page.Stock();
  const TKXSheetInfo& I = Stock.SheetInfo;
  std::vector<TKXLabelPlace> Places;
  if (I.MixLBLCnt >= 1 && Stock.Orientation != QPageLayout::Landscape) {
    for (int i = 1; i <= I.MixLBLCnt; ++i) {
      const TKXMixLBLInfo One = SetOneMixLblInfo(I.MixLBLInfo, i);
      Places.push_back(
          {i, 0, 1, prnLeftMargin + MixLength(One.Left.trimmed()), prnTopMargin + MixLength(One.Top.trimmed())});
    }
    return Places;
  }
  const long double W = Stock.Outline.Width;
  const long double H = Stock.Outline.Height;
  const bool Landscape = Stock.Orientation == QPageLayout::Landscape;
  auto Place = [&](int Row, int Col) {
    TKXLabelPlace P;
    // LabelRows is the number of labels across and LabelCols the number of rows down. With
    // LabelRows 3, Row 1 and Col 2 give label 6.
    P.LabelNo = Row * I.LabelRows + Col + 1;
    if (Landscape) {
      // Landscape turns the grid: rows advance along Left and columns run backwards along Top.
      // With page height and SheetWidth both 210, RightMargin 5, LabelRows 3, H 60, DistRows 2 and
      // no printer offset, Col 0 lies at 129 and Col 2 at 5.
      P.Left = prnTopMargin + I.TopMargin + Row * (W + I.DistCols);
      P.Top =
          (PageHeightMM - I.SheetWidth) + (I.RightMargin - prnLeftMargin) + (I.LabelRows - 1 - Col) * (H + I.DistRows);
    } else {
      P.Left = prnLeftMargin + I.LeftMargin + Col * (W + I.DistRows);
      P.Top = prnTopMargin + I.TopMargin + Row * (H + I.DistCols);
    }
    return P;
  };
  // Direction changes only the order of the list, not the numbers. Two across and three down gives
  // labels 1, 3, 5, 2, 4, 6 here, so a slot index must not be taken for a LabelNo.
  if (Direction == 2) {
    for (int Col = 0; Col < I.LabelRows; ++Col)
      for (int Row = 0; Row < I.LabelCols; ++Row)
        Places.push_back(Place(Row, Col));
  } else {
    for (int Row = 0; Row < I.LabelCols; ++Row)
      for (int Col = 0; Col < I.LabelRows; ++Col)
        Places.push_back(Place(Row, Col));
  }
  return Places;
}

int FirstLabelOffset(const TKXSheetInfo& Info, const TKXPrintPlan& Plan)
{
  if (Info.MixLBLCnt >= 1)
    return 0;
  const int Row = std::max(0, Plan.FirstLabelRow);
  const int Col = std::max(0, Plan.FirstLabelCol);
  // The offset is an index into the order SheetLabelPlaces gives for the same direction. On a
  // sheet two across and three down, Row 1 and Col 1 give 4 going down and 3 going across, and
  // both slots hold label 4. The clamp keeps a start beyond the sheet on its last slot.
  const int Offset = Plan.Direction == 2 ? Row + Col * Info.LabelCols : Col + Row * Info.LabelRows;
  return std::clamp(Offset, 0, std::max(0, LabelsPerSheet(Info) - 1));
}

int TKXLabelWalk::SheetCount(const TKXPrintPlan& Plan) const
{
  const int PerSheet = LabelsPerSheet(FPage.Stock().SheetInfo);
  if (PerSheet <= 0)
    return 0;
  int Sheets = 0;
  if (Plan.Unit == TKXPrintUnit::BySheets) {
    Sheets = std::max(1, Plan.SheetCount);
  } else {
    const int Last = FirstLabelOffset(FPage.Stock().SheetInfo, Plan) + std::max(1, Plan.LabelCount);
    // Rounds up, with the skipped slots counted as used: offset 4 and 10 labels at 6 per sheet end
    // at 14, which takes 3 sheets.
    Sheets = (Last + PerSheet - 1) / PerSheet;
  }
  return Plan.SinglePage ? std::min(Sheets, 1) : Sheets;
}

template <typename TVisit>
void TKXLabelWalk::ForEachLabel(const TKXPrintPlan& Plan, int PlacesPerSheet, int FromSheet, int ToSheet,
                                TVisit Visit) const
{
  const int Sheets = SheetCount(Plan);
  const int Offset = FirstLabelOffset(FPage.Stock().SheetInfo, Plan);
  // By sheets, the skipped slots are lost and not made up at the end: 2 sheets of 6 with offset 4
  // give 8 labels.
  const int Total =
      Plan.Unit == TKXPrintUnit::BySheets ? Sheets * PlacesPerSheet - Offset : std::max(1, Plan.LabelCount);
  for (int Sheet = std::max(1, FromSheet); Sheet <= std::min(ToSheet, Sheets); ++Sheet) {
    int Slot = Sheet == 1 ? Offset : 0;
    // The labels done before a later sheet follow from its number. With 6 places and offset 4,
    // sheet 1 fills two slots, so sheet 2 starts at 12 - 6 - 4 = 2.
    int Done = Sheet == 1 ? 0 : (Sheet - 1) * PlacesPerSheet - Offset;
    for (; Slot < PlacesPerSheet && Done < Total; ++Slot, ++Done)
      if (!Visit(Slot, Sheet, Done))
        return;
  }
}

int TKXLabelWalk::LabelsToPrint(const TKXPrintPlan& Plan) const
{
  // Only the label numbers and their order matter for counting, so the page height and margins can
  // be zero.
  const std::vector<TKXLabelPlace> Places = SheetLabelPlaces(FPage, 0, Plan.Direction, 0, 0);
  int Labels = 0;
  ForEachLabel(Plan, static_cast<int>(Places.size()), 1, SheetCount(Plan), [&](int Slot, int, int) {
    Labels += FContent.HasContent(Places.at(Slot).LabelNo) ? 1 : 0;
    return true;
  });
  return Labels;
}

std::vector<TKXSheetLabel> TKXLabelWalk::SheetLabels(const TKXPrintPlan& Plan, long double PageHeightMM,
                                                     int Sheet) const
{
  const TKXPageStock& Stock = FPage.Stock();
  const std::vector<TKXLabelPlace> Places =
      SheetLabelPlaces(FPage, PageHeightMM, Plan.Direction, Plan.ApplyMargin ? Stock.LeftMargin : 0,
                       Plan.ApplyMargin ? Stock.TopMargin : 0);
  std::vector<TKXSheetLabel> Labels;
  ForEachLabel(Plan, static_cast<int>(Places.size()), Sheet, Sheet, [&](int Slot, int, int Done) {
    TKXSheetLabel Label;
    Label.Place = Places.at(Slot);
    // The run position and sheet are set before RecordOf is asked, since a source may choose the
    // record by them.
    Label.Place.Sequence = Done;
    Label.Place.Sheet = Sheet;
    Label.Record = FContent.RecordOf(Label.Place);
    Label.Counted = FContent.HasContent(Label.Place.LabelNo);
    Labels.push_back(std::move(Label));
    return true;
  });
  return Labels;
}

void TKXLabelWalk::PrintSheetLabel(TKXPPreview& Preview, const TKXSheetLabel& Label)
{
  const TMixedShapeClip Clip(FPage, FPage.Stock().SheetInfo, Label.Place.LabelNo);
  FContent.PrintLabel(Preview, Label.Place, Label.Record);
}

// The outlines go after the sheet's last label.
void TKXLabelWalk::FinishSheet(TKXPPreview& Preview, const TKXPrintPlan& Plan)
{
  const TKXPageStock& Stock = FPage.Stock();
  if (Plan.DrawSheet)
    RecordStockOutlines(Preview, Stock, Plan.ApplyMargin ? Stock.LeftMargin : 0,
                        Plan.ApplyMargin ? Stock.TopMargin : 0);
}

void TKXLabelWalk::LayOutSheet(TKXPPreview& Preview, const TKXPrintPlan& Plan, const std::vector<TKXSheetLabel>& Labels)
{
  for (const TKXSheetLabel& Label : Labels)
    PrintSheetLabel(Preview, Label);
  FinishSheet(Preview, Plan);
}

bool TKXLabelWalk::RecordLabels(TKXPPreview& Preview, const TKXPrintPlan& Plan, int Sheet, int& Printed)
{
  for (const TKXSheetLabel& Label : SheetLabels(Plan, Preview.PageHeight().AsMillimeters(), Sheet)) {
    PrintSheetLabel(Preview, Label);
    Printed += Label.Counted ? 1 : 0;
  }
  FinishSheet(Preview, Plan);
  // OnSheet is asked before OnSheetDone, but its answer does not skip that call: the sheet on
  // which the walk stops is still finished and handed on.
  const bool GoOn = !OnSheet || OnSheet(Sheet, Printed);
  if (OnSheetDone)
    OnSheetDone(Sheet);
  return GoOn;
}

TKXForwardWalk::TKXForwardWalk(TKXDataSource* Source) : FRecords(Source != nullptr ? Source->DataSet() : nullptr)
{
  if (FRecords != nullptr)
    FRecords->SetForwardWalk(true);
}

TKXForwardWalk::~TKXForwardWalk()
{
  if (FRecords != nullptr)
    FRecords->SetForwardWalk(false);
}

int TKXLabelWalk::Record(TKXPPreview& Preview, const TKXPrintPlan& Plan)
{
  return RecordSheets(Preview, Plan, true);
}

int TKXLabelWalk::RecordOnOnePage(TKXPPreview& Preview, const TKXPrintPlan& Plan)
{
  return RecordSheets(Preview, Plan, false);
}

int TKXLabelWalk::RecordSheets(TKXPPreview& Preview, const TKXPrintPlan& Plan, bool PagePerSheet)
{
  // Held as a local so that forward reading ends on each way out, including an early stop or an
  // exception.
  const TKXForwardWalk Walk(FPage.DataSource());
  Preview.Clear();
  const int Sheets = SheetCount(Plan);
  // Objects start once for the whole run here, not per sheet, so whatever they count can carry on
  // across sheets.
  for (const auto& Object : FPage.Objects())
    Object->StartPrint();
  int Printed = 0;
  for (int Sheet = 1; Sheet <= Sheets; ++Sheet) {
    if (Sheet > 1 && PagePerSheet)
      Preview.NewPage();
    if (!RecordLabels(Preview, Plan, Sheet, Printed))
      return Sheet;
  }
  return Sheets;
}

int TKXLabelWalk::CreatePages(TKXPPreview& Preview, const TKXPrintPlan& Plan)
{
  Preview.Clear();
  const int Sheets = SheetCount(Plan);
  for (int Sheet = 2; Sheet <= Sheets; ++Sheet)
    Preview.NewPage();
  if (Sheets > 0)
    RecordSheet(Preview, Plan, 1);
  return Sheets;
}

void TKXLabelWalk::RecordSheet(TKXPPreview& Preview, const TKXPrintPlan& Plan, int Sheet)
{
  const QString Number = QString::number(Sheet);
  if (Sheet < 1 || Sheet > Preview.NumPages() || Preview.ChkLoadedData.contains(Number))
    return;
  // Listed before recording, so a nested request for the same sheet, say from changing the current
  // page, returns at the check above.
  Preview.ChkLoadedData << Number;
  const int Standing = Preview.CurrentPage();
  if (Standing != Sheet)
    Preview.SetCurrentPage(Sheet);
  // Every number and record of the sheet follows from its place in the run,
  // so a sheet needs none of the ones before it.
  for (const auto& Object : FPage.Objects())
    Object->StartPrint();
  int Printed = 0;
  RecordLabels(Preview, Plan, Sheet, Printed);
  if (Standing != Sheet)
    Preview.SetCurrentPage(Standing);
}
