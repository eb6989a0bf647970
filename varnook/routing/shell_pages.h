#pragma once
// The pages of the shell itself (handle picker, page-frame and window demos) in the page map.

namespace varnook::routing {

void registerShellPages();

}  // namespace varnook::routing
