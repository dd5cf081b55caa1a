// Facts of the font files that the export writes and the import reads.
#pragma once

#include <cstdint>

namespace vk {

// PSF2, the Linux console's font: a 32-byte little-endian header of eight 32-bit fields (magic,
// version, header size, flags, glyph count, bytes a glyph, height, width), the glyphs, then
// where the flags say so a Unicode table: for each glyph its code points in UTF-8, then
// sequences each opened by kPsf2StartSequence, ended by kPsf2Separator.
inline constexpr std::uint32_t kPsf2Magic = 0x864AB572;
inline constexpr std::uint32_t kPsf2Version = 0;
inline constexpr std::uint32_t kPsf2HeaderSize = 32;
inline constexpr std::uint32_t kPsf2HasUnicodeTable = 1;
inline constexpr unsigned char kPsf2Separator = 0xFF;
inline constexpr unsigned char kPsf2StartSequence = 0xFE;

// PSF1: two magic bytes, a mode byte and the bytes a glyph (its height: glyphs are 8 columns
// wide, a byte a row); 256 glyphs, or 512 with kPsf1Mode512; a table of 16-bit little-endian
// code points with kPsf1HasTable or kPsf1HasSequences.
inline constexpr unsigned char kPsf1Magic[] = {0x36, 0x04};
inline constexpr std::uint32_t kPsf1HeaderSize = 4;
inline constexpr unsigned kPsf1Mode512 = 0x01;
inline constexpr unsigned kPsf1HasTable = 0x02;
inline constexpr unsigned kPsf1HasSequences = 0x04;
inline constexpr unsigned kPsf1LastMode = 0x05;
inline constexpr int kPsf1Width = 8;
inline constexpr std::uint32_t kPsf1Glyphs = 256;
inline constexpr std::uint16_t kPsf1Separator = 0xFFFF;
inline constexpr std::uint16_t kPsf1StartSequence = 0xFFFE;

// GNU Unifont's .hex: `CODE:GLYPH`, GLYPH being 16 rows of 8, 16, 24 or 32 points, 4 points a
// hexadecimal digit, the leftmost point in the high bit.
inline constexpr int kUnifontRows = 16;

}  // namespace vk
