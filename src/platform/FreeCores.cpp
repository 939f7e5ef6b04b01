#include "platform/FreeCores.h"

#include <sched.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <thread>

namespace {

int UsableCores()
{
  cpu_set_t Set;
  CPU_ZERO(&Set);
  if (sched_getaffinity(0, sizeof(Set), &Set) == 0)
    return CPU_COUNT(&Set);
  return static_cast<int>(std::thread::hardware_concurrency());
}

} // namespace

int FreeProcessorCores()
{
  const int Cores = std::max(1, UsableCores());
  double Load = 0;
  if (getloadavg(&Load, 1) != 1)
    return Cores;
  return std::clamp(Cores - static_cast<int>(std::lround(Load)), 1, Cores);
}
