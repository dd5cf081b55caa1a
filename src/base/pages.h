// Memory made ready before it is filled.
#pragma once

#include <cstddef>

namespace vk {

// Asks the system to map the pages of [data, data + bytes) at once, ready for writing. The first
// touch of each fresh page otherwise traps, one page at a time, which is slow on a virtual
// machine; the large buffers of a firmware or a picture fill a few hundred pages. Only a hint:
// where the system cannot, the pages come on first touch as usual.
void PreparePages(void* data, std::size_t bytes);

}  // namespace vk
