/*
 * Turns the typed sentence into a list of boxes and draws each from the strip's current pixels.
 * Relayout builds boxes_ and the drawn_ marks from the entry's text, the zoom, the width and the
 * character table, so a change to any of these runs it again. Paint, Pressed and DocumentChanged
 * only read that list. A changed strip pixel therefore needs just a repaint of the boxes of its
 * cell, as Paint reads the strip afresh each time.
 */
#include "widgets/text_preview.h"

#include <QFontMetrics>
#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "strip/strip_codec.h"
#include "widgets/device_pixels.h"
#include "widgets/strip_view.h"

namespace vk {
namespace {

constexpr QRgb kPaper = 0xFFFFFFFFu;
constexpr QRgb kInk = 0xFF000000u;
constexpr QRgb kHatchColour = 0xFF9A9A9Au;
// The entry holds this many lines of text before it scrolls.
constexpr int kEntryLines = 2;

// A blank takes a box like a letter, but is neither hatched nor counted as missing. 0xA0 is the
// no-break space.
bool IsBlank(char32_t cp) { return cp == U' ' || cp == U'\t' || cp == 0xA0; }

}  // namespace

// The drawn text: its paint and its clicks go to the preview.
class TTextPreview::TDrawing : public QWidget {
 public:
  explicit TDrawing(TTextPreview& preview) : preview_(preview) {
    // Qt no longer clears the background, so Paint must fill the whole area it is asked for.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
  }

 protected:
  void paintEvent(QPaintEvent* event) override { preview_.Paint(event); }
  void mousePressEvent(QMouseEvent* event) override { preview_.Pressed(event); }
  // Relayout may set another height and so come back here; the second pass finds the same height
  // and stops there.
  void resizeEvent(QResizeEvent*) override { preview_.Relayout(); }

 private:
  TTextPreview& preview_;
};

TTextPreview::TTextPreview(const TStripDocument& document, const TCellCharacters& characters,
                           QWidget* parent)
    : QWidget(parent),
      document_(document),
      characters_(characters),
      entry_(new QPlainTextEdit(this)),
      drawing_(new TDrawing(*this)),
      zoom_(kDefaultZoom),
      drawn_(kStripCells, false) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  entry_->setTabChangesFocus(true);
  entry_->setLineWrapMode(QPlainTextEdit::NoWrap);
  const QFontMetrics metrics(entry_->font());
  entry_->setFixedHeight(kEntryLines * metrics.lineSpacing() + 2 * entry_->frameWidth() +
                         2 * static_cast<int>(entry_->document()->documentMargin()));
  column->addWidget(entry_);
  column->addWidget(drawing_);
  connect(entry_, &QPlainTextEdit::textChanged, this, [this] { Relayout(); });
  document_.AddListener(*this);
  characters_.AddListener(*this);
  Relayout();
}

QWidget& TTextPreview::Drawing() const { return *drawing_; }

TTextPreview::~TTextPreview() {
  characters_.RemoveListener(*this);
  document_.RemoveListener(*this);
}

qreal TTextPreview::Scale() const { return drawing_->devicePixelRatioF(); }

// Worked out in device pixels first: with 8 of them to a strip pixel, 16 columns need 128.
int TTextPreview::LetterSide(int zoom) const {
  const qreal scale = Scale();
  return LogicalCeil(kCellWidth * DeviceZoom(zoom, scale), scale);
}

void TTextPreview::SetZoom(int zoom) {
  if (zoom == zoom_) return;
  zoom_ = zoom;
  Relayout();
}

void TTextPreview::SetMostRows(int rows) {
  // Clamped before the comparison, so asking for 9 when 4 is already set lays nothing out.
  rows = std::clamp(rows, 1, kMostRows);
  if (rows == mostRows_) return;
  mostRows_ = rows;
  Relayout();
}

void TTextPreview::DocumentChanged(const TDocumentChange& change) {
  if (change.pixels.Empty()) return;
  const TCellRange cells = CellsOf(change.pixels);
  bool shown = false;
  for (int cell = cells.first; cell <= cells.last && !shown; ++cell) {
    shown = drawn_[static_cast<std::size_t>(cell)];
  }
  if (!shown) return;
  // Only the letters of the cells touched: a stroke touches one cell at a time.
  for (const TBox& box : boxes_) {
    // The loop goes on after a match, since a repeated letter has several boxes with the same
    // cell.
    if (box.cell >= cells.first && box.cell <= cells.last) drawing_->update(box.rect);
  }
}

