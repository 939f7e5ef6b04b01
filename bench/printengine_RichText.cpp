#include "printengine/KXPRichText.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

// Twenty paragraphs mixing fonts, sizes, styles, colours, alignments and Korean text.
QString MixedRtf()
{
  QString rtf = "{\\rtf1\\ansi\\ansicpg949\\deff0{\\fonttbl{\\f0\\fnil\\fcharset129 \\'b1\\'bc\\'b8\\'b2;}"
                "{\\f1\\fswiss\\fcharset0 Arial;}{\\f2\\froman\\fcharset0 Times New Roman;}}"
                "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}\\viewkind4\\uc1 ";
  const char* alignments[] = {"\\ql", "\\qc", "\\qr", "\\qj"};
  for (int paragraph = 0; paragraph < 20; ++paragraph)
    rtf += QStringLiteral("\\pard%1\\sa60\\sl276\\slmult1\\f%2\\fs%3 Item %4: \\b bold\\b0 , \\i italic\\i0 , "
                          "\\cf1 red\\cf0  and \\ul underlined\\ulnone  text \\f0\\'c7\\'d1\\'b1\\'db\\f1  "
                          "with a price of \\cf2 12.50\\cf0\\par ")
               .arg(alignments[paragraph % 4])
               .arg(paragraph % 3)
               .arg(16 + 2 * (paragraph % 5))
               .arg(paragraph + 1);
  return rtf + "}";
}

const QString TypicalLabelText = "{\\rtf1\\ansi\\ansicpg949{\\fonttbl{\\f0\\fswiss Arial;}}\\pard\\qc\\f0\\fs24 "
                                 "\\b John Smith\\b0\\par 12 Station Road, Springfield\\par}";

void Draw(benchmark::State& State, const QString& Text, int Zoom)
{
  QImage image(800, 3000, QImage::Format_ARGB32_Premultiplied);
  QPainter painter(&image);
  for (auto _ : State) {
    QRect rect(0, 0, 760, 2900);
    DrawRichText({&painter, QFont("Liberation Sans", 10), clWindowText}, rect, Text, Zoom, {rtfWordBreak});
  }
}

void BM_ParseAndLayOutTwentyParagraphs(benchmark::State& State)
{
  const QString text = MixedRtf();
  for (auto _ : State) {
    QRect rect(0, 0, 760, 2900);
    DrawRichText({nullptr, QFont("Liberation Sans", 10), clWindowText}, rect, text, 100, {rtfCalcRect, rtfWordBreak});
    benchmark::DoNotOptimize(rect);
  }
}
BENCHMARK(BM_ParseAndLayOutTwentyParagraphs)->Unit(benchmark::kMicrosecond);

void BM_DrawTwentyParagraphs(benchmark::State& State)
{
  Draw(State, MixedRtf(), static_cast<int>(State.range(0)));
}
BENCHMARK(BM_DrawTwentyParagraphs)->Arg(100)->Arg(400)->Unit(benchmark::kMicrosecond);

void BM_DrawTypicalLabelText(benchmark::State& State)
{
  Draw(State, TypicalLabelText, static_cast<int>(State.range(0)));
}
BENCHMARK(BM_DrawTypicalLabelText)->Arg(100)->Arg(400)->Unit(benchmark::kMicrosecond);

} // namespace
