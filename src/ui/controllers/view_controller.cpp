#include "controllers/view_controller.h"

#include <QLayout>
#include <QMainWindow>
#include <QScreen>
#include <QSignalBlocker>
#include <QToolBar>
#include <algorithm>
#include <utility>

#include "base/error_texts.h"
#include "document/cell_entry.h"
#include "window_texts.h"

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
  return kZooms[static_cast<std::size_t>(
      std::clamp(index, 0, static_cast<int>(kZooms.size()) - 1))];
}

}  // namespace

TViewController::TViewController(TWorkspace& workspace, TStripView& view, TScrollBar& scrollBar,
                                 TCellOverview& overview, TLater<TOverviewPane>& overviewPane,
                                 TLater<TTextPreview>& preview, TStatusLine& status,
                                 TLater<QToolBar>& toolBar, QMainWindow& window, TFormUi& ui)
    : TController(ui, window),
      // Ctrl+= too: on many keyboards "+" needs Shift.
      ZoomAvant1(
          AddAction(text::kZoomAvant,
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
      CelluleSuivante1(
          AddStep(text::kCelluleSuivante, Qt::CTRL | Qt::Key_Right,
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
      workspace_(workspace),
      view_(view),
      scrollBar_(scrollBar),
      overview_(overview),
      overviewPane_(overviewPane),
      preview_(preview),
      status_(status),
      toolBar_(toolBar),
      mainWindow_(window),
      fit_(window) {
  for (QAction* toggle : {Apercudescellules1, Grilledescellules1, GrilleDesPoints, BarreDOutils,
                          CaracteresDesCellules, ApercuDuTexte}) {
    toggle->setCheckable(true);
  }
  UpdateActions();
  // valueChanged fires only when the position really changes.
  connect(&scrollBar_, &QScrollBar::valueChanged, this, [this] { ShowFromScrollBar(); });
  // Every handler guarded: no exception reaches Qt's event loop.
  connect(&view_, &TStripView::Wheeled, this,
          [this](int notches, bool fast) { Guarded([&] { Wheeled(notches, fast); }); });
  connect(&view_, &TStripView::ZoomWheeled, this,
          [this](int notches, QPointF at) { Guarded([&] { ZoomWheeled(notches, at); }); });
  connect(&view_, &TStripView::Resized, this, [this] { Guarded([&] { ViewResized(); }); });
  connect(&view_, &TStripView::ScrollAsked, this,
          [this](int columns) { Guarded([&] { ShowColumn(view_.FirstColumn() + columns); }); });
  connect(&view_, &TStripView::Hovered, this, [this](TPoint p) {
    Guarded([&] {
      if (workspace_.Document().IsOpen()) status_.ShowPlace(PointText(p));
    });
  });
  connect(&view_, &TStripView::Unhovered, this, [this] {
    Guarded([this] {
      if (workspace_.Document().IsOpen()) status_.ShowPlace(QString());
    });
  });
  // A letter of the preview brings its cell into view; its missing characters are counted in
  // the status bar while it shows.
  preview_.WhenMade([this](TTextPreview& preview) {
    connect(&preview, &TTextPreview::CellClicked, this, [this](int cell) {
      Guarded([&] { KeepInView(RegionOfCells({cell, cell})); });
    });
    connect(&preview, &TTextPreview::MissingChanged, this,
            [this] { Guarded([&] { ShowMissing(); }); });
    connect(&preview, &TTextPreview::HeightChanged, this, [this] { Refit(false); });
  });
}

TViewController::~TViewController() {
  view_.disconnect(this);
  scrollBar_.disconnect(this);
  if (TTextPreview* preview = preview_.IfMade()) preview->disconnect(this);
}

void TViewController::ShowFromScrollBar() {
  Guarded([this] {
    view_.ShowFrom(scrollBar_.value());
    overview_.SetShown(view_.FirstColumn(), view_.ColumnsShown());
    if (TOverviewPane* pane = overviewPane_.IfMade()) {
      pane->KeepInSight(overview_.CellRect(CellOfColumn(view_.FirstColumn())));
    }
  });
}

void TViewController::ShowColumn(int column) {
  scrollBar_.setValue(std::clamp(column, 0, scrollBar_.maximum()));
}

void TViewController::KeepInView(const TRegion& r) {
  const int first = view_.FirstColumn(), shown = view_.ColumnsShown();
  if (r.x < first) {
    ShowColumn(r.x);
  } else if (r.x + std::min(r.width, shown) > first + shown) {
    ShowColumn(r.x + std::min(r.width, shown) - shown);
  }
}

void TViewController::ShowMissing() {
  const int missing = preview_.Shown() ? preview_.IfMade()->Missing() : 0;
  status_.ShowMissing(missing > 0 ? QString::fromStdString(text::MissingCharactersText(missing))
                                  : QString());
}

QAction* TViewController::AddStep(const char* caption, QKeySequence key,
                                  int (*step)(int first, int shown)) {
  return AddAction(caption, {key},
                   [this, step] { ShowColumn(step(view_.FirstColumn(), view_.ColumnsShown())); });
}

void TViewController::UpdateActions() {
  const int zoom = view_.Zoom();
  ZoomAvant1->setEnabled(zoom < std::min(kZooms.back(), LargestZoomThatFits()));
  ZoomArriere1->setEnabled(zoom > kZooms.front());
}

QString TViewController::PointText(TPoint p) const {
  const int cell = CellOfColumn(p.x);
  const char32_t cp = workspace_.Characters().CodePoint(cell);
  return QString::fromStdString(
      text::PointText(p.x, p.y, cell, workspace_.Document().LineOfCellRecord(cell),
                      workspace_.Document().RecordAddress(cell),
                      cp == TCharTable::kNone ? std::string() : CharacterText(cp)));
}

void TViewController::ViewResized() {
  UpdateActions();  // another height leaves room for another zoom
  status_.ShowZoom(view_.PixelWidth());  // another screen shows the squares at another size
  {
    // The last first column follows the columns shown; the refresh below reads the position.
    const QSignalBlocker quiet(scrollBar_);
    scrollBar_.setMaximum(kStripWidth - view_.ColumnsShown());
  }
  ShowFromScrollBar();
}

void TViewController::Wheeled(int notches, bool fast) {
  ShowColumn(view_.FirstColumn() + notches * (fast ? kFastNotchColumns : kNotchColumns));
}

void TViewController::ZoomWheeled(int notches, QPointF at) {
  ZoomTo(ZoomAt(ZoomIndex(view_.Zoom()) + notches), at.x());
}

void TViewController::ZoomIn() { ZoomTo(ZoomAt(ZoomIndex(view_.Zoom()) + 1), view_.width() / 2.0); }

void TViewController::ZoomOut() {
  ZoomTo(ZoomAt(ZoomIndex(view_.Zoom()) - 1), view_.width() / 2.0);
}

void TViewController::NormalSize() { ZoomTo(kDefaultZoom, view_.width() / 2.0); }

int TViewController::Room() const {
  const QMainWindow& window = mainWindow_;
  const QScreen* screen = window.screen();
  if (screen == nullptr) return QWIDGETSIZE_MAX;
  // Everything but the view's rows, the preview's rows and the overview: the frame, the menu,
  // the tool bar, the scroll bar, the preview's entry, the status bar.
  int others = window.frameGeometry().height() - window.height() +
               window.minimumSizeHint().height() - view_.minimumSizeHint().height();
  if (preview_.Shown()) others -= preview_.IfMade()->Drawing().height();
  if (overviewPane_.Shown()) others -= overviewPane_.IfMade()->sizeHint().height();
  return screen->availableGeometry().height() - others;
}

int TViewController::LargestZoomThatFits() const {
  const int room = Room();
  const bool preview = preview_.Shown();
  const TOverviewPane* pane = overviewPane_.Shown() ? overviewPane_.IfMade() : nullptr;
  const bool overview = pane != nullptr;
  const auto need = [&](int zoom, int overviewHeight) {
    return view_.RowsHeight(zoom) + (preview ? preview_.IfMade()->DrawingHeight(zoom, 1) : 0) +
           overviewHeight;
  };
  // The overview whole, where the screen can hold it at some zoom; else its least rows, the
  // others scrolled.
  int overviewHeight = overview ? pane->WholeHeight() : 0;
  if (overview && need(kZooms.front(), overviewHeight) > room) {
    overviewHeight = pane->LeastHeight();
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
  if (zoom > view_.Zoom() && largest <= view_.Zoom()) return;
  zoom = std::min(zoom, largest);
  chosenZoom_ = zoom;
  SetZoom(zoom, anchor);
}

void TViewController::SetZoom(int zoom, double anchor) {
  TStripView& view = view_;
  if (zoom == view.Zoom()) return;
  Guarded([&] {
    const int column = view.FirstColumn() + static_cast<int>(anchor / view.PixelWidth());
    view.SetZoom(zoom);
    {
      // The preview's letters follow, the window once the zoom is whole.
      const bool fitting = std::exchange(fitting_, true);
      if (TTextPreview* preview = preview_.IfMade()) preview->SetZoom(zoom);
      fitting_ = fitting;
    }
    {
      const QSignalBlocker quiet(scrollBar_);
      scrollBar_.setMaximum(kStripWidth - view.ColumnsShown());
      scrollBar_.setValue(column - static_cast<int>(anchor / view.PixelWidth()));
    }
    ShowFromScrollBar();
    status_.ShowZoom(view.PixelWidth());
    // The window grows to hold the rows, staying on its screen; back down, it gives the room
    // back.
    Refit(false);
  });
}

void TViewController::Refit(bool zoomMayChange) {
  if (fitting_) return;
  const bool wasFitting = std::exchange(fitting_, true);
  Guarded([&] {
    fit_.Notice();
    fit_.Settle();
    if (zoomMayChange) {
      // A part that leaves no room for the zoom takes it down; once it goes, the zoom comes
      // back up to the one the user chose.
      if (const int zoom = std::min(chosenZoom_, LargestZoomThatFits()); zoom != view_.Zoom()) {
        SetZoom(zoom, view_.width() / 2.0);
        fit_.Settle();
      }
    }
    // The room left under the view's rows: the preview's rows give way first, down to one, then
    // the overview's, which scroll.
    int room = Room() - view_.RowsHeight(view_.Zoom());
    if (preview_.Shown()) {
      TTextPreview& preview = *preview_.IfMade();
      const int zoom = view_.Zoom();
      const int overview = overviewPane_.Shown() ? overviewPane_.IfMade()->WholeHeight() : 0;
      const int pitch = preview.DrawingHeight(zoom, 1) - TTextPreview::kMargin;
      const int rows =
          std::clamp((room - overview - TTextPreview::kMargin) / pitch, 1, TTextPreview::kMostRows);
      preview.SetMostRows(rows);
      room -= preview.DrawingHeight(zoom, std::min(preview.TextRows(), rows));
    }
    if (overviewPane_.Shown()) overviewPane_.IfMade()->SetMostHeight(room);
    fit_.Fit();
    UpdateActions();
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
  ShowPart(overviewPane_.Get(), Apercudescellules1->isChecked());
  if (overview_.isVisible()) {
    overview_.SetShown(view_.FirstColumn(), view_.ColumnsShown());
  }
}

void TViewController::ToggleToolBar() { ShowPart(toolBar_.Get(), BarreDOutils->isChecked()); }

void TViewController::ToggleCharacters() {
  fit_.Notice();
  overview_.SetCharacters(CaracteresDesCellules->isChecked() ? &workspace_.Characters() : nullptr);
  // The overview's rows grow or shrink by a line of text.
  if (overviewPane_.Shown()) Refit(true);
}

void TViewController::TogglePreview() {
  TTextPreview& preview = preview_.Get();
  preview.SetZoom(view_.Zoom());
  ShowPart(preview, ApercuDuTexte->isChecked());
  if (preview.isVisible()) preview.Entry().setFocus();
  ShowMissing();
}

void TViewController::GoToCell() {
  std::optional<int> chosen;
  // Runs inside the dialog's own event loop: an error is told there, as a wrong entry is.
  const auto problemWith = [this, &chosen](const QString& entry) {
    try {
      const TCellEntry read = ReadCellEntry(entry.toStdString(), workspace_.Document(),
                                            workspace_.Characters().Table());
      chosen = read.cell;
      return QString::fromStdString(read.problem);
    } catch (...) {
      chosen.reset();
      return QString::fromStdString(ErrorBoxText(CurrentErrorText()));
    }
  };
  const TEntryRequest request{QString::fromUtf8(text::kGoToTitle),
                              QString::fromStdString(text::GoToPromptText()), QString()};
  if (!ui_.AskEntry(request, problemWith, &window_) || !chosen) return;
  ShowColumn(FirstColumnOfCell(*chosen));
}

void TViewController::ToggleGrid() { view_.SetGrid(Grilledescellules1->isChecked()); }

void TViewController::TogglePointGrid() { view_.SetPointGrid(GrilleDesPoints->isChecked()); }

}  // namespace vk
