#pragma once

#include <QString>

// A second start of the designer in a process of its own, as when the user
// double-clicks a design while the designer runs, or the launcher asks the
// designer to close for an update: it hands its file or the close request
// over the single-instance channel and ends.
namespace MonkeySecondStart {

// Runs the second start and returns once it ended: true when it handed File
// over to Channel, or the close request for an empty File.
bool HandOver(const QString& Channel, const QString& File);

// Set in the second start's own process.
bool InSecondStart();
QString Channel();
// The file to hand over; empty for the close request.
QString File();

} // namespace MonkeySecondStart
