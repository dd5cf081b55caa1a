#include "text_render.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <vector>

#include "edit/transforms.h"
#include "strip/strip_codec.h"

namespace vk {
namespace {

QFont FontOf(const TTextRequest& request) {
  QFont font;  // the application's default font
  if (!request.family.isEmpty()) font.setFamily(request.family);
  font.setPixelSize(std::max(1, request.pixelSize));
  font.setBold(request.bold);
  // Glyphs drawn for one bit a pixel; the desktop's own hinting setting would change them.
  font.setStyleStrategy(QFont::NoAntialias);
  font.setHintingPreference(QFont::PreferFullHinting);
  return font;
}

// An image to draw black on, white and `size` large.
QImage WhiteImage(QSize size) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::white);
  return image;
}

// Row y of an RGB32 image.
const QRgb* ImageRow(const QImage& image, int y) {
  return reinterpret_cast<const QRgb*>(image.constScanLine(y));
}

// The offset, from the start of `room`, that centres `length`: negative when `length` is larger,
// cutting its two ends within one pixel of each other.
int Centred(int room, int length) { return (room - length) / 2; }

// The whole text on one line, from the left edge.
TBitmap RenderLine(const TTextRequest& request, const QFont& font, const QFontMetrics& metrics) {
  // Ink can reach past the advance: a "j" before it, an italic's slant after it.
  const QRect ink = metrics.boundingRect(request.text);
  const int left = std::min(0, ink.left());
  const int right = std::max(metrics.horizontalAdvance(request.text), ink.left() + ink.width());
  const int width = std::clamp(right - left, 1, kStripWidth);

  QImage image = WhiteImage(QSize(width, kStripHeight));
  {
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    const int baseline = Centred(kStripHeight, metrics.height()) + metrics.ascent();
    painter.drawText(-left, baseline, request.text);
  }
  TBitmap picture(width, kStripHeight);
  for (int y = 0; y < kStripHeight; ++y) {
    const QRgb* from = ImageRow(image, y);
    TColor* to = picture.Row(y);
    for (int x = 0; x < width; ++x) to[x] = IsInk(from[x]) ? kBlack : kWhite;
  }
  return picture;
}

// The text's grapheme clusters, the first kStripCells of them.
std::vector<QString> Letters(const QString& text) {
  std::vector<QString> letters;
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
  qsizetype start = 0;
  for (qsizetype end = finder.toNextBoundary();
       end != -1 && static_cast<int>(letters.size()) < kStripCells; end = finder.toNextBoundary()) {
    if (end > start) letters.push_back(text.mid(start, end - start));
    start = end;
  }
  return letters;
}

// Each letter in a cell of its own, centred across it by its ink, on the baseline a line of the
// text has.
TBitmap RenderCells(const TTextRequest& request, const QFont& font, const QFontMetrics& metrics) {
  const std::vector<QString> letters = Letters(request.text);
  // Each letter is drawn alone in the top left of one scratch image, with room around what its
  // metrics say for ink they do not account for.
  const int slack = metrics.height() / 4 + 2;
  std::vector<QRect> areas;
  areas.reserve(letters.size());
  QSize scratch(1, 1);
  for (const QString& letter : letters) {
    const QRect line(0, -metrics.ascent(), metrics.horizontalAdvance(letter), metrics.height());
    areas.push_back(
        metrics.boundingRect(letter).united(line).adjusted(-slack, -slack, slack, slack));
    scratch = scratch.expandedTo(areas.back().size());
  }

  const int width = std::min(kCellWidth * static_cast<int>(letters.size()), kStripWidth);
  TBitmap picture(width, kStripHeight);
  QImage image = WhiteImage(scratch);
  QPainter painter(&image);
  painter.setFont(font);
  painter.setPen(Qt::black);
  for (std::size_t n = 0; n < letters.size(); ++n) {
    const QRect& area = areas[n];
    painter.fillRect(0, 0, area.width(), area.height(), Qt::white);
    painter.drawText(-area.left(), -area.top(), letters[n]);

    // The ink's bounds in the scratch image.
    int minX = area.width(), maxX = -1, minY = area.height(), maxY = -1;
    for (int y = 0; y < area.height(); ++y) {
      const QRgb* row = ImageRow(image, y);
      for (int x = 0; x < area.width(); ++x) {
        if (!IsInk(row[x])) continue;
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
      }
    }
    if (maxX < 0) continue;  // a space

    const int cellLeft = FirstColumnOfCell(static_cast<int>(n));
    const int dx = cellLeft + Centred(kCellWidth, maxX - minX + 1) - minX;
    // The letters share the line's baseline, as on one line.
    const int dy = Centred(kStripHeight, metrics.height()) + metrics.ascent() + area.top();
    for (int y = std::max(minY, -dy); y <= std::min(maxY, kStripHeight - 1 - dy); ++y) {
      const QRgb* row = ImageRow(image, y);
      TColor* to = picture.Row(y + dy);
      for (int x = std::max(minX, cellLeft - dx);
           x <= std::min(maxX, cellLeft + kCellWidth - 1 - dx); ++x) {
        if (IsInk(row[x])) to[x + dx] = kBlack;
      }
    }
  }
  return picture;
}

}  // namespace

TBitmap RenderText(const TTextRequest& request) {
  if (request.text.isEmpty()) return TBitmap(0, kStripHeight);
  const QFont font = FontOf(request);
  const QFontMetrics metrics(font);
  return request.letterPerCell ? RenderCells(request, font, metrics) : RenderLine(request, font, metrics);
}

}  // namespace vk
