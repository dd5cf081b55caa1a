// The zoomed strip: the strip from a first column, each strip pixel a square of Pitch() x Pitch()
// device pixels (Zoom() x Zoom() at 100 %; at other scales the whole number nearest the zoom
// times the scale), its 16 rows centred in the height; drawn over it, the cell grid, the shape a
// tool is about to draw, a floating piece, the selection and the pixel under the mouse. It reads
// the document, draws again what each change of it touched, and tells of the mouse in strip
// pixels.
#pragma once

#include <QImage>
#include <QPoint>
#include <QTimer>
#include <QWidget>
#include <array>
#include <optional>
#include <vector>

#include "document/strip_document.h"
#include "picture/region.h"
#include "picture/bitmap.h"
#include "strip/strip_codec.h"

class QMouseEvent;
class QPainter;
class QPaintEvent;
class QResizeEvent;
class QWheelEvent;

namespace vk {

// The zooms a view takes, smallest first.
inline constexpr std::array<int, 13> kZooms = {1, 2, 3, 4, 5, 6, 8, 10, 12, 16, 20, 24, 32};
inline constexpr int kDefaultZoom = 5;

// The view as the window starts: 160 columns at 5x.
inline constexpr int kViewColumns = 160;
inline constexpr int kViewWidth = kDefaultZoom * kViewColumns;    // 800
inline constexpr int kViewHeight = kDefaultZoom * kStripHeight;   // 80
inline constexpr int kLastPosition = kStripWidth - kViewColumns;  // 6608

// Around the strip's rows and after its last whole column: a grey that no pixel of a monochrome
// strip has.
inline constexpr unsigned kOutsideColour = 0xFFB4B4B4u;

class TStripView : public QWidget, private TDocumentListener {
  Q_OBJECT

 public:
  // `document` must outlive the view.
  explicit TStripView(const TStripDocument& document, QWidget* parent = nullptr);
  ~TStripView() override;

  // Draws the strip from column `first` into the display picture, and repaints it.
  void ShowFrom(int first);
  int FirstColumn() const { return first_; }
  // The whole strip columns that the width holds at the zoom.
  int ColumnsShown() const;
  // The zoom the user chose, among kZooms.
  int Zoom() const { return zoom_; }
  // The device pixels of a strip pixel's side, the same for every pixel at any scale.
  int Pitch() const { return pitch_; }
  // A strip pixel's side in logical pixels: the zoom the user sees.
  double PixelWidth() const { return pitch_ / scale_; }
  // The logical height that holds the 16 rows at `zoom` on this screen.
  int RowsHeight(int zoom) const;
  // Takes another zoom; the next ShowFrom draws with it. The height grows to hold the 16 rows.
  void SetZoom(int zoom);
  // Draws the strip's pixels again where they are shown.
  void RepaintPoints(const std::vector<TPoint>& points);
  // Draws the strip's pixels of `region` again where they are shown.
  void RepaintRegion(const TRegion& region);
  // A thin line before every strip column that begins a cell, over the picture.
  void SetGrid(bool shown);
  // A thin line between every two strip pixels, from kPointGridZoom up.
  void SetPointGrid(bool shown);
  static constexpr int kPointGridZoom = 6;
  // Compares with another strip, which must outlive the comparison: each pixel is drawn in the
  // colour of the differences' picture (DiffColour, the other strip first); none to end it.
  void SetComparison(const TBitmap* other);
  // The shape a tool will draw, its pixels in `colour`; none when empty.
  void SetShape(std::vector<TPoint> points, TColor colour);
  // The selection, framed with dashes; or none.
  void SetSelection(std::optional<TRegion> region);
  // A piece floating over the strip with its top left pixel at `at`, framed with dashes; none
  // for a null piece. A transparent piece shows its black pixels only.
  void SetFloating(const TBitmap* piece, TPoint at, bool transparent = false);
  void MoveFloating(TPoint at);
  // The rectangle of strip pixels, in device pixels; it may lie outside the view.
  QRect RectOf(const TRegion& region) const;

