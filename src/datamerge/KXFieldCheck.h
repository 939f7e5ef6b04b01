#pragma once

#include <QStringList>

class TKXDesigner;

// How the fields a page's objects print meet the fields of the chosen records.
enum class TKXFieldMatch {
  AllFound = 1,  // every field the page prints is among the records' fields
  SomeFound = 2, // some are
  NoneFound = 3, // none is
  NoFields = 4   // the page prints no field
};

// The fields of the merge-field texts and of the barcodes that print a field,
// compared with Fields without regard to case.
TKXFieldMatch CheckPageFields(const TKXDesigner& Page, const QStringList& Fields);
