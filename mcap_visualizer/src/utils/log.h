#pragma once
#include <string_view>

namespace mcap_visualizer {

// One debug line of the recording reader ("[IndexedReader] ...", "[Compression] ...").
void log(std::string_view message);

}  // namespace mcap_visualizer