void TTextPreview::CharactersChanged(const TCharactersChange& change) {
  // Boxes keep the cell found at layout, so a change in the table needs a new layout, not just a
  // repaint.
  if (!change.cells.empty()) Relayout();
}

void TTextPreview::Relayout() {
  scale_ = Scale();
  const int side = LetterSide(zoom_);
  // One margin leads the row and one follows each letter: 800 wide with a side of 80 gives 796 /
  // 84 = 9. A drawing too narrow for a letter still gets one.
  const int perRow = std::max(1, (drawing_->width() - kMargin) / (side + kMargin));
  boxes_.clear();
  std::fill(drawn_.begin(), drawn_.end(), false);
  int missing = 0;
  int row = 0;
  int at = 0;  // boxes in the row so far
  for (const char32_t cp : entry_->toPlainText().toUcs4()) {
    if (cp == U'\n') {
      ++row;
      at = 0;
      continue;
    }
    const int cell = characters_.CellOf(cp);
    if (cell < 0 && !IsBlank(cp)) ++missing;
    // Tested before placing, so a row exactly full opens no empty row after it.
    if (at == perRow) {
      ++row;
      at = 0;
    }
    // Past the last row allowed the loop still counts rows and missing characters, for TextRows
    // and Missing.
    if (row < mostRows_) {
      boxes_.push_back({cp, cell, QRect(kMargin + at * (side + kMargin),
                                        kMargin + row * (side + kMargin), side, side)});
      if (cell >= 0) drawn_[static_cast<std::size_t>(cell)] = true;
    }
    ++at;
  }
  textRows_ = std::clamp(row + 1, 1, kMostRows);
  const int before = drawing_->height();
  const int height = DrawingHeight(zoom_, std::min(textRows_, mostRows_));
  // Can resize the drawing at once and re-enter Relayout, so the boxes must be complete by here.
  drawing_->setFixedHeight(height);
  drawing_->update();
  if (height != before && isVisible()) {
    layout()->activate();  // the preview's own height follows before the window's does
    Q_EMIT HeightChanged(height - before);
  }
  if (missing != missing_) {
    // Stored before the signal, so a slot that calls Missing() reads the new count.
    missing_ = missing;
    Q_EMIT MissingChanged(missing_);
  }
}

void TTextPreview::Paint(QPaintEvent* event) {
  if (Scale() != scale_) {
    // On a screen of another scale the letters take another size: laid out again, then drawn.
    QTimer::singleShot(0, this, [this] { Relayout(); });
  }
  QPainter painter(drawing_);
  painter.fillRect(event->rect(), palette().window());
  const TBitmap& strip = document_.StripBitmap();
  QImage glyph(kCellWidth, kStripHeight, QImage::Format_RGB32);
  for (const TBox& box : boxes_) {
    if (!box.rect.intersects(event->rect())) continue;
    if (box.cell < 0) {
      if (IsBlank(box.codePoint)) continue;
      painter.fillRect(box.rect, QColor::fromRgb(kPaper));
      painter.fillRect(box.rect, QBrush(QColor::fromRgb(kHatchColour), Qt::BDiagPattern));
      painter.setPen(QColor::fromRgb(kHatchColour));
      // A one-pixel pen draws one pixel beyond the rectangle's right and bottom, hence the -1.
      painter.drawRect(box.rect.adjusted(0, 0, -1, -1));
      continue;
    }
    const int left = FirstColumnOfCell(box.cell);
    for (int y = 0; y < kStripHeight; ++y) {
      auto* line = reinterpret_cast<QRgb*>(glyph.scanLine(y));
      const TColor* points = strip.Row(y) + left;
      for (int x = 0; x < kCellWidth; ++x) line[x] = points[x] == kBlack ? kInk : kPaper;
    }
    // Each strip pixel a square of whole device pixels, from the device pixel nearest the
    // box's corner.
    const int pitch = DeviceZoom(zoom_, scale_);
    // The next box may be a hatched one in logical coordinates, so the device pixel setting must
    // not outlast this letter.
    painter.save();
    DrawInDevicePixels(painter, scale_);
    painter.drawImage(QRect(qRound(box.rect.x() * scale_), qRound(box.rect.y() * scale_),
                            kCellWidth * pitch, kStripHeight * pitch),
                      glyph);
    painter.restore();
  }
}

void TTextPreview::Pressed(QMouseEvent* event) {
  for (const TBox& box : boxes_) {
    // Hatched and blank boxes have no cell to go to, so a click on them does nothing.
    if (box.cell >= 0 && box.rect.contains(event->position().toPoint())) {
      Q_EMIT CellClicked(box.cell);
      return;
    }
  }
}

}  // namespace vk
