#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <vector>

// What each fuzz target defines; libFuzzer calls them, and so does this program.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size);

namespace {

namespace fs = std::filesystem;

// The files named and those in the folders named, each folder in name order,
// so that every run tries the same inputs in the same order.
std::vector<fs::path> InputsOf(int Count, char** Names)
{
  std::vector<fs::path> inputs;
  for (int i = 0; i < Count; ++i) {
    const fs::path name(Names[i]);
    if (!fs::is_directory(name)) {
      inputs.push_back(name);
      continue;
    }
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(name))
      if (entry.is_regular_file())
        files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    inputs.insert(inputs.end(), files.begin(), files.end());
  }
  return inputs;
}

} // namespace

// Runs a fuzz target once on each input it is given, the seed corpus of a
// reader, through the readers as the program is built: no libFuzzer and no
// sanitizers. Each input is named before it runs, so that a crash names the
// input that caused it; a target that finds a fault aborts, and so fails.
// With no input to read the run fails too, rather than pass having tried nothing.
int main(int argc, char** argv)
{
  LLVMFuzzerInitialize(&argc, &argv);
  const std::vector<fs::path> inputs = InputsOf(argc - 1, argv + 1);
  if (inputs.empty()) {
    std::cerr << "No inputs to replay\n";
    return 1;
  }
  for (const fs::path& input : inputs) {
    std::cerr << "Replaying " << input.string() << '\n';
    std::ifstream file(input, std::ios::binary);
    if (!file) {
      std::cerr << "Cannot read " << input.string() << '\n';
      return 1;
    }
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    // libFuzzer never passes a null pointer, not even for an empty input.
    static const uint8_t Nothing = 0;
    LLVMFuzzerTestOneInput(bytes.empty() ? &Nothing : bytes.data(), bytes.size());
  }
  return 0;
}
