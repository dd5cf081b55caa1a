// The whole strip in sight: its 423 cells at 2x, as many to a row as the width holds (24 at
// the least), each row headed by the number of its first cell. The columns shown in the view are
// outlined, and the selection framed with dashes; a cell whose bits differ from the firmware
// opened or last saved has a coloured corner; each cell's character can be written under it. A
// click or a drag on a cell asks for it. It reads the document and draws again the cells that
// each change of it touched.
#pragma once

#include <QImage>
#include <QWidget>
#include <optional>
#include <vector>

#include "document/cell_characters.h"
#include "document/strip_document.h"
#include "picture/region.h"

class QMouseEvent;
class QPaintEvent;
class QResizeEvent;
class QShowEvent;

namespace vk {

class TCellOverview : public QWidget, private TDocumentListener, private TCharactersListener {
  Q_OBJECT

 public:
  static constexpr int kScale = 2;         // logical pixels a strip pixel, at 100 %
  static constexpr int kGap = 1;           // between cells
  static constexpr int kLeastPerRow = 24;  // cells in a row, when the width holds no more
  static constexpr int kMargin = 2;        // above the first row and below the last

  // `document` must outlive the overview.
  explicit TCellOverview(const TStripDocument& document, QWidget* parent = nullptr);
  ~TCellOverview() override;

  // The strip columns the view shows, outlined.
  void SetShown(int firstColumn, int columns);
  // The selection, framed with dashes; or none.
  void SetSelection(std::optional<TRegion> region);
  // Compares with another strip, which must outlive the comparison: the cells are drawn in the
  // colours of the differences' picture; none to end it.
  void SetComparison(const TBitmap* other);
  // Writes each cell's character of `characters`, which must outlive the overview, under it;
  // none to write none.
  void SetCharacters(const TCellCharacters* characters);
  // Draws these cells again, and whether they have changed: after a stroke event.
  void RefreshCells(const std::vector<int>& cells);
  // Draws every cell again: after an open, an import, an undo, a save.
  void RefreshAll();

  int PerRow() const;
  // The height of `rows` rows of cells at the present width, margins included.
  int HeightOfRows(int rows) const;
  // The square of a cell, without the gap, in logical pixels.
  QRect CellRect(int cell) const;
  // The cell under a point; -1 for none.
  int CellAt(QPoint at) const;
  // Whether a cell is drawn with the corner of a change.
  bool ShownChanged(int cell) const { return changed_[static_cast<std::size_t>(cell)]; }
  // The cells as drawn, the overview's size in device pixels.
  const QImage& Picture() const { return picture_; }

  QSize sizeHint() const override { return {minimumSizeHint().width(), height()}; }
  QSize minimumSizeHint() const override;

 Q_SIGNALS:
  // A button press on a cell (`pressed`), or a drag on to it, with the keys held.
  void CellChosen(int cell, bool pressed, Qt::KeyboardModifiers modifiers);

 protected:
  void paintEvent(QPaintEvent* event) override;
  // Hidden, it draws nothing; shown, every cell as it is now.
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  void DocumentChanged(const TDocumentChange& change) override;
  void CharactersChanged(const TCharactersChange& change) override;
  int LabelWidth() const;
  qreal Scale() const;
  // The device pixels of a strip pixel's side: a whole number, the same for every pixel.
  int Dot() const;
  // A cell's side, and from a cell to the next in a row, in logical pixels.
  int CellSide() const;
  int CellPitch() const;
  // The device pixel where a cell's squares begin.
  QPoint DeviceCorner(int cell) const;
  void UpdateDevice(const QRect& r);
  // From a row of cells to the next, and the height of `perRow` cells to a row.
  int RowPitch() const;
  int HeightFor(int perRow) const;
  // Draws one cell into the picture and notes whether it has changed.
  void RenderCell(int cell);
  // The outline of strip pixels, a rectangle a row of cells, in device pixels; drawn, the
  // rectangles' lines lie just outside the pixels.
  std::vector<QRect> Outline(const TRegion& region) const;
  std::vector<QRect> ShownOutline() const;

  const TStripDocument& document_;
  QImage picture_;
  qreal scale_ = 1;  // the scale picture_ was drawn at
  std::vector<bool> changed_;
  int firstShown_ = 0;
  int columnsShown_ = 0;
  std::optional<TRegion> selection_;
  const TBitmap* other_ = nullptr;
  const TCellCharacters* characters_ = nullptr;
  mutable int labelWidth_ = 0;  // room for the numbers that head the rows, once measured
};

}  // namespace vk
