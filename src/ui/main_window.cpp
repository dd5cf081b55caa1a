#include "main_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>
#include <initializer_list>

#include "widgets/button_colours.h"
#include "window_texts.h"

namespace vk {
namespace {

constexpr int kLeft = 278;
constexpr int kTop = 215;

// The one local file a drag carries; empty for anything else.
QString DraggedFile(const QMimeData* data) {
  if (data == nullptr || !data->hasUrls() || data->urls().size() != 1) return {};
  const QUrl url = data->urls().front();
  return url.isLocalFile() ? url.toLocalFile() : QString();
}

}  // namespace

struct TForm1::TControllers {
  // Each given the models and widgets it works on, and nothing else.
  TControllers(TWorkspace& w, TForm1& window, TFormUi& ui)
      : views(w, *window.Image, *window.ScrollBar1, *window.Overview, window.OverviewPane,
              window.Preview, *window.Status, window.ToolBar1, window, ui),
        versions(w, *window.Image, views, *window.Status, window.OpenDialog1, ui, window),
        files(w, views, *window.Status, window.OpenDialog1, window.SaveDialog1, versions, ui,
              window),
        edits(w, *window.Image, *window.Overview, views, *window.Status, ui, window),
        comparing(w, *window.Image, *window.Overview, views, *window.Status, window.OpenDialog1, ui,
                  window),
        editor(w, *window.Status, ui, window),
        tools(w, *window.Image, *window.Overview, views, *window.Status, ui, window),
        fonts(w, *window.Image, *window.Status, ui, window) {}

  TViewController views;
  TVersionController versions;
  TFileController files;
  TEditController edits;
  TCompareController comparing;
  TEditorController editor;
  TToolController tools;
  TFontController fonts;
};

TForm1::TForm1(TFormUi& ui, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint),
      workspace_(std::make_unique<TWorkspace>()),
      Image(new TStripView(workspace_->Document())),
      ScrollBar1(new TScrollBar(Qt::Horizontal)),
      Overview(new TCellOverview(workspace_->Document())),
      Status(new TStatusLine(*workspace_, this)),
      OverviewPane([this] { return MakeOverviewPane(); }),
      Preview([this] { return MakePreview(); }),
      ToolBar1([this] { return MakeToolBar(); }) {
  setWindowTitle(QString::fromUtf8(text::kCaption));

  // The client area: the view, a pixel narrower than the scroll bar under it, then the overview
  // when it is asked for. The view takes the room the window gives.
  auto* client = new QWidget(this);
  auto* column = column_ = new QVBoxLayout(client);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto* viewRow = new QHBoxLayout();
  viewRow->setContentsMargins(0, 0, 0, 0);
  viewRow->setSpacing(0);
  Image->resize(kViewWidth, kViewHeight);
  viewRow->addWidget(Image);
  viewRow->addSpacing(kClientWidth - kViewWidth);
  column->addLayout(viewRow, 1);
  ScrollBar1->setFixedHeight(kScrollBarHeight);
  ScrollBar1->setRange(0, kLastPosition);
  ScrollBar1->setSingleStep(1);
  ScrollBar1->setPageStep(1);
  ScrollBar1->setFocusPolicy(Qt::StrongFocus);
  // A click on the strip, in the view or the overview, gives the keyboard back to the strip from
  // the preview's entry: the window's keys (Ctrl+Z, the tools' letters, the arrows) act on it, and
  // the arrows scroll as they did at start.
  for (QWidget* strip : {static_cast<QWidget*>(Image), static_cast<QWidget*>(Overview)}) {
    strip->setFocusPolicy(Qt::ClickFocus);
    strip->setFocusProxy(ScrollBar1);
  }
  column->addWidget(ScrollBar1);
  // The overview waits, hidden, for its pane.
  Overview->setParent(client);
  Overview->hide();
  setCentralWidget(client);
  setStatusBar(Status);
  // No menu of Qt's on the window's bars.
  setContextMenuPolicy(Qt::NoContextMenu);
  ScrollBar1->setFocus();

  controllers_ = std::make_unique<TControllers>(*workspace_, *this, ui);
  createMenus();
  setAcceptDrops(true);
  move(kLeft, kTop);

  FormCreate();
  // The described window, with the status bar under it: the size and place the parts give back.
  resize(sizeHint());
  // Once more after the layouts took that width: the least height they keep follows the menu
  // bar's, which follows the width (on Windows the least height at Qt's first width is larger).
  layout()->activate();
  resize(sizeHint());
  controllers_->views.StartFit();
}

TForm1::~TForm1() {
  // The controllers go first, while the widgets they act on are there; then the widgets, which
  // listen to the workspace; the workspace last.
  controllers_.reset();
  delete takeCentralWidget();
  delete Status;
}

TWindowParts TForm1::Parts() {
  TControllers& c = *controllers_;
  FillMenus();
  return {*workspace_,
          *Image,
          *ScrollBar1,
          *Overview,
          OverviewPane.Get(),
          Preview.Get(),
          *Status,
          ToolBar1.Get(),
          OpenDialog1,
          SaveDialog1,
          c.files,
          c.versions,
          c.edits,
          c.views,
          c.comparing,
          c.editor,
          c.tools,
          c.fonts,
          *Fichier1,
          *Edition1,
          *Affichage1,
          *Outils1,
          *N1,
          *N2};
}

void TForm1::createMenus() {
  QMenuBar* bar = menuBar();
  // The menu stays inside the window, where the layout expects it.
  bar->setNativeMenuBar(false);
  Fichier1 = bar->addMenu(QString::fromUtf8(text::kMenuFichier));
  Edition1 = bar->addMenu(QString::fromUtf8(text::kMenuEdition));
  Affichage1 = bar->addMenu(QString::fromUtf8(text::kMenuAffichage));
  Outils1 = bar->addMenu(QString::fromUtf8(text::kMenuOutils));
  // Their items once the window is painted: the keys act through the window meanwhile.
  Image->installEventFilter(this);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Image && event->type() == QEvent::Paint) {
    Image->removeEventFilter(this);
    QTimer::singleShot(0, this, [this] { FillMenus(); });
  }
  return QMainWindow::eventFilter(watched, event);
}

