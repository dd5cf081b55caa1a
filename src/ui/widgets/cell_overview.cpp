/*
 * Keeps a picture of all the strip's cells in device pixels and paints it with the numbers,
 * characters, change corners and outlines laid over it. Document changes redraw the touched cells
 * into the picture, then ask for a repaint of their places; moving an outline repaints without
 * redrawing cells. While hidden the picture is left stale, and showing the widget rebuilds it
 * whole. Layout derives from the width, the screen's scale and whether characters are written, so
 * a change of any of these needs the height set again and a full refresh.
 */
#include "widgets/cell_overview.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QTimer>
#include <algorithm>

#include "document/strip_diff.h"
#include "strip/strip_codec.h"
#include "widgets/device_pixels.h"

namespace vk {
namespace {

constexpr QRgb kOpaque = 0xFF000000u;
// The outline of the view's columns, and the corner of a changed cell.
constexpr QRgb kShownColour = 0xFF3C78D8u;
constexpr QRgb kChangedColour = 0xFFFF7A00u;
constexpr int kCornerSide = 7;

// Rounds up, so a partly filled last row counts: 423 cells at 24 to a row give 446 / 24 = 18 rows.
int Rows(int perRow) { return (kStripCells + perRow - 1) / perRow; }

}  // namespace

TCellOverview::TCellOverview(const TStripDocument& document, QWidget* parent)
    : QWidget(parent), document_(document), changed_(kStripCells, false) {
  // Qt no longer clears the background, so the picture has to bring it: RefreshAll fills it with
  // the window's colour before drawing cells.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setFixedHeight(HeightFor(kLeastPerRow));
  setCursor(Qt::PointingHandCursor);
  document_.AddListener(*this);
}

TCellOverview::~TCellOverview() {
  // Stops listening to the characters, if any are set; they and the document must therefore still
  // exist here.
  SetCharacters(nullptr);
  document_.RemoveListener(*this);
}

int TCellOverview::LabelWidth() const {
  // Measured when first needed: the overview is hidden at start.
  if (labelWidth_ == 0) {
    labelWidth_ = fontMetrics().horizontalAdvance(QString::number(kStripCells - 1)) + 8;
  }
  return labelWidth_;
}

qreal TCellOverview::Scale() const { return devicePixelRatioF(); }

// Rounded to whole device pixels: at 125 % a strip pixel is 2 * 1.25 = 2.5, hence 3 device pixels.
int TCellOverview::Dot() const { return DeviceZoom(kScale, Scale()); }

// Rounded up so the device square fits in the logical one; what is left over widens the gap a
// little.
int TCellOverview::CellSide() const { return LogicalCeil(kCellWidth * Dot(), Scale()); }

int TCellOverview::CellPitch() const { return CellSide() + kGap; }

// With characters, a line of text is added below the cells, so setting or removing them changes
// the widget's height.
int TCellOverview::RowPitch() const {
  return CellPitch() + (characters_ == nullptr ? 0 : fontMetrics().height());
}

int TCellOverview::HeightFor(int perRow) const { return HeightOfRows(Rows(perRow)); }

// The pitch counts a gap after each row; the one after the last row is taken off.
int TCellOverview::HeightOfRows(int rows) const { return 2 * kMargin + rows * RowPitch() - kGap; }

void TCellOverview::SetCharacters(const TCellCharacters* characters) {
  if (characters == characters_) return;
  if (characters_ != nullptr) characters_->RemoveListener(*this);
  characters_ = characters;
  if (characters_ != nullptr) characters_->AddListener(*this);
  // The number of cells to a row does not depend on the characters, but the row pitch does: the
  // height follows, and each cell moves in the picture.
  setFixedHeight(HeightFor(PerRow()));
  if (isVisible()) RefreshAll();
}

// Characters are painted over the picture and are not part of it, so a repaint of the room under
// the cells is enough, with no cell drawn again.
void TCellOverview::CharactersChanged(const TCharactersChange& change) {
  for (const int cell : change.cells) {
    const QRect r = CellRect(cell);
    update(r.left(), r.bottom(), r.width(), RowPitch() - CellSide());
  }
}

void TCellOverview::DocumentChanged(const TDocumentChange& change) {
  if (!isVisible()) return;  // drawn whole when shown
  // A save or an open changes which cells differ from their records.
  if (change.file) {
    RefreshAll();
  } else if (!change.pixels.Empty()) {
    const TCellRange cells = CellsOf(change.pixels);
    std::vector<int> touched;
    // The range includes its last cell.
    for (int cell = cells.first; cell <= cells.last; ++cell) touched.push_back(cell);
    RefreshCells(touched);
  }
}

void TCellOverview::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  RefreshAll();
}

