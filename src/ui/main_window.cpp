#include "main_window.h"

#include <QAction>
#include <QActionGroup>
#include <QClipboard>
#include <QGuiApplication>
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
#include "clipboard.h"
#include "core_path.h"
#include "document/cell_entry.h"
#include "document/strip_diff.h"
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
  if (suffix.compare(u"png", Qt::CaseInsensitive) == 0) return TDropped::Picture;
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

  Edit = new TExternalEdit(this);
  connect(Edit, &TExternalEdit::Written, this, &TForm1::EditorWrote);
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
  connect(Image, &TStripView::Hovered, this, [this] {
    // The commands that act on the cell under the mouse are greyed while it is elsewhere.
    if (!selection_ && !floating_ && !Copier1->isEnabled()) updateActions();
  });
  connect(Image, &TStripView::Unhovered, this, [this] {
    if (!selection_) updateActions();
  });
  connect(Overview, &TCellOverview::CellChosen, this, &TForm1::OverviewChosen);

  ToolChosen(TToolKind::Pencil);
  FormCreate();
  // The described window, with the status bar under it.
  resize(sizeHint());
}

TForm1::~TForm1() {
  // The widgets go after the document: nothing they tell of may reach it meanwhile.
  Edit->disconnect(this);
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
    if (handler != nullptr) connect(action, &QAction::triggered, this, handler);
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
  ModifierEditeur1 = add(Fichier1, text::kModifierEditeur, &TForm1::ModifierEditeur1Click,
                         {QKeySequence(Qt::CTRL | Qt::Key_E)});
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
  Couper1 = add(Edition1, text::kCouper, &TForm1::Couper1Click, {QKeySequence::Cut});
  Copier1 = add(Edition1, text::kCopier, &TForm1::Copier1Click, {QKeySequence::Copy});
  Coller1 = add(Edition1, text::kColler, &TForm1::Coller1Click, {QKeySequence::Paste});
  Effacer1 = add(Edition1, text::kEffacer, &TForm1::Effacer1Click, {QKeySequence(Qt::Key_Delete)});
  Edition1->addSeparator();
  const auto addTransform = [this](QMenu* menu, const char* caption, TTransform transform,
                                   QKeySequence key) {
    auto* action = new QAction(QString::fromUtf8(caption), this);
    action->setShortcut(key);
    connect(action, &QAction::triggered, this, [this, transform] { TransformClick(transform); });
    menu->addAction(action);
    return action;
  };
  Inverser1 = addTransform(Edition1, text::kInverser, TTransform::Invert, Qt::CTRL | Qt::Key_I);
  RetournerH1 = addTransform(Edition1, text::kRetournerH, TTransform::FlipHorizontal,
                             Qt::SHIFT | Qt::Key_H);
  RetournerV1 = addTransform(Edition1, text::kRetournerV, TTransform::FlipVertical,
                             Qt::SHIFT | Qt::Key_V);
  Decaler1 = Edition1->addMenu(QString::fromUtf8(text::kDecaler));
  DecalerGauche1 = addTransform(Decaler1, text::kDecalerGauche, TTransform::ShiftLeft,
                                Qt::CTRL | Qt::SHIFT | Qt::Key_Left);
  DecalerDroite1 = addTransform(Decaler1, text::kDecalerDroite, TTransform::ShiftRight,
                                Qt::CTRL | Qt::SHIFT | Qt::Key_Right);
  DecalerHaut1 = addTransform(Decaler1, text::kDecalerHaut, TTransform::ShiftUp,
                              Qt::CTRL | Qt::SHIFT | Qt::Key_Up);
  DecalerBas1 = addTransform(Decaler1, text::kDecalerBas, TTransform::ShiftDown,
                             Qt::CTRL | Qt::SHIFT | Qt::Key_Down);
  Edition1->addSeparator();
  SelectionnerCellules1 = add(Edition1, text::kSelectionnerCellules,
                              &TForm1::SelectionnerCellules1Click, {QKeySequence::SelectAll});
  Deselectionner1 = add(Edition1, text::kDeselectionner, &TForm1::Deselectionner1Click,
                        {QKeySequence(Qt::Key_Escape)});
  PoserPiece1 = add(Edition1, text::kPoserPiece, &TForm1::PoserPiece1Click,
                    {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
  InsererTexte1 = add(Edition1, text::kInsererTexte, &TForm1::InsererTexte1Click,
                      {QKeySequence(Qt::Key_T)});
  Edition1->addSeparator();
  Grilledescellules1 = add(Edition1, text::kGrilleDesCellules, &TForm1::Grilledescellules1Click);
  Grilledescellules1->setCheckable(true);
  // Not in a menu: the arrows move a floating piece, and only while there is one.
  const struct {
    Qt::Key key;
    int dx, dy;
  } moves[] = {{Qt::Key_Left, -1, 0}, {Qt::Key_Right, 1, 0}, {Qt::Key_Up, 0, -1}, {Qt::Key_Down, 0, 1}};
  for (const auto& move : moves) {
    for (const int step : {1, kCellWidth}) {
      auto* action = new QAction(this);
      action->setShortcut(step == 1 ? QKeySequence(move.key) : QKeySequence(Qt::SHIFT | move.key));
      connect(action, &QAction::triggered, this, [this, move, step] {
        if (floating_) {
          MoveFloatingTo({floating_->at.x + step * move.dx, floating_->at.y + step * move.dy});
        }
      });
      addAction(action);
      MovePiece.push_back(action);
    }
  }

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
  Affichage1->addSeparator();
  Comparer1 = add(Affichage1, text::kComparer, &TForm1::Comparer1Click);
  DifferenceSuivante1 = add(Affichage1, text::kDifferenceSuivante, nullptr, {QKeySequence(Qt::Key_F8)});
  connect(DifferenceSuivante1, &QAction::triggered, this, [this] { DifferenceClick(true); });
  DifferencePrecedente1 = add(Affichage1, text::kDifferencePrecedente, nullptr,
                              {QKeySequence(Qt::SHIFT | Qt::Key_F8)});
  connect(DifferencePrecedente1, &QAction::triggered, this, [this] { DifferenceClick(false); });
  ReprendreCellule1 = add(Affichage1, text::kReprendreCellule, &TForm1::ReprendreCellule1Click,
                          {QKeySequence(Qt::CTRL | Qt::Key_R)});
  ArreterComparaison1 =
      add(Affichage1, text::kArreterComparaison, &TForm1::ArreterComparaison1Click);

  Outils1 = MainMenu1->addMenu(QString::fromUtf8(text::kMenuOutils));
  Tools = new QActionGroup(this);
  const auto addTool = [this](const char* caption, TToolKind kind, Qt::Key key) {
    auto* action = new QAction(QString::fromUtf8(caption), Tools);
    action->setCheckable(true);
    // A key alone: Qt takes it from the key, upper or lower case alike.
    action->setShortcut(QKeySequence(key));
    connect(action, &QAction::triggered, this, [this, kind] { ToolChosen(kind); });
    Outils1->addAction(action);
    return action;
  };
  Crayon1 = addTool(text::kCrayon, TToolKind::Pencil, Qt::Key_B);
  Ligne1 = addTool(text::kLigne, TToolKind::Line, Qt::Key_L);
  Rectangle1 = addTool(text::kRectangle, TToolKind::Rectangle, Qt::Key_U);
  Remplissage1 = addTool(text::kRemplissage, TToolKind::Fill, Qt::Key_G);
  Outils1->addSeparator();
  Selection1 = addTool(text::kSelection, TToolKind::Select, Qt::Key_M);
  Crayon1->setChecked(true);
}

void TForm1::updateActions() {
  // Everything that works on a firmware needs one; once one is held it stays held.
  const bool held = Document.IsOpen();
  ExporterFirmware1->setEnabled(held);
  ImporterBmp1->setEnabled(held);
  SauverFirmware1->setEnabled(held);
  Enregistrer1->setEnabled(held);
  ModifierEditeur1->setEnabled(held);
  Annuler1->setEnabled(Document.CanUndo() || floating_);
  Retablir1->setEnabled(Document.CanRedo());
  const bool target = held && !floating_ && EditTarget();
  for (QAction* action : {Couper1, Copier1, Effacer1}) action->setEnabled(target);
  // The transforms work on a floating piece too.
  for (QAction* action : {Inverser1, RetournerH1, RetournerV1, DecalerGauche1, DecalerDroite1,
                          DecalerHaut1, DecalerBas1}) {
    action->setEnabled(held && (floating_ || EditTarget()));
  }
  Decaler1->setEnabled(held && (floating_ || EditTarget()));
  Coller1->setEnabled(held);
  SelectionnerCellules1->setEnabled(held && !floating_);
  Deselectionner1->setEnabled(selection_ || floating_ || toolGesture_);
  PoserPiece1->setEnabled(floating_.has_value());
  InsererTexte1->setEnabled(held);
  Comparer1->setEnabled(held);
  for (QAction* action : {DifferenceSuivante1, DifferencePrecedente1, ArreterComparaison1}) {
    action->setEnabled(other_ != nullptr);
  }
  ReprendreCellule1->setEnabled(other_ && target);
  for (QAction* action : MovePiece) action->setEnabled(floating_.has_value());
  ZoomAvant1->setEnabled(Image->Zoom() < std::min(kZooms.back(), LargestZoomThatFits()));
  ZoomArriere1->setEnabled(Image->Zoom() > kZooms.front());
}

void TForm1::updateStatus() {
  const QString path = FromCorePath(Document.FileName());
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
  if (other_) CompareCells(0, kStripCells - 1);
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
  if (other_) {
    const auto [low, high] = std::minmax_element(
        points.begin(), points.end(), [](TStripPoint a, TStripPoint b) { return a.x < b.x; });
    CompareCells(low->x / kCellWidth, high->x / kCellWidth);
  }
  updateStatus();
}

void TForm1::RegionChanged(TRegion region) {
  if (region.Empty()) return;
  if (other_) CompareCells(region.x / kCellWidth, region.Right() / kCellWidth);
  Image->ShowFrom(Image->FirstColumn());
  if (Overview->isVisible()) {
    std::vector<int> cells;
    for (int cell = region.x / kCellWidth; cell <= region.Right() / kCellWidth; ++cell) {
      cells.push_back(cell);
    }
    Overview->RefreshCells(cells);
  }
  updateActions();
  updateStatus();
}

void TForm1::ShowShape(const std::vector<TStripPoint>& points, TColor colour) {
  Image->SetShape(points, colour);
}

void TForm1::SelectRegion(std::optional<TRegion> region) {
  if (region) region = Intersection(*region, {0, 0, kStripWidth, kStripHeight});
  if (region && region->Empty()) region.reset();
  selection_ = region;
  Image->SetSelection(region);
  Overview->SetSelection(region);
  updateActions();
}

void TForm1::ToolChosen(TToolKind kind) {
  Guarded([&] {
    if (tool_) tool_->Cancel();
    toolGesture_ = false;
    tool_ = MakeTool(kind, *this);
    toolKind_ = kind;
    for (QAction* action : Tools->actions()) {
      if (action->isChecked() != (action == Tools->actions().at(static_cast<int>(kind)))) {
        action->setChecked(!action->isChecked());
      }
    }
  });
}

void TForm1::ViewPressed(TStripPoint point, Qt::MouseButton button,
                         Qt::KeyboardModifiers modifiers) {
  Guarded([&] {
    if (!Document.IsOpen()) return;
    if (floating_) {
      // The piece is dragged where it is held; a press elsewhere puts it down, and does nothing
      // else.
      const TRegion piece{floating_->at.x, floating_->at.y, floating_->piece.Width(),
                          floating_->piece.Height()};
      if (button == Qt::LeftButton && piece.Contains(point)) {
        grabbed_ = TStripPoint{point.x - floating_->at.x, point.y - floating_->at.y};
      } else {
        PutDownFloating();
      }
      return;
    }
    toolGesture_ = true;
    tool_->Press(point, button == Qt::LeftButton ? kBlack : kWhite, modifiers);
    updateActions();  // Escape gives the gesture up
  });
}

void TForm1::ViewDragged(TStripPoint point, Qt::KeyboardModifiers modifiers) {
  Guarded([&] {
    if (grabbed_) {
      MoveFloatingTo({point.x - grabbed_->x, point.y - grabbed_->y});
    } else if (toolGesture_) {
      tool_->Drag(point, modifiers);
    }
  });
}

void TForm1::ViewReleased() {
  Guarded([&] {
    grabbed_.reset();
    if (toolGesture_) {
      toolGesture_ = false;
      tool_->Release();
    }
    updateActions();
    updateStatus();
  });
}

void TForm1::OverviewChosen(int cell, bool pressed, Qt::KeyboardModifiers modifiers) {
  ShowColumn(kCellWidth * cell);
  if (toolKind_ != TToolKind::Select || !Document.IsOpen()) return;
  if (pressed) {
    // Shift extends from the cell clicked last, or else from the selection's first cell.
    if (!(modifiers & Qt::ShiftModifier) || !selection_) {
      overviewAnchor_ = cell;
    } else if (overviewAnchor_ < 0) {
      overviewAnchor_ = selection_->x / kCellWidth;
    }
  }
  if (overviewAnchor_ < 0) return;
  const int first = std::min(overviewAnchor_, cell), last = std::max(overviewAnchor_, cell);
  SelectRegion(TRegion{kCellWidth * first, 0, kCellWidth * (last - first + 1), kStripHeight});
}

std::optional<TRegion> TForm1::EditTarget() const {
  if (selection_) return selection_;
  if (const std::optional<TStripPoint> p = Image->HoveredPoint()) {
    return TRegion{p->x / kCellWidth * kCellWidth, 0, kCellWidth, kStripHeight};
  }
  return std::nullopt;
}

void TForm1::ShowNote(const std::string& text) { Status->ShowNote(QString::fromStdString(text)); }

void TForm1::EndGestures() {
  if (tool_) tool_->Cancel();
  toolGesture_ = false;
  grabbed_.reset();
}

void TForm1::Copier1Click() {
  Guarded([this] {
    const std::optional<TRegion> target = EditTarget();
    if (!Document.IsOpen() || !target || floating_) return;
    const TBitmap piece = Document.Piece(*target);
    QGuiApplication::clipboard()->setMimeData(PieceMimeData(piece));
    ShowNote(text::CopiedText(piece.Width(), piece.Height()));
  });
}

void TForm1::Couper1Click() {
  Guarded([this] {
    const std::optional<TRegion> target = EditTarget();
    if (!Document.IsOpen() || !target || floating_) return;
    EndGestures();
    Copier1Click();
    RegionChanged(Document.Transform(*target, TTransform::Clear));
  });
}

void TForm1::Effacer1Click() {
  Guarded([this] {
    const std::optional<TRegion> target = EditTarget();
    if (!Document.IsOpen() || !target || floating_) return;
    EndGestures();
    RegionChanged(Document.Transform(*target, TTransform::Clear));
  });
}

void TForm1::TransformClick(TTransform transform) {
  Guarded([&] {
    if (!Document.IsOpen()) return;
    EndGestures();
    if (floating_) {
      Transform(floating_->piece, WholeOf(floating_->piece), transform);
      Image->SetFloating(&floating_->piece, floating_->at);
      return;
    }
    if (const std::optional<TRegion> target = EditTarget()) {
      RegionChanged(Document.Transform(*target, transform));
    }
  });
}

void TForm1::Coller1Click() {
  Guarded([this] {
    if (!Document.IsOpen()) return;
    std::optional<TBitmap> piece = PieceFromMimeData(QGuiApplication::clipboard()->mimeData());
    if (!piece || piece->Empty()) {
      ShowNote(text::kNoPictureOnClipboard);
      return;
    }
    const TStripPoint at =
        selection_ ? TStripPoint{selection_->x, selection_->y} : TStripPoint{Image->FirstColumn(), 0};
    StartFloating(std::move(*piece), at, text::kPasted);
  });
}

void TForm1::StartFloating(TBitmap piece, TStripPoint at, const char* what) {
  if (floating_) PutDownFloating();
  EndGestures();
  // The piece takes the selection's place, and is selected once put down.
  SelectRegion(std::nullopt);
  const int width = piece.Width(), height = piece.Height();
  floating_ = TFloating{std::move(piece), at};
  Image->SetFloating(&floating_->piece, at);
  MoveFloatingTo(at);
  Status->ShowNote(QString::fromStdString(text::FloatingText(what, width, height)), 0);
  updateActions();
}

void TForm1::MoveFloatingTo(TStripPoint at) {
  if (!floating_) return;
  // At least one of its pixels stays on the strip.
  const int width = floating_->piece.Width(), height = floating_->piece.Height();
  at = {std::clamp(at.x, 1 - width, kStripWidth - 1), std::clamp(at.y, 1 - height, kStripHeight - 1)};
  floating_->at = at;
  Image->MoveFloating(at);
  if (!grabbed_) KeepInView({at.x, at.y, std::min(width, Image->ColumnsShown()), height});
}

void TForm1::KeepInView(const TRegion& r) {
  const int first = Image->FirstColumn(), shown = Image->ColumnsShown();
  if (r.x < first) {
    ShowColumn(r.x);
  } else if (r.x + r.width > first + shown) {
    ShowColumn(r.x + r.width - shown);
  }
}

void TForm1::PutDownFloating() {
  if (!floating_) return;
  const TFloating floating = std::move(*floating_);
  DropFloating();
  RegionChanged(Document.Put(floating.piece, floating.at));
  SelectRegion(TRegion{floating.at.x, floating.at.y, floating.piece.Width(), floating.piece.Height()});
}

void TForm1::DropFloating() {
  floating_.reset();
  grabbed_.reset();
  Image->SetFloating(nullptr, {});
  Status->ShowNote(QString());
  updateActions();
}

void TForm1::PoserPiece1Click() {
  Guarded([this] { PutDownFloating(); });
}

void TForm1::InsererTexte1Click() {
  Guarded([this] {
    if (!Document.IsOpen()) return;
    // Where it goes is where the mouse is now, before the dialog takes it.
    // A text is as high as the strip: it goes in at row 0.
    TStripPoint at{Image->FirstColumn(), 0};
    if (selection_) {
      at = {selection_->x, 0};
    } else if (const std::optional<TStripPoint> p = Image->HoveredPoint()) {
      at = {p->x / kCellWidth * kCellWidth, 0};
    }
    if (!ui_.AskText(text_, Image->Zoom(), this)) return;
    TBitmap piece = RenderText(text_);
    if (piece.Empty()) return;
    if (text_.letterPerCell) at.x = at.x / kCellWidth * kCellWidth;
    StartFloating(std::move(piece), at, text::kTextPiece);
  });
}

void TForm1::SelectionnerCellules1Click() {
  if (!Document.IsOpen() || floating_) return;
  const int first = Image->FirstColumn() / kCellWidth;
  const int last = (Image->FirstColumn() + Image->ColumnsShown() - 1) / kCellWidth;
  SelectRegion(TRegion{kCellWidth * first, 0, kCellWidth * (last - first + 1), kStripHeight});
}

void TForm1::Deselectionner1Click() {
  if (floating_) {
    DropFloating();
    return;
  }
  EndGestures();
  SelectRegion(std::nullopt);
  updateActions();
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

void TForm1::CompareCells(int first, int last) {
  if (!other_) return;
  for (int cell = std::max(first, 0); cell <= std::min(last, kStripCells - 1); ++cell) {
    const TCellChange change = CompareCell(other_->StripBitmap(), Document.StripBitmap(), cell);
    differs_[static_cast<std::size_t>(cell)] = change.set + change.cleared > 0;
  }
  const auto cells = static_cast<std::size_t>(std::count(differs_.begin(), differs_.end(), true));
  Status->ShowComparison(QString::fromStdString(text::ComparisonText(cells, otherLines_)));
}

void TForm1::EndComparison() {
  if (!other_) return;
  Image->SetComparison(nullptr);
  Overview->SetComparison(nullptr);
  other_.reset();
  differs_.clear();
  Status->ShowComparison(QString());
  updateActions();
}

void TForm1::ArreterComparaison1Click() { EndComparison(); }

void TForm1::DifferenceClick(bool forward) {
  if (!other_) return;
  // From the cell it went to last, while the view shows it as it left it: the view cannot bring
  // the last cells to its left edge.
  const int from = Image->FirstColumn() == differenceShown_ ? differenceCell_
                                                              : Image->FirstColumn() / kCellWidth;
  for (int step = 1; step <= kStripCells; ++step) {
    const int cell = ((forward ? from + step : from - step) % kStripCells + kStripCells) % kStripCells;
    if (differs_[static_cast<std::size_t>(cell)]) {
      ShowColumn(kCellWidth * cell);
      differenceCell_ = cell;
      differenceShown_ = Image->FirstColumn();
      return;
    }
  }
  ShowNote(text::kNoDifference);
}

void TForm1::ReprendreCellule1Click() {
  Guarded([this] {
    const std::optional<TRegion> target = EditTarget();
    if (!other_ || !target || floating_) return;
    EndGestures();
    RegionChanged(Document.Put(other_->Piece(*target), {target->x, target->y}));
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
    // A floating piece is the last thing done: it goes first.
    EndGestures();
    if (floating_) {
      DropFloating();
      return;
    }
    Document.Undo();
    StripReplaced();
  });
}

void TForm1::Retablir1Click() {
  Guarded([this] {
    EndGestures();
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
    Edit->Stop();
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
