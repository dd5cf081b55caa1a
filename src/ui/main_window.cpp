#include "main_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QToolTip>
#include <QWheelEvent>
#include <algorithm>
#include <exception>
#include <new>
#include <string>

#include "base/errors.h"
#include "base/messages.h"
#include "base/sys_file.h"
#include "firmware/hex_record.h"
#include "messages.h"

namespace vk {

namespace {

constexpr int kLeft = 278;
constexpr int kTop = 215;

// Strip colours are 0x00RRGGBB; the display picture wants its top byte set.
constexpr QRgb kOpaque = 0xFF000000u;

// The wheel: a notch is 120 eighths of a degree; it moves a cell, or ten with Shift.
constexpr int kNotch = 120;
constexpr int kNotchColumns = kCellWidth;
constexpr int kFastNotchColumns = 10 * kCellWidth;

// The cell grid's lines: a blue that no strip pixel of a monochrome firmware has.
constexpr QRgb kGridColour = 0xFF3C78D8u;

QPoint BlockAt(QPointF at) {
  return {std::clamp(static_cast<int>(at.x()) / kZoom, 0, kViewColumns - 1),
          std::clamp(static_cast<int>(at.y()) / kZoom, 0, kStripHeight - 1)};
}

}  // namespace

TImageView::TImageView(QWidget* parent)
    : QWidget(parent), picture_(kViewWidth, kViewHeight, QImage::Format_RGB32) {
  picture_.fill(Qt::white);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
}

void TImageView::SetGrid(bool shown, int firstColumn) {
  if (shown == grid_ && (!shown || firstColumn == gridFirstColumn_)) return;
  grid_ = shown;
  gridFirstColumn_ = firstColumn;
  update();
}

void TImageView::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.drawImage(event->rect().topLeft(), picture_, event->rect());
  if (!grid_) return;
  painter.setPen(QColor::fromRgb(kGridColour));
  for (int block = 0; block < kViewColumns; ++block) {
    if ((gridFirstColumn_ + block) % kCellWidth != 0 || block == 0) continue;
    painter.drawLine(kZoom * block, 0, kZoom * block, kViewHeight - 1);
  }
}

void TImageView::mousePressEvent(QMouseEvent* event) {
  const Qt::MouseButton button = event->button();
  EndLostStroke(event->buttons());
  if (drawing_ != Qt::NoButton || (button != Qt::LeftButton && button != Qt::RightButton)) return;
  drawing_ = button;
  Q_EMIT Pressed(BlockAt(event->position()), button);
}

void TImageView::mouseMoveEvent(QMouseEvent* event) {
  EndLostStroke(event->buttons());
  Q_EMIT Moved(BlockAt(event->position()), drawing_ != Qt::NoButton);
}

void TImageView::EndLostStroke(Qt::MouseButtons held) {
  // A release that went to another window (a box that opened meanwhile) ends the stroke here.
  if (drawing_ == Qt::NoButton || (held & drawing_)) return;
  drawing_ = Qt::NoButton;
  Q_EMIT Released();
}

void TImageView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != drawing_) return;
  drawing_ = Qt::NoButton;
  Q_EMIT Released();
}

void TImageView::wheelEvent(QWheelEvent* event) {
  const QPoint delta = event->angleDelta();
  // As on the scroll bar: towards the user, or to the right on a tilting wheel or a touchpad
  // (a negative x), moves forwards.
  wheelRest_ -= delta.y() != 0 ? delta.y() : delta.x();
  const int notches = wheelRest_ / kNotch;
  wheelRest_ -= notches * kNotch;
  if (notches != 0) Q_EMIT Wheeled(notches, (event->modifiers() & Qt::ShiftModifier) != 0);
  event->accept();
}

void TScrollBar::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  if (orientation() == Qt::Horizontal && (key == Qt::Key_Left || key == Qt::Key_Right)) {
    const bool forwards = (key == Qt::Key_Right) != isRightToLeft();
    triggerAction(forwards ? SliderSingleStepAdd : SliderSingleStepSub);
    event->accept();
    return;
  }
  QScrollBar::keyPressEvent(event);
}

