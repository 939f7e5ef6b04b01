/*
 * Works out the serial number each label shows and sets it on the objects that number by label.
 */
#include "designer/page/KXDLabelSerials.h"

#include "document/KXDBarcode.h"
#include "document/KXDFxLabel.h"
#include "document/KXDSurface.h"

#include <algorithm>

namespace {

const QString SerialToken = QStringLiteral("{SERIALNO}");

} // namespace

long double LabelSerial(long double Start, long double Step, int Number)
{
  // Numbers below 1 count as the first label. Start 100 and Step 5 give label 3 the serial 110.
  return Start + (std::max(1, Number) - 1) * Step;
}

bool HasSerialText(const std::vector<std::unique_ptr<TKXGraphic>>& Objects)
{
  return std::any_of(Objects.begin(), Objects.end(),
                     [](const auto& Object) { return dynamic_cast<const TKXFxLabel*>(Object.get()) != nullptr; });
}

void NumberForLabel(const std::vector<std::unique_ptr<TKXGraphic>>& Objects, int Number, const TKXFxLabelRepeat& Repeat)
{
  const int Run = Repeat.IsFXLabelRepeat ? std::max(1, Repeat.mnFxLabelRepeatNo) : 1;
  // Labels sharing one number count as one, however many serial texts each holds.
  const int Counted = (std::max(1, Number) - 1) / Run + 1;
  for (const auto& Object : Objects) {
    if (auto* Text = dynamic_cast<TKXFxLabel*>(Object.get())) {
      if (Text->TokenStr().contains(SerialToken))
        Text->SetCurrentNo(static_cast<int32_t>(LabelSerial(Text->StartNo(), Text->StepNo(), Counted)));
    } else if (auto* Barcode = dynamic_cast<TKXBarcode*>(Object.get())) {
      // Barcodes get the label's own number, since the repeat applies to texts alone.
      if (Barcode->DataGubun() == TKXDataGubun::dgSerial)
        Barcode->SetCurrentNoForLabel(Number);
    }
  }
}
