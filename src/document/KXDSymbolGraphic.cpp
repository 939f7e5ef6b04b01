#include "document/KXDSymbolGraphic.h"

TKXSymbolGraphic::TKXSymbolGraphic(TKXDesignSurface& AOwner)
    : TKXGraphic(AOwner), FField(AOwner.DataSource(), [this] { DataChange(); })
{
}

void TKXSymbolGraphic::DataChange()
{
  if (FDataGubun != TKXDataGubun::dgField)
    return;
  switch (FField.State()) {
  case TKXBoundField::TState::NoData:
    SetbcBarCode(NoRecordsContent());
    break;
  case TKXBoundField::TState::Missing:
    SetbcBarCode(FField.MissingText());
    break;
  case TKXBoundField::TState::Bound:
    SetbcBarCode(FieldContent());
    break;
  }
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
  Invalidate();
}