TForm1::TForm1(TFormUi& ui, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowCloseButtonHint),
      ui_(ui) {
  setWindowTitle(QString::fromUtf8(text::kCaption));

  auto* client = new QWidget(this);
  client->setFixedSize(kClientWidth, kClientHeight);
  Image = new TImageView(client);
  Image->setGeometry(0, 0, kViewWidth, kViewHeight);
  ScrollBar1 = new TScrollBar(Qt::Horizontal, client);
  ScrollBar1->setGeometry(0, kViewHeight, kClientWidth, kScrollBarHeight);
  ScrollBar1->setRange(0, kLastPosition);
  ScrollBar1->setSingleStep(1);
  ScrollBar1->setPageStep(1);
  ScrollBar1->setFocusPolicy(Qt::StrongFocus);
  setCentralWidget(client);
  ScrollBar1->setFocus();

  createActions();
  // The window takes the size of the menu bar and the client area, and keeps it.
  layout()->setSizeConstraint(QLayout::SetFixedSize);
  move(kLeft, kTop);

  // valueChanged fires only when the position really changes.
  connect(ScrollBar1, &QScrollBar::valueChanged, this, &TForm1::ScrollBar1Change);
  connect(Image, &TImageView::Pressed, this, &TForm1::ViewPressed);
  connect(Image, &TImageView::Moved, this, &TForm1::ViewMoved);
  connect(Image, &TImageView::Released, this, &TForm1::ViewReleased);
  connect(Image, &TImageView::Wheeled, this, &TForm1::ViewWheeled);

  FormCreate();
}

TForm1::~TForm1() = default;

