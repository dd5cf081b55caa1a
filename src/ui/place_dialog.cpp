/*
 * Shows the memory's bytes as cells of the strip and lets the user shift each run's address until
 * the picture looks right. Typing, the step buttons, the keys, the wheel and the scroll bar each
 * end in Edited, which moves the second run along while it follows the first and calls LookAt to
 * redraw the view and set the bar. The run last looked at, run_, is the one that the buttons,
 * wheel and bar move. An address is kept only as its entry's text, read again at each use, and
 * accept stores the place once both addresses are read and the place has no problem.
 */
#include "place_dialog.h"

#include <QBoxLayout>
#include <QDialogButtonBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QWheelEvent>
#include <algorithm>
#include <array>

#include "base/error_texts.h"
#include "base/french.h"
#include "french_text.h"
#include "strip/strip_codec.h"
#include "widgets/device_pixels.h"
#include "window_texts.h"

namespace vk {
namespace {

// Held in 64 bits so that sums of addresses and sizes can pass 0xFFFFFFFF without wrapping to low
// addresses.
constexpr std::uint64_t kCellBytes = kRecordDataBytes;
constexpr std::uint64_t kLastAddress = 0xFFFFFFFF;
// The cells the view is as wide as, before the dialog is resized.
constexpr int kCellsAtStart = 10;

QString AddressShown(std::uint64_t address) { return QString::fromStdString(AddressText(address)); }

}  // namespace

// A zoom under 1 is taken as 1. More width shows more cells, while the height stays what the zoom
// gives.
TMemoryStripView::TMemoryStripView(const THexSpace& space, int zoom, QWidget* parent)
    : QWidget(parent), space_(space), zoom_(std::max(zoom, 1)) {
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  // Qt no longer clears the background, so paintEvent has to fill the whole widget itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TMemoryStripView::Show(std::uint64_t address, int firstCell) {
  address_ = address;
  firstCell_ = firstCell;
  update();
}

// The side in logical pixels, derived from the same whole-number device zoom that paintEvent draws
// with, so that layout and picture agree on a fractional screen scale.
int TMemoryStripView::CellSide() const {
  const qreal scale = devicePixelRatioF();
  return LogicalCeil(kCellWidth * DeviceZoom(zoom_, scale), scale);
}

int TMemoryStripView::CellPixels() const { return CellSide() + 1; }

int TMemoryStripView::Top() const { return fontMetrics().height() + 2; }

// Counts whole cells only, after the pixel of the first grid line. It is at least 1, so a page is
// never zero bytes, the value that the dialog's eventFilter takes for a key it does not handle.
int TMemoryStripView::CellsShown() const { return std::max(1, (width() - 1) / CellPixels()); }

QSize TMemoryStripView::sizeHint() const {
  // At a large zoom, no wider than most of the screen.
  int width = 1 + kCellsAtStart * CellPixels();
  if (const QScreen* shown = screen()) {
    // Three quarters of the screen at most, yet never under one cell with its grid lines.
    width = std::min(width, std::max(1 + CellPixels(), shown->availableGeometry().width() * 3 / 4));
  }
  return {width, Top() + CellSide() + 1};
}

QSize TMemoryStripView::minimumSizeHint() const {
  return {1 + CellPixels(), Top() + CellSide() + 1};
}

void TMemoryStripView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().window());
  const int top = Top();
  const int cellPixels = CellPixels();
  const int side = CellSide();
  const qreal scale = devicePixelRatioF();
  const int pitch = DeviceZoom(zoom_, scale);
  const QColor grid(0xA0, 0xA0, 0xA0);
  // Goes on to a cell cut by the right edge: with a width of 50 and 17 pixels a cell, it draws
  // cells 0, 1 and 2, where CellsShown gives 2.
  for (int i = 0; i * cellPixels < width(); ++i) {
    const int left = 1 + i * cellPixels;
    const QRect cell(left, top, side, side);
    const std::uint64_t address = address_ + kCellBytes * static_cast<std::uint64_t>(i);
    const std::optional<TCellBytes> bytes = CellBytesAt(space_, address);
    // Hatching marks a cell for which the space gives no bytes, so it can't be taken for a blank
    // one.
    if (!bytes) {
      painter.fillRect(cell, QBrush(grid, Qt::BDiagPattern));
    } else {
      QImage image(kCellWidth, kStripHeight, QImage::Format_RGB32);
      image.fill(Qt::white);
      TBitmap pixels(kCellWidth, kStripHeight);
      // The cell is decoded alone, at column 0 of a bitmap one cell wide, then its set pixels are
      // copied in black over the white image.
      PaintCellBytes(pixels, 0, *bytes);
      for (int y = 0; y < kStripHeight; ++y) {
        for (int x = 0; x < kCellWidth; ++x) {
          if (IsSetPixel(pixels.Pixel(x, y))) image.setPixel(x, y, qRgb(0, 0, 0));
        }
      }
      // Each pixel a square of whole device pixels, from the device pixel nearest the cell's
      // corner.
      painter.save();
      // Changes how the painter maps coordinates; without the save and restore around it, the grid
      // and the numbers would be drawn in device pixels too.
      DrawInDevicePixels(painter, scale);
      painter.drawImage(QRect(qRound(left * scale), qRound(top * scale), kCellWidth * pitch,
                              kStripHeight * pitch),
                        image);
      painter.restore();
    }
    // The grid: a line before each cell.
    painter.fillRect(QRect(left - 1, top, 1, side), grid);
    const QString number = QString::number(firstCell_ + i);
    // A number as wide as its cell or wider is left out, as it would run into the next one.
    if (painter.fontMetrics().horizontalAdvance(number) < side) {
      painter.setPen(palette().windowText().color());
      painter.drawText(QRect(left, 0, side, top), Qt::AlignLeft | Qt::AlignVCenter, number);
    }
  }
  painter.fillRect(QRect(0, top + side, width(), 1), grid);
}