  // The display picture, the view's size in device pixels: what ShowFrom and RepaintPoints drew. It
  // is drawn when it is asked for or painted, once for any number of ShowFrom calls meanwhile.
  const QImage& Picture() const;
  // The device pixel row where the strip's first row begins: the 16 rows are centred in the
  // height.
  int Top() const;
  // The strip pixel under a point of the view (in logical pixels, as the mouse gives them);
  // nothing where no strip pixel is shown.
  std::optional<TPoint> PointAt(QPointF at) const;
  // The pixel outlined as the one under the mouse.
  std::optional<TPoint> HoveredPoint() const { return hovered_; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 Q_SIGNALS:
  // A button went down over a strip pixel; the mouse moved with it held, to a strip pixel (the
  // nearest one when it is outside); the button went up.
  void Pressed(TPoint point, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
  void Dragged(TPoint point, Qt::KeyboardModifiers modifiers);
  void Released();
  // The strip pixel under the mouse, also after the strip moved under a still mouse; or none.
  void Hovered(TPoint point);
  void Unhovered();
  // Whole wheel notches, positive towards the user; `fast` with Shift held.
  void Wheeled(int notches, bool fast);
  // Whole notches with Ctrl held, positive away from the user, at `at` in the view.
  void ZoomWheeled(int notches, QPointF at);
  // The width now holds another number of columns, or the view was resized.
  void Resized();
  // A button is held with the mouse past the view's left (negative) or right edge: the strip
  // should move by these columns, more the further the mouse is. Asked again and again while
  // it stays there; the gesture then goes on to the strip pixel nearest the mouse.
  void ScrollAsked(int columns);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  bool event(QEvent* event) override;

 private:
  // Takes the scale of the view's screen; whether it changed.
  bool TakeScale();
  int DeviceWidth() const;
  int DeviceHeight() const;
  std::optional<TPoint> PointAtDevice(QPointF at) const;
  // Repaints the device pixels of `r`.
  void UpdateDevice(const QRect& r);
  void DocumentChanged(const TDocumentChange& change) override;
  // Draws the whole display picture from ViewBitmap.
  void Render() const;
  // The device square of strip pixel `p`, which may lie outside the view.
  QRect BlockOf(TPoint p) const;
  // Outlines the pixel under `at`, or none, and tells of it.
  void Hover(std::optional<QPointF> at);
  // A frame of black dashes on white just around `r`, a rectangle of squares.
  void DrawDashedFrame(QPainter& painter, const QRect& r) const;
  // Ends a stroke whose button is no longer held.
  void EndLostStroke(Qt::MouseButtons held);
  // The gesture goes on to the strip pixel nearest `at`.
  void DragTo(QPointF at, Qt::KeyboardModifiers modifiers);
  // One step of the scroll while the mouse is past an edge with a button held.
  void AutoScroll();
  // The columns drawn from drawnFirst_: the whole ones and one cut by the view's right edge, or
  // at the strip's end by its left edge.
  int ColumnsDrawn() const;
  // The frame around the pixel under the mouse: four rectangles of a device pixel's width.
  std::vector<QRect> HoverFrame(TPoint p) const;

  const TStripDocument& document_;
  // The strip columns shown, one pixel each: ColumnsShown() x kStripHeight.
  TBitmap ViewBitmap;
  mutable QImage picture_;
  mutable bool stale_ = false;  // ViewBitmap holds what picture_ does not show yet
  int first_ = 0;
  // The first column drawn, whole or cut by the left edge, and where its square begins: 0, or
  // less at the strip's end, where the strip lies against the right edge (device pixels).
  int drawnFirst_ = 0;
  int left_ = 0;
  int zoom_ = kDefaultZoom;
  qreal scale_ = 1;           // device pixels a logical pixel
  int pitch_ = kDefaultZoom;  // device pixels a strip pixel
  bool grid_ = false;
  bool pointGrid_ = false;
  const TBitmap* other_ = nullptr;
  std::vector<TPoint> shape_;
  TColor shapeColour_ = kBlack;
  std::optional<TRegion> selection_;
  QImage floating_;  // the floating piece's pixels, one a strip pixel; null for none
  TPoint floatingAt_;
  std::optional<QPointF> mouse_;  // where the mouse is over the view
  std::optional<TPoint> hovered_;
  int wheelRest_ = 0;  // the part of a notch that high-resolution wheels have turned
  Qt::MouseButton drawing_ = Qt::NoButton;
  QTimer autoScroll_;
  Qt::KeyboardModifiers dragKeys_;
};

}  // namespace vk