QSize TCellOverview::minimumSizeHint() const {
  return {LabelWidth() + kLeastPerRow * CellPitch(), HeightFor(kLeastPerRow)};
}

// The width left after the row numbers, in whole pitches. Below the least width the rows keep 24
// cells and run past the right edge.
int TCellOverview::PerRow() const {
  return std::max(kLeastPerRow, (width() - LabelWidth()) / CellPitch());
}

QRect TCellOverview::CellRect(int cell) const {
  const int perRow = PerRow();
  const int side = CellSide();
  return {LabelWidth() + (cell % perRow) * (side + kGap), kMargin + (cell / perRow) * RowPitch(),
          side, side};
}

int TCellOverview::CellAt(QPoint at) const {
  const int x = at.x() - LabelWidth();
  const int y = at.y() - kMargin;
  // Tested before dividing: -1 / pitch truncates to 0 and would pass for the first column or row.
  if (x < 0 || y < 0) return -1;
  const int column = x / CellPitch();
  const int cell = (y / RowPitch()) * PerRow() + column;
  // Without the column test, a point right of a row would give a cell of the next row. Points in a
  // gap or on a character belong to the cell left of or above them.
  if (column >= PerRow() || cell >= kStripCells) return -1;
  return cell;
}

void TCellOverview::SetShown(int firstColumn, int columns) {
  if (firstColumn == firstShown_ && columns == columnsShown_) return;
  const bool shown = isVisible();
  if (shown) {
    // The old outline has to be computed before the fields change, the new one after; both places
    // are repainted.
    for (const QRect& r : ShownOutline()) UpdateDevice(r.adjusted(-1, -1, 1, 1));
  }
  firstShown_ = firstColumn;
  columnsShown_ = columns;
  if (shown) {
    for (const QRect& r : ShownOutline()) UpdateDevice(r.adjusted(-1, -1, 1, 1));
  }
}

void TCellOverview::SetComparison(const TBitmap* other) {
  // Nothing listens to the other strip: its pixels are read whenever a cell is drawn.
  other_ = other;
  if (isVisible()) RefreshAll();
}

void TCellOverview::SetSelection(std::optional<TRegion> region) {
  if (region == selection_) return;
  // Only where the frame was and will be: a selection follows the mouse.
  for (const std::optional<TRegion>& frame : {selection_, region}) {
    if (!frame) continue;
    for (const QRect& r : Outline(*frame)) UpdateDevice(r.adjusted(-1, -1, 1, 1));
  }
  selection_ = region;
}

std::vector<QRect> TCellOverview::ShownOutline() const {
  return Outline({firstShown_, 0, columnsShown_, kStripHeight});
}

