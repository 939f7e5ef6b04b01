#include "printengine/KXPSheetWriter.h"

#include "platform/Exceptions.h"
#include "platform/FreeMemory.h"
#include "printengine/KXPPreview.h"
#include "printengine/KXPPrinter.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>

QPageLayout SheetPaper(const TKXPPreview& Preview)
{
  const qreal WidthMM = static_cast<qreal>(Preview.PageWidth().AsMillimeters());
  const qreal HeightMM = static_cast<qreal>(Preview.PageHeight().AsMillimeters());
  const bool Landscape = WidthMM > HeightMM;
  const QSizeF Portrait = Landscape ? QSizeF(HeightMM, WidthMM) : QSizeF(WidthMM, HeightMM);
  const QPageSize Size(Portrait, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch);
  return QPageLayout(Size, Landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(),
                     QPageLayout::Millimeter);
}

TKXPSheetWriter::TKXPSheetWriter(TKXPPrinter& Printer, const QString& Title, int SheetsBefore, TKXPFreePages FreePages)
    : FPrinter(Printer), FTitle(Title), FSheetsBefore(SheetsBefore), FFreePages(FreePages)
{
  KeepLargeBlocksOnTheHeap();
}

void TKXPSheetWriter::StartSheet(const TKXPPreview& Preview)
{
  QPrinter& Device = FPrinter.Device();
  Device.setFullPage(true);
  Device.setPageLayout(SheetPaper(Preview));
  if (FSheets == 0) {
    FPrinter.SetTitle(FTitle);
    FPrinter.BeginDoc();
  } else if (!Device.newPage()) {
    throw EKXError(QStringLiteral("The printer did not take sheet %1.").arg(FSheetsBefore + FSheets + 1));
  }
  ++FSheets;
  constexpr int sheetsBetweenGiveBacks = 32;
  if (FFreePages == TKXPFreePages::GiveBack && FSheets % sheetsBetweenGiveBacks == 0)
    GiveBackFreeMemory();
}

void TKXPSheetWriter::Send(TKXPPreview& Preview, int Page)
{
  const TDrawState Was = Preview.DrawState;
  Preview.DrawState = dsDirectPrint;
  try {
    StartSheet(Preview);
    Preview.GetPage(Page).PrintDirect(FPrinter);
  } catch (...) {
    Preview.DrawState = Was;
    throw;
  }
  Preview.DrawState = Was;
}

void TKXPSheetWriter::End()
{
  FPrinter.EndDoc();
}

void TKXPSheetWriter::Abort()
{
  FPrinter.Abort();
}
