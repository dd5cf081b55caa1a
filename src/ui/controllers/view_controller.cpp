#include "controllers/view_controller.h"

#include <QLayout>
#include <QMainWindow>
#include <QScreen>
#include <QSignalBlocker>
#include <algorithm>

#include "base/messages.h"
#include "document/cell_entry.h"
#include "firmware/hex_record.h"
#include "messages.h"

namespace vk {
namespace {

// The wheel: a notch moves a cell, or ten with Shift.
constexpr int kNotchColumns = kCellWidth;
constexpr int kFastNotchColumns = 10 * kCellWidth;

// Where a zoom stands among the zooms; the nearest one below for another value.
int ZoomIndex(int zoom) {
  const auto at = std::upper_bound(kZooms.begin(), kZooms.end(), zoom);
  return static_cast<int>(at - kZooms.begin()) - 1;
}

int ZoomAt(int index) {
  return kZooms[static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(kZooms.size()) - 1))];
}

}  // namespace

TViewController::TViewController(TWindowContext& context)
    : TController(context),
      // Ctrl+= too: on many keyboards "+" needs Shift.
      ZoomAvant1(AddAction(text::kZoomAvant,
                           {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)},
                           [this] { ZoomIn(); })),
      ZoomArriere1(AddAction(text::kZoomArriere, {QKeySequence(Qt::CTRL | Qt::Key_Minus)},
                             [this] { ZoomOut(); })),
      TailleNormale1(AddAction(text::kTailleNormale, {QKeySequence(Qt::CTRL | Qt::Key_0)},
                               [this] { NormalSize(); })),
      Apercudescellules1(AddAction(text::kApercuDesCellules, {QKeySequence(Qt::Key_F9)},
                                   [this] { ToggleOverview(); })),
      Allerlacellule1(AddAction(text::kAllerALaCellule, {QKeySequence(Qt::CTRL | Qt::Key_G)},
                                [this] { GoToCell(); })),
      // A cell: to the start of the cell before or after the first one shown.
      CellulePrecedente1(AddStep(text::kCellulePrecedente, Qt::CTRL | Qt::Key_Left,
                                 [](int first, int) { return CellStart(first - 1); })),
      CelluleSuivante1(AddStep(text::kCelluleSuivante, Qt::CTRL | Qt::Key_Right,
                               [](int first, int) { return FirstColumnOfCell(CellOfColumn(first) + 1); })),
      PagePrecedente1(AddStep(text::kPagePrecedente, Qt::Key_PageUp,
                              [](int first, int shown) { return first - shown; })),
      PageSuivante1(AddStep(text::kPageSuivante, Qt::Key_PageDown,
                            [](int first, int shown) { return first + shown; })),
      Grilledescellules1(AddAction(text::kGrilleDesCellules, {}, [this] { ToggleGrid(); })),
      GrilleDesPoints(AddAction(text::kGrilleDesPoints, {}, [this] { TogglePointGrid(); })),
      BarreDOutils(AddAction(text::kBarreDOutils, {}, [this] { ToggleToolBar(); })),
      CaracteresDesCellules(
          AddAction(text::kCaracteresDesCellules, {}, [this] { ToggleCharacters(); })),
      ApercuDuTexte(AddAction(text::kApercuDuTexte, {}, [this] { TogglePreview(); })) {
  for (QAction* toggle : {Apercudescellules1, Grilledescellules1, GrilleDesPoints, BarreDOutils,
                          CaracteresDesCellules, ApercuDuTexte}) {
    toggle->setCheckable(true);
  }
  // valueChanged fires only when the position really changes.
  connect(&ctx_.scrollBar, &QScrollBar::valueChanged, this, [this] { ctx_.ShowFromScrollBar(); });
  // Every handler guarded: no exception reaches Qt's event loop.
  connect(&ctx_.view, &TStripView::Wheeled, this,
          [this](int notches, bool fast) { ctx_.Guarded([&] { Wheeled(notches, fast); }); });
  connect(&ctx_.view, &TStripView::ZoomWheeled, this,
          [this](int notches, QPointF at) { ctx_.Guarded([&] { ZoomWheeled(notches, at); }); });
  connect(&ctx_.view, &TStripView::Resized, this, [this] { ctx_.Guarded([&] { ViewResized(); }); });
  connect(&ctx_.view, &TStripView::ScrollAsked, this, [this](int columns) {
    ctx_.Guarded([&] { ctx_.ShowColumn(ctx_.view.FirstColumn() + columns); });
  });
  connect(&ctx_.view, &TStripView::Hovered, this, [this](TPoint p) {
    ctx_.Guarded([&] {
      if (ctx_.document.IsOpen()) ctx_.status.ShowPlace(PointText(p));
    });
  });
  connect(&ctx_.view, &TStripView::Unhovered, this, [this] {
    ctx_.Guarded([this] {
      if (ctx_.document.IsOpen()) ctx_.status.ShowPlace(QString());
    });
  });
  // A letter of the preview brings its cell into view; its missing characters are counted in
  // the status bar while it shows.
  connect(&ctx_.preview, &TTextPreview::CellClicked, this, [this](int cell) {
    ctx_.Guarded([&] { ctx_.KeepInView(RegionOfCells({cell, cell})); });
  });
  connect(&ctx_.preview, &TTextPreview::MissingChanged, this,
          [this] { ctx_.Guarded([&] { ShowMissing(); }); });
  connect(&ctx_.preview, &TTextPreview::HeightChanged, this,
          [this](int change) { ctx_.Guarded([&] { PreviewResized(change); }); });
  ctx_.document.AddListener(*this);
}

