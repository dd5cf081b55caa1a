#include "main_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QSignalBlocker>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>
#include <string>

#include "base/messages.h"
#include "document/cell_entry.h"
#include "messages.h"
#include "strip/strip_codec.h"

namespace vk {

namespace {

constexpr int kLeft = 278;
constexpr int kTop = 215;

// The wheel: a notch moves a cell, or ten with Shift.
constexpr int kNotchColumns = kCellWidth;
constexpr int kFastNotchColumns = 10 * kCellWidth;

// Where a zoom stands among the zooms; the nearest one below for another value.
int ZoomIndex(int zoom) {
  const auto at = std::upper_bound(kZooms.begin(), kZooms.end(), zoom);
  return static_cast<int>(at - kZooms.begin()) - 1;
}

// The kinds of file the window takes when dropped: by the name's extension, as the dialogs'
// filters take them.
enum class TDropped { None, Firmware, Picture };

TDropped KindOf(const QString& path) {
  const QString suffix = QFileInfo(path).suffix();
  if (suffix.compare(u"hex", Qt::CaseInsensitive) == 0) return TDropped::Firmware;
  if (suffix.compare(u"bmp", Qt::CaseInsensitive) == 0) return TDropped::Picture;
  return TDropped::None;
}

// The one local file a drag carries; empty for anything else.
QString DraggedFile(const QMimeData* data) {
  if (data == nullptr || !data->hasUrls() || data->urls().size() != 1) return {};
  const QUrl url = data->urls().front();
  return url.isLocalFile() ? url.toLocalFile() : QString();
}

}  // namespace

TForm1::TForm1(TFormUi& ui, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint),
      ui_(ui) {
  setWindowTitle(QString::fromUtf8(text::kCaption));

  // The client area: the view, a pixel narrower than the scroll bar under it, then the overview
  // when it is asked for. The view takes the room the window gives.
  auto* client = new QWidget(this);
  auto* column = new QVBoxLayout(client);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto* viewRow = new QHBoxLayout();
  viewRow->setContentsMargins(0, 0, 0, 0);
  viewRow->setSpacing(0);
  Image = new TStripView(Document, client);
  Image->resize(kViewWidth, kViewHeight);
  viewRow->addWidget(Image);
  viewRow->addSpacing(kClientWidth - kViewWidth);
  column->addLayout(viewRow, 1);
  ScrollBar1 = new TScrollBar(Qt::Horizontal, client);
  ScrollBar1->setFixedHeight(kScrollBarHeight);
  ScrollBar1->setRange(0, kLastPosition);
  ScrollBar1->setSingleStep(1);
  ScrollBar1->setPageStep(1);
  ScrollBar1->setFocusPolicy(Qt::StrongFocus);
  column->addWidget(ScrollBar1);
  Overview = new TCellOverview(Document, client);
  Overview->hide();
  column->addWidget(Overview);
  setCentralWidget(client);
  Status = new TStatusLine(this);
  setStatusBar(Status);
  ScrollBar1->setFocus();

  createActions();
  setAcceptDrops(true);
  move(kLeft, kTop);

  // valueChanged fires only when the position really changes.
  connect(ScrollBar1, &QScrollBar::valueChanged, this, &TForm1::ScrollBar1Change);
  connect(Image, &TStripView::Pressed, this, &TForm1::ViewPressed);
  connect(Image, &TStripView::Dragged, this, &TForm1::ViewDragged);
  connect(Image, &TStripView::Released, this, &TForm1::ViewReleased);
  connect(Image, &TStripView::Wheeled, this, &TForm1::ViewWheeled);
  connect(Image, &TStripView::ZoomWheeled, this, &TForm1::ViewZoomWheeled);
  connect(Image, &TStripView::Resized, this, &TForm1::ViewResized);
  connect(Image, &TStripView::Hovered, this, [this](TStripPoint p) {
    Guarded([&] {
      if (Document.IsOpen()) Status->ShowPlace(PointText(p));
    });
  });
  connect(Image, &TStripView::Unhovered, this, [this] {
    if (Document.IsOpen()) Status->ShowPlace(QString());
  });
  connect(Overview, &TCellOverview::CellChosen, this,
          [this](int cell) { ShowColumn(kCellWidth * cell); });

  FormCreate();
  // The described window, with the status bar under it.
  resize(sizeHint());
}

TForm1::~TForm1() {
  // The widgets go after the document: nothing they tell of may reach it meanwhile.
  Image->disconnect(this);
  Overview->disconnect(this);
  ScrollBar1->disconnect(this);
}

void TForm1::createActions() {
  MainMenu1 = menuBar();
  // The menu stays inside the window, where the layout expects it.
  MainMenu1->setNativeMenuBar(false);
  const auto add = [this](QMenu* menu, const char* caption, void (TForm1::*handler)(),
                          QList<QKeySequence> keys = {}) {
    auto* action = new QAction(QString::fromUtf8(caption), this);
    action->setShortcuts(keys);
    connect(action, &QAction::triggered, this, handler);
    menu->addAction(action);
    return action;
  };
  const auto addStep = [this](QMenu* menu, const char* caption, QKeySequence key, auto step) {
    auto* action = new QAction(QString::fromUtf8(caption), this);
    action->setShortcut(key);
    connect(action, &QAction::triggered, this,
            [this, step] { ShowColumn(step(Image->FirstColumn(), Image->ColumnsShown())); });
    menu->addAction(action);
    return action;
  };

  Fichier1 = MainMenu1->addMenu(QString::fromUtf8(text::kMenuFichier));
  Ouvrirfirmware1 = add(Fichier1, text::kOuvrirFirmware, &TForm1::Ouvrirfirmware1Click);
  ExporterFirmware1 = add(Fichier1, text::kExporterEnBmp, &TForm1::ExporterFirmware1Click);
  N1 = Fichier1->addSeparator();
  ImporterBmp1 = add(Fichier1, text::kImporterBmp, &TForm1::ImporterBmp1Click);
  SauverFirmware1 = add(Fichier1, text::kSauverFirmware, &TForm1::SauverFirmware1Click);
  // Beyond the described items, with the usual shortcuts.
  N2 = Fichier1->addSeparator();
  Enregistrer1 =
      add(Fichier1, text::kEnregistrer, &TForm1::Enregistrer1Click, {QKeySequence::Save});
  Quitter1 =
      add(Fichier1, text::kQuitter, &TForm1::Quitter1Click, {QKeySequence(Qt::CTRL | Qt::Key_Q)});

  Edition1 = MainMenu1->addMenu(QString::fromUtf8(text::kMenuEdition));
  Annuler1 = add(Edition1, text::kAnnuler, &TForm1::Annuler1Click, {QKeySequence::Undo});
  Retablir1 =
      add(Edition1, text::kRetablir, &TForm1::Retablir1Click,
          {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
  Edition1->addSeparator();
  Grilledescellules1 = add(Edition1, text::kGrilleDesCellules, &TForm1::Grilledescellules1Click);
  Grilledescellules1->setCheckable(true);

  Affichage1 = MainMenu1->addMenu(QString::fromUtf8(text::kMenuAffichage));
  // Ctrl+= too: on many keyboards "+" needs Shift.
  ZoomAvant1 = add(Affichage1, text::kZoomAvant, &TForm1::ZoomAvant1Click,
                   {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
  ZoomArriere1 = add(Affichage1, text::kZoomArriere, &TForm1::ZoomArriere1Click,
                     {QKeySequence(Qt::CTRL | Qt::Key_Minus)});
  TailleNormale1 = add(Affichage1, text::kTailleNormale, &TForm1::TailleNormale1Click,
                       {QKeySequence(Qt::CTRL | Qt::Key_0)});
  Affichage1->addSeparator();
  Apercudescellules1 = add(Affichage1, text::kApercuDesCellules, &TForm1::Apercudescellules1Click,
                           {QKeySequence(Qt::Key_F9)});
  Apercudescellules1->setCheckable(true);
  Affichage1->addSeparator();
  Allerlacellule1 = add(Affichage1, text::kAllerALaCellule, &TForm1::Allerlacellule1Click,
                        {QKeySequence(Qt::CTRL | Qt::Key_G)});
  // A cell: to the start of the cell before or after the first one shown.
  CellulePrecedente1 =
      addStep(Affichage1, text::kCellulePrecedente, Qt::CTRL | Qt::Key_Left,
              [](int first, int) { return (first - 1) / kCellWidth * kCellWidth; });
  CelluleSuivante1 = addStep(Affichage1, text::kCelluleSuivante, Qt::CTRL | Qt::Key_Right,
                             [](int first, int) { return (first / kCellWidth + 1) * kCellWidth; });
  PagePrecedente1 = addStep(Affichage1, text::kPagePrecedente, Qt::Key_PageUp,
                            [](int first, int shown) { return first - shown; });
  PageSuivante1 = addStep(Affichage1, text::kPageSuivante, Qt::Key_PageDown,
                          [](int first, int shown) { return first + shown; });
}

void TForm1::updateActions() {
  // Everything that works on a firmware needs one; once one is held it stays held.
  const bool held = Document.IsOpen();
  ExporterFirmware1->setEnabled(held);
  ImporterBmp1->setEnabled(held);
  SauverFirmware1->setEnabled(held);
  Enregistrer1->setEnabled(held);
  Annuler1->setEnabled(Document.CanUndo());
  Retablir1->setEnabled(Document.CanRedo());
  ZoomAvant1->setEnabled(Image->Zoom() < std::min(kZooms.back(), LargestZoomThatFits()));
  ZoomArriere1->setEnabled(Image->Zoom() > kZooms.front());
}

void TForm1::updateStatus() {
  // The document holds the name as the file system's bytes.
  const QString path = QFile::decodeName(QByteArray::fromStdString(Document.FileName()));
  Status->ShowFile(Document.IsOpen() ? QFileInfo(path).fileName() : QString(), Document.Modified());
}

void TForm1::FormCreate() {
  updateActions();
  Status->ShowPlace(QString::fromUtf8(text::kStartHint));
  Status->ShowZoom(Image->Zoom());
  updateStatus();
  ScrollBar1Change();
}

void TForm1::ScrollBar1Change() {
  Guarded([this] {
    Image->ShowFrom(ScrollBar1->value());
    Overview->SetShown(Image->FirstColumn(), Image->ColumnsShown());
  });
}

void TForm1::SettleLayout() {
  // The window follows its layouts now, not at the next turn of the event loop.
  centralWidget()->layout()->activate();
  layout()->activate();
}

void TForm1::KeepOnScreen() {
  const QScreen* screen = this->screen();
  if (screen == nullptr || isMaximized() || isFullScreen()) return;
  const QRect room = screen->availableGeometry();
  const QRect frame = frameGeometry();
  if (frame.bottom() <= room.bottom()) return;
  // Up as far as the window's bottom needs, its top staying on the screen.
  move(x(),
       std::max(room.top(), frame.top() - (frame.bottom() - room.bottom())) + (y() - frame.top()));
}

void TForm1::ViewResized() {
  updateActions();  // another height leaves room for another zoom
  {
    // The last first column follows the columns shown; the refresh below reads the position.
    const QSignalBlocker quiet(ScrollBar1);
    ScrollBar1->setMaximum(kStripWidth - Image->ColumnsShown());
  }
  ScrollBar1Change();
}

void TForm1::ShowColumn(int column) {
  ScrollBar1->setValue(std::clamp(column, 0, ScrollBar1->maximum()));
}

void TForm1::StripReplaced() {
  ScrollBar1Change();
  if (Overview->isVisible()) Overview->RefreshAll();
  updateActions();
  updateStatus();
}

void TForm1::PointsChanged(const std::vector<TStripPoint>& points) {
  if (points.empty()) return;
  Image->RepaintPoints(points);
  if (Overview->isVisible()) {
    std::vector<int> cells;
    for (const TStripPoint& p : points) cells.push_back(p.x / kCellWidth);
    std::sort(cells.begin(), cells.end());
    cells.erase(std::unique(cells.begin(), cells.end()), cells.end());
    Overview->RefreshCells(cells);
  }
  updateStatus();
}

void TForm1::ViewPressed(TStripPoint point, Qt::MouseButton button) {
  Guarded([&] {
    if (!Document.IsOpen()) return;
    Document.BeginStroke(button == Qt::LeftButton ? kBlack : kWhite);
    PointsChanged(Document.StrokeTo(point));
  });
}

void TForm1::ViewDragged(TStripPoint point) {
  Guarded([&] {
    if (Document.IsOpen()) PointsChanged(Document.StrokeTo(point));
  });
}

void TForm1::ViewReleased() {
  Guarded([&] {
    Document.EndStroke();
    updateActions();
    updateStatus();
  });
}

void TForm1::ViewWheeled(int notches, bool fast) {
  ShowColumn(Image->FirstColumn() + notches * (fast ? kFastNotchColumns : kNotchColumns));
}

int TForm1::LargestZoomThatFits() const {
  const QScreen* screen = this->screen();
  if (screen == nullptr) return kZooms.back();
  // Everything but the view's rows: the frame, the menu, the scroll bar, the overview, the
  // status bar.
  const int others = frameGeometry().height() - Image->height();
  const int room = screen->availableGeometry().height() - others;
  for (auto zoom = kZooms.rbegin(); zoom != kZooms.rend(); ++zoom) {
    if (kStripHeight * *zoom <= room) return *zoom;
  }
  return kZooms.front();
}

void TForm1::ViewZoomWheeled(int notches, QPointF at) {
  const int index =
      std::clamp(ZoomIndex(Image->Zoom()) + notches, 0, static_cast<int>(kZooms.size()) - 1);
  ZoomTo(kZooms[static_cast<std::size_t>(index)], at.x());
}

void TForm1::ZoomTo(int zoom, double anchor) {
  // The 16 rows must fit on the screen, with the rest of the window; a step forwards never
  // goes back.
  const int largest = LargestZoomThatFits();
  if (zoom > Image->Zoom() && largest <= Image->Zoom()) return;
  zoom = std::min(zoom, largest);
  if (zoom == Image->Zoom()) return;
  Guarded([&] {
    const int column = Image->FirstColumn() + static_cast<int>(anchor) / Image->Zoom();
    Image->SetZoom(zoom);
    {
      const QSignalBlocker quiet(ScrollBar1);
      ScrollBar1->setMaximum(kStripWidth - Image->ColumnsShown());
      ScrollBar1->setValue(column - static_cast<int>(anchor) / zoom);
    }
    ScrollBar1Change();
    Status->ShowZoom(zoom);
    updateActions();
    // The window grows to hold the rows, and stays on its screen.
    SettleLayout();
    KeepOnScreen();
  });
}

void TForm1::ZoomAvant1Click() {
  const int index = std::min(ZoomIndex(Image->Zoom()) + 1, static_cast<int>(kZooms.size()) - 1);
  ZoomTo(kZooms[static_cast<std::size_t>(index)], Image->width() / 2.0);
}

void TForm1::ZoomArriere1Click() {
  const int index = std::max(ZoomIndex(Image->Zoom()) - 1, 0);
  ZoomTo(kZooms[static_cast<std::size_t>(index)], Image->width() / 2.0);
}

void TForm1::TailleNormale1Click() { ZoomTo(kDefaultZoom, Image->width() / 2.0); }

void TForm1::Apercudescellules1Click() {
  Guarded([this] {
    if (Apercudescellules1->isChecked()) {
      // The window grows to hold it, as far as the layout asks.
      beforeOverview_ = size();
      Overview->show();
      SettleLayout();
      // A zoom that no longer fits on the screen gives way, and its height with it.
      if (Image->Zoom() > LargestZoomThatFits()) {
        ZoomTo(LargestZoomThatFits(), Image->width() / 2.0);
        if (!isMaximized() && !isFullScreen()) resize(width(), minimumHeight());
      }
      KeepOnScreen();
      grownForOverview_ = size();
      Overview->RefreshAll();
      Overview->SetShown(Image->FirstColumn(), Image->ColumnsShown());
      updateActions();
      return;
    }
    Overview->hide();
    SettleLayout();
    updateActions();
    if (isMaximized() || isFullScreen()) return;
    // The room it took is given back, where the user has not resized the window since.
    resize(width() == grownForOverview_.width() ? beforeOverview_.width() : width(),
           height() == grownForOverview_.height() ? beforeOverview_.height() : height());
  });
}

void TForm1::Allerlacellule1Click() {
  Guarded([this] {
    std::optional<int> chosen;
    // Runs inside the dialog's own event loop: an error is told there, as a wrong entry is.
    const auto problemWith = [this, &chosen](const QString& entry) {
      try {
        const TCellEntry read = ReadCellEntry(entry.toStdString(), Document);
        chosen = read.cell;
        return QString::fromStdString(read.problem);
      } catch (...) {
        chosen.reset();
        return QString::fromStdString(ErrorBoxText(CurrentErrorText()));
      }
    };
    if (!ui_.AskCell(problemWith, this) || !chosen) return;
    ShowColumn(kCellWidth * *chosen);
  });
}

QString TForm1::PointText(TStripPoint p) const {
  const int line = LineOfColumn(p.x);
  const auto at = static_cast<std::size_t>(line - 1);
  return QString::fromStdString(text::PointText(
      p.x, p.y, p.x / kCellWidth, line, at < addresses_.size() ? addresses_[at] : std::nullopt));
}

void TForm1::Annuler1Click() {
  Guarded([this] {
    Document.Undo();
    StripReplaced();
  });
}

void TForm1::Retablir1Click() {
  Guarded([this] {
    Document.Redo();
    StripReplaced();
  });
}

void TForm1::Grilledescellules1Click() { Image->SetGrid(Grilledescellules1->isChecked()); }

void TForm1::Quitter1Click() { close(); }

void TForm1::closeEvent(QCloseEvent* event) {
  bool mayClose = false;
  Guarded([&] { mayClose = ChangesMayGo(); });
  if (mayClose) {
    event->accept();
  } else {
    event->ignore();
  }
}

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
  const QString path = DraggedFile(event->mimeData());
  const TDropped kind = KindOf(path);
  // A picture is imported into an open firmware only.
  if (kind == TDropped::Firmware || (kind == TDropped::Picture && Document.IsOpen())) {
    event->acceptProposedAction();
  }
}

void TForm1::dropEvent(QDropEvent* event) {
  const QString path = DraggedFile(event->mimeData());
  const TDropped kind = KindOf(path);
  if (kind == TDropped::None || (kind == TDropped::Picture && !Document.IsOpen())) return;
  event->acceptProposedAction();
  // The drop is answered first: the program the file came from waits for the answer while a
  // box of ours is open.
  QTimer::singleShot(0, this, [this, path, kind] {
    if (kind == TDropped::Firmware) {
      OpenGivenFirmware(path);
    } else {
      Guarded([&] {
        if (Document.IsOpen()) {
          OpenDialog1.FileName = QFileInfo(path).absoluteFilePath();
          ImportBmpFile(path);
        }
      });
    }
  });
}

void TForm1::ShowCurrentError() noexcept {
  ui_.ShowError(QString::fromStdString(ErrorBoxText(CurrentErrorText())), this);
}

}  // namespace vk
