#pragma once

#include "document/KXDLabel.h"
#include "document/KXDRecordBinding.h"
#include "document/KXDTextRecords.h"

#include <memory>

// What the text kinds' records share, bound to the text object: attributes,
// line wrap and font as stored, in the stored order.

// How a stored AutoSize byte comes back. Plain and vertical texts take a
// stored 1 as off, so their boxes stay as they were stored; the other kinds
// take the byte as it is.
enum class TStoredAutoSize { OneIsOff, AsStored };

void ApplyTextAttributes(TKXCustomLabel& Label, const TTextAttributes& Attributes, TStoredAutoSize Rule);
void ApplyLineWrap(TKXCustomLabel& Label, const TLineWrap& Wrap);
void ApplyDesignFont(TKXCustomLabel& Label, const TDesignFont& Font);
// The common part comes last, so that no text setting moves the stored box;
// then the display lines are laid out for that box.
void FinishTextObject(TKXCustomLabel& Label, const TCommonPart& Common, TRecordReadContext& Context);

TTextAttributes TextAttributesOf(const TKXCustomLabel& Label);
TLineWrap LineWrapOf(const TKXCustomLabel& Label);
TDesignFont DesignFontOf(const TKXCustomLabel& Label);

// A text record of Kind with every field of Label.
TTextRecord TextRecordOf(const TKXCustomLabel& Label, TTextRecordKind Kind);
// Sets a text record's fields on Label, the common part last.
void ApplyTextRecord(TKXCustomLabel& Label, const TTextRecord& Record, TStoredAutoSize Rule,
                     TRecordReadContext& Context);

// The record functions of a kind that stores the text record under its own
// type and is made from it alone.
template <class TKind, TTextRecordKind Kind, TStoredAutoSize Rule>
std::unique_ptr<TKXGraphic> ReadTextKindRecord(TLittleEndianReader& Reader, TRecordReadContext& Context)
{
  TTextRecord Record;
  Record.Kind = Kind;
  Record.Read(Reader, Context.Stream);
  auto Text = std::make_unique<TKind>(Context.Surface);
  ApplyTextRecord(*Text, Record, Rule, Context);
  return Text;
}

template <class TKind, TTextRecordKind Kind, TStoredAutoSize Rule>
std::unique_ptr<TKXGraphic> ReadOld6TextKindRecord(TLittleEndianReader& Reader, TRecordReadContext& Context)
{
  TTextRecord Record;
  Record.Kind = Kind;
  ReadOld6TextRecord(Reader, Context.Stream, Record);
  auto Text = std::make_unique<TKind>(Context.Surface);
  ApplyTextRecord(*Text, Record, Rule, Context);
  return Text;
}

template <class TKind, TTextRecordKind Kind>
void WriteTextKindRecord(TLittleEndianWriter& Writer, const TKXGraphic& Object)
{
  TextRecordOf(dynamic_cast<const TKind&>(Object), Kind).Write(Writer, {});
}

// The row of such a kind that takes its stored AutoSize as it is, read from
// the current and the version-6 text record.
template <class TKind, TTextRecordKind Kind> TKXRecordBinding TextKindRecordBinding(TObjectType Type)
{
  return {Type,
          ReadTextKindRecord<TKind, Kind, TStoredAutoSize::AsStored>,
          WriteTextKindRecord<TKind, Kind>,
          ReadOld6TextKindRecord<TKind, Kind, TStoredAutoSize::AsStored>,
          {},
          nullptr};
}
