#pragma once

#include "printengine/KXPObjects.h"

// A drawing context for tests: texts are drawn as they are, bitmaps through
// the painter.
class TNoTokens : public TKXPDrawContext {
public:
  QString Tokenize(const QString& AText, int) const override { return AText; }
  int GraphicPrintMode() const override { return 0; }
};
