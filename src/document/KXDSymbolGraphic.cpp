#include "document/KXDSymbolGraphic.h"

TKXSymbolGraphic::TKXSymbolGraphic(TKXDesignSurface& AOwner)
    : TKXGraphic(AOwner), FField(AOwner.DataSource(), [this] { DataChange(); })
{
}

void TKXSymbolGraphic::FollowRecord(const TDbRecord& Record)
{
  // Another design's records say nothing of this one's fields.
  if (FDataGubun != TKXDataGubun::dgField || !Designer().HoldsOwnRecords())
    return;
  QString Content;
  switch (FField.StateIn(Record)) {
  case TKXBoundField::TState::NoData:
    Content = NoRecordsContent();
    break;
  case TKXBoundField::TState::Missing:
    Content = FField.MissingText();
    break;
  case TKXBoundField::TState::Bound:
    Content = FieldContent(Record);
    break;
  }
  // A merge hears of each record twice, from the grid's move and from the
  // print walk: the symbol already encoded from this content stands.
  if (FEncoded && Content == FbcBarCode && Content == FEncodedContent && FieldMissing() == FEncodedMissing)
    return;
  SetbcBarCode(Content);
}

void TKXSymbolGraphic::AfterRead()
{
  if (FField.State() != TKXBoundField::TState::NoData)
    DataChange();
}

bool TKXSymbolGraphic::FieldMissing() const
{
  return FDataGubun == TKXDataGubun::dgField && FField.State() == TKXBoundField::TState::Missing;
}

// The previous record's symbol never stands in for a field the records lack.
void TKXSymbolGraphic::TakeEncoding(const TBarcodeEncoding& Encoding)
{
  if (FieldMissing()) {
    FSymbol = nullptr;
    FRefusalReason = FField.MissingText();
  } else {
    FSymbol = Encoding.Symbol;
    FRefusalReason = Encoding.Reason;
  }
  FEncoded = true;
  FEncodedContent = FbcBarCode;
  FEncodedMissing = FieldMissing();
  Invalidate();
}
