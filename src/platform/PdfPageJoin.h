#pragma once

#include "platform/PdfFontMerge.h"

#include <QString>

#include <vector>

// A page of one of the PDF files of a join: the file's place in their list and
// the page's number there, both from 0. A long print joins tens of thousands of
// pages of a few hundred files, so a page is noted by these two numbers alone.
struct TPdfPageRef {
  int File = 0;
  int Page = 0;
};

// Writes one PDF of the given pages of Files in the given order, each page as
// its file has it (its content and fonts copied, not drawn again), with the
// document information of the first page's file; a file no page comes from is
// not read. The output is written whole beside
// OutFile and then put in its place, so it may be one of the pages' files.
// Raises EKXError with the reason when a file cannot be read or written.
// Copies of a font are embedded once unless that font would hold more than
// MostMergedGlyphs glyphs; each file's copy is then kept.
void JoinPdfPages(const std::vector<QString>& Files, const std::vector<TPdfPageRef>& Pages, const QString& OutFile,
                  int MostMergedGlyphs = MostFontGlyphs);
