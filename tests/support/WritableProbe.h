#pragma once

#include "common/UpdateCheck.h"

// Answers whether a folder can be written with Probe for as long as it
// lives: the tests run as the superuser, whom no folder's mode stops.
class TScopedWritableProbe {
public:
  explicit TScopedWritableProbe(TFolderWritableProbe Probe) : FKept(SetFolderWritableProbe(std::move(Probe))) {}
  ~TScopedWritableProbe() { SetFolderWritableProbe(std::move(FKept)); }
  TScopedWritableProbe(const TScopedWritableProbe&) = delete;
  TScopedWritableProbe& operator=(const TScopedWritableProbe&) = delete;

private:
  TFolderWritableProbe FKept;
};
