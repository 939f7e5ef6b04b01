#pragma once

#include "printengine/KXPObjects.h"

#include <memory>

class TKXPExtValueList;
class TLittleEndianReader;
class TLittleEndianWriter;

// How the printables are kept in preview documents, one table row per shape
// identifier: what each kind writes into its block, which kinds are read back
// from a block, and how the older fixed layout gave each kind.

// Writes AObject as one object block; a picture's image follows its block.
void SaveObjectBlock(const TKXPBaseObject& AObject, TLittleEndianWriter& Writer);

// The identifier of the kind an object block holds.
int ObjectTypeOf(const TKXPExtValueList& Values);

// The printable an object block describes, with a picture's image read from
// after the block; nullptr for the kinds that are written but not read back.
std::unique_ptr<TKXPBaseObject> LoadObjectBlock(const TKXPExtValueList& Values, TLittleEndianReader& Reader);

// One printable of the older layout after its identifier; nullptr for an
// identifier that layout does not know, whose data cannot be stepped over.
std::unique_ptr<TKXPBaseObject> ReadOldObject(int TypeId, TLittleEndianReader& Reader, long double FileVersion);

// Drawing attributes as the older layout gives them.
TKXPBrush ReadOldBrush(TLittleEndianReader& Reader);
TKXPFont ReadOldFont(TLittleEndianReader& Reader);
TKXPPen ReadOldPen(TLittleEndianReader& Reader);
