#pragma once

#include "document/KXDObjectRecords.h"

#include <QString>

#include <cstdint>

// The kinds that share the text record. They differ in how the text is stored
// and in when the closing KXFontStyle byte is read.
enum class TTextRecordKind : uint8_t { Label, RichLabel, VLabel, DF, AutoCD, Data };

// The attributes every text kind stores in this order.
struct TTextAttributes {
  uint8_t AutoSize = 0;
  uint8_t WordWrap = 0;
  uint8_t Alignment = 0; // TAlignment
  uint8_t Transparent = 0;
  uint32_t Color = 0;
  uint8_t Layout = 0; // TTextLayout

  void Read(TLittleEndianReader& Reader);
  void Write(TLittleEndianWriter& Writer) const;
  bool operator==(const TTextAttributes&) const = default;
};

// The line-wrap settings of the text and serial/date records.
struct TLineWrap {
  uint8_t WordWrapGubun = 0;
  int32_t WordWrapBase = 0;
  long double RowDist = 0;

  void Read(TLittleEndianReader& Reader);
  void Write(TLittleEndianWriter& Writer) const;
  bool operator==(const TLineWrap&) const = default;
};

// Plain, rich, vertical, design-file and track-list texts, and the data-field
// text, whose Text is its DataField. A rich label's RTF source is ANSI text,
// every other text a design text. Writers always store KXFontStyle; a reader
// that finds it missing leaves kxfsNone (0).
struct TTextRecord {
  TTextRecordKind Kind = TTextRecordKind::Label;
  TCommonPart Common;
  QString Text;
  TTextAttributes Attributes;
  TLineWrap Wrap;
  TDesignFont Font;
  uint8_t KXFontStyle = 0; // TKXFontStyle

  void Read(TLittleEndianReader& Reader, const TDesignStreamContext& Context);
  void Write(TLittleEndianWriter& Writer, const TDesignStreamContext& Context) const;
  bool operator==(const TTextRecord&) const = default;
};

// The serial/date text: no Text of its own, the template and numbering instead.
struct TFxLabelRecord {
  TCommonPart Common;
  TTextAttributes Attributes;
  TLineWrap Wrap;
  TDesignFont Font;
  QString TokenStr;
  int32_t StartNo = 0;
  int32_t EndNo = 0;
  int32_t StepNo = 0;
  int32_t NumberWidth = 0;
  uint8_t PaddingZero = 0;
  uint8_t KXFontStyle = 0;

  void Read(TLittleEndianReader& Reader, const TDesignStreamContext& Context);
  void Write(TLittleEndianWriter& Writer, const TDesignStreamContext& Context) const;
  bool operator==(const TFxLabelRecord&) const = default;
};

// Text on an arc.
struct TCustomWordRecord {
  TCommonPart Common;
  uint8_t CustomWordType = 0; // TCustomWordType
  QString Text;
  TTextAttributes Attributes;
  TDesignFont Font;
  int32_t Angle = 0;
  int32_t RotateAngle = 0;
  uint8_t CWArcDirection = 0; // TCWArcDirection
  uint8_t ShowGuide = 0;
  uint8_t KXFontStyle = 0;

  void Read(TLittleEndianReader& Reader, const TDesignStreamContext& Context);
  void Write(TLittleEndianWriter& Writer, const TDesignStreamContext& Context) const;
  // The arc fields after the font.
  void ReadArc(TLittleEndianReader& Reader);
  void WriteArc(TLittleEndianWriter& Writer) const;
  bool operator==(const TCustomWordRecord&) const = default;
};

// The word-art fields from WordartType to Total3DStep, the same in every layout
// but for how Text and Font are stored.
struct TWordArtRecord {
  TCommonPart Common;
  uint8_t WordartType = 0; // TWordArtType
  QString Text;
  TTextAttributes Attributes;
  TDesignFont Font;
  int32_t Angle = 0;
  int32_t RotateAngle = 0;
  uint8_t ArcDirection = 0; // TArcDirection
  uint8_t ShowGuide = 0;
  uint8_t ShowShadow = 0;
  uint32_t ShadowColor = 0;
  int32_t ShadowAngle = 0;
  long double ShadowDistance = 0;
  uint8_t Shadow3D = 0;
  uint32_t Shadow3DColor = 0;
  int32_t Total3DStep = 0;
  uint8_t KXFontStyle = 0;

  void Read(TLittleEndianReader& Reader, const TDesignStreamContext& Context);
  void Write(TLittleEndianWriter& Writer, const TDesignStreamContext& Context) const;
  // The arc, shadow and 3-D fields after the font.
  void ReadEffects(TLittleEndianReader& Reader);
  void WriteEffects(TLittleEndianWriter& Writer) const;
  bool operator==(const TWordArtRecord&) const = default;
};
