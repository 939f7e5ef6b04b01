#pragma once

#include "document/KXDFileStream.h"
#include "document/KXDObject.h"
#include "document/KXDObjectRecords.h"
#include "document/KXDOld6Records.h"
#include "document/KXDOldRecords.h"

#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

class TLittleEndianReader;
class TLittleEndianWriter;

// What a record reader needs of the page it reads for.
struct TRecordReadContext {
  TKXDesignSurface& Surface;
  // The version words of the stream being read.
  TDesignStreamContext Stream;
  // The objects go onto the page: a stored group id is given the page's new
  // id for it. Read into a list, objects stay ungrouped.
  bool CreateToDesigner = false;
  std::function<int(int)> UniqueGroupID;
};

using TRecordReader = std::unique_ptr<TKXGraphic> (*)(TLittleEndianReader&, TRecordReadContext&);
using TRecordWriter = void (*)(TLittleEndianWriter&, const TKXGraphic&);
using TOld5Maker = std::vector<std::unique_ptr<TKXGraphic>> (*)(TLittleEndianReader&, TOldRecordKind, const TOldBox&,
                                                                TKXDesignSurface&);

// How one kind's objects are stored: the current record written and read
// behind its type byte, the version-6 record and the version-5 kinds it is
// made from. Readers read the whole record before they make the object, so
// a record that fails half-way leaves nothing behind. Each kind's row lives
// in the kind's own unit.
struct TKXRecordBinding {
  TObjectType Type = TObjectType::otNone;
  TRecordReader ReadCurrent = nullptr;
  TRecordWriter WriteCurrent = nullptr;
  TRecordReader ReadOld6 = nullptr;
  std::vector<TOldRecordKind> Old5Kinds;
  // Reads a version-5 kind's data after its box and makes its objects.
  TOld5Maker MakeOld5 = nullptr;
};

// The row of a stored type byte; none for a byte that has no record.
const TKXRecordBinding* RecordBindingOf(uint8_t Type);
// The row that makes a version-5 kind; none for a kind that is not imported.
const TKXRecordBinding* Old5BindingOf(TOldRecordKind Kind);

// A stored length in millimetres as the object takes it. A value that is no
// number or lies beyond a kilometre is damage: no design holds it, and it
// would overflow every conversion to pixels.
long double StoredLength(long double MM);

// The common part of an object as stored, Left and Top relative to the label outline.
TCommonPart CommonPartOf(const TKXGraphic& Object);
// Takes a stored common part: look, ids and layer, and the bounds at the outline.
void ApplyCommonPart(TKXGraphic& Object, const TCommonPart& Common, TRecordReadContext& Context);

// Readers of a kind's rows: the record is read whole in the current or the
// version-6 layout, then FromRecord makes the object from it.
template <class TRecord, auto FromRecord>
std::unique_ptr<TKXGraphic> ReadBoundRecord(TLittleEndianReader& Reader, TRecordReadContext& Context)
{
  TRecord Record;
  Record.Read(Reader, Context.Stream);
  return FromRecord(Record, Context);
}

template <class TRecord, auto FromRecord>
std::unique_ptr<TKXGraphic> ReadBoundOld6Record(TLittleEndianReader& Reader, TRecordReadContext& Context)
{
  TRecord Record;
  if constexpr (std::is_same_v<TRecord, TCommonPart>)
    ReadOld6CommonPart(Reader, Context.Stream, Record);
  else
    ReadOld6Record(Reader, Context.Stream, Record);
  return FromRecord(Record, Context);
}

// The version-5 box as the object's bounds (mm).
void ApplyOldBox(TKXGraphic& Object, const TOldBox& Box);
// The version-5 pen, then the brush, which may take the pen's colour.
void ApplyOldPenAndBrush(TKXGraphic& Object, const TOldPen& Pen, const TOldBrush& Brush);
// Reads a version-5 rectangle, rounded rectangle or ellipse onto Shape.
TOldShapeRecord ReadOld5Shape(TLittleEndianReader& Reader, TOldRecordKind Kind, const TOldBox& Box, TKXGraphic& Shape);
std::vector<std::unique_ptr<TKXGraphic>> OneObject(std::unique_ptr<TKXGraphic> Object);