TViewController::~TViewController() {
  ctx_.document.RemoveListener(*this);
  ctx_.view.disconnect(this);
  ctx_.scrollBar.disconnect(this);
  ctx_.preview.disconnect(this);
}

void TViewController::ShowMissing() {
  const int missing = ctx_.preview.isVisible() ? ctx_.preview.Missing() : 0;
  ctx_.status.ShowMissing(missing > 0 ? QString::fromStdString(text::MissingCharactersText(missing))
                                      : QString());
}

QAction* TViewController::AddStep(const char* caption, QKeySequence key,
                                  int (*step)(int first, int shown)) {
  return AddAction(caption, {key}, [this, step] {
    ctx_.ShowColumn(step(ctx_.view.FirstColumn(), ctx_.view.ColumnsShown()));
  });
}

void TViewController::UpdateActions() {
  const int zoom = ctx_.view.Zoom();
  ZoomAvant1->setEnabled(zoom < std::min(kZooms.back(), LargestZoomThatFits()));
  ZoomArriere1->setEnabled(zoom > kZooms.front());
}

void TViewController::DocumentChanged(const TDocumentChange& change) {
  if (change.opened) {
    addresses_ = LinearAddresses(*ctx_.document.Firm(), LastLine(StripBands.back()));
  }
}

QString TViewController::PointText(TPoint p) const {
  const int line = LineOfColumn(p.x);
  const auto at = static_cast<std::size_t>(line - 1);
  const int cell = CellOfColumn(p.x);
  const char32_t cp = ctx_.characters.CodePoint(cell);
  return QString::fromStdString(
      text::PointText(p.x, p.y, cell, line, at < addresses_.size() ? addresses_[at] : std::nullopt,
                      cp == TCharTable::kNone ? std::string() : CharacterText(cp)));
}

void TViewController::ViewResized() {
  ctx_.UpdateActions();  // another height leaves room for another zoom
  {
    // The last first column follows the columns shown; the refresh below reads the position.
    const QSignalBlocker quiet(ctx_.scrollBar);
    ctx_.scrollBar.setMaximum(kStripWidth - ctx_.view.ColumnsShown());
  }
  ctx_.ShowFromScrollBar();
}

void TViewController::Wheeled(int notches, bool fast) {
  ctx_.ShowColumn(ctx_.view.FirstColumn() + notches * (fast ? kFastNotchColumns : kNotchColumns));
}

void TViewController::ZoomWheeled(int notches, QPointF at) {
  ZoomTo(ZoomAt(ZoomIndex(ctx_.view.Zoom()) + notches), at.x());
}

