/*
 * Sizes each visible column to the widest of its header and the cells of the rows in the viewport.
 */
#include "datamerge/KXShownRowsFit.h"

#include <QHeaderView>
#include <QTableView>

#include <algorithm>

void FitColumnsToShownRows(QTableView& View)
{
  const QAbstractItemModel* model = View.model();
  if (!model)
    return;
  const QHeaderView& rows = *View.verticalHeader();
  const int top = std::max(0, rows.logicalIndexAt(0));
  const int shown = View.viewport()->height() / std::max(1, rows.defaultSectionSize()) + 1;
  // The extra row counted above covers a partly visible last one; with no rows at all, bottom is
  // -1 and the header alone sets the width.
  const int bottom = std::min(model->rowCount() - 1, top + shown);
  const int gridLine = View.showGrid() ? 1 : 0;
  for (int column = 0; column < model->columnCount(); ++column) {
    if (View.isColumnHidden(column))
      continue;
    int width = View.horizontalHeader()->sectionSizeHint(column);
    for (int row = top; row <= bottom; ++row)
      width = std::max(width, View.sizeHintForIndex(model->index(row, column)).width() + gridLine);
    View.setColumnWidth(column, width);
  }
}
