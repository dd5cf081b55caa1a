#include "widgets/strip_view.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QResizeEvent>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>

#include "document/strip_diff.h"
#include "widgets/device_pixels.h"

namespace vk {
namespace {

// Strip colours are 0x00RRGGBB; the display picture wants its top byte set.
constexpr QRgb kOpaque = 0xFF000000u;

constexpr QRgb kOutside = kOutsideColour;

// The cell grid's lines: a blue that no strip pixel of a monochrome firmware has.
constexpr QRgb kGridColour = 0xFF3C78D8u;

// The lines between pixels: a grey that shows on black and on white.
constexpr QRgb kPointGridColour = 0xFF8C8C8Cu;

// The frame around the pixel under the mouse: an orange that shows on black and on white.
constexpr QRgb kHoverColour = 0xFFFF7A00u;

// Past an edge with a button held, the strip moves every so often, a column more for every so
// many screen pixels past it.
constexpr int kAutoScrollMilliseconds = 40;
constexpr int kAutoScrollPixelsPerColumn = 8;

// A wheel notch is 120 eighths of a degree.
constexpr int kNotch = 120;

// The narrowest view: a few columns at any zoom.
constexpr int kLeastWidth = 160;

}  // namespace

TStripView::TStripView(const TStripDocument& document, QWidget* parent)
    : QWidget(parent),
      document_(document),
      picture_(kViewWidth, kViewHeight, QImage::Format_RGB32) {
  picture_.fill(Qt::white);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
  setCursor(Qt::CrossCursor);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  autoScroll_.setInterval(kAutoScrollMilliseconds);
  connect(&autoScroll_, &QTimer::timeout, this, &TStripView::AutoScroll);
  TakeScale();
  document_.AddListener(*this);
}

TStripView::~TStripView() { document_.RemoveListener(*this); }

void TStripView::DocumentChanged(const TDocumentChange& change) {
  if (!change.pixels.Empty()) RepaintRegion(change.pixels);
}

void TStripView::RepaintRegion(const TRegion& region) {
  const TRegion shown = Intersection(region, {drawnFirst_, 0, ViewBitmap.Width(), kStripHeight});
  if (shown.Empty()) return;
  // A stroke's few pixels are drawn square by square; more, the whole view at once.
  constexpr int kFewPixels = 2 * kCellWidth * kStripHeight;
  if (shown.width * shown.height > kFewPixels) {
    ShowFrom(first_);
    return;
  }
  std::vector<TPoint> points;
  points.reserve(static_cast<std::size_t>(shown.width * shown.height));
  for (int y = shown.y; y <= shown.Bottom(); ++y) {
    for (int x = shown.x; x <= shown.Right(); ++x) points.push_back({x, y});
  }
  RepaintPoints(points);
}

QSize TStripView::sizeHint() const {
  // As wide as 160 columns at the zoom at 100 %: at another scale, the whole squares that fit.
  return {kViewColumns * zoom_, RowsHeight(zoom_)};
}

QSize TStripView::minimumSizeHint() const { return {kLeastWidth, RowsHeight(zoom_)}; }

int TStripView::RowsHeight(int zoom) const {
  return LogicalCeil(kStripHeight * DeviceZoom(zoom, scale_), scale_);
}

int TStripView::DeviceWidth() const { return DeviceLength(width(), scale_); }

int TStripView::DeviceHeight() const { return DeviceLength(height(), scale_); }

int TStripView::ColumnsShown() const { return std::clamp(DeviceWidth() / pitch_, 1, kStripWidth); }

int TStripView::ColumnsDrawn() const {
  return std::clamp((DeviceWidth() - left_ + pitch_ - 1) / pitch_, 1, kStripWidth - drawnFirst_);
}

int TStripView::Top() const { return std::max(0, (DeviceHeight() - kStripHeight * pitch_) / 2); }

bool TStripView::TakeScale() {
  const qreal scale = devicePixelRatioF();
  if (scale == scale_) return false;
  scale_ = scale;
  pitch_ = DeviceZoom(zoom_, scale_);
  updateGeometry();  // the 16 rows take another height
  stale_ = true;
  return true;
}

void TStripView::SetZoom(int zoom) {
  if (zoom == zoom_) return;
  zoom_ = zoom;
  pitch_ = DeviceZoom(zoom_, scale_);
  updateGeometry();  // the 16 rows need another height
  stale_ = true;
  update();  // the strip takes other rows of the view, the bands others
}

void TStripView::ShowFrom(int first) {
  first_ = std::clamp(first, 0, kStripWidth - ColumnsShown());
  // At the strip's end the last column lies against the right edge, whole, and the column
  // before the first whole one shows as far as the room left of it goes: no band after the
  // strip's end.
  const int rest = DeviceWidth() - pitch_ * ColumnsShown();
  const bool atEnd = first_ > 0 && first_ + ColumnsShown() == kStripWidth && rest > 0;
  drawnFirst_ = atEnd ? first_ - 1 : first_;
  left_ = atEnd ? rest - pitch_ : 0;
  const int columns = ColumnsDrawn();
  if (ViewBitmap.Width() != columns) ViewBitmap = TBitmap(columns, kStripHeight);
  const TBitmap& strip = document_.StripBitmap();
  for (int y = 0; y < kStripHeight; ++y) {
    if (other_ == nullptr) {
      std::copy_n(strip.Row(y) + drawnFirst_, columns, ViewBitmap.Row(y));
    } else {
      std::transform(other_->Row(y) + drawnFirst_, other_->Row(y) + drawnFirst_ + columns,
                     strip.Row(y) + drawnFirst_, ViewBitmap.Row(y), DiffColour);
    }
  }
  stale_ = true;
  // Only the strip's rows change, and the frame around the pixel under the mouse just outside
  // them: the grey bands of a tall view stay as they are on the screen.
  UpdateDevice(QRect(0, Top() - 1, DeviceWidth(), kStripHeight * pitch_ + 2));
  // The strip moved under a still mouse: the pixel under it is another one.
  Hover(mouse_);
}

const QImage& TStripView::Picture() const {
  if (stale_) Render();
  return picture_;
}

void TStripView::Render() const {
  stale_ = false;
  const QSize size(DeviceWidth(), DeviceHeight());
  if (picture_.size() != size) picture_ = QImage(size, QImage::Format_RGB32);
  const int top = Top();
  const int width = picture_.width();
  const int drawn = std::clamp(left_ + ViewBitmap.Width() * pitch_, 0, width);
  for (int y = 0; y < picture_.height(); ++y) {
    if (y < top || y >= top + kStripHeight * pitch_) {
      std::fill_n(reinterpret_cast<QRgb*>(picture_.scanLine(y)), width, kOutside);
    }
  }
  for (int row = 0; row < kStripHeight; ++row) {
    const int y = top + pitch_ * row;
    if (y >= picture_.height()) break;
    // Draw the first line of the row's squares, then repeat it below.
    auto* first = reinterpret_cast<QRgb*>(picture_.scanLine(y));
    const TColor* source = ViewBitmap.Row(row);
    for (int x = 0; x < ViewBitmap.Width(); ++x) {
      // The square of column x, cut by the view's edges.
      const int from = std::max(0, left_ + pitch_ * x);
      const int to = std::min(width, left_ + pitch_ * (x + 1));
      std::fill(first + from, first + to, kOpaque | source[x]);
      if (to >= width) break;
    }
    std::fill(first + drawn, first + width, kOutside);
    for (int k = 1; k < pitch_ && y + k < picture_.height(); ++k) {
      std::copy_n(first, width, reinterpret_cast<QRgb*>(picture_.scanLine(y + k)));
    }
  }
}

QRect TStripView::BlockOf(TPoint p) const {
  return {left_ + pitch_ * (p.x - drawnFirst_), Top() + pitch_ * p.y, pitch_, pitch_};
}

void TStripView::RepaintPoints(const std::vector<TPoint>& points) {
  if (stale_) Picture();  // the squares below go into a picture that is up to date
  const TBitmap& strip = document_.StripBitmap();
  const QRect inside = picture_.rect();
  QRegion changed;  // in the view's logical pixels
  for (const TPoint& p : points) {
    const int column = p.x - drawnFirst_;
    if (column < 0 || column >= ViewBitmap.Width()) continue;
    const TColor colour = other_ == nullptr ? strip.Pixel(p.x, p.y)
                                            : DiffColour(other_->Pixel(p.x, p.y), strip.Pixel(p.x, p.y));
    ViewBitmap.SetPixel(column, p.y, colour);
    const QRect block = BlockOf(p) & inside;
    for (int y = block.top(); y <= block.bottom(); ++y) {
      std::fill_n(reinterpret_cast<QRgb*>(picture_.scanLine(y)) + block.left(), block.width(),
                  kOpaque | colour);
    }
    changed += LogicalCover(block, scale_);
  }
  if (!changed.isEmpty()) update(changed);
}

void TStripView::SetGrid(bool shown) {
  if (shown == grid_) return;
  grid_ = shown;
  update();
}

void TStripView::SetPointGrid(bool shown) {
  if (shown == pointGrid_) return;
  pointGrid_ = shown;
  update();
}

void TStripView::SetComparison(const TBitmap* other) {
  other_ = other;
  ShowFrom(first_);
}

void TStripView::SetShape(std::vector<TPoint> points, TColor colour) {
  if (points.empty() && shape_.empty()) return;
  shape_ = std::move(points);
  shapeColour_ = colour;
  update();
}

void TStripView::SetSelection(std::optional<TRegion> region) {
  if (region == selection_) return;
  selection_ = region;
  update();
}

void TStripView::SetFloating(const TBitmap* piece, TPoint at, bool transparent) {
  if (piece == nullptr || piece->Empty()) {
    floating_ = QImage();
  } else {
    floating_ = QImage(piece->Width(), piece->Height(), QImage::Format_ARGB32);
    for (int y = 0; y < piece->Height(); ++y) {
      auto* line = reinterpret_cast<QRgb*>(floating_.scanLine(y));
      std::transform(piece->Row(y), piece->Row(y) + piece->Width(), line, [transparent](TColor c) {
        return transparent && c != kBlack ? QRgb{0} : kOpaque | c;
      });
    }
  }
  floatingAt_ = at;
  update();
}

void TStripView::MoveFloating(TPoint at) {
  if (at == floatingAt_) return;
  floatingAt_ = at;
  update();
}

QRect TStripView::RectOf(const TRegion& region) const {
  return {left_ + pitch_ * (region.x - drawnFirst_), Top() + pitch_ * region.y,
          pitch_ * region.width, pitch_ * region.height};
}

void TStripView::DrawDashedFrame(QPainter& painter, const QRect& r) const {
  // Its lines just outside the squares, so that their colours stay in sight; a line that would
  // fall just outside the view is drawn on its edge, so that the whole frame is seen.
  const auto onEdge = [](int line, int last) { return line == -1 ? 0 : line == last + 1 ? last : line; };
  const int lastX = DeviceWidth() - 1, lastY = DeviceHeight() - 1;
  const int left = onEdge(r.left() - 1, lastX), right = onEdge(r.right() + 1, lastX);
  const int top = onEdge(r.top() - 1, lastY), bottom = onEdge(r.bottom() + 1, lastY);
  // A 1-pixel pen draws a rectangle's right and bottom lines one past right() and bottom().
  const QRect frame(left, top, right - left, bottom - top);
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(Qt::white, 1));
  painter.drawRect(frame);
  painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
  painter.drawRect(frame);
}

