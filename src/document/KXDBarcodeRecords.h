/*
 * Holds the barcode records in the form in which design files store them, as plain values between
 * the stream and the page's objects. Flags and kinds are bytes and colours 32-bit numbers, so
 * converting them is left to the code that builds the objects. The linear record handles its
 * common part itself, while the other two take theirs from TCommonPartRecord and add only their
 * own fields.
 */
#pragma once

#include "document/KXDObjectRecords.h"

#include <QString>

#include <array>
#include <cstdint>

struct TBarcodeRecord {
  TCommonPart Common;
  uint8_t DataGubun = 0; // TKXDataGubun
  QString DataField;
  uint8_t bcType = 0; // TTypBarCode ordinal
  QString bcBarCode;
  uint8_t bcDispBarCode = 0;
  uint8_t bcTransparent = 0;
  uint32_t bcBackgroundColor = 0;
  uint32_t bcLinesColor = 0;
  // Carries the text colour along with the font.
  TDesignFont bcFont;
  long double StartNo = 0;
  long double EndNo = 0;
  long double StepNo = 0;
  QString PrefixStr;
  QString SuffixStr;
  // The least number of digits, used only when PaddingZero is set.
  int32_t NumberWidth = 0;
  uint8_t PaddingZero = 0;
  // In degrees and kept as read, so it may be negative or above 360.
  int32_t bcAngle = 0;
  uint8_t bcStartStopLines = 0;

  void Read(TLittleEndianReader& Reader, const TDesignStreamContext& Context);
  void Write(TLittleEndianWriter& Writer, const TDesignStreamContext& Context) const;
  // The symbol from DataGubun to bcLinesColor, the same in older layouts.
  void ReadSymbol(TLittleEndianReader& Reader);
  void WriteSymbol(TLittleEndianWriter& Writer) const;
  // The serial numbering from StartNo to PaddingZero.
  void ReadSerial(TLittleEndianReader& Reader);
  void WriteSerial(TLittleEndianWriter& Writer) const;
  // Compares every member, so a new field is included without further work.
  bool operator==(const TBarcodeRecord&) const = default;
};

// The two-dimensional barcode. bcBarCode is written as UTF-16 text but read
// as ANSI text up to version 420.
struct T2DBarcodeRecord : TCommonPartRecord<T2DBarcodeRecord> {
  uint8_t DataGubun = 0;
  QString DataField;
  QString bcType;
  QString bcBarCode;
  uint8_t bcTransparent = 0;
  uint32_t bcBackgroundColor = 0;
  uint32_t bcLinesColor = 0;
  int32_t bcAngle = 0;
  int32_t bcActivePage = 0;
  int32_t bcActiveKind = 0;
  // The size is part of the stored layout; changing it would shift mbFieldChk.
  std::array<int32_t, 12> marrRecCbIndex{};
  uint8_t mbFieldChk = 0;

  void ReadFields(TLittleEndianReader& Reader, const TDesignStreamContext& Context);
  void WriteFields(TLittleEndianWriter& Writer, const TDesignStreamContext& Context) const;
  bool operator==(const T2DBarcodeRecord&) const = default;
};

struct TZipBarcodeRecord : TCommonPartRecord<TZipBarcodeRecord> {
  uint8_t DataGubun = 0;
  QString DataField;
  QString ZipCode;
  uint8_t Transparent = 0;
  uint32_t BackColor = 0;
  uint32_t BarColor = 0;

  void ReadFields(TLittleEndianReader& Reader, const TDesignStreamContext& Context);
  void WriteFields(TLittleEndianWriter& Writer, const TDesignStreamContext& Context) const;
  bool operator==(const TZipBarcodeRecord&) const = default;
};
