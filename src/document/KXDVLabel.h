#pragma once

#include "document/KXDLabel.h"

struct TKXRecordBinding;

// The text object of the vertical-text tool: a plain text under a kind of its
// own, laid out, edited and printed as the plain text is. Only a font the
// user chooses makes it look vertical.
class TKXVLabel : public TKXCustomLabel {
public:
  explicit TKXVLabel(TKXDesignSurface& AOwner);

  // As the plain text, but Ctrl+A selects nothing in its editor.
  bool ShowPropertyEditor(int mode) override;
};

// How vertical texts are stored: the text record under their own kind.
const TKXRecordBinding& VLabelRecordBinding();
