// The character table in the window, the text preview drawn with the strip's cells, and the
// strip as a font: out to a font file, in from one, and drawn again from a system font.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <set>
#include <string>
#include <vector>

#include "font/font_export.h"
#include "font/font_import.h"
#include "text_render.h"
#include "window_fixture.h"

namespace vk::test {
namespace {

class CharactersTest : public WindowTest {
 protected:
  // Opens the demo firmware and a table of `lines`.
  void OpenWithTable(const std::string& lines) {
    Choose(files.Ouvrirfirmware1, DemoPath());
    WriteBytes(dir.File("chars.tbl"), lines);
    Choose(files.OuvrirTable, dir.File("chars.tbl"));
  }
  // The mouse over the view at strip column `column`, row 0.
  void HoverColumn(int column) {
    scrollBar.setValue(column);
    const QPointF at(2, 2);
    QMouseEvent move(QEvent::MouseMove, at, view.mapToGlobal(at), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &move);
  }
  void Leave() {
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&view, &leave);
  }
  // Whether the pixels of `rect` in `picture` show cell `cell` of `strip`, each point a square
  // of rect.width() / 16.
  static bool ShowsCell(const QImage& picture, QRect rect, const TBitmap& strip, int cell) {
    const int zoom = rect.width() / kCellWidth;
    for (int y = 0; y < rect.height(); ++y) {
      for (int x = 0; x < rect.width(); ++x) {
        const bool black = (picture.pixel(rect.left() + x, rect.top() + y) & 0xFFFFFFu) == 0;
        if (black != (strip.Pixel(FirstColumnOfCell(cell) + x / zoom, y / zoom) == kBlack)) {
          return false;
        }
      }
    }
    return true;
  }
  const TBitmap& Strip() const { return document.StripBitmap(); }
};

TEST_F(CharactersTest, TheTableNamesCellsAndIsAskedAboutAtClose) {
  OpenWithTable("21=A\n22=é\n");
  EXPECT_EQ(status.NoteText(), AsShown("Table chars.tbl : 2 caractères"));
  // The status bar names the character of the cell under the mouse.
  HoverColumn(33 * 16);
  EXPECT_TRUE(status.PlaceText().contains(AsShown("— cellule 33 « A », ligne")))
      << status.PlaceText().toStdString();
  HoverColumn(35 * 16);
  EXPECT_TRUE(status.PlaceText().contains(QString::fromUtf8("— cellule 35, ligne")));
  Leave();

  // Ctrl+G takes a character in quotes or as a code point.
  scrollBar.setValue(0);
  ui.AnswerCell({QString::fromUtf8("\"ç\""), QStringLiteral("U+00E9")});
  views.Allerlacellule1->trigger();
  EXPECT_EQ(ui.cellProblems,
            std::vector<QString>{QString::fromUtf8("Aucune cellule n'a le caractère « ç ».")});
  EXPECT_EQ(view.FirstColumn(), 34 * 16);

  // "Caractère de la cellule…" names the cell under the mouse; a character another cell has is
  // refused in the dialog, which stays open.
  HoverColumn(40 * 16);
  ui.AnswerCell({QStringLiteral("A"), QStringLiteral("B")});
  fonts.CaractereCellule->trigger();
  Leave();
  ASSERT_EQ(ui.entriesAsked.size(), 2u);
  EXPECT_EQ(ui.entriesAsked[1].prompt,
            QString::fromUtf8("Caractère de la cellule 40 (un caractère, ou U+00E9 ; vide : aucun) :"));
  EXPECT_EQ(ui.entriesAsked[1].entry, QString());
  EXPECT_EQ(ui.cellProblems.back(),
            QString::fromUtf8("Le caractère « A » est déjà celui de la cellule 33 (21 dans la table)."));
  EXPECT_EQ(characters.CodePoint(40), U'B');
  // Without the mouse over the view, the selection's first cell; an empty entry clears it.
  selection.Select(TRegion{35 * 16 + 3, 0, 40, 16});
  ui.AnswerCell({QString::fromUtf8("é")});
  fonts.CaractereCellule->trigger();
  EXPECT_EQ(ui.cellProblems.back(),
            QString::fromUtf8("Le caractère « é » est déjà celui de la cellule 34 (22 dans la table)."));
  ui.AnswerCell({QStringLiteral(" ")});
  fonts.CaractereCellule->trigger();
  EXPECT_EQ(characters.CodePoint(35), U' ');
  ui.AnswerCell({QString()});
  fonts.CaractereCellule->trigger();
  EXPECT_EQ(characters.CodePoint(35), TCharTable::kNone);

  // "Enregistrer la table de caractères…" asks where, offering the table's name.
  Choose(files.EnregistrerTable, dir.File("saved.tbl"));
  EXPECT_EQ(ReadBytes(dir.File("saved.tbl")), "21=A\n22=é\n28=B\n");
  EXPECT_EQ(ui.dialogs.back().filter, QStringLiteral("Table (*.tbl)"));
  EXPECT_EQ(ui.dialogs.back().fileName, QString::fromStdString(dir.File("chars.tbl")));
  EXPECT_FALSE(characters.Modified());

  // A changed table is asked about at close, after the firmware; "Oui" saves it where it was
  // last saved, without a dialog.
  characters.Set(36, U'C');
  ui.AnswerQuestion(TSaveAnswer::Cancel);
  EXPECT_FALSE(form.close());
  EXPECT_EQ(ui.questions.back(),
            QString::fromUtf8("La table de caractères a été modifiée. Enregistrer les modifications ?"));
  const std::size_t dialogs = ui.dialogs.size();
  ui.AnswerQuestion(TSaveAnswer::Save);
  EXPECT_TRUE(form.close());
  // As it was written, the new cell at the end.
  EXPECT_EQ(ReadBytes(dir.File("saved.tbl")), "21=A\n22=é\n28=B\n24=C\n");
  EXPECT_EQ(ui.dialogs.size(), dialogs);
}

// With the firmware and the table both changed, one question lists them; each answer does what
// it says for both. A floating piece counts as a change of the firmware, in the status bar too.
TEST_F(CharactersTest, OneQuestionListsWhatIsUnsaved) {
  const std::string firmware = dir.File("fw.hex");
  WriteBytes(firmware, ReadBytes(DemoPath()));
  Choose(files.Ouvrirfirmware1, firmware);
  WriteBytes(dir.File("chars.tbl"), "21=A\n");
  Choose(files.OuvrirTable, dir.File("chars.tbl"));
  const QString both = QString::fromUtf8(
      "Le firmware et la table de caractères ont été modifiés. Enregistrer les modifications ?");

  // A piece floats: the firmware holds a change, which the status bar says.
  EXPECT_FALSE(status.FileText().endsWith(QString::fromUtf8("modifié")));
  selection.Float(TBitmap(3, 3), {40, 2});
  EXPECT_TRUE(status.FileText().endsWith(QString::fromUtf8("modifié")));
  characters.Set(34, U'B');
  ui.AnswerQuestion(TSaveAnswer::Cancel);
  EXPECT_FALSE(form.close());
  ASSERT_EQ(ui.questions.size(), 1u);
  EXPECT_EQ(ui.questions.back(), both);
  EXPECT_TRUE(selection.Floating().has_value()) << "kept on a cancel";

  // "Oui" saves both where they were opened, the piece put down first.
  ui.AnswerQuestion(TSaveAnswer::Save);
  EXPECT_TRUE(form.close());
  EXPECT_EQ(ui.questions.size(), 2u);
  EXPECT_TRUE(StripOf(firmware) == document.StripBitmap());
  EXPECT_FALSE(workspace.Unsaved().Any());
  EXPECT_EQ(ReadBytes(dir.File("chars.tbl")), "21=A\n22=B\n");

  // "Non" drops both; opening another firmware asks of the firmware only.
  form.show();
  selection.Float(TBitmap(3, 3), {40, 2});
  characters.Set(35, U'C');
  ui.AnswerQuestion(TSaveAnswer::Discard);
  Choose(files.Ouvrirfirmware1, firmware);
  EXPECT_EQ(ui.questions.back(),
            QString::fromUtf8("Le firmware a été modifié. Enregistrer les modifications ?"));
  EXPECT_EQ(workspace.Unsaved(), (TUnsaved{false, true}));
  ui.AnswerQuestion(TSaveAnswer::Discard);
  EXPECT_TRUE(form.close());
  EXPECT_EQ(ui.questions.back(),
            QString::fromUtf8("La table de caractères a été modifiée. Enregistrer les modifications ?"));
  EXPECT_EQ(ReadBytes(dir.File("chars.tbl")), "21=A\n22=B\n");
}

// A table made in the window and never saved is asked where to go; a cancel keeps the window.
TEST_F(CharactersTest, ATableWithoutAFileIsAskedWhereAtClose) {
  Choose(files.Ouvrirfirmware1, DemoPath());
  characters.Set(33, U'A');
  ui.AnswerQuestion(TSaveAnswer::Save);
  ui.Answer(std::nullopt);
  EXPECT_FALSE(form.close());
  ui.AnswerQuestion(TSaveAnswer::Save);
  ui.Answer(dir.File("new.tbl"));
  EXPECT_TRUE(form.close());
  EXPECT_EQ(ReadBytes(dir.File("new.tbl")), "21=A\n");
}

TEST_F(CharactersTest, TheOverviewWritesEachCellsCharacterUnderIt) {
  OpenWithTable("21=W\n");
  views.Apercudescellules1->trigger();
  const int plainHeight = overview.height();
  const QRect cell33 = overview.CellRect(33);
  const QRect cell34 = overview.CellRect(34);
  views.CaracteresDesCellules->trigger();
  EXPECT_GT(overview.height(), plainHeight);
  const QImage shown = overview.grab().toImage();
  // Ink under the cell with a character, none under the one without.
  const auto inkUnder = [&](QRect r) {
    const QRect next = overview.CellRect(33 + overview.PerRow());
    int ink = 0;
    for (int y = r.bottom() + 2; y < next.top() - 1; ++y) {
      for (int x = r.left(); x <= r.right(); ++x) ink += qGray(shown.pixel(x, y)) < 128;
    }
    return ink;
  };
  EXPECT_GT(inkUnder(overview.CellRect(33)), 0);
  EXPECT_EQ(inkUnder(overview.CellRect(34)), 0);
  // A click on the character chooses its cell.
  EXPECT_EQ(overview.CellAt(overview.CellRect(33).bottomLeft() + QPoint(2, 4)), 33);
  views.CaracteresDesCellules->trigger();
  EXPECT_EQ(overview.height(), plainHeight);
  EXPECT_EQ(overview.CellRect(33), cell33);
  EXPECT_EQ(overview.CellRect(34), cell34);
}

TEST_F(CharactersTest, ThePreviewDrawsTheTextWithTheCellsAndFollowsThem) {
  OpenWithTable("21=A\n22=B\n");
  EXPECT_FALSE(preview.isVisible());
  const int height = form.height();
  views.ApercuDuTexte->trigger();
  ASSERT_TRUE(preview.isVisible());
  EXPECT_GT(form.height(), height);
  preview.Entry().setPlainText(QString::fromUtf8("AB ?\nBé"));
  const std::vector<TTextPreview::TBox>& boxes = preview.Boxes();
  ASSERT_EQ(boxes.size(), 6u);
  const int cells[] = {33, 34, -1, -1, 34, -1};
  for (std::size_t i = 0; i < boxes.size(); ++i) EXPECT_EQ(boxes[i].cell, cells[i]) << i;
  EXPECT_EQ(boxes[0].rect.size(), QSize(80, 80));
  EXPECT_GT(boxes[4].rect.top(), boxes[0].rect.bottom());  // the line break
  EXPECT_EQ(boxes[4].rect.left(), boxes[0].rect.left());
  // The blank is no missing character; "?" and "é" are.
  EXPECT_EQ(preview.Missing(), 2);
  EXPECT_EQ(status.MissingText(), QString::fromUtf8("2 caractères sans cellule"));

  QImage drawn = preview.Drawing().grab().toImage();
  EXPECT_TRUE(ShowsCell(drawn, boxes[0].rect, Strip(), 33));
  EXPECT_TRUE(ShowsCell(drawn, boxes[4].rect, Strip(), 34));
  // The hatched box of a missing character: grey lines on white, no black; the blank's box is
  // left empty.
  const auto colours = [&drawn](QRect r) {
    std::set<QRgb> seen;
    for (int y = r.top(); y <= r.bottom(); ++y) {
      for (int x = r.left(); x <= r.right(); ++x) seen.insert(drawn.pixel(x, y) & 0xFFFFFFu);
    }
    return seen;
  };
  const std::set<QRgb> hatched = colours(boxes[3].rect);
  EXPECT_EQ(hatched.size(), 2u);
  EXPECT_TRUE(hatched.contains(0xFFFFFFu) && !hatched.contains(0));
  EXPECT_EQ(colours(boxes[2].rect).size(), 1u);

  // An edit of cell 33 shows at once, and its undo.
  const TBitmap before = Strip();
  document.Draw({{33 * 16 + 8, 8}, {33 * 16 + 9, 8}}, kBlack);
  document.Draw({{33 * 16 + 8, 9}}, kWhite);
  drawn = preview.Drawing().grab().toImage();
  EXPECT_FALSE(Strip() == before);
  EXPECT_TRUE(ShowsCell(drawn, boxes[0].rect, Strip(), 33));
  edits.Annuler1->trigger();
  edits.Annuler1->trigger();
  drawn = preview.Drawing().grab().toImage();
  EXPECT_TRUE(ShowsCell(drawn, boxes[0].rect, before, 33));

  // The table changes: "é" gets a cell, and is drawn with it.
  characters.Set(200, U'é');
  EXPECT_EQ(preview.Boxes()[5].cell, 200);
  EXPECT_EQ(status.MissingText(), QString::fromUtf8("1 caractère sans cellule"));

  // A click on a letter brings its cell into the view.
  scrollBar.setValue(3000);
  const QPoint letter = preview.Boxes()[5].rect.center();
  QMouseEvent press(QEvent::MouseButtonPress, letter, preview.Drawing().mapToGlobal(letter),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&preview.Drawing(), &press);
  const int first = view.FirstColumn();
  EXPECT_LE(first, 200 * 16);
  EXPECT_GE(first + view.ColumnsShown(), 201 * 16);

  // The zoom of the view is the preview's.
  views.ZoomArriere1->trigger();
  EXPECT_EQ(preview.Boxes()[0].rect.width(), 16 * view.Zoom());

  // Typed in the entry, keys are the text's, not the window's: Enter breaks the line (no piece
  // is put down), a letter is no tool's key, Ctrl+Z undoes the typing and not the strip.
  preview.Entry().clear();
  preview.Entry().setFocus();
  const TBitmap strip = Strip();
  document.Draw({{0, 0}}, strip.Pixel(0, 0) == kBlack ? kWhite : kBlack);
  QTest::keyClicks(&preview.Entry(), QStringLiteral("AM"));
  QTest::keyClick(&preview.Entry(), Qt::Key_Return);
  QTest::keyClick(&preview.Entry(), Qt::Key_B);
  EXPECT_EQ(preview.Entry().toPlainText(), QStringLiteral("AM\nb"));
  EXPECT_EQ(tools.Kind(), TToolKind::Pencil);
  QTest::keyClick(&preview.Entry(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(preview.Entry().toPlainText(), QStringLiteral("AM\n"));
  EXPECT_FALSE(Strip() == strip);
  edits.Annuler1->trigger();

  // A click on the strip gives the keyboard back to it: a stroke drawn after typing, then
  // Ctrl+Z and a tool's letter, act on the strip and leave the text as it is.
  const TBitmap typed = Strip();
  const QPoint block(5 * 3 + 2, view.Top() + 5 * 3 + 2);
  const Qt::MouseButton paint = typed.Pixel(3, 3) == kBlack ? Qt::RightButton : Qt::LeftButton;
  QTest::mouseClick(&view, paint, Qt::NoModifier, block);
  ASSERT_FALSE(Strip() == typed);
  ASSERT_NE(form.focusWidget(), &preview.Entry());
  QApplication::setActiveWindow(&form);
  QTest::keyClick(form.focusWidget(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_TRUE(Strip() == typed);
  QTest::keyClick(form.focusWidget(), Qt::Key_L);
  EXPECT_EQ(tools.Kind(), TToolKind::Line);
  EXPECT_EQ(preview.Entry().toPlainText(), QStringLiteral("AM\n"));
  // So does a click on the overview.
  preview.Entry().setFocus();
  views.Apercudescellules1->trigger();
  QTest::mouseClick(&overview, Qt::LeftButton, Qt::NoModifier, overview.CellRect(2).center());
  EXPECT_NE(form.focusWidget(), &preview.Entry());
  views.Apercudescellules1->trigger();
  tools.Action(TToolKind::Pencil)->trigger();

  // Hidden, it counts nothing in the status bar, and gives the room back.
  views.TailleNormale1->trigger();
  views.ApercuDuTexte->trigger();
  EXPECT_FALSE(preview.isVisible());
  EXPECT_EQ(status.MissingText(), QString());
  EXPECT_EQ(form.height(), height);
}

// The window grows with the preview's rows and gives the room back as they go, unless the user
// resized it meanwhile; the view keeps its 80 pixels.
TEST_F(CharactersTest, TheWindowFollowsThePreviewsRows) {
  views.ApercuDuTexte->trigger();
  const int oneRow = form.height();
  const int rowHeight = 16 * 5 + TTextPreview::kMargin;
  preview.Entry().setPlainText(QStringLiteral("a\nb\nc"));
  EXPECT_EQ(form.height(), oneRow + 2 * rowHeight);
  preview.Entry().setPlainText(QStringLiteral("a\nb\nc\nd\ne\nf"));
  EXPECT_EQ(form.height(), oneRow + 3 * rowHeight);  // 4 rows at the most
  preview.Entry().setPlainText(QStringLiteral("a"));
  EXPECT_EQ(form.height(), oneRow);
  EXPECT_EQ(view.height(), 80);
  // Zooms in and back: the preview's letters with the view's, and the same window after.
  const QRect place = form.geometry();
  for (int i = 0; i < 3; ++i) views.ZoomAvant1->trigger();
  EXPECT_EQ(preview.Boxes()[0].rect.height(), 16 * view.Zoom());
  EXPECT_GE(form.height(), oneRow + 2 * 16 * (view.Zoom() - 5));
  views.TailleNormale1->trigger();
  EXPECT_EQ(form.geometry(), place);
  form.resize(form.width(), oneRow + 200);
  preview.Entry().setPlainText(QStringLiteral("a\nb"));
  preview.Entry().setPlainText(QStringLiteral("a"));
  EXPECT_EQ(form.height(), oneRow + 200);
}

// With the overview, the cells' characters and the text preview on, and a long text typed, the
// window stays on its screen, its status bar in sight: the preview draws fewer rows, the
// overview scrolls. Each part gone, the window is back as it started.
TEST_F(CharactersTest, TheWindowStaysOnItsScreenWithEveryPartShown) {
  std::string table;
  for (int cell = 0; cell < 26; ++cell) {
    table += std::to_string(21 + cell / 10 * 10 + cell % 10) + "=" + std::string(1, 'a' + cell) + "\n";
  }
  OpenWithTable(table);
  // On every screen there is: the suite's 1920 x 1080 and 1280 x 800 ones, or the system's under
  // Wine. Where the overview can be whole at some zoom it takes the zoom down; where it cannot
  // (1280 x 800, even at 1x), it scrolls at 5x.
  for (QScreen* on : QGuiApplication::screens()) {
    SCOPED_TRACE(on->name().toStdString());
    // The window's own place on the screen it starts on, near the top left of another.
    const QPoint place = on->geometry().contains(QPoint(278, 215))
                             ? QPoint(278, 215)
                             : on->geometry().topLeft() + QPoint(200, 100);
    form.move(place);
    QCoreApplication::processEvents();
    ASSERT_EQ(form.screen()->name(), on->name());
    const QRect screen = form.screen()->availableGeometry();
    const QRect start = form.frameGeometry();

    views.Apercudescellules1->trigger();
    views.CaracteresDesCellules->trigger();
    views.ApercuDuTexte->trigger();
    preview.Entry().setPlainText(
        QStringLiteral("abcdefghijklmnopqrstuvwxyz abcdefghijklmnopqrstuvwxyz\nabc\ndef\nghi"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(screen.contains(form.frameGeometry())) << form.frameGeometry().height();
    EXPECT_LE(status.geometry().bottom(), form.height() - 1) << "the status bar in sight";
    EXPECT_GE(status.height(), status.minimumSizeHint().height());
    const int zoom = view.Zoom();
    EXPECT_EQ(view.height(), 16 * zoom);
    const int height = on->availableGeometry().height();
    EXPECT_TRUE(!overviewPane.Scrolls() || zoom == 5) << "scrolled rather than zoomed out";
    EXPECT_TRUE(height != 800 || overviewPane.Scrolls());
    EXPECT_TRUE(height != 1080 || !overviewPane.Scrolls());
    ASSERT_FALSE(preview.Boxes().empty());
    EXPECT_EQ(preview.Boxes().front().rect.height(), 16 * zoom);

    views.ApercuDuTexte->trigger();
    views.CaracteresDesCellules->trigger();
    views.Apercudescellules1->trigger();
    preview.Entry().clear();
    QCoreApplication::processEvents();
    EXPECT_EQ(form.frameGeometry(), start);
    EXPECT_EQ(view.Zoom(), 5);
  }
}

TEST_F(CharactersTest, AFontIsExportedAtTheAscentAsked) {
  Choose(files.Ouvrirfirmware1, DemoPath());
  // Without a table, every cell at its private code point; the name offered is the firmware's.
  ui.AnswerAscent(14);
  Choose(fonts.ExporterPolice, dir.File("all.bdf"));
  EXPECT_EQ(ui.dialogs.back().fileName,
            QDir::fromNativeSeparators(QString::fromStdString(dir.File("demo.bdf"))));
  EXPECT_EQ(ui.ascentsAsked.back(), std::make_pair(QStringLiteral("Exporter une police"), 14));
  const std::string all = ReadBytes(dir.File("all.bdf"));
  EXPECT_NE(all.find("CHARS 423\n"), std::string::npos);
  EXPECT_EQ(status.NoteText(), AsShown("Police all.bdf : 423 glyphes"));

  WriteBytes(dir.File("chars.tbl"), "21=A\n");
  Choose(files.OuvrirTable, dir.File("chars.tbl"));
  ui.AnswerAscent(12);
  Choose(fonts.ExporterPolice, dir.File("a.hex"));
  EXPECT_EQ(ReadBytes(dir.File("a.hex")),
            FontText(GlyphsOf(Strip(), characters.Table()), TFormat::Unifont, 12));
  // The ascent last chosen is offered next; a cancel writes nothing.
  ui.AnswerAscent(std::nullopt);
  Choose(fonts.ExporterPolice, dir.File("none.bdf"));
  EXPECT_EQ(ui.ascentsAsked.back().second, 12);
  EXPECT_FALSE(std::filesystem::exists(dir.File("none.bdf")));
  EXPECT_TRUE(ui.errors.empty());
}

TEST_F(CharactersTest, FillingFromASystemFontNeedsATable) {
  Choose(files.Ouvrirfirmware1, DemoPath());
  fonts.RemplirPolice->trigger();
  EXPECT_EQ(ui.messages, std::vector<QString>{QString::fromUtf8(
                             "Aucune cellule n'a de caractère : ouvrez d'abord une table de "
                             "caractères.")});
  EXPECT_TRUE(ui.fillsAsked.empty());
}

TEST_F(CharactersTest, AFontThatCannotBeReadIsToldBeforeAnyQuestion) {
  Choose(files.Ouvrirfirmware1, DemoPath());
  WriteBytes(dir.File("bad.psf"), "pas une police");
  const TBitmap before = Strip();
  Choose(fonts.ImporterPolice, dir.File("bad.psf"));
  EXPECT_EQ(ui.errors, std::vector<QString>{QString::fromUtf8(
                           "Police incorrecte : le fichier n'est pas une police PSF.")});
  EXPECT_TRUE(ui.ascentsAsked.empty());
  EXPECT_TRUE(Strip() == before);
  EXPECT_FALSE(edits.Annuler1->isEnabled());
}

// The commands that draw whole cells again: before, the command, after, then undo and redo. A
// cell whose character the source has is drawn again, black where its glyph is; the others stay.
TEST_F(CharactersTest, CellsDrawnAgainFromAFontAreOneStep) {
  OpenWithTable("21=A\n22=B\n");
  TTextRequest font;
  font.pixelSize = 14;
  font.bold = true;
  font.letterPerCell = true;
  // What a system font draws for one character, a cell wide.
  const auto systemGlyph = [&font](char32_t cp) {
    TTextRequest one = font;
    one.text = QString::fromUcs4(&cp, 1);
    return RenderText(one);
  };
  // A BDF font whose A and B are the strip's cells 33 and 34 inverted, and a Z it lacks.
  TBitmap inverted = Strip();
  for (int x = 33 * 16; x < 35 * 16; ++x) {
    for (int y = 0; y < kStripHeight; ++y) {
      inverted.SetPixel(x, y, inverted.Pixel(x, y) == kBlack ? kWhite : kBlack);
    }
  }
  TCharTable fontTable;
  fontTable.Set(33, U'A');
  fontTable.Set(34, U'B');
  fontTable.Set(35, U'Z');
  // Drawn at ascent 12: the import offers the font's own, at which it comes back whole.
  WriteBytes(dir.File("font.bdf"), FontText(GlyphsOf(inverted, fontTable), TFormat::Bdf, 12));
  const auto fontGlyph = [&inverted](char32_t cp) {
    TBitmap glyph(kCellWidth, kStripHeight);
    for (int y = 0; y < kStripHeight; ++y) {
      for (int x = 0; x < kCellWidth; ++x) {
        glyph.SetPixel(x, y, inverted.Pixel((cp == U'A' ? 33 : 34) * 16 + x, y));
      }
    }
    return glyph;
  };
  const struct {
    const char* name;
    std::function<void()> command;
    std::function<TBitmap(char32_t)> glyph;  // what cells 33 and 34 hold after
    std::string note;
  } cases[] = {
      {"Importer une police",
       [&] {
         ui.AnswerAscent(12);
         Choose(fonts.ImporterPolice, dir.File("font.bdf"));
         EXPECT_EQ(ui.ascentsAsked.back(), std::make_pair(QStringLiteral("Importer une police"), 12));
       },
       fontGlyph, FontPlacementText({2, {}})},
      {"Remplir depuis une police du système",
       [&] {
         ui.AnswerText(font);
         fonts.RemplirPolice->trigger();
       },
       systemGlyph, "Remplies depuis la police : 2 cellules"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TBitmap before = Strip();
    c.command();
    const TBitmap after = Strip();
    EXPECT_EQ(status.NoteText(), AsShown(c.note.c_str()));
    for (int cell = 0; cell < kStripCells; ++cell) {
      const char32_t cp = cell == 33 ? U'A' : cell == 34 ? U'B' : 0;
      for (int y = 0; y < kStripHeight; ++y) {
        for (int x = 0; x < kCellWidth; ++x) {
          const int column = FirstColumnOfCell(cell) + x;
          const TColor want = cp != 0 ? c.glyph(cp).Pixel(x, y) : before.Pixel(column, y);
          ASSERT_EQ(after.Pixel(column, y), want) << cell << " " << x << "," << y;
        }
      }
    }
    ASSERT_FALSE(after == before);
    edits.Annuler1->trigger();
    EXPECT_TRUE(Strip() == before);
    edits.Retablir1->trigger();
    EXPECT_TRUE(Strip() == after);
  }
  // Every name the import takes, a gzip'd BDF too.
  EXPECT_EQ(ui.dialogs[2].filter,
            QString::fromUtf8("Polices (*.bdf *.bdf.gz *.pcf *.pcf.gz *.psf *.psf.gz *.hex *.hex.gz);;"
                              "Police BDF (*.bdf *.bdf.gz);;Police PCF (*.pcf *.pcf.gz);;"
                              "Police de console PSF (*.psf *.psf.gz);;Unifont (*.hex *.hex.gz)"));
  // The dialog showed the table's characters, a letter a cell.
  ASSERT_EQ(ui.fillsAsked.size(), 1u);
  EXPECT_EQ(ui.fillsAsked[0].text, QStringLiteral("AB"));
  EXPECT_TRUE(ui.fillsAsked[0].letterPerCell);
}

}  // namespace
}  // namespace vk::test
