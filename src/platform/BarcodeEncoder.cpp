#include "platform/BarcodeEncoder.h"

#include "platform/BarcodeTwoOfFive.h"
#include "platform/BarcodeTypes.h"

#include <zint.h>

#include <QRegularExpression>

#include <cstddef>
#include <cstring>
#include <memory>

namespace {

// zint's vector output draws one module as two units.
constexpr double ZintUnitsPerModule = 2;

struct TZintDeleter {
  void operator()(zint_symbol* Symbol) const { ZBarcode_Delete(Symbol); }
};
using TZintSymbol = std::unique_ptr<zint_symbol, TZintDeleter>;

QString ReasonOf(const zint_symbol& Symbol)
{
  static const QRegularExpression Prefix(QStringLiteral("^(Error|Warning) \\d+: "));
  return QString::fromUtf8(Symbol.errtxt).remove(Prefix);
}

TBarcodeSymbolPtr SymbolOfVector(const zint_vector& Vector)
{
  // Counted first and held at their size: grown by doubling, a code of a few
  // dozen bars would ask for a kilobyte, which the allocator serves only
  // after gathering every small block freed, once a label in a merge print.
  std::size_t count = 0;
  for (const zint_vector_rect* rect = Vector.rectangles; rect; rect = rect->next)
    ++count;
  std::vector<QRectF> bars;
  bars.reserve(count);
  for (const zint_vector_rect* rect = Vector.rectangles; rect; rect = rect->next)
    bars.emplace_back(rect->x / ZintUnitsPerModule, rect->y / ZintUnitsPerModule, rect->width / ZintUnitsPerModule,
                      rect->height / ZintUnitsPerModule);
  std::vector<TBarcodeSymbolText> texts;
  for (const zint_vector_string* string = Vector.strings; string; string = string->next)
    texts.push_back({QString::fromUtf8(reinterpret_cast<const char*>(string->text), string->length),
                     QPointF(string->x / ZintUnitsPerModule, string->y / ZintUnitsPerModule),
                     string->fsize / ZintUnitsPerModule, string->halign});
  return std::make_shared<const TBarcodeSymbol>(
      QSizeF(Vector.width / ZintUnitsPerModule, Vector.height / ZintUnitsPerModule), std::move(bars), std::move(texts));
}

// This thread's symbol with zint's defaults, its output of the last code
// cleared. Made once: a new symbol clears all its rows, 30 KB, which costs a
// merge print of a code on every label as much as encoding the codes.
zint_symbol* ThreadSymbol()
{
  thread_local const TZintSymbol Defaults(ZBarcode_Create());
  thread_local TZintSymbol Reused(ZBarcode_Create());
  if (!Defaults || !Reused)
    return nullptr;
  // Clearing empties the rows the last code used, and its text and drawing;
  // the settings before the output go back to the defaults.
  ZBarcode_Clear(Reused.get());
  std::memcpy(Reused.get(), Defaults.get(), offsetof(zint_symbol, text));
  Reused->fgcolor = Reused->fgcolour;
  Reused->bgcolor = Reused->bgcolour;
  return Reused.get();
}

// A refused code may have filled rows it never counted, which clearing the
// symbol for the next code would leave: every row is cleared at once.
void ClearAllRows(zint_symbol& Symbol)
{
  std::memset(Symbol.encoded_data, 0, sizeof(Symbol.encoded_data));
}

TBarcodeEncoding EncodeWithZint(zint_symbol& Symbol, const QByteArray& Data)
{
  const int encoded =
      ZBarcode_Encode(&Symbol, reinterpret_cast<const unsigned char*>(Data.constData()), static_cast<int>(Data.size()));
  if (encoded >= ZINT_ERROR) {
    ClearAllRows(Symbol);
    return {nullptr, ReasonOf(Symbol)};
  }
  if (ZBarcode_Buffer_Vector(&Symbol, 0) >= ZINT_ERROR || !Symbol.vector)
    return {nullptr, ReasonOf(Symbol)};
  return {SymbolOfVector(*Symbol.vector), {}};
}

} // namespace

TBarcodeEncoding EncodeLinearBarcode(int TypeIndex, const QString& Text, const TBarcodeOptions& Options)
{
  const TBarcodeType& type = BarcodeType(TypeIndex);
  const TBarcodePrepared prepared = type.Prepare(Text);
  if (prepared.Refused())
    return {nullptr, prepared.Reason};
  switch (prepared.Engine) {
  case TBarcodeEngine::TwoOfFiveCoop:
    return {SymbolOfWidths(TwoOfFiveCoopWidths(prepared.Data), prepared.Data, Options.ShowText), {}};
  case TBarcodeEngine::TwoOfFiveInvert:
    return {SymbolOfWidths(TwoOfFiveInvertWidths(prepared.Data), prepared.Data, Options.ShowText), {}};
  case TBarcodeEngine::Zint:
    break;
  }
  zint_symbol* symbol = ThreadSymbol();
  if (!symbol)
    return {nullptr, QStringLiteral("Out of memory")};
  symbol->symbology = prepared.ZintSymbology;
  symbol->input_mode = prepared.ZintInputMode;
  symbol->output_options = prepared.ZintOutputOptions;
  symbol->option_2 = prepared.ZintOption2;
  symbol->show_hrt = Options.ShowText ? 1 : 0;
  if (type.HasGuardBars && !Options.GuardBars)
    symbol->guard_descent = 0;
  return EncodeWithZint(*symbol, prepared.Data);
}

TBarcodeEncoding Encode2DBarcode(T2DSymbology Symbology, const QString& Text)
{
  zint_symbol* symbol = ThreadSymbol();
  if (!symbol)
    return {nullptr, QStringLiteral("Out of memory")};
  static constexpr int Symbologies[] = {BARCODE_QRCODE, BARCODE_DATAMATRIX, BARCODE_PDF417};
  symbol->symbology = Symbologies[static_cast<int>(Symbology)];
  symbol->input_mode = UNICODE_MODE;
  symbol->output_options = BARCODE_QUIET_ZONES;
  symbol->show_hrt = 0;
  // Text beyond Latin-1 goes as UTF-8 under its ECI, which readers decode back.
  if (!Text.isEmpty() && Text.toLatin1() != Text.toUtf8())
    symbol->eci = 26;
  return EncodeWithZint(*symbol, Text.toUtf8());
}
