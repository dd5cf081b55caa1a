#include "controllers/font_controller.h"

#include <QDir>
#include <QFileInfo>

#include "core_path.h"
#include "document/cell_entry.h"
#include "font/font_export.h"
#include "font/font_import.h"
#include "messages.h"

namespace vk {
namespace {

QString Text(const char* utf8) { return QString::fromUtf8(utf8); }
QString Text(const std::string& utf8) { return QString::fromStdString(utf8); }

std::string FileNameOf(const QString& path) { return QFileInfo(path).fileName().toStdString(); }

// A font's name offered beside the firmware: "fw.hex" gives "fw.bdf".
QString NameBeside(const std::string& firmware, const char* extension) {
  if (firmware.empty()) return {};
  const QFileInfo info(FromCorePath(firmware));
  return info.dir().filePath(info.completeBaseName() + QString::fromLatin1(extension));
}

// The default system font size for 16-point cells.
constexpr int kFillPixelSize = 14;

}  // namespace

TFontController::TFontController(TWindowContext& context)
    : TController(context),
      OuvrirTable(AddAction(text::kOuvrirTable, {}, [this] { OpenTable(); })),
      EnregistrerTable(AddAction(text::kEnregistrerTable, {}, [this] { SaveTable(); })),
      ExporterPolice(AddAction(text::kExporterPolice, {}, [this] { ExportFont(); })),
      ImporterPolice(AddAction(text::kImporterPolice, {}, [this] { ImportFont(); })),
      RemplirPolice(AddAction(text::kRemplirPolice, {}, [this] { FillFromSystemFont(); })),
      CaractereCellule(AddAction(text::kCaractereCellule, {QKeySequence(Qt::Key_F2)},
                                 [this] { SetCellCharacter(); })),
      ascent_(kDefaultAscent) {
  openTable_.Filter = FilterFor(TContent::Table, TUse::Read);
  saveTable_.Filter = FilterFor(TContent::Table, TUse::Write);
  exportFont_.Filter = FilterFor(TContent::Font, TUse::Write);
  importFont_.Filter = Text(text::kAllFonts) + QStringLiteral(" (") +
                       Text(PatternsText(TContent::Font, TUse::Read)) + QStringLiteral(");;") +
                       FilterFor(TContent::Font, TUse::Read);
  fillFont_.pixelSize = kFillPixelSize;
  fillFont_.letterPerCell = true;
}

void TFontController::UpdateActions() {
  const bool held = ctx_.document.IsOpen();
  // The table can be opened and saved alone; its characters are set on a firmware's cells.
  for (QAction* action : {ExporterPolice, ImporterPolice, RemplirPolice, CaractereCellule}) {
    action->setEnabled(held);
  }
}

void TFontController::OpenTable() {
  if (!TableMayGo()) return;
  if (!ctx_.ui.Execute(openTable_, &ctx_.window)) return;
  ctx_.characters.Open(CorePath(openTable_.FileName));
  saveTable_.FileName = openTable_.FileName;
  ctx_.ShowNote(text::TableOpenedText(FileNameOf(openTable_.FileName),
                                      ctx_.characters.Table().Count()));
}

bool TFontController::SaveTable() {
  if (!ctx_.ui.Execute(saveTable_, &ctx_.window)) return false;
  return SaveTableTo(CorePath(saveTable_.FileName));
}

bool TFontController::SaveTableTo(const std::string& path) {
  bool saved = false;
  ctx_.Guarded([&] {
    ctx_.characters.Save(path);
    saved = true;
  });
  if (saved) ctx_.ShowNote(text::TableSavedText(FileNameOf(FromCorePath(path))));
  return saved;
}

bool TFontController::TableMayGo() {
  if (!ctx_.characters.Modified()) return true;
  switch (ctx_.ui.AskSave(Text(text::kTableModifiedQuestion), &ctx_.window)) {
    case TSaveAnswer::Save:
      // Where it was opened or last saved, as the firmware's question saves; else asked.
      return ctx_.characters.FileName().empty() ? SaveTable()
                                                : SaveTableTo(ctx_.characters.FileName());
    case TSaveAnswer::Discard:
      return true;
    case TSaveAnswer::Cancel:
      return false;
  }
  return false;
}

int TFontController::CellInHand() const {
  if (const std::optional<TPoint> hovered = ctx_.view.HoveredPoint()) {
    return CellOfColumn(hovered->x);
  }
  if (const std::optional<TRegion> selected = ctx_.selection.Region()) {
    return CellsOf(*selected).first;
  }
  return CellOfColumn(ctx_.view.FirstColumn());
}

void TFontController::SetCellCharacter() {
  const int cell = CellInHand();
  const char32_t now = ctx_.characters.CodePoint(cell);
  const TEntryRequest request{Text(text::kCharacterTitle), Text(text::CharacterPromptText(cell)),
                              now == TCharTable::kNone ? QString() : Text(Utf8Of(now))};
  // Runs inside the dialog's own event loop: a refusal is told there, and it stays open.
  const auto problemWith = [this, cell](const QString& entry) {
    try {
      const TCharacterEntry read = ReadCharacterEntry(entry.toStdString());
      if (!read.codePoint) return Text(read.problem);
      ctx_.characters.Set(cell, *read.codePoint);
      return QString();
    } catch (const EVornakelpidError& error) {
      return Text(error.Message());
    }
  };
  ctx_.ui.AskEntry(request, problemWith, &ctx_.window);
}

void TFontController::ExportFont() {
  if (!ctx_.document.IsOpen()) return;
  if (exportFont_.FileName.isEmpty()) {
    exportFont_.FileName = NameBeside(ctx_.document.FileName(), ".bdf");
  }
  if (!ctx_.ui.Execute(exportFont_, &ctx_.window)) return;
  const std::optional<int> ascent =
      ctx_.ui.AskAscent(Text(text::kExportFontTitle), ascent_, &ctx_.window);
  if (!ascent) return;
  ascent_ = *ascent;
  // What is written is what is seen.
  ctx_.selection.PutDown();
  const TCharTable table = ctx_.characters.ForFont();
  SaveFont(ctx_.document.StripBitmap(), table, ascent_, CorePath(exportFont_.FileName));
  ctx_.ShowNote(text::FontExportedText(FileNameOf(exportFont_.FileName), table.Count()));
}

void TFontController::ImportFont() {
  if (!ctx_.document.IsOpen()) return;
  if (!ctx_.ui.Execute(importFont_, &ctx_.window)) return;
  // Read first: a file that is no font is told before any question, and the font's own ascent
  // is offered, at which it comes back as it was drawn.
  const TLoadedFont font = LoadFont(CorePath(importFont_.FileName));
  const std::optional<int> ascent =
      ctx_.ui.AskAscent(Text(text::kImportFontTitle), DefaultAscentOf(font), &ctx_.window);
  if (!ascent) return;
  ctx_.EndGestures();
  ctx_.selection.PutDown();
  const TFontPlacement placed = ctx_.document.ImportFont(font, ctx_.characters.ForFont(), *ascent);
  ctx_.ShowNote(FontPlacementText(placed));
}

void TFontController::FillFromSystemFont() {
  if (!ctx_.document.IsOpen()) return;
  if (!ctx_.characters.Any()) {
    ctx_.ui.ShowMessage(Text(text::kNoCharacterToFill), &ctx_.window);
    return;
  }
  QString characters;
  for (int cell = 0; cell < kStripCells; ++cell) {
    const char32_t cp = ctx_.characters.CodePoint(cell);
    if (cp != TCharTable::kNone) characters += QString::fromUcs4(&cp, 1);
  }
  fillFont_.text = characters;
  fillFont_.letterPerCell = true;
  if (!ctx_.ui.AskFillFont(fillFont_, ctx_.view.Zoom(), &ctx_.window)) return;
  ctx_.EndGestures();
  ctx_.selection.PutDown();
  TBitmap strip = ctx_.document.StripBitmap();
  int filled = 0;
  for (int cell = 0; cell < kStripCells; ++cell) {
    const char32_t cp = ctx_.characters.CodePoint(cell);
    if (cp == TCharTable::kNone) continue;
    TTextRequest one = fillFont_;
    one.text = QString::fromUcs4(&cp, 1);
    one.letterPerCell = true;
    const TBitmap drawn = RenderText(one);
    const int left = FirstColumnOfCell(cell);
    for (int y = 0; y < kStripHeight; ++y) {
      for (int x = 0; x < kCellWidth; ++x) strip.SetPixel(left + x, y, drawn.Pixel(x, y));
    }
    ++filled;
  }
  // One step of the history, none when no point changed.
  if (!(strip == ctx_.document.StripBitmap())) ctx_.document.Put(strip, {0, 0});
  ctx_.ShowNote(text::CellsFilledText(filled));
}

}  // namespace vk
