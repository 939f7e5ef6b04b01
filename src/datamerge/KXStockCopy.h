#pragma once

class TKXDesigner;
class TKXPageModel;

// A page just made (a new page, the data wizard's field page) starts on the
// stock page From has: the sheet printed from its first label, the first
// shape of a mixed sheet, the outline's look, the orientation and the
// stock's names, in one operation of To's page; To's view follows.
void CopyStock(const TKXPageModel& From, TKXDesigner& To);
