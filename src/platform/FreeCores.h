#pragma once

// The processor cores this process may run on that other work leaves idle:
// those of its CPU set less the load average of the last minute, one at
// least, so that threads started for one task do not fight a busy machine.
int FreeProcessorCores();
