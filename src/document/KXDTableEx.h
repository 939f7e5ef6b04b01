#pragma once

#include "document/KXDObject.h"

// The rich-text table. No tool makes one and nothing gives it content: it
// records only its brush and pen, opens no editor, and design files keep its
// kind byte alone, which readers pass over.
class TKXTableEx : public TKXGraphic {
public:
  explicit TKXTableEx(TKXDesignSurface& AOwner);

  bool ShowPropertyEditor(int mode) override;
};
