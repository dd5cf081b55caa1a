/*
 * Makes a scroll area as high as the overview inside it, up to a settable limit. The Fixed
 * vertical policy has the layout take its height from sizeHint(). A new limit or a resize of the
 * overview therefore calls updateGeometry(), so that the layout asks again.
 */
#include "widgets/overview_pane.h"

#include <QEvent>
#include <QScrollBar>
#include <algorithm>

namespace vk {

TOverviewPane::TOverviewPane(TCellOverview& overview, QWidget* parent)
    : QScrollArea(parent), overview_(overview), mostHeight_(QWIDGETSIZE_MAX) {
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setWidgetResizable(true);
  setWidget(&overview_);
  overview_.installEventFilter(this);
}

void TOverviewPane::SetMostHeight(int height) {
  // A limit below the least height is raised to it before the comparison.
  height = std::max(height, LeastHeight());
  if (height == mostHeight_) return;
  mostHeight_ = height;
  updateGeometry();
}

int TOverviewPane::LeastHeight() const {
  return std::min(WholeHeight(), overview_.HeightOfRows(kLeastRows));
}

void TOverviewPane::KeepInSight(const QRect& r) {
  // The margin reaches past both ends of `r` from its centre: 11 pixels each way for a height of
  // 20.
  if (Scrolls()) ensureVisible(r.center().x(), r.center().y(), 0, r.height() / 2 + 1);
}

QSize TOverviewPane::sizeHint() const {
  // Room for the scroll bar beside the overview's narrowest rows, when it shows.
  const int bar = Scrolls() ? verticalScrollBar()->sizeHint().width() : 0;
  return {overview_.minimumSizeHint().width() + bar, std::min(WholeHeight(), mostHeight_)};
}

QSize TOverviewPane::minimumSizeHint() const { return sizeHint(); }

bool TOverviewPane::eventFilter(QObject* watched, QEvent* event) {
  const bool handled = QScrollArea::eventFilter(watched, event);
  if (watched == &overview_ && event->type() == QEvent::Resize) updateGeometry();
  return handled;
}

}  // namespace vk
