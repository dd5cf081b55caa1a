/*
 * Converts the strip between pixels and the hexadecimal data digits of its band records, held in
 * the lines of a TFirm. Decoding and encoding walk the bands, their records, the 32 bytes of each
 * and the 8 bits of each byte, while the comparison does one cell. All three place bits through
 * ColumnOf and RowOf, so a change there alters the picture read and the one written alike.
 * Encoding replaces the lines one by one, and a failure leaves it half done.
 */
#include "strip/strip_codec.h"

#include <string>

#include "base/errors.h"
#include "base/error_texts.h"
#include "firmware/hex_bits.h"
#include "firmware/hex_record.h"

namespace vk {
namespace {

// Byte j of a record and bit k of that byte (k = 0 the least significant) give the pixel
// (cell column j / 2, row 8 * (j % 2) + k): the least significant bit is topmost.
int ColumnOf(const TStripBand& band, int record, int byte) {
  // Record 1 of the second band, byte 5: 2384 + 16 + 5 / 2 = column 2402, and bit 3 of that byte
  // is row 8 + 3 = 11.
  return band.FirstColumn + kCellWidth * record + byte / 2;
}
int RowOf(int byte, int bit) { return 8 * (byte % 2) + bit; }

// TByteBits holds the most significant bit at index 0.
std::size_t IndexOfBit(int bit) { return static_cast<std::size_t>(7 - bit); }

}  // namespace

int FirstBandLineWithTextAfterRecord(const TFirm& firm) {
  for (const TStripBand& band : StripBands) {
    for (int n = band.FirstLine; n <= LastLine(band); ++n) {
      if (firm.Line(n).size() > RecordLength(kRecordDataBytes)) return n;
    }
  }
  return 0;
}

bool CellMatchesRecord(const TFirm& firm, const TBitmap& strip, int cell) {
  // The second band begins at column 2384, so cell 149 is its record 0 and cell 148 the last
  // record of the first.
  const TStripBand& band =
      cell < StripBands[1].FirstColumn / kCellWidth ? StripBands[0] : StripBands[1];
  const int r = cell - band.FirstColumn / kCellWidth;
  const std::optional<std::string_view> data =
      DataDigits(firm.Line(band.FirstLine + r), kRecordDataBytes);
  if (!data) return false;
  for (int j = 0; j < kRecordDataBytes; ++j) {
    const int high = HexDigitValue((*data)[static_cast<std::size_t>(2 * j)]);
    const int low = HexDigitValue((*data)[static_cast<std::size_t>(2 * j + 1)]);
    // A bad digit is a mismatch here, where DecodeStrip raises.
    if (high < 0 || low < 0) return false;
    const int byte = 16 * high + low;
    for (int k = 0; k < 8; ++k) {
      if (((byte >> k) & 1) != IsSetPixel(strip.Pixel(ColumnOf(band, r, j), RowOf(j, k)))) {
        return false;
      }
    }
  }
  return true;
}

void DecodeStrip(const TFirm& firm, TBitmap& strip) {
  for (const TStripBand& band : StripBands) {
    for (int r = 0; r < band.LineCount; ++r) {
      const int lineNumber = band.FirstLine + r;
      const std::optional<std::string_view> data =
          DataDigits(firm.Line(lineNumber), kRecordDataBytes);
      if (!data) throw EConvertError(ShortRecordText(lineNumber));
      for (int j = 0; j < kRecordDataBytes; ++j) {
        const TByteBits bits = HexToByteBits(data->substr(static_cast<std::size_t>(2 * j), 2));
        for (int k = 0; k < 8; ++k) {
          // A clear bit paints nothing, so a pixel already black would stay black.
          if (bits[IndexOfBit(k)]) strip.SetPixel(ColumnOf(band, r, j), RowOf(j, k), kBlack);
        }
      }
    }
  }
}

void EncodeStrip(TFirm& firm, const TBitmap& strip) {
  for (const TStripBand& band : StripBands) {
    for (int r = 0; r < band.LineCount; ++r) {
      const int lineNumber = band.FirstLine + r;
      std::string line(firm.Line(lineNumber).substr(0, kHeadLength));
      line.reserve(RecordLength(kRecordDataBytes));
      for (int j = 0; j < kRecordDataBytes; ++j) {
        TByteBits bits{};
        for (int k = 0; k < 8; ++k) {
          bits[IndexOfBit(k)] = IsSetPixel(strip.Pixel(ColumnOf(band, r, j), RowOf(j, k)));
        }
        line += ByteBitsToHex(bits);
      }
      std::string checksum;
      try {
        // The checksum is made from the head and the new digits together, so all 32 bytes must be
        // appended first.
        checksum = RecordChecksum(line);
      } catch (const EConvertError&) {
        // The line keeps its head and new data, without a checksum; a later save rebuilds it.
        firm.SetLine(lineNumber, std::move(line));
        throw;
      }
      firm.SetLine(lineNumber, std::move(line) + checksum);
    }
  }
}

}  // namespace vk