void TForm1::createActions() {
  MainMenu1 = menuBar();
  // The menu stays inside the window, where the layout expects it.
  MainMenu1->setNativeMenuBar(false);
  const auto add = [this](QMenu* menu, const char* caption, void (TForm1::*handler)()) {
    auto* action = new QAction(QString::fromUtf8(caption), this);
    connect(action, &QAction::triggered, this, handler);
    menu->addAction(action);
    return action;
  };
  Fichier1 = MainMenu1->addMenu(QString::fromUtf8(text::kMenuFichier));
  Ouvrirfirmware1 = add(Fichier1, text::kOuvrirFirmware, &TForm1::Ouvrirfirmware1Click);
  ExporterFirmware1 = add(Fichier1, text::kExporterEnBmp, &TForm1::ExporterFirmware1Click);
  N1 = Fichier1->addSeparator();
  ImporterBmp1 = add(Fichier1, text::kImporterBmp, &TForm1::ImporterBmp1Click);
  SauverFirmware1 = add(Fichier1, text::kSauverFirmware, &TForm1::SauverFirmware1Click);

  // Beyond the described window: the history and the grid, with their usual shortcuts.
  Edition1 = MainMenu1->addMenu(QString::fromUtf8(text::kMenuEdition));
  Annuler1 = add(Edition1, text::kAnnuler, &TForm1::Annuler1Click);
  Annuler1->setShortcut(QKeySequence::Undo);
  Retablir1 = add(Edition1, text::kRetablir, &TForm1::Retablir1Click);
  Retablir1->setShortcuts(
      {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
  N2 = Edition1->addSeparator();
  Grilledescellules1 = add(Edition1, text::kGrilleDesCellules, &TForm1::Grilledescellules1Click);
  Grilledescellules1->setCheckable(true);
}

void TForm1::updateActions() {
  // Everything but opening needs a firmware; once one is held it stays held.
  const bool held = Document.IsOpen();
  ExporterFirmware1->setEnabled(held);
  ImporterBmp1->setEnabled(held);
  SauverFirmware1->setEnabled(held);
  Annuler1->setEnabled(Document.CanUndo());
  Retablir1->setEnabled(Document.CanRedo());
}

void TForm1::FormCreate() {
  ViewBitmap = TBitmap(kViewColumns, kStripHeight);
  updateActions();
  ScrollBar1Change();
}

void TForm1::ScrollBar1Change() {
  Guarded([this] {
    const int position = ScrollBar1->value();
    const TBitmap& strip = Document.StripBitmap();
    for (int y = 0; y < kStripHeight; ++y) {
      std::copy_n(strip.Row(y) + position, kViewColumns, ViewBitmap.Row(y));
    }

    QImage& picture = Image->Picture();
    for (int y = 0; y < kStripHeight; ++y) {
      // Draw the first line of the block, then repeat it below.
      auto* first = reinterpret_cast<QRgb*>(picture.scanLine(kZoom * y));
      const TColor* source = ViewBitmap.Row(y);
      for (int x = 0; x < kViewColumns; ++x) {
        std::fill_n(first + kZoom * x, kZoom, kOpaque | source[x]);
      }
      for (int k = 1; k < kZoom; ++k) {
        std::copy_n(first, kViewWidth, reinterpret_cast<QRgb*>(picture.scanLine(kZoom * y + k)));
      }
    }
    Image->SetGrid(Grilledescellules1->isChecked(), position);
    Image->update();
    // A tooltip would name a pixel that has moved from under the mouse.
    QToolTip::hideText();
  });
}

void TForm1::RepaintPoints(const std::vector<TStripPoint>& points) {
  const int position = ScrollBar1->value();
  const TBitmap& strip = Document.StripBitmap();
  QImage& picture = Image->Picture();
  QRegion changed;
  for (const TStripPoint& p : points) {
    const int block = p.x - position;
    if (block < 0 || block >= kViewColumns) continue;
    const TColor colour = strip.Pixel(p.x, p.y);
    ViewBitmap.SetPixel(block, p.y, colour);
    for (int k = 0; k < kZoom; ++k) {
      auto* line = reinterpret_cast<QRgb*>(picture.scanLine(kZoom * p.y + k));
      std::fill_n(line + kZoom * block, kZoom, kOpaque | colour);
    }
    changed += QRect(kZoom * block, kZoom * p.y, kZoom, kZoom);
  }
  if (!changed.isEmpty()) Image->update(changed);
}

TStripPoint TForm1::StripPointOf(QPoint block) const {
  return {ScrollBar1->value() + block.x(), block.y()};
}

void TForm1::ViewPressed(QPoint block, Qt::MouseButton button) {
  Guarded([&] {
    if (!Document.IsOpen()) return;
    Document.BeginStroke(button == Qt::LeftButton ? kBlack : kWhite);
    RepaintPoints(Document.StrokeTo(StripPointOf(block)));
  });
}

void TForm1::ViewMoved(QPoint block, bool buttonDown) {
  Guarded([&] {
    if (buttonDown && Document.IsOpen()) {
      RepaintPoints(Document.StrokeTo(StripPointOf(block)));
      return;
    }
    if (Document.IsOpen()) QToolTip::showText(QCursor::pos(), PointText(block), Image);
  });
}

void TForm1::ViewReleased() {
  Guarded([&] {
    Document.EndStroke();
    updateActions();
  });
}

void TForm1::ViewWheeled(int notches, bool fast) {
  ScrollBar1->setValue(ScrollBar1->value() + notches * (fast ? kFastNotchColumns : kNotchColumns));
}

QString TForm1::PointText(QPoint block) const {
  const TStripPoint p = StripPointOf(block);
  const int line = LineOfColumn(p.x);
  return QString::fromUtf8(text::PointText(
      p.x, p.y, p.x / kCellWidth, line,
      Document.Firm() ? LinearAddressOfLine(*Document.Firm(), line) : std::nullopt));
}

void TForm1::Annuler1Click() {
  Guarded([this] {
    Document.Undo();
    ScrollBar1Change();
    updateActions();
  });
}

void TForm1::Retablir1Click() {
  Guarded([this] {
    Document.Redo();
    ScrollBar1Change();
    updateActions();
  });
}

void TForm1::Grilledescellules1Click() {
  Image->SetGrid(Grilledescellules1->isChecked(), ScrollBar1->value());
}

void TForm1::closeEvent(QCloseEvent* event) {
  bool mayClose = false;
  Guarded([&] { mayClose = ChangesMayGo(); });
  if (mayClose) {
    event->accept();
  } else {
    event->ignore();
  }
}

void TForm1::ShowCurrentError() noexcept {
  ui_.ShowError(QString::fromStdString(ErrorBoxText(CurrentErrorText())), this);
}

}  // namespace vk
