// The picture strip kept in two runs of 32-byte data records, and its codec.
#pragma once

#include <array>

#include "firmware/firm_store.h"
#include "picture/bitmap.h"

namespace vk {

inline constexpr int kStripHeight = 16;
inline constexpr int kCellWidth = 16;       // strip columns per record
inline constexpr int kRecordDataBytes = 32;  // data bytes per band record

// Record text layout, positions counted from 0.
inline constexpr int kHeadLength = 9;  // start code, byte count, address, record type
inline constexpr int kDataOffset = kHeadLength;
inline constexpr int kDataDigits = 2 * kRecordDataBytes;
inline constexpr int kChecksumOffset = kDataOffset + kDataDigits;
inline constexpr int kRecordLength = kChecksumOffset + 2;  // 75

// One run of consecutive band records.
struct TStripBand {
  int FirstLine;    // line number of the run's first record
  int LineCount;    // records in the run
  int FirstColumn;  // strip column where the run's first record begins
};

inline constexpr std::array<TStripBand, 2> StripBands{{
    {1380, 149, 0},
    {1531, 274, 149 * kCellWidth},
}};

inline constexpr int kStripWidth =
    kCellWidth * (StripBands[0].LineCount + StripBands[1].LineCount);  // 6768
static_assert(StripBands[1].FirstColumn == StripBands[0].FirstColumn +
                                               kCellWidth * StripBands[0].LineCount);
static_assert(kStripWidth == 6768);

// Paints black every pixel whose bit is set in the band records of `firm`; `strip` is expected
// white at kStripWidth x kStripHeight. Raises EConvertError at the first data digit that is not
// a hexadecimal digit, or with "Ligne %d : enregistrement trop court" before painting any pixel
// of a band line shorter than a 32-byte record.
void DecodeStrip(const TFirm& firm, TBitmap& strip);

// Rebuilds the data digits and checksum of every band record of `firm` from `strip` (pure black
// is a set bit), keeping each record's first nine characters. Raises EConvertError when a head
// holds a non-digit; the earlier band lines are then rewritten and the later ones untouched.
void EncodeStrip(TFirm& firm, const TBitmap& strip);

}  // namespace vk
