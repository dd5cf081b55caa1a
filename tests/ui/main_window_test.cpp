// The window as the user meets it: layout, menu, the view and its scroll bar, the error box text.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QSet>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QWheelEvent>
#include <algorithm>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/errors.h"
#include "clipboard.h"
#include "demo_firmware.h"
#include "window_fit.h"
#include "window_fixture.h"

namespace vk::test {
namespace {

// Drives the window through its menu actions and through made-up key, wheel and mouse events, then
// reads the outcome from the widgets, the document, the status fields and the error texts
// collected by the fake user interface. Tests built on the fixture get a ready window with its
// parts; the start test builds its own form, because it looks at the moments before the menus are
// filled. Tests that need a firmware open the demo file first through the Open action. Pictures
// are compared with ones worked out separately from the same file. Where a result depends on
// layout or painting, pending events are processed before it is read.
bool IsWhite(const QImage& image) {
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      // The mask drops the alpha byte, so only the three colour bytes count. An image without
      // pixels also passes, since neither loop then runs.
      if ((image.pixel(x, y) & 0xFFFFFFu) != 0xFFFFFFu) return false;
    }
  }
  return true;
}

TEST_F(WindowTest, StartsWhiteWithOnlyOpenAvailable) {
  EXPECT_TRUE(IsWhite(Shown()));
  // The display picture has its full size before any file is open: 160 columns and 16 rows, each
  // enlarged five times.
  EXPECT_EQ(view.Picture().size(), QSize(800, 80));
  EXPECT_TRUE(files.Ouvrirfirmware1->isEnabled());
  EXPECT_FALSE(files.ExporterFirmware1->isEnabled());
  EXPECT_FALSE(files.ImporterBmp1->isEnabled());
  EXPECT_FALSE(files.SauverFirmware1->isEnabled());
  EXPECT_FALSE(document.IsOpen());
  // Without a firmware the document still holds a strip of the full size, equal to a newly made
  // bitmap, rather than an empty one.
  EXPECT_EQ(document.StripBitmap(), TBitmap(kStripWidth, kStripHeight));
  EXPECT_EQ(scrollBar.value(), 0);
}

// Along one axis of a screen: a window that fits where it stands stays there; one that would
// run past the end comes back as far as it must, never before the screen's start.
TEST(KeptOnScreen, AsFarBackAsTheScreenAsks) {
  // Each row gives a window's start and length, the screen as a half-open range from first to end,
  // and the expected start. A window from 278 of length 801 ends at 1079, which fits in 1280 but
  // not in 910, so it comes back to 910 - 801 = 109. On 700 points that sum gives -101, and the
  // screen's start wins. On the second screen 2700 comes back to 3200 - 801 = 2399, and the lower
  // limit is 1920, not 0.
  const struct {
    int place, length, first, end, kept;
  } cases[] = {
      {278, 801, 0, 1280, 278},   // 100 % on 1280 points: where it is
      {278, 801, 0, 910, 109},    // 150 % on a 1366 x 768 laptop: 910 points wide
      {278, 801, 0, 853, 52},     // 150 % on 1280 x 800
      {278, 801, 0, 700, 0},      // wider than the screen: its start in sight
      {2198, 801, 1920, 3200, 2198},  // a second screen to the right
      {2700, 801, 1920, 3200, 2399},
      {-40, 300, 0, 1280, 0},     // before the screen's start
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.place) + " in [" + std::to_string(c.first) + ", " +
                 std::to_string(c.end) + ")");
    EXPECT_EQ(KeptOnScreen(c.place, c.length, c.first, c.end), c.kept);
  }
}

