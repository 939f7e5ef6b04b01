#pragma once

#include <QString>

// The numbered interface texts that objects, dialogs and the design surface
// take their names, captions and questions from. Numbers without an entry
// give the empty text; the table holds no state, so it may be read before
// any window exists.
QString LanguageText(int Id);
