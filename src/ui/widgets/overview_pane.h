// The overview of the cells in a pane of its own height: all its rows where the screen holds
// them, else the rows it is given room for, with a scroll bar for the others. The window never
// grows past its screen for it.
#pragma once

#include <QScrollArea>

#include "widgets/cell_overview.h"

namespace vk {

class TOverviewPane : public QScrollArea {
  Q_OBJECT

 public:
  // Shown in part, it keeps at least this many rows in sight.
  static constexpr int kLeastRows = 3;

  // `overview` becomes the pane's.
  explicit TOverviewPane(TCellOverview& overview, QWidget* parent = nullptr);

  // At most `height` pixels high; the overview's rows past it scroll.
  void SetMostHeight(int height);
  // The overview's whole height, every row in sight.
  int WholeHeight() const { return overview_.height(); }
  // The least height it is given: kLeastRows rows, or all of them.
  int LeastHeight() const;
  // Whether some rows are out of sight.
  bool Scrolls() const { return WholeHeight() > mostHeight_; }
  // Brings the rows of `r`, a rectangle of the overview, into sight.
  void KeepInSight(const QRect& r);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  // The overview's height follows its width and its characters: the pane's follows it.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TCellOverview& overview_;
  int mostHeight_;
};

}  // namespace vk
