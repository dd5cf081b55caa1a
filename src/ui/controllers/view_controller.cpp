#include "controllers/view_controller.h"

#include <QLayout>
#include <QMainWindow>
#include <QScreen>
#include <QSignalBlocker>
#include <algorithm>
#include <utility>

#include "base/messages.h"
#include "document/cell_entry.h"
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
      ApercuDuTexte(AddAction(text::kApercuDuTexte, {}, [this] { TogglePreview(); })),
      fit_(context.window) {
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
  connect(&ctx_.preview, &TTextPreview::HeightChanged, this, [this] { Refit(false); });
}

TViewController::~TViewController() {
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

QString TViewController::PointText(TPoint p) const {
  const int cell = CellOfColumn(p.x);
  const char32_t cp = ctx_.characters.CodePoint(cell);
  return QString::fromStdString(
      text::PointText(p.x, p.y, cell, LineOfCell(cell), ctx_.document.RecordAddress(cell),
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

int TViewController::Room() const {
  const QMainWindow& window = ctx_.window;
  const QScreen* screen = window.screen();
  if (screen == nullptr) return QWIDGETSIZE_MAX;
  // Everything but the view's rows, the preview's rows and the overview: the frame, the menu,
  // the tool bar, the scroll bar, the preview's entry, the status bar.
  int others = window.frameGeometry().height() - window.height() +
               window.minimumSizeHint().height() - ctx_.view.minimumSizeHint().height();
  if (ctx_.preview.isVisible()) others -= ctx_.preview.Drawing().height();
  if (ctx_.overviewPane.isVisible()) others -= ctx_.overviewPane.sizeHint().height();
  return screen->availableGeometry().height() - others;
}

int TViewController::LargestZoomThatFits() const {
  const int room = Room();
  const bool preview = ctx_.preview.isVisible();
  const bool overview = ctx_.overviewPane.isVisible();
  const auto need = [&](int zoom, int overviewHeight) {
    return kStripHeight * zoom + (preview ? TTextPreview::DrawingHeight(zoom, 1) : 0) +
           overviewHeight;
  };
  // The overview whole, where the screen can hold it at some zoom; else its least rows, the
  // others scrolled.
  int overviewHeight = overview ? ctx_.overviewPane.WholeHeight() : 0;
  if (overview && need(kZooms.front(), overviewHeight) > room) {
    overviewHeight = ctx_.overviewPane.LeastHeight();
  }
  for (auto zoom = kZooms.rbegin(); zoom != kZooms.rend(); ++zoom) {
    if (need(*zoom, overviewHeight) <= room) return *zoom;
  }
  return kZooms.front();
}

void TViewController::ZoomTo(int zoom, double anchor) {
  // The 16 rows must fit on the screen, with the rest of the window; a step forwards never
  // goes back.
  const int largest = LargestZoomThatFits();
  if (zoom > ctx_.view.Zoom() && largest <= ctx_.view.Zoom()) return;
  zoom = std::min(zoom, largest);
  chosenZoom_ = zoom;
  SetZoom(zoom, anchor);
}

void TViewController::SetZoom(int zoom, double anchor) {
  TStripView& view = ctx_.view;
  if (zoom == view.Zoom()) return;
  ctx_.Guarded([&] {
    const int column = view.FirstColumn() + static_cast<int>(anchor) / view.Zoom();
    view.SetZoom(zoom);
    {
      // The preview's letters follow, the window once the zoom is whole.
      const bool fitting = std::exchange(fitting_, true);
      ctx_.preview.SetZoom(zoom);
      fitting_ = fitting;
    }
    {
      const QSignalBlocker quiet(ctx_.scrollBar);
      ctx_.scrollBar.setMaximum(kStripWidth - view.ColumnsShown());
      ctx_.scrollBar.setValue(column - static_cast<int>(anchor) / zoom);
    }
    ctx_.ShowFromScrollBar();
    ctx_.status.ShowZoom(zoom);
    // The window grows to hold the rows, staying on its screen; back down, it gives the room
    // back.
    Refit(false);
  });
}

void TViewController::Refit(bool zoomMayChange) {
  if (fitting_) return;
  const bool wasFitting = std::exchange(fitting_, true);
  ctx_.Guarded([&] {
    fit_.Notice();
    fit_.Settle();
    if (zoomMayChange) {
      // A part that leaves no room for the zoom takes it down; once it goes, the zoom comes
      // back up to the one the user chose.
      if (const int zoom = std::min(chosenZoom_, LargestZoomThatFits()); zoom != ctx_.view.Zoom()) {
        SetZoom(zoom, ctx_.view.width() / 2.0);
        fit_.Settle();
      }
    }
    // The room left under the view's rows: the preview's rows give way first, down to one, then
    // the overview's, which scroll.
    int room = Room() - kStripHeight * ctx_.view.Zoom();
    if (ctx_.preview.isVisible()) {
      const int zoom = ctx_.view.Zoom();
      const int overview = ctx_.overviewPane.isVisible() ? ctx_.overviewPane.WholeHeight() : 0;
      const int pitch = TTextPreview::DrawingHeight(zoom, 1) - TTextPreview::kMargin;
      const int rows = std::clamp((room - overview - TTextPreview::kMargin) / pitch, 1,
                                  TTextPreview::kMostRows);
      ctx_.preview.SetMostRows(rows);
      room -= TTextPreview::DrawingHeight(zoom, std::min(ctx_.preview.TextRows(), rows));
    }
    if (ctx_.overviewPane.isVisible()) ctx_.overviewPane.SetMostHeight(room);
    fit_.Fit();
    ctx_.UpdateActions();
  });
  fitting_ = wasFitting;
}

void TViewController::ShowPart(QWidget& part, bool shown) {
  // What the user did to the window is noted before the part changes the layout.
  fit_.Notice();
  part.setVisible(shown);
  Refit(true);
}

void TViewController::ToggleOverview() {
  ShowPart(ctx_.overviewPane, Apercudescellules1->isChecked());
  if (ctx_.overview.isVisible()) {
    ctx_.overview.SetShown(ctx_.view.FirstColumn(), ctx_.view.ColumnsShown());
  }
}

void TViewController::ToggleToolBar() { ShowPart(ctx_.toolBar, BarreDOutils->isChecked()); }

void TViewController::ToggleCharacters() {
  fit_.Notice();
  ctx_.overview.SetCharacters(CaracteresDesCellules->isChecked() ? &ctx_.characters : nullptr);
  // The overview's rows grow or shrink by a line of text.
  if (ctx_.overviewPane.isVisible()) Refit(true);
}

void TViewController::TogglePreview() {
  ctx_.preview.SetZoom(ctx_.view.Zoom());
  ShowPart(ctx_.preview, ApercuDuTexte->isChecked());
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