void TViewController::ZoomIn() {
  ZoomTo(ZoomAt(ZoomIndex(ctx_.view.Zoom()) + 1), ctx_.view.width() / 2.0);
}

void TViewController::ZoomOut() {
  ZoomTo(ZoomAt(ZoomIndex(ctx_.view.Zoom()) - 1), ctx_.view.width() / 2.0);
}

void TViewController::NormalSize() { ZoomTo(kDefaultZoom, ctx_.view.width() / 2.0); }

int TViewController::LargestZoomThatFits() const {
  const QScreen* screen = ctx_.window.screen();
  if (screen == nullptr) return kZooms.back();
  // Everything but the view's rows: the frame, the menu, the scroll bar, the overview, the
  // status bar.
  const int others = ctx_.window.frameGeometry().height() - ctx_.view.height();
  const int room = screen->availableGeometry().height() - others;
  for (auto zoom = kZooms.rbegin(); zoom != kZooms.rend(); ++zoom) {
    if (kStripHeight * *zoom <= room) return *zoom;
  }
  return kZooms.front();
}

void TViewController::ZoomTo(int zoom, double anchor) {
  TStripView& view = ctx_.view;
  // The 16 rows must fit on the screen, with the rest of the window; a step forwards never
  // goes back.
  const int largest = LargestZoomThatFits();
  if (zoom > view.Zoom() && largest <= view.Zoom()) return;
  zoom = std::min(zoom, largest);
  if (zoom == view.Zoom()) return;
  ctx_.Guarded([&] {
    const int before = view.Zoom();
    const TGrowth was = Now();
    const int column = view.FirstColumn() + static_cast<int>(anchor) / view.Zoom();
    view.SetZoom(zoom);
    zooming_ = true;
    ctx_.preview.SetZoom(zoom);
    zooming_ = false;
    {
      const QSignalBlocker quiet(ctx_.scrollBar);
      ctx_.scrollBar.setMaximum(kStripWidth - view.ColumnsShown());
      ctx_.scrollBar.setValue(column - static_cast<int>(anchor) / zoom);
    }
    ctx_.ShowFromScrollBar();
    ctx_.status.ShowZoom(zoom);
    ctx_.UpdateActions();
    // The window grows to hold the rows, and stays on its screen; back down, it gives the room
    // it took back.
    SettleLayout();
    KeepOnScreen();
    if (zoom > before) {
      const TGrowth now = Now();
      if (now.grown != was.grown || now.grownPlace != was.grownPlace) {
        zoomGrowths_.push_back({before, {was.grown, was.grownPlace, now.grown, now.grownPlace}});
      }
      return;
    }
    while (!zoomGrowths_.empty() && zoom <= zoomGrowths_.back().first) {
      const TGrowth growth = zoomGrowths_.back().second;
      zoomGrowths_.pop_back();
      GiveBack(growth);
    }
  });
}

TViewController::TGrowth TViewController::Now() const {
  const QMainWindow& window = ctx_.window;
  return {window.size(), window.pos(), window.size(), window.pos()};
}

void TViewController::GiveBack(const TGrowth& growth) {
  QMainWindow& window = ctx_.window;
  if (window.isMaximized() || window.isFullScreen()) return;
  // The room it took is given back, where the user has not resized the window since.
  const QSize now = window.size();
  const bool sameHeight = now.height() == growth.grown.height();
  window.resize(now.width() == growth.grown.width() ? growth.size.width() : now.width(),
                sameHeight ? growth.size.height() : now.height());
  // Moved up to stay on the screen, it goes back down where it was.
  if (sameHeight && window.pos() == growth.grownPlace) window.move(growth.place);
}

void TViewController::ShowPart(QWidget& part, bool shown, TGrowth& growth) {
  QMainWindow& window = ctx_.window;
  if (shown) {
    growth = Now();
    part.show();
    SettleLayout();
    // A zoom that no longer fits on the screen gives way, and its height with it.
    if (ctx_.view.Zoom() > LargestZoomThatFits()) {
      ZoomTo(LargestZoomThatFits(), ctx_.view.width() / 2.0);
      if (!window.isMaximized() && !window.isFullScreen()) {
        window.resize(window.width(), window.minimumHeight());
      }
    }
    KeepOnScreen();
    growth.grown = window.size();
    growth.grownPlace = window.pos();
    ctx_.UpdateActions();
    return;
  }
  part.hide();
  SettleLayout();
  ctx_.UpdateActions();
  GiveBack(growth);
}