void TForm1::FillMenus() {
  if (N1 != nullptr) return;
  TControllers& c = *controllers_;
  const auto fill = [](QMenu* menu, std::initializer_list<QAction*> actions) {
    for (QAction* action : actions) {
      if (action == nullptr) {
        menu->addSeparator();
      } else {
        menu->addAction(action);
      }
    }
  };

  const TFileController& f = c.files;
  Fichier1->addActions({f.Ouvrirfirmware1, f.ExporterFirmware1});
  N1 = Fichier1->addSeparator();
  Fichier1->addActions({f.ImporterBmp1, f.SauverFirmware1});
  // Beyond the described items.
  N2 = Fichier1->addSeparator();
  const TFontController& fonts = c.fonts;
  fill(Fichier1, {c.editor.ModifierEditeur1, f.Enregistrer1, f.ChercherBande, c.versions.Reporter,
                  nullptr, f.OuvrirTable, f.EnregistrerTable, fonts.ExporterPolice,
                  fonts.ImporterPolice, fonts.RemplirPolice, nullptr, f.Quitter1});

  const TEditController& e = c.edits;
  fill(Edition1,
       {e.Annuler1, e.Retablir1, nullptr, e.Couper1, e.Copier1, e.Coller1, e.CollageTransparent,
        e.Effacer1, nullptr, e.Inverser1, e.RetournerH1, e.RetournerV1});
  Edition1->addMenu(e.Decaler1);
  fill(Edition1, {nullptr, e.SelectionnerCellules1, e.Deselectionner1, e.PoserPiece1,
                  e.InsererTexte1, fonts.CaractereCellule, nullptr, c.views.Grilledescellules1});

  const TViewController& v = c.views;
  const TCompareController& cmp = c.comparing;
  fill(Affichage1, {v.ZoomAvant1,
                    v.ZoomArriere1,
                    v.TailleNormale1,
                    nullptr,
                    v.Apercudescellules1,
                    v.CaracteresDesCellules,
                    v.ApercuDuTexte,
                    v.GrilleDesPoints,
                    v.BarreDOutils,
                    nullptr,
                    v.Allerlacellule1,
                    v.CellulePrecedente1,
                    v.CelluleSuivante1,
                    v.PagePrecedente1,
                    v.PageSuivante1,
                    nullptr,
                    cmp.Comparer1,
                    cmp.DifferenceSuivante1,
                    cmp.DifferencePrecedente1,
                    cmp.ReprendreCellule1,
                    cmp.ArreterComparaison1});

  for (const TToolRow& row : ToolTable()) {
    if (row.apart) Outils1->addSeparator();
    Outils1->addAction(c.tools.Action(row.kind));
  }
}

