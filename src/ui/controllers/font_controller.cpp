/*
 * Turns the strip into a font file and back, names the character of a cell, and redraws the named
 * cells from a system font. The cell characters tie these together: naming a cell sets one, and
 * export, import and fill read them to match drawings to letters. The last three share an order:
 * ask the questions, put down a floating piece, then read or change the strip. A cancelled dialog
 * therefore leaves the drawing and the floating piece as they were. Announcements from the
 * document keep the menu items and the export folder current.
 */
#include "controllers/font_controller.h"

#include <QDir>
#include <QFileInfo>

#include "core_path.h"
#include "document/cell_entry.h"
#include "font/font_export.h"
#include "font/font_import.h"
#include "window_texts.h"
#include "widgets/status_line.h"
#include "widgets/strip_view.h"

namespace vk {
namespace {

QString Text(const char* utf8) { return QString::fromUtf8(utf8); }
QString Text(const std::string& utf8) { return QString::fromStdString(utf8); }

std::string FileNameOf(const QString& path) { return QFileInfo(path).fileName().toStdString(); }

// A font's name offered beside the firmware: "fw.hex" gives "fw.bdf".
QString NameBeside(const std::string& firmware, const char* extension) {
  // Without a firmware name there is nothing to derive from, so the dialog starts with no name.
  if (firmware.empty()) return {};
  const QFileInfo info(FromCorePath(firmware));
  // Only the last suffix is replaced: "fw.v2.hex" gives "fw.v2.bdf", in the same folder.
  return info.dir().filePath(info.completeBaseName() + QString::fromLatin1(extension));
}

// The default system font size for 16-point cells.
constexpr int kFillPixelSize = 14;

}  // namespace

TFontController::TFontController(TWorkspace& workspace, TStripView& view, TStatusLine& status,
                                 TFormUi& ui, QWidget& window)
    : TController(ui, window),
      ExporterPolice(AddAction(text::kExporterPolice, {}, [this] { ExportFont(); })),
      ImporterPolice(AddAction(text::kImporterPolice, {}, [this] { ImportFont(); })),
      RemplirPolice(AddAction(text::kRemplirPolice, {}, [this] { FillFromSystemFont(); })),
      CaractereCellule(AddAction(text::kCaractereCellule, {QKeySequence(Qt::Key_F2)},
                                 [this] { SetCellCharacter(); })),
      workspace_(workspace),
      view_(view),
      status_(status),
      ascent_(kDefaultAscent) {
  exportFont_.Filter = FilterFor(TContent::Font, TUse::Write);
  // The first entry gathers the readable patterns into one filter; the entries of FilterFor
  // follow, after the ";;" that Qt expects between filters.
  importFont_.Filter = Text(text::kAllFonts) + QStringLiteral(" (") +
                       Text(PatternsText(TContent::Font, TUse::Read)) + QStringLiteral(");;") +
                       FilterFor(TContent::Font, TUse::Read);
  fillFont_.pixelSize = kFillPixelSize;
  fillFont_.letterPerCell = true;
  workspace_.Document().AddListener(*this);
  // The listener hears only of later changes, so the items' first state is set here.
  UpdateActions();
}

// The document is only referenced and may outlive this object, so it must not keep a listener that
// is gone.
TFontController::~TFontController() { workspace_.Document().RemoveListener(*this); }

void TFontController::DocumentChanged(const TDocumentChange& change) {
  if (change.file) UpdateActions();
  // Before a name is chosen, a font goes beside the firmware opened.
  if (change.opened) {
    exportFont_.Folder = QFileInfo(FromCorePath(workspace_.Document().FileName())).absolutePath();
  }
}

void TFontController::UpdateActions() {
  // The characters are set on a firmware's cells.
  const bool held = workspace_.Document().IsOpen();
  for (QAction* action : {ExporterPolice, ImporterPolice, RemplirPolice, CaractereCellule}) {
    action->setEnabled(held);
  }
}

void TFontController::ShowNote(const std::string& text) {
  status_.ShowNote(QString::fromStdString(text));
}

int TFontController::CellInHand() const {
  if (const std::optional<TPoint> hovered = view_.HoveredPoint()) {
    return CellOfColumn(hovered->x);
  }
  if (const std::optional<TRegion> selected = workspace_.Selection().Region()) {
    return CellsOf(*selected).first;
  }
  return CellOfColumn(view_.FirstColumn());
}

void TFontController::SetCellCharacter() {
  // Read once and captured by value: the mouse may move while the dialog is up, and the character
  // must go to the cell named in the prompt.
  const int cell = CellInHand();
  const char32_t now = workspace_.Characters().CodePoint(cell);
  const TEntryRequest request{Text(text::kCharacterTitle), Text(text::CharacterPromptText(cell)),
                              now == TCharTable::kNone ? QString() : Text(Utf8Of(now))};
  // Runs inside the dialog's own event loop: a refusal is told there, and it stays open.
  const auto problemWith = [this, cell](const QString& entry) {
    try {
      const TCharacterEntry read = ReadCharacterEntry(entry.toStdString());
      if (!read.codePoint) return Text(read.problem);
      workspace_.Characters().Set(cell, *read.codePoint);
      // An empty text means the entry was accepted; other returns carry the reason for a refusal.
      return QString();
    } catch (const EVornakelpidError& error) {
      // Caught here because an exception must not pass through Qt's event loop.
      return Text(error.Message());
    }
  };
  ui_.AskEntry(request, problemWith, &window_);
}

void TFontController::ExportFont() {
  if (!workspace_.Document().IsOpen()) return;
  // A name is proposed only while the dialog has none; otherwise the one already there is kept.
  if (exportFont_.FileName.isEmpty()) {
    exportFont_.FileName = NameBeside(workspace_.Document().FileName(), ".bdf");
  }
  if (!ui_.Execute(exportFont_, &window_)) return;
  const std::optional<int> ascent =
      ui_.AskAscent(Text(text::kExportFontTitle), ascent_, &window_);
  if (!ascent) return;
  ascent_ = *ascent;
  // What is written is what is seen.
  workspace_.Selection().PutDown();
  const TCharTable table = workspace_.Characters().ForFont();
  SaveFont(workspace_.Document().StripBitmap(), table, ascent_, CorePath(exportFont_.FileName));
  ShowNote(text::FontExportedText(FileNameOf(exportFont_.FileName), table.Count()));
}

void TFontController::ImportFont() {
  if (!workspace_.Document().IsOpen()) return;
  if (!ui_.Execute(importFont_, &window_)) return;
  // Read first: a file that is no font is told before any question, and the font's own ascent
  // is offered, at which it comes back as it was drawn.
  const TLoadedFont font = LoadFont(CorePath(importFont_.FileName));
  // The answer serves this import alone; ascent_, offered at the next export, is left unchanged.
  const std::optional<int> ascent =
      ui_.AskAscent(Text(text::kImportFontTitle), DefaultAscentOf(font), &window_);
  if (!ascent) return;
  workspace_.EndGestures();
  workspace_.Selection().PutDown();
  const TFontPlacement placed = workspace_.Document().ImportFont(font, workspace_.Characters().ForFont(), *ascent);
  ShowNote(FontPlacementText(placed));
}

void TFontController::FillFromSystemFont() {
  if (!workspace_.Document().IsOpen()) return;
  if (!workspace_.Characters().Any()) {
    ui_.ShowMessage(Text(text::kNoCharacterToFill), &window_);
    return;
  }
  // The characters of the named cells, in cell order, are the text given to the font dialog.
  QString characters;
  for (int cell = 0; cell < kStripCells; ++cell) {
    const char32_t cp = workspace_.Characters().CodePoint(cell);
    if (cp != TCharTable::kNone) characters += QString::fromUcs4(&cp, 1);
  }
  fillFont_.text = characters;
  fillFont_.letterPerCell = true;
  if (!ui_.AskFillFont(fillFont_, view_.Zoom(), &window_)) return;
  workspace_.EndGestures();
  workspace_.Selection().PutDown();
  // Drawn on a copy, so a failure midway leaves no half-filled strip in the document.
  TBitmap strip = workspace_.Document().StripBitmap();
  int filled = 0;
  for (int cell = 0; cell < kStripCells; ++cell) {
    const char32_t cp = workspace_.Characters().CodePoint(cell);
    if (cp == TCharTable::kNone) continue;
    // A copy for each cell keeps the whole text in fillFont_ while one.text holds a single
    // character.
    TTextRequest one = fillFont_;
    one.text = QString::fromUcs4(&cp, 1);
    one.letterPerCell = true;
    const TBitmap drawn = RenderText(one);
    const int left = FirstColumnOfCell(cell);
    for (int y = 0; y < kStripHeight; ++y) {
      // White points are copied too, so the old drawing is wiped; cells without a character keep
      // theirs.
      for (int x = 0; x < kCellWidth; ++x) strip.SetPixel(left + x, y, drawn.Pixel(x, y));
    }
    ++filled;
  }
  // One step of the history, none when no point changed.
  if (!(strip == workspace_.Document().StripBitmap())) workspace_.Document().Put(strip, {0, 0});
  // Counts the cells drawn, even those whose points came out the same, so it can be above zero
  // with no history step.
  ShowNote(text::CellsFilledText(filled));
}

}  // namespace vk
