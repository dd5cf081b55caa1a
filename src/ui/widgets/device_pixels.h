// Strip pixels drawn as squares of whole device pixels. At a fractional scale of the screen
// (125 %, 150 %, 175 %), a square of 5 logical pixels would be 6.25, 7.5 or 8.75 device pixels,
// and Qt would draw neighbouring squares of unequal sizes: a glyph that is not the glyph. The
// views of strip pixels lay out their squares in device pixels instead, and paint them with a
// painter that draws one device pixel a unit; texts and the rest keep Qt's smooth scaling.
#pragma once

#include <QPainter>
#include <QRect>
#include <QRectF>
#include <QWidget>
#include <QtMath>
#include <algorithm>
#include <cmath>

namespace vk {

// The device pixels a strip pixel takes at `zoom` on a screen of `scale`: the whole number
// nearest their product (7.5 gives 8), at least 1. At 100 % and 200 % it is the product itself.
inline int DeviceZoom(int zoom, qreal scale) {
  return std::max(1, static_cast<int>(std::lround(zoom * scale)));
}

// The logical pixels that hold `device` device pixels whole.
inline int LogicalCeil(int device, qreal scale) {
  // A hair under the exact quotient still rounds down, so 1200 / 1.5 stays 800.
  return static_cast<int>(std::ceil(device / scale - 1e-9));
}

// The device pixels of a widget's logical length.
inline int DeviceLength(int logical, qreal scale) {
  return static_cast<int>(std::floor(logical * scale + 1e-9));
}

// The logical rectangle that covers the device rectangle `r` whole: what to update.
inline QRect LogicalCover(const QRect& r, qreal scale) {
  if (r.isEmpty()) return {};
  return QRectF(r.x() / scale, r.y() / scale, r.width() / scale, r.height() / scale)
      .toAlignedRect();
}

// The device pixels that a logical rectangle covers, at least in part.
inline QRect LogicalToDevice(const QRect& r, qreal scale) {
  return QRectF(r.x() * scale, r.y() * scale, r.width() * scale, r.height() * scale)
      .toAlignedRect();
}

// From here on `painter` draws in device pixels: one unit a device pixel, lines of 1 a device
// pixel wide.
inline void DrawInDevicePixels(QPainter& painter, qreal scale) {
  painter.setWorldTransform(QTransform::fromScale(1 / scale, 1 / scale), true);
}

}  // namespace vk
