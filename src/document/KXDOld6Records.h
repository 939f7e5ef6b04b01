#pragma once

#include "document/KXDBarcodeRecords.h"
#include "document/KXDObjectRecords.h"
#include "document/KXDPictureRecords.h"
#include "document/KXDSheetHeader.h"
#include "document/KXDTextRecords.h"

#include <cstdint>
#include <optional>

// The version-6 layouts, read into the current record types; a field that a
// layout lacks keeps the value the reader gives it. Every threshold tests
// Old6StreamVersion, the version word of the stream being read. Texts are
// ANSI, fonts have a one-byte size and no record has a KXFontStyle byte.

// LabelGubun from version 150 (below it the stock category is "Labels"),
// ClipAdjustX, ClipAdjustY and ProtectCode from 130; no mixed labels and no
// CurrentTableName.
void ReadOld6SheetHeader(TLittleEndianReader& Reader, const TDesignStreamContext& Context, TSheetHeaderRecord& Header);
void WriteOld6SheetHeader(TLittleEndianWriter& Writer, const TDesignStreamContext& Context,
                          const TSheetHeaderRecord& Header);

// ObjectID and Lock from version 143, Layer from 200.
void ReadOld6CommonPart(TLittleEndianReader& Reader, const TDesignStreamContext& Context, TCommonPart& Common);
void WriteOld6CommonPart(TLittleEndianWriter& Writer, const TDesignStreamContext& Context, const TCommonPart& Common);

// Kinds whose fields did not change: line, rectangle, disc, gradient, table and postal barcode.
template <class TRecord>
void ReadOld6Record(TLittleEndianReader& Reader, const TDesignStreamContext& Context,
                    TCommonPartRecord<TRecord>& Record)
{
  ReadOld6CommonPart(Reader, Context, Record.Common);
  static_cast<TRecord&>(Record).ReadFields(Reader, Context);
}

template <class TRecord>
void WriteOld6Record(TLittleEndianWriter& Writer, const TDesignStreamContext& Context,
                     const TCommonPartRecord<TRecord>& Record)
{
  WriteOld6CommonPart(Writer, Context, Record.Common);
  static_cast<const TRecord&>(Record).WriteFields(Writer, Context);
}

// The line-wrap fields from version 220; below it WordWrapGubun false,
// WordWrapBase 1 and RowDist 0. The record's Kind does not change the layout.
void ReadOld6TextRecord(TLittleEndianReader& Reader, const TDesignStreamContext& Context, TTextRecord& Record);
void WriteOld6TextRecord(TLittleEndianWriter& Writer, const TDesignStreamContext& Context, const TTextRecord& Record);
void ReadOld6FxLabelRecord(TLittleEndianReader& Reader, const TDesignStreamContext& Context, TFxLabelRecord& Record);
void WriteOld6FxLabelRecord(TLittleEndianWriter& Writer, const TDesignStreamContext& Context,
                            const TFxLabelRecord& Record);
void ReadOld6CustomWordRecord(TLittleEndianReader& Reader, const TDesignStreamContext& Context,
                              TCustomWordRecord& Record);
void WriteOld6CustomWordRecord(TLittleEndianWriter& Writer, const TDesignStreamContext& Context,
                               const TCustomWordRecord& Record);
void ReadOld6WordArtRecord(TLittleEndianReader& Reader, const TDesignStreamContext& Context, TWordArtRecord& Record);
void WriteOld6WordArtRecord(TLittleEndianWriter& Writer, const TDesignStreamContext& Context,
                            const TWordArtRecord& Record);

// The serial numbering from version 110; no bcAngle and no bcStartStopLines.
void ReadOld6BarcodeRecord(TLittleEndianReader& Reader, const TDesignStreamContext& Context, TBarcodeRecord& Record);
void WriteOld6BarcodeRecord(TLittleEndianWriter& Writer, const TDesignStreamContext& Context,
                            const TBarcodeRecord& Record);

// The version-6 picture. Above version 130: isCClipArt from 222, pictures of
// kinds 1 to 5. Up to 130 the record starts with End, the absolute stream
// position where its picture data ends; isClipArt is stored from 120, and a
// metafile or JPEG runs up to End, which may only lie ahead inside the stream.
struct TOld6PictureRecord {
  uint32_t End = 0;
  TPictureRecord Picture;

  void Read(TLittleEndianReader& Reader, const TDesignStreamContext& Context);
  void Write(TLittleEndianWriter& Writer, const TDesignStreamContext& Context) const;
  bool operator==(const TOld6PictureRecord&) const = default;
};

// What a stored type byte of a version-6 .kvo label file means under the
// numbering of its file version: the current TObjectType ordinal (29 for a
// group record), or nothing when the byte is passed over.
std::optional<uint8_t> Old6KvoObjectType(uint8_t StoredType, uint16_t Old6StreamVersion);