void TMemoryStripView::wheelEvent(QWheelEvent* event) {
  // Qt counts 120 for a notch: a turn of -240 gives -2 here, and Wheeled receives 2, towards later
  // addresses.
  const int notches = event->angleDelta().y() / 120;
  if (notches == 0 || !Wheeled) return;
  // Turned towards the user, the data moves left: on to later addresses.
  Wheeled(-notches, (event->modifiers() & Qt::ShiftModifier) != 0);
  event->accept();
}

TPlaceDialog::TPlaceDialog(const THexSpace& space, const TStripPlace& start, int zoom,
                           QWidget* parent)
    : QDialog(parent), space_(space) {
  setWindowTitle(QString::fromUtf8(text::kByEyeTitle));
  auto* layout = new QVBoxLayout(this);
  auto* help = new QLabel(FrenchShown(QString::fromUtf8(text::kByEyeHelp)), this);
  help->setWordWrap(true);
  layout->addWidget(help);

  auto* entriesRow = new QHBoxLayout;
  const std::array<const char*, kStripRuns> labels = {text::kFirstRunLabel, text::kSecondRunLabel};
  for (int run = 0; run < kStripRuns; ++run) {
    auto* label =
        new QLabel(FrenchShown(QString::fromUtf8(labels[static_cast<std::size_t>(run)])), this);
    // A reference to the member pointer, so that the assignment below fills entries_.
    QLineEdit*& entry = entries_[run];
    entry = new QLineEdit(AddressShown(start.runs[static_cast<std::size_t>(run)]), this);
    // Room for 0x and eight hexadecimal digits.
    entry->setMaxLength(10);
    entry->setMinimumWidth(entry->fontMetrics().horizontalAdvance(QStringLiteral("0x0000000000")));
    entry->installEventFilter(this);
    label->setBuddy(entry);
    entriesRow->addWidget(label);
    entriesRow->addWidget(entry);
    entriesRow->addSpacing(12);
    // textEdited comes from the user's typing and not from setText, so SetEntry can write an entry
    // without calling Edited again.
    connect(entry, &QLineEdit::textEdited, this, [this, run] { Edited(run); });
  }
  entriesRow->addStretch();
  layout->addLayout(entriesRow);
  // The second run follows the first only if it starts right at its end when the dialog opens.
  secondFollows_ = start.runs[1] == RunEnd(start, 0);

  auto* steps = new QHBoxLayout;
  struct TStep {
    QString caption;
    // A function and not a number, because a page depends on the view's width at the time of the
    // click.
    std::function<std::int64_t()> bytes;
  };
  const std::array<TStep, 8> stepButtons = {{
      {QString::fromUtf8(text::kPageBack), [this] { return -PageBytes(); }},
      {QStringLiteral("− 32"), [] { return std::int64_t{-32}; }},
      {QStringLiteral("− 2"), [] { return std::int64_t{-2}; }},
      {QStringLiteral("− 1"), [] { return std::int64_t{-1}; }},
      {QStringLiteral("+ 1"), [] { return std::int64_t{1}; }},
      {QStringLiteral("+ 2"), [] { return std::int64_t{2}; }},
      {QStringLiteral("+ 32"), [] { return std::int64_t{32}; }},
      {QString::fromUtf8(text::kPageOn), [this] { return PageBytes(); }},
  }};
  for (const TStep& step : stepButtons) {
    auto* button = new QPushButton(step.caption, this);
    // Enter stays with the default button, and with no focus taken the entry keeps the keyboard.
    button->setAutoDefault(false);
    button->setFocusPolicy(Qt::NoFocus);
    connect(button, &QPushButton::clicked, this, [this, bytes = step.bytes] { Step(bytes()); });
    steps->addWidget(button);
  }
  steps->addStretch();
  layout->addLayout(steps);

  view_ = new TMemoryStripView(space_, zoom, this);
  view_->Wheeled = [this](int notches, bool fine) {
    Step(std::int64_t{notches} * (fine ? 1 : static_cast<std::int64_t>(kCellBytes)));
  };
  layout->addWidget(view_);
  // The scroll bar spans the data, in bytes where its value can count them.
  bar_ = new QScrollBar(Qt::Horizontal, this);
  if (!space_.Blocks().empty()) {
    lowest_ = space_.Blocks().front().address;
    const std::uint64_t span = space_.Blocks().back().End() - lowest_;
    // A span too large for an int is counted in cells; otherwise one unit is one byte, so a span
    // of 0x1000 gives the range 0 to 4096.
    unit_ = span > 0x7FFFFFFF ? kCellBytes : 1;
    bar_->setRange(0, static_cast<int>(span / unit_));
  } else {
    bar_->setEnabled(false);
  }
  // One cell in either unit.
  bar_->setSingleStep(static_cast<int>(kCellBytes / unit_));
  connect(bar_, &QScrollBar::valueChanged, this, [this](int value) {
    SetEntry(run_, static_cast<std::uint32_t>(lowest_ + static_cast<std::uint64_t>(value) * unit_));
    Edited(run_);
  });
  layout->addWidget(bar_);

  problem_ = new QLabel(this);
  problem_->setWordWrap(true);
  problem_->setStyleSheet(QStringLiteral("color: #B00000"));
  problem_->hide();
  layout->addWidget(problem_);

  auto* buttons = new QDialogButtonBox(this);
  QPushButton* use =
      buttons->addButton(QString::fromUtf8(text::kUseAddress), QDialogButtonBox::AcceptRole);
  buttons->addButton(QDialogButtonBox::Cancel);
  use->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &TPlaceDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &TPlaceDialog::reject);
  layout->addWidget(buttons);

  // Needs the view, the bar and the entries, so it comes after all of them are made.
  LookAt(0);
  entries_[0]->setFocus();
  entries_[0]->selectAll();
}