std::optional<TPoint> TStripView::PointAt(QPointF at) const { return PointAtDevice(at * scale_); }

std::optional<TPoint> TStripView::PointAtDevice(QPointF at) const {
  const int x = static_cast<int>(at.x()) - left_;
  const int y = static_cast<int>(at.y()) - Top();
  if (at.x() < 0 || at.y() < 0 || y < 0 || x >= ViewBitmap.Width() * pitch_ ||
      y >= kStripHeight * pitch_) {
    return std::nullopt;
  }
  return TPoint{drawnFirst_ + x / pitch_, y / pitch_};
}

void TStripView::UpdateDevice(const QRect& r) { update(LogicalCover(r, scale_)); }

void TStripView::paintEvent(QPaintEvent* event) {
  if (TakeScale()) {
    // The window went to a screen of another scale: the columns that fit change too.
    QTimer::singleShot(0, this, [this] { Q_EMIT Resized(); });
  }
  QPainter painter(this);
  DrawInDevicePixels(painter, scale_);
  const QImage& picture = Picture();
  const QRect exposed = LogicalToDevice(event->rect(), scale_) & picture.rect();
  painter.drawImage(exposed.topLeft(), picture, exposed);
  const int top = Top();
  const int bottom = top + kStripHeight * pitch_ - 1;
  if (pointGrid_ && zoom_ >= kPointGridZoom) {
    // On the last device pixel of each square: a solid block still shows its pixels.
    painter.setPen(QColor::fromRgb(kPointGridColour));
    const int right = std::min(left_ + ViewBitmap.Width() * pitch_, DeviceWidth()) - 1;
    for (int x = left_ + pitch_ - 1; x <= right; x += pitch_) {
      if (x >= 0) painter.drawLine(x, top, x, bottom);
    }
    for (int y = top + pitch_ - 1; y <= bottom; y += pitch_) painter.drawLine(0, y, right, y);
  }
  if (grid_) {
    painter.setPen(QColor::fromRgb(kGridColour));
    const int firstCell = CellOfColumn(drawnFirst_) + 1;
    for (int cell = firstCell; FirstColumnOfCell(cell) < drawnFirst_ + ViewBitmap.Width(); ++cell) {
      const int x = left_ + pitch_ * (FirstColumnOfCell(cell) - drawnFirst_);
      painter.drawLine(x, top, x, bottom);
    }
  }
  const int shownEnd = drawnFirst_ + ViewBitmap.Width();
  if (!shape_.empty()) {
    const QColor colour = QColor::fromRgb(kOpaque | shapeColour_);
    for (const TPoint& p : shape_) {
      if (p.x >= drawnFirst_ && p.x < shownEnd) painter.fillRect(BlockOf(p), colour);
    }
  }
  if (!floating_.isNull()) {
    const QRect r = RectOf({floatingAt_.x, floatingAt_.y, floating_.width(), floating_.height()});
    // Square pixels: scaled without smoothing.
    painter.drawImage(r, floating_);
    DrawDashedFrame(painter, r);
  }
  if (selection_) DrawDashedFrame(painter, RectOf(*selection_));
  if (hovered_ && document_.IsOpen()) {
    for (const QRect& side : HoverFrame(*hovered_)) painter.fillRect(side, QColor::fromRgb(kHoverColour));
  }
}