// The window starts as described, with the status bar under the client area; it can be
// resized and maximised.
TEST_F(WindowTest, CaptionPlaceAndLayout) {
  EXPECT_EQ(form.windowTitle(), QString::fromUtf8("Vornakelpid... par Vusk"));
  EXPECT_EQ(form.pos(), QPoint(278, 215));

  // The client area sits right under the menu bar, the status bar right under it.
  QWidget* client = form.centralWidget();
  // The 96 rows are the view's 80 and the scroll bar's 16. The bar is one pixel wider than the
  // view, and the client area takes the wider of the two.
  EXPECT_EQ(client->size(), QSize(801, 96));
  // QRect::bottom() is the last row inside the rectangle, so the first row under it is one more.
  // The same holds for the status bar and for the total height below.
  EXPECT_EQ(client->y(), form.menuBar()->geometry().bottom() + 1);
  EXPECT_EQ(form.size().width(), 801);
  EXPECT_EQ(form.statusBar()->y(), client->geometry().bottom() + 1);
  EXPECT_EQ(form.size().height(), client->geometry().bottom() + 1 + form.statusBar()->height());
  EXPECT_EQ(view.parentWidget(), client);
  EXPECT_EQ(view.geometry(), QRect(0, 0, 800, 80));
  EXPECT_EQ(scrollBar.parentWidget(), client);
  EXPECT_EQ(scrollBar.geometry(), QRect(0, 80, 801, 16));
  EXPECT_FALSE(overview.isVisible());

  // A close box and a maximise box; closing this window ends the program.
  const Qt::WindowFlags flags = form.windowFlags();
  EXPECT_EQ(form.windowType(), Qt::Window);
  EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
  // With this hint Qt drops its default set of title bar buttons, and each one wanted has to be
  // named by its own flag. That is how the minimise button can be missing while the other two are
  // there.
  EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
  EXPECT_TRUE(flags.testFlag(Qt::WindowMaximizeButtonHint));
  EXPECT_TRUE(form.testAttribute(Qt::WA_QuitOnClose));
  // A window of fixed size has equal minimum and maximum sizes, so a difference means that it can
  // be resized.
  EXPECT_NE(form.minimumSize(), form.maximumSize());
}

