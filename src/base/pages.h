// Memory for the large buffers that a firmware and a picture fill at once. The first touch of
// each fresh page traps, one page at a time, which is slow on a virtual machine; these ask the
// system for the pages in one go instead. Only hints: where the system cannot, the pages come on
// first touch as usual.
#pragma once

#include <cstddef>
#include <memory>

namespace vk {

// Maps the pages of [data, data + bytes) at once, ready for writing.
void PreparePages(void* data, std::size_t bytes);

// `bytes` bytes, not cleared; a buffer of a megabyte or more lies on huge pages where the system
// offers them.
std::shared_ptr<char[]> LargeBuffer(std::size_t bytes);

}  // namespace vk
