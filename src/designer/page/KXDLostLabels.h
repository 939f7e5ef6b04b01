#pragma once

#include <vector>

class TKXPageModel;

// The labels of Page flagged with content whose files are gone from the temp
// folder (another program removed them, or the whole folder), other than
// those the page holds: the current label and, with it or alone, the master
// layer (0).
std::vector<int> LostLabels(const TKXPageModel& Page);

// The lost labels of Page hold nothing any more, as a design saved without them.
void ForgetLostLabels(TKXPageModel& Page);