TOverviewPane* TForm1::MakeOverviewPane() {
  auto* pane = new TOverviewPane(*Overview);
  pane->hide();
  // Last, under the text preview.
  column_->addWidget(pane);
  return pane;
}

TTextPreview* TForm1::MakePreview() {
  auto* preview = new TTextPreview(workspace_->Document(), workspace_->Characters());
  preview->hide();
  // Under the scroll bar, above the overview.
  column_->insertWidget(column_->indexOf(ScrollBar1) + 1, preview);
  return preview;
}

QToolBar* TForm1::MakeToolBar() {
  auto* bar = new QToolBar(QString::fromUtf8(text::kToolBarTitle), this);
  bar->hide();
  bar->setMovable(false);
  bar->setFloatable(false);
  // Its own menu item shows it.
  bar->toggleViewAction()->setVisible(false);
  for (const TToolRow& row : ToolTable()) {
    if (row.apart) bar->addSeparator();
    bar->addAction(controllers_->tools.Action(row.kind));
  }
  bar->addSeparator();
  bar->addWidget(new TButtonColours(bar));
  addToolBar(Qt::TopToolBarArea, bar);
  return bar;
}

void TForm1::FormCreate() {
  Status->ShowPlace(QString::fromUtf8(text::kStartHint));
  Status->ShowZoom(Image->PixelWidth());
  ScrollBar1Change();
}

void TForm1::ScrollBar1Change() { controllers_->views.ShowFromScrollBar(); }

void TForm1::Ouvrirfirmware1Click() {
  controllers_->files.Guarded([this] { controllers_->files.Open(); });
}

void TForm1::ExporterFirmware1Click() {
  controllers_->files.Guarded([this] { controllers_->files.ExportPicture(); });
}

void TForm1::ImporterBmp1Click() {
  controllers_->files.Guarded([this] { controllers_->files.ImportPicture(); });
}

void TForm1::SauverFirmware1Click() {
  controllers_->files.Guarded([this] { controllers_->files.SaveAs(); });
}

void TForm1::OpenGivenFirmware(const QString& path) { controllers_->files.OpenGiven(path); }

void TForm1::closeEvent(QCloseEvent* event) {
  bool mayClose = false;
  controllers_->files.Guarded([&] { mayClose = controllers_->files.MayClose(); });
  if (mayClose) {
    controllers_->editor.Stop();
    event->accept();
  } else {
    event->ignore();
  }
}

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
  if (controllers_->files.TakesDrop(DraggedFile(event->mimeData()))) event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event) {
  const QString path = DraggedFile(event->mimeData());
  if (!controllers_->files.TakesDrop(path)) return;
  event->acceptProposedAction();
  // The drop is answered first: the program the file came from waits for the answer while a
  // box of ours is open.
  QTimer::singleShot(0, this, [this, path] { controllers_->files.Dropped(path); });
}

}  // namespace vk
