/*
 * Turns a piece of the strip into clipboard data and back. A copy goes out in two forms:
 * kPieceMimeType bytes, being width, height and then the pixels row by row in 4-byte fields, which
 * keep the colours, and a black and white image. A paste tries the bytes first and falls back on
 * the image, which it cuts to the strip's size and reduces to black and white.
 */
#include "clipboard.h"

#include <QMimeData>
#include <QString>
#include <algorithm>

#include "edit/transforms.h"
#include "strip/strip_codec.h"

namespace vk {
namespace {

constexpr qsizetype kFieldSize = 4;
constexpr qsizetype kHeaderSize = 2 * kFieldSize;

void PutField(QByteArray& bytes, std::uint32_t value) {
  // Least significant byte first, whatever the machine: 0x00010203 is stored as 03 02 01 00.
  for (int i = 0; i < kFieldSize; ++i) bytes.append(static_cast<char>((value >> (8 * i)) & 0xFF));
}

std::uint32_t FieldAt(const QByteArray& bytes, qsizetype at) {
  std::uint32_t value = 0;
  for (int i = 0; i < kFieldSize; ++i) {
    // Without the step through unsigned char, a byte of 0x80 or more could be sign-extended and
    // set the higher bytes of the value.
    value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
  }
  return value;
}

}  // namespace

QByteArray EncodePiece(const TBitmap& piece) {
  QByteArray bytes;
  bytes.reserve(kHeaderSize + kFieldSize * piece.Width() * piece.Height());
  PutField(bytes, static_cast<std::uint32_t>(piece.Width()));
  PutField(bytes, static_cast<std::uint32_t>(piece.Height()));
  for (int y = 0; y < piece.Height(); ++y) {
    for (int x = 0; x < piece.Width(); ++x) PutField(bytes, piece.Row(y)[x]);
  }
  return bytes;
}

std::optional<TBitmap> DecodePiece(const QByteArray& bytes) {
  if (bytes.size() < kHeaderSize) return std::nullopt;
  // The bounds are tested before the product is made, so width * height is at most 6768 * 16 =
  // 108288 and cannot wrap in 32 bits.
  const std::uint32_t width = FieldAt(bytes, 0), height = FieldAt(bytes, kFieldSize);
  // A piece is never larger than the strip it was cut from.
  if (width == 0 || height == 0 || width > kStripWidth || height > kStripHeight ||
      bytes.size() != kHeaderSize + kFieldSize * static_cast<qsizetype>(width * height)) {
    return std::nullopt;
  }
  TBitmap piece(static_cast<int>(width), static_cast<int>(height));
  qsizetype at = kHeaderSize;
  for (int y = 0; y < piece.Height(); ++y) {
    for (int x = 0; x < piece.Width(); ++x, at += kFieldSize) {
      piece.Row(y)[x] = FieldAt(bytes, at) & 0xFFFFFFu;
    }
  }
  return piece;
}

TBitmap PieceFromImage(const QImage& image) {
  const int width = std::min(image.width(), kStripWidth);
  const int height = std::min(image.height(), kStripHeight);
  // Only the part that is kept is converted.
  const QImage argb = image.copy(0, 0, width, height).convertToFormat(QImage::Format_ARGB32);
  TBitmap piece(width, height);
  for (int y = 0; y < height; ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
    std::transform(line, line + width, piece.Row(y),
                   [](QRgb c) { return IsInk(c) ? kBlack : kWhite; });
  }
  return piece;
}

QMimeData* PieceMimeData(const TBitmap& piece) {
  // The caller owns the object returned.
  auto* data = new QMimeData;
  data->setData(QString::fromLatin1(kPieceMimeType), EncodePiece(piece));
  QImage image(piece.Width(), piece.Height(), QImage::Format_Mono);
  // A Mono pixel is an index into this table, so the true of IsSetPixel is black and other colours
  // turn white.
  image.setColorTable({0xFFFFFFFFu, 0xFF000000u});
  for (int y = 0; y < piece.Height(); ++y) {
    for (int x = 0; x < piece.Width(); ++x) image.setPixel(x, y, IsSetPixel(piece.Row(y)[x]));
  }
  data->setImageData(image);
  return data;
}

std::optional<TBitmap> PieceFromMimeData(const QMimeData* data) {
  if (data == nullptr) return std::nullopt;
  if (data->hasFormat(QString::fromLatin1(kPieceMimeType))) {
    // Bytes that DecodePiece refuses do not end the paste: the image is tried next.
    if (auto piece = DecodePiece(data->data(QString::fromLatin1(kPieceMimeType)))) return piece;
  }
  if (!data->hasImage()) return std::nullopt;
  const QImage image = qvariant_cast<QImage>(data->imageData());
  if (image.isNull()) return std::nullopt;
  return PieceFromImage(image);
}

}  // namespace vk