// Makes `run` the current one even if its entry can't be read; the view and the bar then stay
// where they were.
void TPlaceDialog::LookAt(int run) {
  run_ = run;
  if (const std::optional<std::uint32_t> address = EntryAddress(run)) {
    view_->Show(*address, kRunFirstCell[static_cast<std::size_t>(run)]);
    // Otherwise setValue would come back through valueChanged and rewrite the entry while the user
    // types in it.
    const QSignalBlocker quiet(bar_);
    bar_->setPageStep(static_cast<int>(
        std::max<std::int64_t>(1, PageBytes() / static_cast<std::int64_t>(unit_))));
    // The bar holds the offset from the first block: 0x105 bytes past it is 261 in bytes. An
    // address after the data puts the bar at its end, one before the data leaves it alone.
    if (*address >= lowest_)
      bar_->setValue(static_cast<int>(std::min<std::uint64_t>(
          (*address - lowest_) / unit_, static_cast<std::uint64_t>(bar_->maximum()))));
  }
}

std::int64_t TPlaceDialog::PageBytes() const {
  return static_cast<std::int64_t>(kCellBytes) * view_->CellsShown();
}

void TPlaceDialog::Step(std::int64_t bytes) {
  // From what the view shows when the entry holds no address.
  const std::uint64_t from =
      EntryAddress(run_).value_or(static_cast<std::uint32_t>(view_->Address()));
  // Signed, so that a step below zero can be seen and held: 0x10 less 32 gives -16, then 0.
  const std::int64_t to = std::clamp(static_cast<std::int64_t>(from) + bytes, std::int64_t{0},
                                     static_cast<std::int64_t>(kLastAddress));
  SetEntry(run_, static_cast<std::uint32_t>(to));
  Edited(run_);
  if (run_ == 1) secondFollows_ = false;
}