// The window makes at start only what its first paint shows: the menus take their items once it
// is painted, and the parts hidden at start are made when first shown. The keys act from the
// first moment, and the window has its size without those parts.
TEST(WindowStart, KeysActBeforeTheMenusTakeTheirItems) {
  // Declared before the form that receives it, so it is destroyed after the form.
  FakeUi ui;
  TForm1 form(ui);
  form.show();
  QMenu* fichier = form.menuBar()->actions().front()->menu();
  ASSERT_NE(fichier, nullptr);
  // The menu itself already exists at this point; only its items are missing. This must be read
  // before any events are processed, since these are what fill it.
  EXPECT_TRUE(fichier->actions().isEmpty());
  EXPECT_EQ(form.centralWidget()->size(), QSize(801, 96));
  EXPECT_EQ(form.width(), 801);

  QApplication::setActiveWindow(&form);
  // Both keys go in while the menu is still empty, so their shortcuts cannot depend on the menu's
  // items having been added. The effects are read only at the end: the line tool chosen, and the
  // zoom one step up from five to six.
  QTest::keyClick(form.focusWidget(), Qt::Key_L);
  QTest::keyClick(form.focusWidget(), Qt::Key_Plus, Qt::ControlModifier);
  // The view's first paint, then the menus' items, without anything asked of the window.
  for (int i = 0; i < 100 && fichier->actions().isEmpty(); ++i) {
    // One call returns when nothing is left to handle or after about 10 ms, hence the repeated
    // calls. The limit of 100 rounds turns a menu that is never filled into a failed check instead
    // of an endless wait.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  EXPECT_FALSE(fichier->actions().isEmpty());

  // The parts are asked for only after the menu has filled by itself; asked earlier, the request
  // could have been what filled it.
  const TWindowParts parts = form.Parts();
  EXPECT_EQ(parts.tools.Kind(), TToolKind::Line);
  EXPECT_EQ(parts.view.Zoom(), 6);
  EXPECT_EQ(fichier->actions().front(), parts.files.Ouvrirfirmware1);
}

TEST_F(WindowTest, MenuFichierWithAccessLettersAndNoShortcut) {
  const QList<QAction*> top = form.menuBar()->actions();
  ASSERT_EQ(top.size(), 4);
  EXPECT_EQ(top[3]->text(), QString::fromUtf8("&Outils"));
  EXPECT_EQ(top[3]->menu(), &parts.outils);
  EXPECT_EQ(top[0]->text(), QString::fromUtf8("&Fichier"));
  EXPECT_EQ(top[0]->menu(), &parts.fichier);
  EXPECT_EQ(top[1]->text(), QString::fromUtf8("É&dition"));
  EXPECT_EQ(top[1]->menu(), &parts.edition);
  EXPECT_EQ(top[2]->text(), QString::fromUtf8("&Affichage"));
  EXPECT_EQ(top[2]->menu(), &parts.affichage);

  // The described items without shortcut keys, then a separator and the added items.
  const QList<QAction*> items = parts.fichier.actions();
  // Three lists run in parallel with the menu, one entry per item. A null pointer here marks a
  // separator that has no name to compare; its place is still checked through its empty text. The
  // separators n1 and n2 do have names, so they are compared by identity too.
  const std::vector<QAction*> named = {files.Ouvrirfirmware1,
                                       files.ExporterFirmware1,
                                       &parts.n1,
                                       files.ImporterBmp1,
                                       files.SauverFirmware1,
                                       &parts.n2,
                                       editor.ModifierEditeur1,
                                       files.Enregistrer1,
                                       files.ChercherBande,
                                       parts.versions.Reporter,
                                       nullptr,
                                       files.OuvrirTable,
                                       files.EnregistrerTable,
                                       fonts.ExporterPolice,
                                       fonts.ImporterPolice,
                                       fonts.RemplirPolice,
                                       nullptr,
                                       files.Quitter1};
  const std::vector<const char*> texts = {"&Ouvrir Firmware",
                                          "&Exporter en Bmp",
                                          "",
                                          "&Importer Bmp",
                                          "&Sauver Firmware",
                                          "",
                                          "&Modifier dans un éditeur d'images",
                                          "E&nregistrer",
                                          "Chercher la &bande…",
                                          "&Reporter les modifications d'un autre firmware…",
                                          "",
                                          "Ouvrir une &table de caractères…",
                                          "Enre&gistrer la table de caractères…",
                                          "Exporter une &police…",
                                          "Importer une po&lice…",
                                          "Remplir depuis une police du s&ystème…",
                                          "",
                                          "&Quitter"};
  // An empty list demands that the item has no shortcut at all. Of the 18 entries only three hold
  // a key: index 6 with Ctrl+E, index 7 with Ctrl+S and index 17 with Ctrl+Q.
  const std::vector<QList<QKeySequence>> keys = {{},
                                                 {},
                                                 {},
                                                 {},
                                                 {},
                                                 {},
                                                 {QKeySequence(Qt::CTRL | Qt::Key_E)},
                                                 {QKeySequence(Qt::CTRL | Qt::Key_S)},
                                                 {},
                                                 {},
                                                 {},
                                                 {},
                                                 {},
                                                 {},
                                                 {},
                                                 {},
                                                 {},
                                                 {QKeySequence(Qt::CTRL | Qt::Key_Q)}};
  // Stops the test before the loop indexes the lists. Only the first list is measured, so an item
  // added to the menu needs an entry in all three, or the loop would read past the end of the
  // others.
  ASSERT_EQ(static_cast<std::size_t>(items.size()), named.size());
  for (int i = 0; i < items.size(); ++i) {
    SCOPED_TRACE(i);
    const auto k = static_cast<std::size_t>(i);
    if (named[k] != nullptr) {
      EXPECT_EQ(items[i], named[k]);
    }
    // An empty text is the mark of a separator, so both directions are checked: no separator where
    // a text is expected, and no item without text.
    EXPECT_EQ(items[i]->isSeparator(), texts[k][0] == '\0');
    EXPECT_EQ(items[i]->text(), QString::fromUtf8(texts[k]));
    EXPECT_EQ(items[i]->shortcuts(), keys[k]);
  }
  EXPECT_FALSE(files.Enregistrer1->isEnabled());
  EXPECT_FALSE(files.ChercherBande->isEnabled());
  EXPECT_TRUE(files.Quitter1->isEnabled());
}

TEST_F(WindowTest, MenuEditionWithItsShortcutsAndAGridOffAtStart) {
  const QList<QAction*> items = parts.edition.actions();
  // Turns key combinations into the list that QAction::shortcuts() returns. The order counts in
  // the comparison: redo must have Ctrl+Y first and Ctrl+Shift+Z second.
  const auto keys = [](std::initializer_list<QKeyCombination> list) {
    QList<QKeySequence> sequences;
    for (QKeyCombination k : list) sequences << QKeySequence(k);
    return sequences;
  };
  const struct {
    QAction* action;  // nullptr for a separator
    const char* text;
    QList<QKeySequence> keys;
  } expected[] = {
      {edits.Annuler1, "&Annuler", keys({Qt::CTRL | Qt::Key_Z})},
      {edits.Retablir1, "&Rétablir",
       keys({Qt::CTRL | Qt::Key_Y, Qt::CTRL | Qt::SHIFT | Qt::Key_Z})},
      {nullptr, "", {}},
      {edits.Couper1, "Cou&per", keys({Qt::CTRL | Qt::Key_X})},
      {edits.Copier1, "&Copier", keys({Qt::CTRL | Qt::Key_C})},
      {edits.Coller1, "Co&ller", keys({Qt::CTRL | Qt::Key_V})},
      {edits.CollageTransparent, "Collage tran&sparent", {}},
      {edits.Effacer1, "&Effacer", keys({QKeyCombination(Qt::Key_Delete)})},
      {nullptr, "", {}},
      {edits.Inverser1, "&Inverser", keys({Qt::CTRL | Qt::Key_I})},
      {edits.RetournerH1, "Retourner &horizontalement", keys({Qt::SHIFT | Qt::Key_H})},
      {edits.RetournerV1, "Retourner &verticalement", keys({Qt::SHIFT | Qt::Key_V})},
      {edits.Decaler1->menuAction(), "&Décaler", {}},
      {nullptr, "", {}},
      {edits.SelectionnerCellules1, "Sélectionner les cellules a&ffichées",
       keys({Qt::CTRL | Qt::Key_A})},
      {edits.Deselectionner1, "Désélectio&nner", keys({QKeyCombination(Qt::Key_Escape)})},
      {edits.PoserPiece1, "P&oser la pièce",
       keys({QKeyCombination(Qt::Key_Return), QKeyCombination(Qt::Key_Enter)})},
      {edits.InsererTexte1, "Insérer du &texte…", keys({QKeyCombination(Qt::Key_T)})},
      {fonts.CaractereCellule, "Caractère de la cell&ule…", keys({QKeyCombination(Qt::Key_F2)})},
      {nullptr, "", {}},
      {views.Grilledescellules1, "&Grille des cellules", {}},
  };
  ASSERT_EQ(static_cast<std::size_t>(items.size()), std::size(expected));
  // Three items are left out of the check that nothing is enabled before an open: the grid, the
  // shift submenu and the transparent paste switch. For these the loop accepts either state.
  // Separators leave the loop early, having no action to compare.
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    const auto& e = expected[i];
    const QAction* item = items[static_cast<int>(i)];
    SCOPED_TRACE(e.text);
    EXPECT_EQ(item->isSeparator(), e.action == nullptr);
    if (e.action == nullptr) continue;
    EXPECT_EQ(item, e.action);
    EXPECT_EQ(item->text(), QString::fromUtf8(e.text));
    EXPECT_EQ(item->shortcuts(), e.keys);
    // Before an open nothing can be edited.
    EXPECT_FALSE(item->isEnabled() && e.action != views.Grilledescellules1 &&
                 e.action != edits.Decaler1->menuAction() && e.action != edits.CollageTransparent);
  }
  const QList<QAction*> shifts = edits.Decaler1->actions();
  ASSERT_EQ(shifts.size(), 4);
  // The arrows and the texts are matched by index with the submenu's items, in the order left,
  // right, up, down. The first item, for example, must answer to Ctrl+Shift+Left.
  const Qt::Key arrows[] = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down};
  const char* shiftTexts[] = {"À &gauche", "À &droite", "Vers le &haut", "Vers le &bas"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(shifts[i]->text(), QString::fromUtf8(shiftTexts[i]));
    EXPECT_EQ(shifts[i]->shortcuts(), keys({Qt::CTRL | Qt::SHIFT | arrows[i]}));
  }
  EXPECT_TRUE(views.Grilledescellules1->isCheckable());
  EXPECT_FALSE(views.Grilledescellules1->isChecked());
}

