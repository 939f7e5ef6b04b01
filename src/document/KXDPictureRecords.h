#pragma once

#include "document/KXDObjectRecords.h"

#include <QString>

#include <cstdint>

// The settings stored after a JPEG picture.
struct TJPEGSettings {
  int32_t PixelFormat = 0; // TJPEGPixelFormat
  int32_t Scale = 0;       // TJPEGScale
  uint8_t Grayscale = 0;
  int32_t Performance = 0; // TJPEGPerformance
  uint8_t ProgressiveDisplay = 0;

  // Older writers stored each of the five as one byte.
  void Read(TLittleEndianReader& Reader, bool OneByteFields);
  void Write(TLittleEndianWriter& Writer) const;
  bool operator==(const TJPEGSettings&) const = default;
};

// The fixed picture and the clip art share one record. The fixed picture's
// JPEG settings are one byte each up to version 420; clip art always stores
// them at full width.
enum class TPictureRecordKind : uint8_t { Image, ClipArt };

// isCClipArt is stored only on .kvo pages of versions 222 to 300.
struct TPictureRecord {
  TPictureRecordKind Kind = TPictureRecordKind::Image;
  TCommonPart Common;
  TDesignPicture Picture;
  int32_t ImageAlign = 0;
  uint8_t isClipArt = 0;
  uint8_t isCClipArt = 0;
  TJPEGSettings JPEG;

  void Read(TLittleEndianReader& Reader, const TDesignStreamContext& Context);
  void Write(TLittleEndianWriter& Writer, const TDesignStreamContext& Context) const;
  bool operator==(const TPictureRecord&) const = default;
};

// TKXImageDataOption: how the picture of each data record is shown.
struct TImageDataOption {
  int32_t ImageAlign = 0;
  int32_t Scale = 0;
  int32_t PixelFormat = 0;
  uint8_t Grayscale = 0;
  int32_t Performance = 0;
  uint8_t ProgressiveDisplay = 0;
  bool operator==(const TImageDataOption&) const = default;
};

// The data-bound picture: its picture comes from the current data record.
struct TImageDataRecord : TCommonPartRecord<TImageDataRecord> {
  uint8_t Transparent = 0;
  uint8_t DataGubun = 0;
  QString DataField;
  int32_t ImageAlign = 0;
  TImageDataOption Options;

  void ReadFields(TLittleEndianReader& Reader, const TDesignStreamContext& Context);
  void WriteFields(TLittleEndianWriter& Writer, const TDesignStreamContext& Context) const;
  bool operator==(const TImageDataRecord&) const = default;
};
