#pragma once

namespace mcap_visualizer {

// Assembles a video channel's samples into a media-source stream in browser builds. This
// target plays video through its own decoders, so viewers keep an always-empty map of these.
class MseStreamAssembler {};

}  // namespace mcap_visualizer