TEST_F(WindowTest, MenuOutilsWithOneKeyEachAndThePencilChecked) {
  const QList<QAction*> items = parts.outils.actions();
  // The row with a null action stands for the separator. Its key and kind only fill the places and
  // are never read, because both loops skip that row first.
  const struct {
    QAction* action;
    const char* text;
    Qt::Key key;
    TToolKind kind;
  } expected[] = {
      {tools.Action(TToolKind::Pencil), "&Crayon", Qt::Key_B, TToolKind::Pencil},
      {tools.Action(TToolKind::Line), "&Ligne", Qt::Key_L, TToolKind::Line},
      {tools.Action(TToolKind::Rectangle), "&Rectangle", Qt::Key_U, TToolKind::Rectangle},
      {tools.Action(TToolKind::Fill), "Re&mplissage", Qt::Key_G, TToolKind::Fill},
      {nullptr, "", Qt::Key_unknown, TToolKind::Pencil},
      {tools.Action(TToolKind::Select), "&Sélection", Qt::Key_M, TToolKind::Select},
  };
  ASSERT_EQ(static_cast<std::size_t>(items.size()), std::size(expected));
  EXPECT_EQ(tools.Kind(), TToolKind::Pencil);
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    const auto& e = expected[i];
    SCOPED_TRACE(e.text);
    if (e.action == nullptr) {
      EXPECT_TRUE(items[static_cast<int>(i)]->isSeparator());
      continue;
    }
    EXPECT_EQ(items[static_cast<int>(i)], e.action);
    EXPECT_EQ(e.action->text(), QString::fromUtf8(e.text));
    EXPECT_EQ(e.action->shortcuts(), QList<QKeySequence>{QKeySequence(e.key)});
    EXPECT_EQ(e.action->isChecked(), e.kind == TToolKind::Pencil);
  }
  // The key chooses the tool, and only one is checked.
  QApplication::setActiveWindow(&form);
  for (const auto& e : expected) {
    if (e.action == nullptr) continue;
    SCOPED_TRACE(e.text);
    // The key is sent to the scroll bar, not to a menu, so it has to take effect as a shortcut of
    // the window. The first row presses B while the pencil is already chosen, which also shows
    // that choosing the current tool again does not uncheck it.
    QTest::keyClick(&scrollBar, e.key);
    EXPECT_EQ(tools.Kind(), e.kind);
    for (const auto& other : expected) {
      if (other.action == nullptr) continue;
      // Going through all the tools after each key catches a former tool left checked, which a
      // look at the chosen one alone would miss.
      EXPECT_EQ(other.action->isChecked(), other.action == e.action);
    }
  }
}