// Splits the region at the ends of the rows of cells. With 24 to a row, a region over cells 20 to
// 30 gives two rectangles, cells 20 to 23 and 24 to 30. A region outside the strip gives none.
std::vector<QRect> TCellOverview::Outline(const TRegion& region) const {
  std::vector<QRect> rects;
  const TRegion r = Intersection(region, {0, 0, kStripWidth, kStripHeight});
  if (r.Empty()) return rects;
  const int perRow = PerRow();
  const int dot = Dot();
  for (int column = r.x; column <= r.Right();) {
    // The columns of one row of cells.
    const int cell = CellOfColumn(column);
    // The last column before the next row's first cell, or the region's own last column if that
    // comes sooner. For cell 20, (20 / 24 + 1) * 24 = 24, so the row ends one column before cell
    // 24.
    const int rowEnd = std::min(FirstColumnOfCell((cell / perRow + 1) * perRow) - 1, r.Right());
    const QPoint from = DeviceCorner(cell);
    const QPoint to = DeviceCorner(CellOfColumn(rowEnd));
    // The device pixels [left, right) and [top, bottom) of the row.
    const int left = from.x() + dot * (column % kCellWidth);
    const int right = to.x() + dot * (rowEnd % kCellWidth + 1);
    const int top = from.y() + dot * r.y;
    const int bottom = from.y() + dot * (r.Bottom() + 1);
    // A one-pixel pen also draws at x + width. With left 10 and right 16 the lines fall on 9 and
    // 16, around the pixels 10 to 15.
    rects.emplace_back(left - 1, top - 1, right - left + 1, bottom - top + 1);
    column = rowEnd + 1;
  }
  return rects;
}

// Rounded once a cell; dots are then counted from here in whole steps, both in the picture and in
// the outlines, which keeps them aligned.
QPoint TCellOverview::DeviceCorner(int cell) const {
  const QRect r = CellRect(cell);
  return {qRound(r.left() * scale_), qRound(r.top() * scale_)};
}

void TCellOverview::UpdateDevice(const QRect& r) { update(LogicalCover(r, scale_)); }

void TCellOverview::RenderCell(int cell) {
  // Noted before the bounds test below, so the flag is right even for a cell that is not drawn.
  changed_[static_cast<std::size_t>(cell)] = document_.CellUnsaved(cell);
  const int dot = Dot();
  const int side = kCellWidth * dot;
  const QRect r(DeviceCorner(cell), QSize(side, side));
  // The loops write straight into the scan lines, so a cell that does not fit whole is skipped: a
  // widget too narrow for its row, or a picture not yet made.
  if (!picture_.rect().contains(r)) return;
  const TBitmap& strip = document_.StripBitmap();
  for (int y = 0; y < kStripHeight; ++y) {
    auto* line = reinterpret_cast<QRgb*>(picture_.scanLine(r.top() + dot * y)) + r.left();
    const TColor* source = strip.Row(y) + FirstColumnOfCell(cell);
    const TColor* other = other_ == nullptr ? nullptr : other_->Row(y) + FirstColumnOfCell(cell);
    for (int x = 0; x < kCellWidth; ++x) {
      const TColor colour = other == nullptr ? source[x] : DiffColour(other[x], source[x]);
      // The RGB32 format expects the top byte set.
      std::fill_n(line + dot * x, dot, kOpaque | colour);
    }
    // The first device line of a strip row is built pixel by pixel; the other dot - 1 lines are
    // copies of it.
    for (int k = 1; k < dot; ++k) {
      std::copy_n(line, side,
                  reinterpret_cast<QRgb*>(picture_.scanLine(r.top() + dot * y + k)) + r.left());
    }
  }
}

void TCellOverview::RefreshCells(const std::vector<int>& cells) {
  for (int cell : cells) {
    RenderCell(cell);
    update(CellRect(cell).adjusted(-1, -1, 1, 1));
  }
}

void TCellOverview::RefreshAll() {
  // Set first: the picture's size and the cells' corners are computed from it.
  scale_ = Scale();
  const QSize size(DeviceLength(width(), scale_), DeviceLength(height(), scale_));
  if (picture_.size() != size) picture_ = QImage(size, QImage::Format_RGB32);
  picture_.fill(palette().color(QPalette::Window));
  for (int cell = 0; cell < kStripCells; ++cell) RenderCell(cell);
  update();
}

