// "Chercher la bande à l'œil…": a firmware's data drawn as the strip would be drawn from an
// address the user types or scrolls through, so that its glyphs come into sight as the address
// nears the strip's; the two runs' start addresses are then taken from there.
#pragma once

#include <QDialog>
#include <QWidget>
#include <cstdint>
#include <functional>

#include "firmware/hex_space.h"
#include "strip/strip_place.h"

class QLabel;
class QLineEdit;
class QScrollBar;
class QPaintEvent;
class QWheelEvent;

namespace vk {

// The data from one address on, cut into cells of 32 bytes drawn side by side as the strip's
// cells are, `zoom` screen pixels a strip pixel, a grey line between cells, a cell that data
// records do not wholly hold hatched. Each cell's number in its run stands above it where there
// is room.
class TMemoryStripView : public QWidget {
 public:
  TMemoryStripView(const THexSpace& space, int zoom, QWidget* parent = nullptr);

  // The address of the first cell shown, and that cell's number.
  void Show(std::uint64_t address, int firstCell);
  std::uint64_t Address() const { return address_; }
  // The whole cells the width holds, at least one.
  int CellsShown() const;
  // Called with the wheel's notches, forward positive, and whether Shift was held.
  std::function<void(int notches, bool fine)> Wheeled;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  int CellSide() const;    // a cell's side in logical pixels, its squares whole device pixels
  int CellPixels() const;  // logical pixels a cell is wide, its grid line included
  int Top() const;         // where the cells start, below their numbers

  const THexSpace& space_;
  int zoom_;
  std::uint64_t address_ = 0;
  int firstCell_ = 0;
};

// The dialog: an entry for each run's start address, buttons that move the address of the run
// being looked at by 1, 2 or 32 bytes or a page of cells (the arrows and Page Up and Page Down do
// the same in its entry, the wheel a cell at a time, a byte with Shift), the data from there
// with a scroll bar over all the firmware's data, and "Utiliser cette adresse". The second run's
// address follows the first, just after it, until it is typed or moved itself.
class TPlaceDialog : public QDialog {
 public:
  TPlaceDialog(const THexSpace& space, const TStripPlace& start, int zoom,
               QWidget* parent = nullptr);

  // The run whose address the buttons move and the view shows: the one whose entry was last used.
  int Run() const { return run_; }
  void LookAt(int run);
  // Moves that run's address by `bytes`, within the address space.
  void Step(std::int64_t bytes);
  // A page: the cells the view shows.
  std::int64_t PageBytes() const;
  // The place the entries give, once accepted.
  const TStripPlace& Chosen() const { return chosen_; }
  TMemoryStripView& View() const { return *view_; }

  void accept() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The address typed in `run`'s entry; shows the problem when it cannot be read.
  std::optional<std::uint32_t> EntryAddress(int run) const;
  void SetEntry(int run, std::uint32_t address);
  void Edited(int run);
  void ShowProblem(const QString& problem);

  const THexSpace& space_;
  QLineEdit* entries_[kStripRuns]{};
  TMemoryStripView* view_ = nullptr;
  QScrollBar* bar_ = nullptr;
  std::uint64_t lowest_ = 0;  // the first data address, where the scroll bar starts
  std::uint64_t unit_ = 1;    // bytes a step of the scroll bar's value
  QLabel* problem_ = nullptr;
  int run_ = 0;
  bool secondFollows_ = true;
  TStripPlace chosen_;
};

}  // namespace vk