// Alt and a letter open each menu, and a letter chooses each item, on any keyboard: a letter
// without accent, once in its menu. "Fichier" keeps F and its four first items O, E, I, S.
TEST_F(WindowTest, EveryMenuAndItemHasALetterEveryKeyboardTypes) {
  // Gives the character after the ampersand in upper case: "E&nregistrer" gives N. Without an
  // ampersand, or with one at the very end, it gives a null character, which then fails the test
  // for A to Z.
  const auto letterOf = [](const QString& text) -> QChar {
    const qsizetype at = text.indexOf(u'&');
    return at >= 0 && at + 1 < text.size() ? text[at + 1].toUpper() : QChar();
  };
  // A lambda has no name to call itself by, so it is handed to itself as the last argument. The
  // return type is written out because the recursive call comes before the compiler could deduce
  // it.
  const auto check = [&](const QList<QAction*>& items, const QString& where, auto& self) -> void {
    // A new set for each call keeps the rule within one menu: E may serve in both "Fichier" and
    // "Édition", but not twice in either.
    QSet<QChar> taken;
    for (const QAction* item : items) {
      // Hidden items are passed over as well, so their letters are neither checked nor counted as
      // taken.
      if (item->isSeparator() || !item->isVisible() || item->text().isEmpty()) continue;
      SCOPED_TRACE(where.toStdString() + " > " + item->text().toStdString());
      const QChar letter = letterOf(item->text());
      EXPECT_TRUE(letter >= u'A' && letter <= u'Z') << "a letter without accent";
      EXPECT_FALSE(taken.contains(letter)) << "once in its menu";
      taken.insert(letter);
      if (item->menu() != nullptr) self(item->menu()->actions(), item->text(), self);
    }
  };
  check(form.menuBar()->actions(), QStringLiteral("barre"), check);
  EXPECT_EQ(letterOf(parts.fichier.title()), u'F');
  const char letters[] = {'O', 'E', 'I', 'S'};
  const QAction* described[] = {files.Ouvrirfirmware1, files.ExporterFirmware1, files.ImporterBmp1,
                                files.SauverFirmware1};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(letterOf(described[i]->text()), QChar(letters[i]));
}

