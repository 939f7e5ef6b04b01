#pragma once

class QTableView;

// Fits each visible column of a records grid to its header and to the rows
// the grid shows, never reading the records further down: a grid over a
// large paged dataset then reads one page to lay itself out.
void FitColumnsToShownRows(QTableView& View);