void TStripView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  TakeScale();
  Q_EMIT Resized();
}

bool TStripView::event(QEvent* event) {
  const bool handled = QWidget::event(event);
  // Moved to a screen of another scale, or the scale of its screen changed (Windows tells of
  // both while the window runs): the squares take another number of device pixels.
  if ((event->type() == QEvent::ScreenChangeInternal ||
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
       event->type() == QEvent::DevicePixelRatioChange ||
#endif
       event->type() == QEvent::Show) &&
      TakeScale()) {
    Q_EMIT Resized();
    update();
  }
  return handled;
}

std::vector<QRect> TStripView::HoverFrame(TPoint p) const {
  // Just outside the square, so that its colour stays in sight.
  const QRect around = BlockOf(p).adjusted(-1, -1, 1, 1);
  return {QRect(around.left(), around.top(), around.width(), 1),
          QRect(around.left(), around.bottom(), around.width(), 1),
          QRect(around.left(), around.top(), 1, around.height()),
          QRect(around.right(), around.top(), 1, around.height())};
}

void TStripView::Hover(std::optional<QPointF> at) {
  mouse_ = at;
  const std::optional<TPoint> point = at ? PointAt(*at) : std::nullopt;
  if (point != hovered_) {
    // Exactly the pixels the frame took, in whole pixels of the view at any scale.
    const auto frame = [this](TPoint p) { return BlockOf(p).adjusted(-1, -1, 1, 1); };
    if (hovered_) UpdateDevice(frame(*hovered_));
    if (point) UpdateDevice(frame(*point));
    hovered_ = point;
  }
  if (point) {
    Q_EMIT Hovered(*point);
  } else {
    Q_EMIT Unhovered();
  }
}

