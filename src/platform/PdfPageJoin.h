#pragma once

#include "platform/PdfFontMerge.h"

#include <QString>

#include <vector>

// A page of a PDF file: its file and its number there, from 0.
struct TPdfPageRef {
  QString File;
  int Page = 0;
};

// Writes one PDF of the given pages in the given order, each page as its file
// has it (its content and fonts copied, not drawn again), with the document
// information of the first page's file. The output is written whole beside
// OutFile and then put in its place, so it may be one of the pages' files.
// Raises EKXError with the reason when a file cannot be read or written.
// Copies of a font are embedded once unless that font would hold more than
// MostMergedGlyphs glyphs; each file's copy is then kept.
void JoinPdfPages(const std::vector<TPdfPageRef>& Pages, const QString& OutFile, int MostMergedGlyphs = MostFontGlyphs);
