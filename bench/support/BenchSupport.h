#pragma once

// Highest resident memory of this process so far, in MB.
double PeakMemoryMB();
