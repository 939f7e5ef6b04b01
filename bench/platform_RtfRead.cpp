#include "platform/LegacyCodePage.h"
#include "platform/rtf/RtfReader.h"

#include <QAbstractTextDocumentLayout>
#include <QTextDocument>

#include <benchmark/benchmark.h>

namespace {

// About 1 MB of RTF: paragraphs of 20,000 short runs each, every run a
// change of style around one or two characters, Korean bytes among them.
QByteArray ShortRunsRtf()
{
  QByteArray rtf = "{\\rtf1\\ansi\\ansicpg949\\deff0{\\fonttbl{\\f0\\fnil\\fcharset129 Gulim;}}"
                   "{\\colortbl ;\\red255\\green0\\blue0;}\\pard ";
  const char* runs[] = {"\\b a\\b0 ", "\\i b\\i0 ", "\\cf1 c\\cf0 ", "\\ul d\\ulnone ", "\\'c7\\'d1 "};
  int run = 0;
  while (rtf.size() < 1024 * 1024) {
    rtf += runs[run % 5];
    if (++run % 20000 == 0)
      rtf += "\\par ";
  }
  return rtf + "}";
}

// Read into a bare document (argument 0) and into one as the designer uses
// it (1): laid out at a width, so that every change to its text is laid out
// again unless the reader batches them, and the final layout is counted too.
void BM_ReadMegabyteOfShortRuns(benchmark::State& State)
{
  const QByteArray rtf = ShortRunsRtf();
  for (auto _ : State) {
    QTextDocument document;
    if (State.range(0) != 0) {
      document.setTextWidth(600);
      document.documentLayout();
    }
    ReadRtf(rtf, document);
    benchmark::DoNotOptimize(document.characterCount());
  }
  State.SetBytesProcessed(State.iterations() * rtf.size());
}
BENCHMARK(BM_ReadMegabyteOfShortRuns)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_DecodeMegabyteOfInvalidCp949(benchmark::State& State)
{
  const QByteArray bytes(1024 * 1024, '\xff');
  for (auto _ : State)
    benchmark::DoNotOptimize(DecodeCodePageLeniently(bytes, 949));
  State.SetBytesProcessed(State.iterations() * bytes.size());
}
BENCHMARK(BM_DecodeMegabyteOfInvalidCp949)->Unit(benchmark::kMillisecond);

} // namespace
