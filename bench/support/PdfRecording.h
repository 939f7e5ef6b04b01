#pragma once

#include "printengine/KXPPreview.h"
#include "printengine/KXPPrinter.h"
#include "support/BenchSupport.h"

#include <QPrinter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <functional>

// Times Record on a preview that prints to a US letter PDF at 600 dpi, and
// the printing; Count is how many labels or symbols one round records.
inline void RecordAndWritePdf(benchmark::State& State, int Count, const char* CountName,
                              const std::function<void(TKXPPreview&)>& Record)
{
  QTemporaryDir folder;
  for (auto _ : State) {
    auto device = std::make_unique<QPrinter>(QPrinter::HighResolution);
    device->setOutputFormat(QPrinter::PdfFormat);
    device->setOutputFileName(folder.filePath("recorded.pdf"));
    device->setResolution(600);
    device->setPageSize(QPageSize(QPageSize::Letter));
    device->setPageMargins(QMarginsF(0, 0, 0, 0));
    TKXPPrinter printer(std::move(device));
    TKXPPreview preview(&printer);
    preview.Header().SetVisible(false);
    preview.Footer().SetVisible(false);
    Record(preview);
    preview.DirectPrint();
  }
  State.counters[CountName] = benchmark::Counter(Count, benchmark::Counter::kIsIterationInvariantRate);
  State.counters["peak_MB"] = PeakMemoryMB();
}
