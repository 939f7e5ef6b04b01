#pragma once

#include <memory>
#include <vector>

class TKXGraphic;
struct TKXFxLabelRepeat;

// The serial number of label Number (1 for the first of a print) counting
// from Start by Step, whatever their sign: label n shows Start + (n - 1) x Step.
long double LabelSerial(long double Start, long double Step, int Number);

// Whether Objects hold a serial or date text; the page's repeat of serial
// numbers belongs to them and goes with the last one.
bool HasSerialText(const std::vector<std::unique_ptr<TKXGraphic>>& Objects);

// Sets the numbers of label Number on the objects that number by label:
// texts holding "{SERIALNO}" and serial barcodes. While the page repeats its
// serial texts, one number serves Repeat.mnFxLabelRepeatNo labels in a row.
void NumberForLabel(const std::vector<std::unique_ptr<TKXGraphic>>& Objects, int Number,
                    const TKXFxLabelRepeat& Repeat);
