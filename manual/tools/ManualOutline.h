#pragma once

#include "ManualHeading.h"

// Qt's PDF writer writes neither bookmarks nor links inside the file: it
// writes a link as a web address. These are added to the written manual:
// a bookmark for each heading, a chapter's sections under it, and each link
// whose address names a heading's anchor leads to that heading's page.
// False, with a message on the error output, when the file cannot be read
// or written.
bool AddOutlineAndLinks(const QString& File, const TManualHeadings& Headings);
