#pragma once

#include "datamerge/KXReportSettings.h"
#include "platform/db/DbRecord.h"

#include <QStringList>

#include <functional>

class TKXPPreview;

// Where a report's drawing tells how far it has come and learns whether the
// user asked it to stop.
class TKXReportProgress {
public:
  virtual ~TKXReportProgress() = default;
  virtual void SetProgress(int Pages, int RecNo, int TotalRecNo) = 0;
  virtual bool isAborted() const = 0;
};

// The records a report prints, read by number (from 1) so that no cursor,
// and no grid following one, moves.
struct TKXReportRecords {
  int Count = 0;
  std::function<TDbRecord(int RecordNo)> RecordAt;
  // The fields the data has; a column whose field is not among them stays empty.
  QStringList FieldNames;
};

// Records a data-list report into a preview in millimetres: the page header
// and footer from the settings, the column header row at the top of every
// page, then one row per record, each as tall as its tallest value and never
// shorter than the settings' row height.
class TKXReportDrawer {
public:
  TKXReportDrawer(const TKXPreviewInfo& Info, const TKXColumnList& Columns);

  // Clears Preview and records the report; with FirstPageOnly the drawing
  // ends at the first record that needs a new page. Returns the number of
  // records drawn; the preview is left on page 1.
  int Draw(TKXPPreview& Preview, const TKXReportRecords& Records, bool FirstPageOnly, TKXReportProgress* Progress);

private:
  void SetUpPage(TKXPPreview& Preview) const;
  // Draws the column header row and returns the y below it.
  long double DrawColumnHeaders(TKXPPreview& Preview) const;
  // The height the record's row needs: its tallest value, at least the row height.
  long double MeasureRow(TKXPPreview& Preview, const TDbRecord& Record, const QStringList& Fields, long double Y) const;
  void DrawRow(TKXPPreview& Preview, const TDbRecord& Record, const QStringList& Fields, long double Y,
               long double Height) const;
  // Calls Act for each column that fits, with its left and right; the first
  // column reaching past the right edge is cut there and is the last.
  void ForEachColumn(const std::function<void(const TKXColumnInfo&, long double Left, long double Right)>& Act) const;
  long double FooterReserve(TKXPPreview& Preview) const;

  const TKXPreviewInfo& FInfo;
  const TKXColumnList& FColumns;
  long double FRightEdge = 0;
};
