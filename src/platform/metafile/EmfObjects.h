#pragma once

#include "platform/metafile/EmfRecords.h"
#include "platform/metafile/WmfObjects.h"

#include <QImage>
#include <QSize>

#include <optional>

// The drawing objects of an enhanced metafile, read from the records that
// create them. Fields past a short record read as 0, the default of each.
QPen EmfPenOf(const TEmfRecord& Record);
QPen EmfExtendedPenOf(const TEmfRecord& Record);
QBrush EmfBrushOf(const TEmfRecord& Record);
// A brush whose pattern is the bitmap the record holds (see
// TMetafileBrush::OfPattern).
TMetafileBrush EmfPatternBrushOf(const TEmfRecord& Record);
TWmfFont EmfFontOf(const TEmfRecord& Record);
// The object a stock index (its high bit set) names; none for one unknown.
std::optional<TWmfObject> EmfStockObject(quint32 Index);

// The bitmap a record holds as its info header (offset and size at
// InfoFields) and its rows (offset and size at BitsFields), each looked for
// inside the record; null when either lies outside it or does not decode.
// With PixelAlpha, 32-bit pixels keep their alpha, premultiplied; an
// embedded PNG is decoded at DecodedSize where that is valid and smaller.
QImage EmfBitmapOf(const TEmfRecord& Record, qint64 InfoFields, qint64 BitsFields, bool PixelAlpha = false,
                   QSize DecodedSize = {});
// The monochrome mask a record holds the same way, white for its bits of 1.
QImage EmfMaskOf(const TEmfRecord& Record, qint64 InfoFields, qint64 BitsFields);