void TPlaceDialog::SetEntry(int run, std::uint32_t address) {
  entries_[run]->setText(AddressShown(address));
}

std::optional<std::uint32_t> TPlaceDialog::EntryAddress(int run) const {
  // Hexadecimal digits alone are read as an address too.
  const std::string typed = entries_[run]->text().trimmed().toStdString();
  if (const std::optional<std::uint32_t> address = ReadAddress(typed)) return address;
  // A text that already has the prefix was refused for another reason and is not tried again.
  return typed.starts_with("0x") || typed.starts_with("0X") ? std::nullopt
                                                            : ReadAddress("0x" + typed);
}

// Called by hand after SetEntry, which raises no textEdited, so that every way of moving a run has
// the same effects.
void TPlaceDialog::Edited(int run) {
  problem_->hide();
  // A change to the second run ends the following for as long as the dialog lives; nothing sets it
  // back.
  if (run == 1) secondFollows_ = false;
  const std::optional<std::uint32_t> address = EntryAddress(run);
  if (run == 0 && secondFollows_ && address) {
    // The second run starts after the first run's cells, held at the last address. While the first
    // entry can't be read, the second keeps its address.
    SetEntry(1, static_cast<std::uint32_t>(
                    std::min<std::uint64_t>(*address + kCellBytes * kRunCells[0], kLastAddress)));
  }
  LookAt(run);
}

bool TPlaceDialog::eventFilter(QObject* watched, QEvent* event) {
  for (int run = 0; run < kStripRuns; ++run) {
    if (watched != entries_[run]) continue;
    // Focus alone switches the view to this run, and the buttons, wheel and bar with it.
    if (event->type() == QEvent::FocusIn) LookAt(run);
    if (event->type() != QEvent::KeyPress) break;
    const int key = static_cast<QKeyEvent*>(event)->key();
    const std::int64_t bytes = key == Qt::Key_Up         ? -1
                               : key == Qt::Key_Down     ? 1
                               : key == Qt::Key_PageUp   ? -PageBytes()
                               : key == Qt::Key_PageDown ? PageBytes()
                                                         : 0;
    if (bytes == 0) break;
    // Step works on run_, so this entry must be the current one first.
    LookAt(run);
    Step(bytes);
    // The entry itself never sees a key that moved the run.
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void TPlaceDialog::ShowProblem(const QString& problem) {
  problem_->setText(FrenchShown(problem));
  problem_->show();
}

// Each early return leaves the dialog open with the problem shown and chosen_ unchanged.
void TPlaceDialog::accept() {
  TStripPlace place;
  for (int run = 0; run < kStripRuns; ++run) {
    const std::optional<std::uint32_t> address = EntryAddress(run);
    if (!address) {
      ShowProblem(QString::fromStdString(
          text::BadAddressText(QuotedText(entries_[run]->text().toStdString()))));
      entries_[run]->setFocus();
      return;
    }
    place.runs[static_cast<std::size_t>(run)] = *address;
  }
  // Asked once both addresses are read, since it judges the place as a whole.
  if (const std::optional<std::string> problem = PlaceProblem(space_, place)) {
    ShowProblem(QString::fromStdString(*problem));
    return;
  }
  chosen_ = place;
  QDialog::accept();
}

}  // namespace vk