void TStripView::mousePressEvent(QMouseEvent* event) {
  const Qt::MouseButton button = event->button();
  EndLostStroke(event->buttons());
  if (drawing_ != Qt::NoButton || (button != Qt::LeftButton && button != Qt::RightButton)) return;
  const std::optional<TPoint> point = PointAt(event->position());
  if (!point) return;
  drawing_ = button;
  Q_EMIT Pressed(*point, button, event->modifiers());
}

void TStripView::mouseMoveEvent(QMouseEvent* event) {
  EndLostStroke(event->buttons());
  const QPointF at = event->position();
  if (drawing_ != Qt::NoButton) {
    DragTo(at, event->modifiers());
    // Past the left or right edge the strip moves under the gesture.
    const bool past = at.x() < 0 || at.x() >= width();
    if (past && !autoScroll_.isActive()) {
      autoScroll_.start();
    } else if (!past) {
      autoScroll_.stop();
    }
  }
  Hover(at);
}

void TStripView::DragTo(QPointF at, Qt::KeyboardModifiers modifiers) {
  dragKeys_ = modifiers;
  if (ViewBitmap.Width() == 0) return;
  // Past the strip's edges a gesture goes on along them.
  const QPointF device = at * scale_;
  const QPointF inside(
      std::clamp(device.x(), 0.0,
                 std::min(left_ + ViewBitmap.Width() * pitch_, DeviceWidth()) - 1.0),
      std::clamp(device.y() - Top(), 0.0, kStripHeight * pitch_ - 1.0) + Top());
  if (const std::optional<TPoint> point = PointAtDevice(inside)) Q_EMIT Dragged(*point, modifiers);
}

