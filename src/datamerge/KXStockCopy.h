#pragma once

class TKXDesigner;

// Gives To the stock From shows: the sheet record from its first label, the
// outline's style, visibility and colour, the orientation and the stock's names.
void CopyStock(const TKXDesigner& From, TKXDesigner& To);