// The tool bar: hidden at start; shown from its item, with the five tools and the colours of the
// buttons, the view keeping its rows; hidden again, the window as it was.
TEST_F(WindowTest, TheToolBarShowsTheToolsWhenAskedFor) {
  EXPECT_FALSE(toolBar.isVisible());
  EXPECT_FALSE(views.BarreDOutils->isChecked());
  const QSize start = form.size();
  views.BarreDOutils->trigger();
  QCoreApplication::processEvents();
  EXPECT_TRUE(toolBar.isVisible());
  for (TToolKind kind : {TToolKind::Pencil, TToolKind::Line, TToolKind::Rectangle, TToolKind::Fill,
                         TToolKind::Select}) {
    // The bar must hold the very same action objects as the menu, so the checked state and the
    // shortcut exist once and cannot drift apart.
    EXPECT_TRUE(toolBar.actions().contains(tools.Action(kind)));
  }
  EXPECT_GE(view.height(), 80) << "the window grew to hold it";
  EXPECT_GT(form.height(), start.height());
  // The click goes to the button that the bar made for this action. The tool and the status text
  // must then follow just as they do from the menu.
  qobject_cast<QToolButton*>(toolBar.widgetForAction(tools.Action(TToolKind::Line)))->click();
  EXPECT_EQ(tools.Kind(), TToolKind::Line);
  EXPECT_EQ(status.ToolText(), AsShown("Ligne — gauche : noir, droit : blanc"));
  views.BarreDOutils->trigger();
  QCoreApplication::processEvents();
  EXPECT_FALSE(toolBar.isVisible());
  EXPECT_EQ(form.size(), start);
}