void TStripView::AutoScroll() {
  if (drawing_ == Qt::NoButton || !mouse_) {
    autoScroll_.stop();
    return;
  }
  const double x = mouse_->x();
  const double past = x < 0 ? -x : x - (width() - 1);
  if (past <= 0) {
    autoScroll_.stop();
    return;
  }
  const int columns = 1 + static_cast<int>(past) / kAutoScrollPixelsPerColumn;
  Q_EMIT ScrollAsked(x < 0 ? -columns : columns);
  if (drawing_ != Qt::NoButton && mouse_) DragTo(*mouse_, dragKeys_);
}

void TStripView::EndLostStroke(Qt::MouseButtons held) {
  // A release that went to another window (a box that opened meanwhile) ends the stroke here.
  if (drawing_ == Qt::NoButton || (held & drawing_)) return;
  drawing_ = Qt::NoButton;
  autoScroll_.stop();
  Q_EMIT Released();
}

void TStripView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != drawing_) return;
  drawing_ = Qt::NoButton;
  autoScroll_.stop();
  Q_EMIT Released();
}

void TStripView::leaveEvent(QEvent* event) {
  QWidget::leaveEvent(event);
  Hover(std::nullopt);
}

void TStripView::wheelEvent(QWheelEvent* event) {
  const QPoint delta = event->angleDelta();
  // As on the scroll bar: towards the user, or to the right on a tilting wheel or a touchpad
  // (a negative x), moves forwards.
  wheelRest_ -= delta.y() != 0 ? delta.y() : delta.x();
  const int notches = wheelRest_ / kNotch;
  wheelRest_ -= notches * kNotch;
  if (notches != 0) {
    if (event->modifiers() & Qt::ControlModifier) {
      Q_EMIT ZoomWheeled(-notches, event->position());
    } else {
      Q_EMIT Wheeled(notches, (event->modifiers() & Qt::ShiftModifier) != 0);
    }
  }
  event->accept();
}

}  // namespace vk
