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

// The points of a version-5 font of the stored height (its absolute value).
int OldFontPointSize(int32_t Height);
// A version-5 font in Color: bold only where the weight says so plainly,
// the other styles on only for a stored 1.
void ApplyOldFont(TKXCustomLabel& Label, const TOldFont& Font, TColor Color);

// A text record of Kind with every field of Label.
TTextRecord TextRecordOf(const TKXCustomLabel& Label, TTextRecordKind Kind);
// Sets a text record's fields on Label, the common part last.
void ApplyTextRecord(TKXCustomLabel& Label, const TTextRecord& Record, TStoredAutoSize Rule,
                     TRecordReadContext& Context);

// The reader and writer of a kind stored as the text record of Kind.
template <class TText, TTextRecordKind Kind>
std::unique_ptr<TKXGraphic> ReadTextRecordObject(TLittleEndianReader& Reader, TRecordReadContext& Context)
{
  TTextRecord Record;
  Record.Kind = Kind;
  Record.Read(Reader, Context.Stream);
  auto Text = std::make_unique<TText>(Context.Surface);
  ApplyTextRecord(*Text, Record, TStoredAutoSize::OneIsOff, Context);
  return Text;
}

template <class TText, TTextRecordKind Kind>
void WriteTextRecordObject(TLittleEndianWriter& Writer, const TKXGraphic& Object)
{
  TextRecordOf(dynamic_cast<const TText&>(Object), Kind).Write(Writer, {});
}