// At the window's width as it starts, in every state, each field of the status bar shows whole
// or cut after a whole word, none over another; the narrowest window keeps the place.
TEST_F(WindowTest, TheStatusBarFits) {
  Choose(files.Ouvrirfirmware1, DemoPath());
  const auto check = [this](const char* state) {
    SCOPED_TRACE(state);
    // Read anew at each call, since the texts change with the state under test. These are the
    // uncut texts against which every shown field is measured.
    const QStringList whole = {status.PlaceText(),          status.NoteText(), status.ToolText(),
                               status.ComparisonText(),     status.ZoomText(), status.FileText(),
                               QString::fromUtf8("modifié")};
    const auto fields = status.ShownFields();
    ASSERT_FALSE(fields.empty());
    EXPECT_EQ(fields.front().rect.left(), 4) << "the place first, at the left";
    // Starts below every valid position, so the first field passes. Afterwards each field must
    // begin after the last pixel of the one before; touching neighbours are allowed.
    int right = -1;
    std::vector<std::pair<int, int>> spans;
    for (const auto& field : fields) {
      bool fits = whole.contains(field.text);
      if (!fits && field.text.endsWith(u'…')) {
        const QString cut = field.text.chopped(1);
        for (const QString& text : whole) {
          // A cut is right when the text goes on with something other than a letter or digit.
          // "Ligne — gauche : noir…" passes, as a comma follows in the full text; "Ligne — gau…"
          // fails, as "c" follows. The size test comes first so that the next character exists
          // when it is read.
          fits = fits || (text.startsWith(cut) && text.size() > cut.size() &&
                          !text[cut.size()].isLetterOrNumber());
        }
      }
      EXPECT_TRUE(fits) << field.text.toStdString();
      EXPECT_LE(field.rect.right(), status.width() - 1);
      spans.push_back({field.rect.left(), field.rect.right()});
    }
    // Puts the fields in order from left to right, so that comparing each with its predecessor is
    // enough to find an overlap, whatever order they were listed in.
    std::sort(spans.begin(), spans.end());
    for (const auto& [left, r] : spans) {
      EXPECT_GT(left, right) << "fields do not overlap";
      right = r;
    }
  };
  // Sent straight to the view, so the real pointer plays no part. At five times enlargement the
  // point (402, 42) lies in column 80, row 8.
  QMouseEvent move(QEvent::MouseMove, QPointF(402, 42), view.mapToGlobal(QPointF(402, 42)),
                   Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(&view, &move);
  check("the place under the mouse");
  selection.Select(TRegion{0, 0, 64, 16});
  check("a selection");
  status.ShowComparison(QString::fromUtf8("Différences : 123 cellules, 45 lignes hors de l'image"));
  check("comparing");
  // The clipboard takes ownership of the data object. Pasting this 3 by 3 bitmap leaves a floating
  // piece, which is set down further on to make the document modified.
  QGuiApplication::clipboard()->setMimeData(PieceMimeData(TBitmap(3, 3)));
  edits.Coller1->trigger();
  check("a floating piece");
  // Unsaved changes: the mark is the last to give way, after the tool and the comparison.
  const auto marked = [this] {
    const auto fields = status.ShownFields();
    // Looks at the end of the text, so the mark counts both as a field of its own and as the tail
    // of a longer one.
    return std::any_of(fields.begin(), fields.end(), [](const TStatusLine::TShownField& f) {
      return f.text.endsWith(QString::fromUtf8("modifié"));
    });
  };
  edits.PoserPiece1->trigger();
  ASSERT_TRUE(document.Modified());
  for (const int width : {801, 640, 560}) {
    form.resize(width, form.height());
    QCoreApplication::processEvents();
    check("unsaved changes");
    EXPECT_TRUE(marked()) << width;
  }
  form.resize(801, form.height());
  QCoreApplication::processEvents();
  form.resize(form.minimumSizeHint().width(), form.height());
  QCoreApplication::processEvents();
  // Clears the selection left from the earlier states before the mouse moves again, so the place
  // text is renewed for column 10 in the narrow window.
  edits.Deselectionner1->trigger();
  QMouseEvent again(QEvent::MouseMove, QPointF(52, 42), view.mapToGlobal(QPointF(52, 42)),
                    Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(&view, &again);
  ASSERT_FALSE(status.PlaceText().isEmpty());
  const auto fields = status.ShownFields();
  ASSERT_FALSE(fields.empty());
  // One character comes off the shown text in case it ends with an ellipsis; what remains must
  // begin the full place text. At this width nothing is asked of the other fields.
  EXPECT_TRUE(status.PlaceText().startsWith(fields.front().text.chopped(1)) ||
              fields.front().text == status.PlaceText())
      << "the narrowest window keeps the place: " << fields.front().text.toStdString() << " of "
      << status.PlaceText().toStdString() << " at " << status.width();
}

TEST_F(WindowTest, ScrollBarRangeStepsAndKeyboard) {
  QScrollBar* bar = &scrollBar;
  EXPECT_EQ(bar->orientation(), Qt::Horizontal);
  EXPECT_EQ(bar->minimum(), 0);
  // At the last position the view's 160 columns run from 6608 to 6767.
  EXPECT_EQ(bar->maximum(), 6608);
  EXPECT_EQ(bar->singleStep(), 1);
  EXPECT_EQ(bar->pageStep(), 1);
  EXPECT_TRUE(bar->focusPolicy() & Qt::TabFocus);
  EXPECT_EQ(form.focusWidget(), bar);

  struct Key {
    int key;
    int from;
    int to;
  };
  // The last two rows try the ends of the range, where a further step must leave the value alone
  // instead of passing the end or wrapping round.
  const Key keys[] = {
      {Qt::Key_Right, 0, 1}, {Qt::Key_Left, 10, 9},       {Qt::Key_Down, 10, 11},
      {Qt::Key_Up, 10, 9},   {Qt::Key_Right, 6608, 6608}, {Qt::Key_Left, 0, 0},
  };
  for (const Key& k : keys) {
    SCOPED_TRACE(std::to_string(k.key) + " from " + std::to_string(k.from));
    bar->setValue(k.from);
    QKeyEvent press(QEvent::KeyPress, k.key, Qt::NoModifier);
    QApplication::sendEvent(bar, &press);
    EXPECT_EQ(bar->value(), k.to);
  }

  // The wheel turned towards the user moves forwards, as the down key does.
  bar->setValue(10);
  // An angle of -120 is one notch of an ordinary wheel. It must move the bar by exactly one
  // position, from 10 to 11.
  QWheelEvent wheel(QPointF(5, 5), bar->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(bar, &wheel);
  EXPECT_EQ(bar->value(), 11);
}

TEST_F(WindowTest, ViewShowsFiveTimesEnlargedColumnsAtTheScrollPosition) {
  Choose(files.Ouvrirfirmware1, DemoPath());
  // The text after the check is evaluated only when the check fails, so the first error is not
  // read from an empty list.
  ASSERT_TRUE(ui.errors.empty()) << ui.errors[0].toStdString();
  const TBitmap strip = StripOf(DemoPath());
  // Remembers where the pixels lie. constBits() is used because bits() could detach a shared image
  // and so change the very address to be compared.
  const uchar* picture = view.Picture().constBits();

  // The start, a place inside, the very end, then a jump back to almost the start, so moves in
  // both directions and over long distances are drawn.
  for (int position : {0, 3333, 6608, 1}) {
    SCOPED_TRACE(position);
    scrollBar.setValue(position);
    EXPECT_EQ(FirstDifference(Shown(), ExpectedView(strip, position)), "");
    EXPECT_EQ(FirstDifference(view.Picture(), ExpectedView(strip, position)), "");
  }
  // The refreshes drew into the one display picture made with the view.
  EXPECT_EQ(view.Picture().constBits(), picture);
}

TEST_F(WindowTest, MovingToThePresentPositionDoesNotRefresh) {
  Choose(files.Ouvrirfirmware1, DemoPath());
  scrollBar.setValue(100);
  // Lets the paints caused by the open and the first move go by before counting begins; otherwise
  // they would be taken for needless ones.
  QCoreApplication::processEvents();
  // The paints that reach the view from now on.
  struct Counter : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
      paints += event->type() == QEvent::Paint;
      // Returning false passes the event on, so the view still paints as usual while it is being
      // counted.
      return false;
    }
  } counter;
  view.installEventFilter(&counter);

  scrollBar.setValue(100);
  // Tries the second way of placing the bar, since the slider position is set separately from the
  // value.
  scrollBar.setSliderPosition(100);
  QCoreApplication::processEvents();
  EXPECT_EQ(counter.paints, 0) << "the view was drawn again at the same position";

  // A real move shows that the counter does see paints, without which the zero above would prove
  // nothing. How many paints one move takes is left open.
  scrollBar.setValue(99);
  QCoreApplication::processEvents();
  EXPECT_GT(counter.paints, 0);
  view.removeEventFilter(&counter);
  EXPECT_EQ(FirstDifference(Shown(), ExpectedView(StripOf(DemoPath()), 99)), "");
}

// An error leaving a command reaches the error box as ErrorBoxText words it (its full stop rule
// has its own test), whole: a message with a NUL in it is not cut there.
TEST_F(WindowTest, ErrorsReachTheErrorBoxWithTheFullStopRule) {
  files.Guarded([] { throw EConvertError("Fichier introuvable"); });
  files.Guarded([] { throw EConvertError("(voir plus haut)"); });
  // The length has to be given, as a plain C string would end at the NUL. It counts bytes: five
  // for "avant", one NUL and six for "après", whose accented letter takes two. The expected text
  // has 13, with the added full stop.
  files.Guarded([] { throw EConvertError(std::string("avant\0après", 12)); });
  ASSERT_EQ(ui.errors.size(), 3u);
  EXPECT_EQ(ui.errors[0], QString::fromUtf8("Fichier introuvable."));
  EXPECT_EQ(ui.errors[1], QString::fromUtf8("(voir plus haut)"));
  EXPECT_EQ(ui.errors[2], QString::fromUtf8("avant\0après.", 13));
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(WindowTest, ErrorsFromOutsideTheCoreAlsoReachTheErrorBox) {
  files.Guarded([] { throw std::runtime_error("plain"); });
  // This one is not shown by its own what() text, unlike the plain runtime error before it, but as
  // a system error with a code and a sentence.
  files.Guarded([] { throw std::bad_alloc(); });
  // An int carries no message and is no std::exception, so it must be caught by a more general
  // handler and gets a fixed text.
  files.Guarded([] { throw 42; });
  ASSERT_EQ(ui.errors.size(), 3u);
  EXPECT_EQ(ui.errors[0], QString::fromUtf8("plain."));
  EXPECT_EQ(ui.errors[1],
            QString::fromUtf8("Erreur système.  Code : 8.\nEspace insuffisant pour traiter "
                              "cette commande."));
  EXPECT_EQ(ui.errors[2], QString::fromUtf8("Erreur inattendue."));
}

}  // namespace
}  // namespace vk::test