void TViewController::SettleLayout() {
  // The window follows its layouts now, not at the next turn of the event loop.
  ctx_.window.centralWidget()->layout()->activate();
  ctx_.window.layout()->activate();
}

void TViewController::KeepOnScreen() {
  QMainWindow& window = ctx_.window;
  const QScreen* screen = window.screen();
  if (screen == nullptr || window.isMaximized() || window.isFullScreen()) return;
  const QRect room = screen->availableGeometry();
  const QRect frame = window.frameGeometry();
  if (frame.bottom() <= room.bottom()) return;
  // Up as far as the window's bottom needs, its top staying on the screen.
  window.move(window.x(), std::max(room.top(), frame.top() - (frame.bottom() - room.bottom())) +
                              (window.y() - frame.top()));
}

void TViewController::ToggleOverview() {
  ShowPart(ctx_.overview, Apercudescellules1->isChecked(), overviewGrowth_);
  if (ctx_.overview.isVisible()) {
    ctx_.overview.SetShown(ctx_.view.FirstColumn(), ctx_.view.ColumnsShown());
  }
}

void TViewController::ToggleToolBar() {
  ShowPart(ctx_.toolBar, BarreDOutils->isChecked(), toolBarGrowth_);
}

void TViewController::PreviewResized(int change) {
  QMainWindow& window = ctx_.window;
  // A window whose view has no room to spare is as the parts left it: it follows the rows.
  const bool fitted = ctx_.view.height() == kStripHeight * ctx_.view.Zoom();
  const QSize before = window.size();
  SettleLayout();
  // A zoom grows the window and gives the room back itself, the preview's with the view's.
  if (zooming_ || !fitted || window.isMaximized() || window.isFullScreen()) return;
  window.resize(window.width(), before.height() + change);
  KeepOnScreen();
  if (previewGrowth_.grown == before) previewGrowth_.grown = window.size();
}

void TViewController::ToggleCharacters() {
  ctx_.overview.SetCharacters(CaracteresDesCellules->isChecked() ? &ctx_.characters : nullptr);
  if (!ctx_.overview.isVisible()) return;
  // The overview's rows grow or shrink by a line of text.
  SettleLayout();
  KeepOnScreen();
  ctx_.UpdateActions();
}

void TViewController::TogglePreview() {
  ctx_.preview.SetZoom(ctx_.view.Zoom());
  ShowPart(ctx_.preview, ApercuDuTexte->isChecked(), previewGrowth_);
  if (ctx_.preview.isVisible()) ctx_.preview.Entry().setFocus();
  ShowMissing();
}

void TViewController::GoToCell() {
  std::optional<int> chosen;
  // Runs inside the dialog's own event loop: an error is told there, as a wrong entry is.
  const auto problemWith = [this, &chosen](const QString& entry) {
    try {
      const TCellEntry read =
          ReadCellEntry(entry.toStdString(), ctx_.document, ctx_.characters.Table());
      chosen = read.cell;
      return QString::fromStdString(read.problem);
    } catch (...) {
      chosen.reset();
      return QString::fromStdString(ErrorBoxText(CurrentErrorText()));
    }
  };
  const TEntryRequest request{QString::fromUtf8(text::kGoToTitle),
                              QString::fromStdString(text::GoToPromptText()), QString()};
  if (!ctx_.ui.AskEntry(request, problemWith, &ctx_.window) || !chosen) return;
  ctx_.ShowColumn(FirstColumnOfCell(*chosen));
}

void TViewController::ToggleGrid() { ctx_.view.SetGrid(Grilledescellules1->isChecked()); }

void TViewController::TogglePointGrid() { ctx_.view.SetPointGrid(GrilleDesPoints->isChecked()); }

}  // namespace vk
