#pragma once

class TKXDesigner;
class TKXPageModel;

// Gives To the stock page From has: the sheet record from its first label,
// the outline's style, visibility and colour, the orientation and the
// stock's names.
void CopyStock(const TKXPageModel& From, TKXDesigner& To);
