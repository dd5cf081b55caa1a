/*
 * Paints two captions, each followed by its colour square, in one row; the size hint adds up the
 * same run of texts, squares and gaps that painting walks through, so the two must change
 * together.
 */
#include "widgets/button_colours.h"

#include <QPainter>

#include "window_texts.h"

namespace vk {
namespace {

constexpr int kGap = 6;

}  // namespace

TButtonColours::TButtonColours(QWidget* parent) : QWidget(parent) {
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
}

QSize TButtonColours::sizeHint() const {
  const QFontMetrics metrics = fontMetrics();
  const int square = metrics.height();
  const int text = metrics.horizontalAdvance(QString::fromUtf8(text::kLeftButton)) +
                   metrics.horizontalAdvance(QString::fromUtf8(text::kRightButton));
  // Five gaps: one before each caption's text, one after it, and one more between the pairs.
  // Squares are painted 4 pixels smaller than counted here, which leaves 8 spare at the right.
  return {text + 2 * square + 5 * kGap, square + 2};
}

void TButtonColours::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QFontMetrics metrics = fontMetrics();
  const int square = metrics.height() - 4;
  const int top = (height() - square) / 2;
  int x = kGap;
  for (const auto& [caption, colour] : {std::pair{text::kLeftButton, Qt::black},
                                        std::pair{text::kRightButton, Qt::white}}) {
    const QString label = QString::fromUtf8(caption);
    const int width = metrics.horizontalAdvance(label);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(QRect(x, 0, width, height()), Qt::AlignLeft | Qt::AlignVCenter, label);
    x += width + kGap;
    painter.setPen(Qt::gray);
    painter.setBrush(colour);
    painter.drawRect(x, top, square, square);
    x += square + 2 * kGap;
  }
}

}  // namespace vk