void TCellOverview::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // As high as its rows at this width: a wider window gives the view the height it saves.
  if (const int height = HeightFor(PerRow()); height != this->height()) setFixedHeight(height);
  RefreshAll();
}

void TCellOverview::paintEvent(QPaintEvent* event) {
  if (Scale() != scale_) {
    // On a screen of another scale the cells take another size: laid out again, then drawn.
    QTimer::singleShot(0, this, [this] {
      setFixedHeight(HeightFor(PerRow()));
      RefreshAll();
    });
  }
  QPainter painter(this);
  painter.save();
  DrawInDevicePixels(painter, scale_);
  // Rounded outwards, then cut to the picture, and copied one device pixel to one.
  const QRect exposed = LogicalToDevice(event->rect(), scale_) & picture_.rect();
  painter.drawImage(exposed.topLeft(), picture_, exposed);
  // Back to logical pixels for the texts and corners, which are placed by CellRect.
  painter.restore();
  // The number of each row's first cell.
  painter.setPen(palette().color(QPalette::WindowText));
  const int perRow = PerRow();
  for (int cell = 0; cell < kStripCells; cell += perRow) {
    const QRect r = CellRect(cell);
    const QRect label(0, r.top(), LabelWidth() - 4, r.height());
    if (label.intersects(event->rect())) {
      painter.drawText(label, Qt::AlignRight | Qt::AlignVCenter, QString::number(cell));
    }
  }
  if (characters_ != nullptr) {
    // Each cell's character under it, where the row leaves room.
    for (int cell = 0; cell < kStripCells; ++cell) {
      const char32_t cp = characters_->CodePoint(cell);
      const QRect r = CellRect(cell);
      const QRect under(r.left() - kGap, r.bottom() + 1, CellPitch(), RowPitch() - CellSide());
      if (cp == TCharTable::kNone || !under.intersects(event->rect())) continue;
      painter.drawText(under, Qt::AlignHCenter | Qt::AlignTop, QString::fromUcs4(&cp, 1));
    }
  }
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor::fromRgb(kChangedColour));
  for (int cell = 0; cell < kStripCells; ++cell) {
    if (!changed_[static_cast<std::size_t>(cell)]) continue;
    const QRect r = CellRect(cell);
    const QPoint corner = r.topRight() + QPoint(1, 0);
    const QPoint triangle[] = {corner, corner - QPoint(kCornerSide, 0),
                               corner + QPoint(0, kCornerSide)};
    painter.drawPolygon(triangle, 3);
  }
  painter.setBrush(Qt::NoBrush);
  // Not undone afterwards: whatever is painted after this must be in device pixels.
  DrawInDevicePixels(painter, scale_);  // the outlines just around the squares
  painter.setPen(QColor::fromRgb(kShownColour));
  for (const QRect& r : ShownOutline()) painter.drawRect(r);
  if (selection_) {
    for (const QRect& r : Outline(*selection_)) {
      // A solid white line under black dashes, so the frame shows on black cells as well as white
      // ones.
      painter.setPen(QPen(Qt::white, 1));
      painter.drawRect(r);
      painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
      painter.drawRect(r);
    }
  }
}

void TCellOverview::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  if (const int cell = CellAt(event->position().toPoint()); cell >= 0) {
    Q_EMIT CellChosen(cell, true, event->modifiers());
  }
}

void TCellOverview::mouseMoveEvent(QMouseEvent* event) {
  // A move event has no button of its own; the ones held are in buttons(). The signal is sent for
  // each move, even within the same cell.
  if (!(event->buttons() & Qt::LeftButton)) return;
  if (const int cell = CellAt(event->position().toPoint()); cell >= 0) {
    Q_EMIT CellChosen(cell, false, event->modifiers());
  }
}

}  // namespace vk
