#pragma once

#include "document/KXDLabel.h"

struct TKXRecordBinding;

// The directory/file-structure text: it keeps, shows and prints the text
// stored with it and has no editor of its own.
class TKXDF : public TKXCustomLabel {
public:
  explicit TKXDF(TKXDesignSurface& AOwner);

  // Opens nothing and changes nothing, in every mode.
  bool ShowPropertyEditor(int mode) override;
};

// How directory/file-structure texts are stored: the text record under their own kind.
const TKXRecordBinding& DFRecordBinding();
