/*
 * Holds one factory for the whole process; while none is installed, or an empty one was set,
 * creating a dialog returns null.
 */
#include "common/KXBarcodeService.h"

namespace {

TKXBarcodeServiceFactory& InstalledFactory()
{
  static TKXBarcodeServiceFactory Factory;
  return Factory;
}

} // namespace

void SetBarcodeServiceFactory(TKXBarcodeServiceFactory Factory)
{
  InstalledFactory() = std::move(Factory);
}

std::unique_ptr<TKXBarcodeService> CreateBarcodeService(QWidget* Owner)
{
  if (!InstalledFactory())
    return nullptr;
  return InstalledFactory()(Owner);
}
