// The BMP forms the reader takes, as test cases: the tests of the BMP reader and of the
// document's export both go through every one of them.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "support/bmp_writer.h"

namespace vk::test {

// Colours a palette form can hold, or 0 for a direct-colour form.
int ColoursFor(const BmpForm& form);

BmpForm Form(std::string name, BmpHeader header, int bits,
             BmpCompression compression = BmpCompression::Rgb);
// `form` after `change`.
BmpForm With(BmpForm form, const std::function<void(BmpForm&)>& change);
void TopDown(BmpForm& form);
void Delta(BmpForm& form);

extern const std::array<std::uint32_t, 4> kMasks565;
extern const std::array<std::uint32_t, 4> kMasks4444;
extern const std::array<std::uint32_t, 4> kMasksBgra;
extern const std::array<std::uint32_t, 4> kMasksRgba;
extern const std::array<std::uint32_t, 4> kMasks101010;
extern const std::array<std::uint32_t, 4> kMasksNarrow;

// Every form the reader takes, as common programs write them and some they rarely do.
const std::vector<BmpForm>& AcceptedForms();

}  // namespace vk::test
