// Pieces of the strip on the system clipboard: as a black and white image that any program
// pastes, and in the program's own form, which keeps every colour of the strip's pixels.
#pragma once

#include <QByteArray>
#include <QImage>
#include <optional>

#include "picture/bitmap.h"

class QMimeData;

namespace vk {

// The program's own form on the clipboard.
inline constexpr char kPieceMimeType[] = "application/x-vornakelpid-piece";

// The clipboard's content for `piece`: the own form, and a 1-bit image, set pixels black.
QMimeData* PieceMimeData(const TBitmap& piece);

// The piece a clipboard content holds: the own form when it reads whole, else any image, a
// pixel black where it is ink (IsInk); cut to the strip's size. None when it holds no picture.
std::optional<TBitmap> PieceFromMimeData(const QMimeData* data);

// The own form: width and height (32 bits each, little-endian), then the pixels' colours
// 0x00RRGGBB row by row, 32 bits each, little-endian. None for bytes that are not one.
QByteArray EncodePiece(const TBitmap& piece);
std::optional<TBitmap> DecodePiece(const QByteArray& bytes);

// A picture of another program as a piece: black for ink, white for the rest, cut to the
// strip's size.
TBitmap PieceFromImage(const QImage& image);

}  // namespace vk
