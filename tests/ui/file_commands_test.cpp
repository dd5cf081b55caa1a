// The four file commands through the menu, their dialogs answered by a script.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QAction>
#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QUrl>
#include <QFileInfo>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "demo_firmware.h"
#include "firmware/firm_store.h"
#include "picture/bmp_file.h"
#include "picture/png_file.h"
#include "support/command_cases.h"
#include "support/firm_edit.h"
#include "support/firm_versions.h"
#include "base/french.h"
#include "firmware/hex_space.h"
#include "strip/strip_place.h"
#include "window_fixture.h"
#include "support/test_paths.h"

namespace vk::test {
namespace {

// A picture unlike the demo's strip: thin diagonals.
TBitmap Diagonals(int step, int width = kStripWidth, int height = kStripHeight) {
  TBitmap strip(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if ((x + 3 * y) % step == 0) strip.SetPixel(x, y, kBlack);
    }
  }
  return strip;
}

// The demo firmware with line `n` replaced.
std::string DemoWithLine(int n, const std::function<void(std::string&)>& edit) {
  TFirm firm = LoadFirm(std::string(kSourceDir) + "/examples/demo.hex");
  EditLine(firm, n, edit);
  return FirmToBytes(firm);
}

// Everything a command may change, to check that a failed or cancelled one changed nothing.
struct State {
  std::optional<TFirm> firm;
  TBitmap strip;
  QImage shown;
  std::vector<bool> enabled;
  QString openName;
  QString saveName;
};

class FileCommandsTest : public WindowTest {
 protected:
  State Snapshot() const {
    return {document.Firm(),
            document.StripBitmap(),
            Shown(),
            {files.Ouvrirfirmware1->isEnabled(), files.ExporterFirmware1->isEnabled(),
             files.ImporterBmp1->isEnabled(), files.SauverFirmware1->isEnabled()},
            parts.openDialog.FileName,
            parts.saveDialog.FileName};
  }
  void ExpectUnchanged(const State& before) const {
    EXPECT_TRUE(document.Firm() == before.firm) << "held lines changed";
    EXPECT_TRUE(document.StripBitmap() == before.strip) << "strip changed";
    EXPECT_EQ(FirstDifference(Shown(), before.shown), "") << "view changed";
    EXPECT_EQ(Snapshot().enabled, before.enabled);
  }
  // Writes a firmware of `strip` and opens it.
  std::string OpenFirmwareOf(const TBitmap& strip, const std::string& name) {
    const std::string path = dir.File(name);
    SaveFirm(demo::FirmwareFromStrip(strip), path);
    Choose(files.Ouvrirfirmware1, path);
    EXPECT_TRUE(ui.errors.empty());
    return path;
  }
  // Opens another version of the demo firmware, its strip found from the demo's.
  void OpenLocated(const std::string& path) {
    ui.AnswerLocate(TLocateAnswer::LikeOther);
    ui.Answer(path);
    ui.Answer(DemoPath());
    files.Ouvrirfirmware1->trigger();
  }
  std::string WriteBmp(const TBitmap& picture, const std::string& name) {
    const std::string path = dir.File(name);
    SaveBmpFile(picture, path);
    return path;
  }
};

// Before a name is chosen in them, the save dialogs open beside the firmware opened; the open
// dialog keeps its own.
TEST_F(FileCommandsTest, SaveDialogsStartBesideTheFirmwareOpened) {
  const std::string folder = dir.File("Downloads de Zoe");
  std::filesystem::create_directories(folder);
  const std::string firmware = folder + "/mon firmware.hex";
  WriteBytes(firmware, ReadBytes(DemoPath()));
  Choose(files.Ouvrirfirmware1, firmware);
  ASSERT_TRUE(document.IsOpen());
  const QString expected = QFileInfo(QString::fromStdString(folder)).absoluteFilePath();
  for (QAction* item : {files.ExporterFirmware1, files.SauverFirmware1, files.EnregistrerTable,
                        fonts.ExporterPolice}) {
    SCOPED_TRACE(item->text().toStdString());
    ui.Answer(std::nullopt);
    item->trigger();
    ASSERT_FALSE(ui.dialogs.empty());
    // The font's dialog offers the firmware's name, in its folder.
    const FakeUi::Shown& shown = ui.dialogs.back();
    EXPECT_EQ(shown.kind, TDialogKind::Save);
    EXPECT_EQ(shown.fileName.isEmpty() ? shown.folder : QFileInfo(shown.fileName).absolutePath(),
              expected);
  }
}

// A firmware opens at its first column, wherever the view stood.
TEST_F(FileCommandsTest, OpenShowsTheStripAndEnablesTheOtherCommands) {
  scrollBar.setValue(4321);
  Choose(files.Ouvrirfirmware1, DemoPath());

  EXPECT_TRUE(ui.errors.empty());
  EXPECT_EQ(scrollBar.value(), 0);
  EXPECT_EQ(FirstDifference(Shown(), ExpectedView(StripOf(DemoPath()), 0)), "");
  EXPECT_EQ(Snapshot().enabled, (std::vector<bool>{true, true, true, true}));
  EXPECT_TRUE(document.Firm() == LoadFirm(DemoPath()));
}

TEST_F(FileCommandsTest, FailedOpenAfterAGoodOneChangesNothing) {
  struct Case {
    const char* name;
    std::string bytes;  // the file's content; empty for no file at all
    std::string error;
  };
  const Case cases[] = {
      {"absent.hex", "", "Fichier introuvable."},
      {"lower.hex", DemoWithLine(1600, [](std::string& l) { l[9 + 6] = 'a'; }),
       "'a' n'est pas une valeur entière correcte."},
      {"short.hex", DemoWithLine(1400, [](std::string& l) { l.resize(40); }),
       "Ligne 1400 : enregistrement trop court."},
      // A file that is no firmware at all says so first.
      {"texte.hex", "Bonjour\n",
       "« texte.hex » n'est pas un fichier Intel HEX : sa ligne n'est pas un enregistrement. "
       "Ligne 1380 : enregistrement trop court."},
  };

  OpenFirmwareOf(Diagonals(7), "good.hex");
  scrollBar.setValue(1234);
  const State before = Snapshot();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!c.bytes.empty()) WriteBytes(dir.File(c.name), c.bytes);
    ui.errors.clear();
    Choose(files.Ouvrirfirmware1, dir.File(c.name));
    ASSERT_EQ(ui.errors.size(), 1u);
    EXPECT_EQ(ui.errors[0], QString::fromUtf8(c.error.c_str()));
    ExpectUnchanged(before);
  }
  EXPECT_TRUE(ui.messages.empty());
}

// An open over a file that a save cannot write back whole tells it at once, in one box; the
// file opens all the same.
TEST_F(FileCommandsTest, OpenTellsWhatASaveWillNotWriteBack) {
  std::string bytes = DemoWithLine(7717, [](std::string& l) { l += "\x1a commentaire"; });
  for (int n = 0; n < 3; ++n) bytes += ":00000001FF\r\n";
  WriteBytes(dir.File("long.hex"), bytes);
  Choose(files.Ouvrirfirmware1, dir.File("long.hex"));
  EXPECT_TRUE(ui.errors.empty());
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].toStdString(),
            "Ligne 7717 : le texte après l'octet 26 ne sera pas enregistré.\n"
            "3 lignes après la ligne 15432 ne seront pas enregistrées.");
  EXPECT_TRUE(document.IsOpen());
  EXPECT_EQ(FirstDifference(Shown(), ExpectedView(StripOf(DemoPath()), 0)), "");

  // A firmware that a save writes back whole says nothing.
  Choose(files.Ouvrirfirmware1, DemoPath());
  EXPECT_EQ(ui.messages.size(), 1u);
}

TEST_F(FileCommandsTest, ImportOfTheWrongSizeKeepsTheStrip) {
  struct Case {
    const char* name;
    int width;
    int height;  // a 0 x 0 case is an empty file
  };
  const Case cases[] = {
      {"narrow.bmp", kStripWidth - 1, kStripHeight},
      {"tall.bmp", kStripWidth, kStripHeight + 1},
      {"empty.bmp", 0, 0},
  };

  Choose(files.Ouvrirfirmware1, DemoPath());
  scrollBar.setValue(77);
  // A first import of the right size becomes the strip; the wrong sizes then leave it.
  const TBitmap imported = Diagonals(5);
  Choose(files.ImporterBmp1, WriteBmp(imported, "right.bmp"));
  ASSERT_TRUE(ui.errors.empty());
  ASSERT_TRUE(document.StripBitmap() == imported);
  EXPECT_EQ(FirstDifference(Shown(), ExpectedView(imported, 77)), "");

  const State before = Snapshot();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.File(c.name);
    if (c.width == 0) {
      WriteBytes(path, "");
    } else {
      SaveBmpFile(Diagonals(3, c.width, c.height), path);
    }
    ui.messages.clear();
    Choose(files.ImporterBmp1, path);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0], QString::fromUtf8("Taille de l'image incorrecte"));
    ExpectUnchanged(before);
  }
  EXPECT_TRUE(ui.errors.empty());
}

TEST_F(FileCommandsTest, ExportImportSaveGivesTheFirmwareBack) {
  Choose(files.Ouvrirfirmware1, DemoPath());
  const std::string bmp = dir.File("strip.bmp");
  const std::string out = dir.File("out.hex");
  Choose(files.ExporterFirmware1, bmp);
  Choose(files.ImporterBmp1, bmp);
  Choose(files.SauverFirmware1, out);
  ASSERT_TRUE(ui.errors.empty()) << ui.errors[0].toStdString();

  TFirm expected = LoadFirm(DemoPath());
  EncodeStrip(expected, StripOf(DemoPath()));
  EXPECT_EQ(ReadBytes(out), FirmToBytes(expected));
  EXPECT_TRUE(document.Firm() == expected);
}

TEST_F(FileCommandsTest, FailedSaveKeepsTheHeldLines) {
  // A band record whose address holds a lower-case digit decodes, since only its data digits
  // are read, but cannot be encoded again: its checksum covers the address.
  const std::string firmware = dir.File("odd.hex");
  WriteBytes(firmware, DemoWithLine(1380, [](std::string& l) { l[3] = 'a'; }));
  Choose(files.Ouvrirfirmware1, firmware);
  ASSERT_TRUE(ui.errors.empty());
  const TFirm loaded = *document.Firm();
  Choose(files.ImporterBmp1, WriteBmp(Diagonals(9), "edited.bmp"));

  Choose(files.SauverFirmware1, dir.File("out.hex"));
  ASSERT_EQ(ui.errors.size(), 1u);
  EXPECT_EQ(ui.errors[0], QString::fromUtf8("'a' n'est pas une valeur entière correcte."));
  EXPECT_TRUE(*document.Firm() == loaded);
  EXPECT_FALSE(std::filesystem::exists(dir.File("out.hex")));

  // A firmware that encodes, saved where no file can be made; the imported strip is dropped.
  ui.AnswerQuestion(TSaveAnswer::Discard);
  Choose(files.Ouvrirfirmware1, DemoPath());
  Choose(files.ImporterBmp1, WriteBmp(Diagonals(9), "edited.bmp"));
  ui.errors.clear();
  Choose(files.SauverFirmware1, dir.File("no-such-folder/out.hex"));
  ASSERT_EQ(ui.errors.size(), 1u);
  EXPECT_EQ(ui.errors[0], QString::fromUtf8("Nom de fichier incorrect."));
  EXPECT_TRUE(*document.Firm() == LoadFirm(DemoPath()));

  ui.errors.clear();
  Choose(files.SauverFirmware1, dir.File("out.hex"));
  EXPECT_TRUE(ui.errors.empty());
  EXPECT_TRUE(*document.Firm() == LoadFirm(dir.File("out.hex")));
  EXPECT_FALSE(*document.Firm() == LoadFirm(DemoPath()));
}

// Each dialog keeps the last name chosen in it. The save dialog offers it with its filter's
// extension, so that Enter never writes a picture over a firmware or the reverse; the open
// dialog offers it as it is.
TEST_F(FileCommandsTest, DialogsKeepTheirFilterAndLastName) {
  Choose(files.Ouvrirfirmware1, DemoPath());
  Cancel(files.ImporterBmp1);
  const std::string bmp = dir.File("strip.bmp");
  Choose(files.ExporterFirmware1, bmp);
  Cancel(files.SauverFirmware1);
  Cancel(files.Ouvrirfirmware1);
  const std::string hex = dir.File("target.hex");
  Choose(files.SauverFirmware1, hex);
  Cancel(files.ExporterFirmware1);
  Choose(files.ExporterFirmware1, dir.File("sans-extension"));
  Cancel(files.SauverFirmware1);
  Choose(files.ExporterFirmware1, dir.File("strip.png"));
  Cancel(files.ExporterFirmware1);
  Cancel(files.SauverFirmware1);

  const QString demo = QString::fromStdString(DemoPath());
  const QString firmware = QString::fromUtf8("Firmware (*.hex)");
  const QString picture = QString::fromUtf8("Bmp (*.bmp);;Png (*.png)");
  const auto in = [this](const char* name) { return QString::fromStdString(dir.File(name)); };
  const std::vector<FakeUi::Shown> want = {
      {TDialogKind::Open, firmware, QString()},
      {TDialogKind::Open, picture, demo},  // the import dialog opens on the firmware's name
      {TDialogKind::Save, picture, QString()},
      {TDialogKind::Save, firmware, in("strip.hex")},
      {TDialogKind::Open, firmware, demo},
      {TDialogKind::Save, firmware, in("strip.hex")},
      {TDialogKind::Save, picture, in("target.bmp")},
      {TDialogKind::Save, picture, in("target.bmp")},
      {TDialogKind::Save, firmware, in("sans-extension")},
      {TDialogKind::Save, picture, in("sans-extension")},
      {TDialogKind::Save, picture, in("strip.png")},  // a PNG stays a PNG
      {TDialogKind::Save, firmware, in("strip.hex")},
  };
  ASSERT_EQ(ui.dialogs.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(ui.dialogs[i].kind, want[i].kind);
    EXPECT_EQ(ui.dialogs[i].filter, want[i].filter);
    EXPECT_EQ(ui.dialogs[i].fileName, want[i].fileName);
  }
  // The name the user confirmed is kept as given.
  EXPECT_EQ(parts.saveDialog.FileName, in("strip.png"));
  EXPECT_EQ(parts.openDialog.FileName, demo);
}

// "Exporter en Bmp" and "Importer Bmp" write and read a PNG by its name, and a PNG dropped on
// the window is imported as a BMP is.
TEST_F(FileCommandsTest, PngFilesThroughTheMenuAndByDrop) {
  Choose(files.Ouvrirfirmware1, DemoPath());
  const std::string png = dir.File("bande.png");
  SavePngFile(Diagonals(5), png);
  Choose(files.ImporterBmp1, png);
  EXPECT_TRUE(document.StripBitmap() == Diagonals(5));
  Choose(files.ExporterFirmware1, dir.File("sortie.PNG"));
  EXPECT_TRUE(LoadPngFile(dir.File("sortie.PNG")) == Diagonals(5));

  SavePngFile(Diagonals(7), png);
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(QString::fromStdString(png))});
  QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&form, &enter);
  ASSERT_TRUE(enter.isAccepted());
  QDropEvent dropped(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&form, &dropped);
  QCoreApplication::processEvents();
  EXPECT_TRUE(document.StripBitmap() == Diagonals(7));
  EXPECT_TRUE(ui.errors.empty());
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(FileCommandsTest, CancelChangesNothing) {
  Choose(files.Ouvrirfirmware1, DemoPath());
  Choose(files.ImporterBmp1, WriteBmp(Diagonals(4), "edited.bmp"));
  scrollBar.setValue(2000);
  const State before = Snapshot();
  const std::string listing = dir.Listing();

  for (QAction* item :
       {files.Ouvrirfirmware1, files.ExporterFirmware1, files.ImporterBmp1, files.SauverFirmware1}) {
    SCOPED_TRACE(item->text().toStdString());
    // Over the import not yet saved, opening asks first.
    if (item == files.Ouvrirfirmware1) ui.AnswerQuestion(TSaveAnswer::Discard);
    Cancel(item);
    ExpectUnchanged(before);
    EXPECT_EQ(parts.openDialog.FileName, before.openName);
    EXPECT_EQ(parts.saveDialog.FileName, before.saveName);
    EXPECT_EQ(dir.Listing(), listing);
  }
  EXPECT_TRUE(ui.errors.empty());
  EXPECT_TRUE(ui.messages.empty());
}

// A message that names files under `dir`, as the window shows it: on Windows, the system's own
// path, with backslashes.
std::string ShownWithDir(const std::string& text, const std::filesystem::path& dir) {
  std::string shown = WithDir(text, dir.string());
#ifdef _WIN32
  // The path runs from the folder to the closing quote.
  for (std::size_t at = shown.find(dir.string()); at != std::string::npos;
       at = shown.find(dir.string(), at + 1)) {
    for (std::size_t i = at; i < shown.size() && shown[i] != '"'; ++i) {
      if (shown[i] == '/') shown[i] = '\\';
    }
  }
#endif
  return shown;
}

// The file commands' table, through the menu: the same files, the same texts, the same files
// left behind as on the command line; a step that fails changes nothing in the window.
class WindowJob : public FileCommandsTest, public testing::WithParamInterface<CommandCase> {
 protected:
  // Chooses `item` with `name`; true when it told the user nothing but `notice`, which it must
  // then tell. A command that told the user something else has changed nothing.
  bool Step(QAction* item, const std::string& name, const std::string& notice = {}) {
    const State before = Snapshot();
    Choose(item, dir.File(name));
    if (ui.errors.empty() && ui.messages.empty() && notice.empty()) return true;
    if (!notice.empty() && ui.errors.empty() &&
        ui.messages == std::vector<QString>{QString::fromStdString(notice)}) {
      ui.messages.clear();
      return true;
    }
    ExpectUnchanged(before);
    return false;
  }
};

TEST_P(WindowJob, ToldAndFiles) {
  const CommandCase& c = GetParam();
  const std::string before = PutGivenFiles(c, dir);

  if (Step(files.Ouvrirfirmware1, c.files[0])) {
    if (c.job == Job::Export) {
      Step(files.ExporterFirmware1, c.files[1]);
    } else if (Step(files.ImporterBmp1, c.files[1], c.notice)) {
      Step(files.SauverFirmware1, c.files[2]);
    }
  }

  const std::vector<QString> text = {QString::fromStdString(ShownWithDir(c.text, dir.Path()))};
  EXPECT_EQ(ui.errors, c.told == Told::Error ? text : std::vector<QString>());
  EXPECT_EQ(ui.messages, c.told == Told::Message ? text : std::vector<QString>());
  ExpectFilesAfter(c, dir, before);
}

INSTANTIATE_TEST_SUITE_P(Cases, WindowJob, testing::ValuesIn(CommandCases()),
                         [](const auto& info) { return info.param.title; });

// Another version of the firmware, its code grown and its records cut at 16 bytes: offered to be
// looked for, refused as before when opened as it is, then, when the user accepts the offer,
// its strip found from a known firmware. It opens there, the status bar says where, and Ctrl+S
// rewrites the strip's records only.
TEST_F(FileCommandsTest, AnotherVersionOpensWhereItsStripIsFound) {
  const TBitmap strip = StripOf(DemoPath());
  const TFirmVersion known = KnownVersion(strip);
  const TFirmVersion moved = Grown(known, known.place.runs[0] - 0x300, 0x1235);
  const std::string version = dir.File("v2.hex");
  const std::string bytes = HexOf(moved.memory, 16);
  WriteBytes(version, bytes);

  // Its known lines do not decode: refused as before, then the offer; declined, nothing opens.
  Choose(files.Ouvrirfirmware1, version);
  ASSERT_EQ(ui.errors.size(), 1u);
  EXPECT_TRUE(ui.errors[0].startsWith(QString::fromUtf8("Ligne 1380 : enregistrement trop court")))
      << ui.errors[0].toStdString();
  ASSERT_EQ(ui.locateNotes.size(), 1u);
  EXPECT_EQ(ui.locateNotes[0], QString());
  EXPECT_FALSE(document.IsOpen());

  // Looked for, with the known firmware as the reference.
  OpenLocated(version);
  ASSERT_EQ(ui.errors.size(), 2u);
  ASSERT_TRUE(document.IsOpen());
  EXPECT_EQ(document.Place(), moved.place);
  EXPECT_EQ(FirstDifference(Shown(), ExpectedView(strip, 0)), "");
  EXPECT_TRUE(status.FileText().contains(QString::fromStdString(
      "v2.hex · bande à " + AddressText(moved.place.runs[0]) + " et " +
      AddressText(moved.place.runs[1]))))
      << status.FileText().toStdString();
  EXPECT_TRUE(files.ChercherBande->isEnabled());

  // One pixel drawn, then Ctrl+S: the same lines, the strip read back with the pixel.
  document.Draw({{100, 3}}, IsSetPixel(strip.Pixel(100, 3)) ? kWhite : kBlack);
  files.Enregistrer1->trigger();
  EXPECT_EQ(ui.errors.size(), 2u);
  const std::string saved = ReadBytes(version);
  EXPECT_EQ(saved.size(), bytes.size());
  EXPECT_TRUE(saved != bytes);
  TBitmap drawn = strip;
  drawn.SetPixel(100, 3, IsSetPixel(strip.Pixel(100, 3)) ? kWhite : kBlack);
  EXPECT_TRUE(ReadStripAt(THexSpace(TBytes(saved)), moved.place) == drawn);

  // A reference whose strip is not there: told, the open firmware kept.
  ui.AnswerLocate(TLocateAnswer::LikeOther);
  ui.Answer(version);
  files.ChercherBande->trigger();
  EXPECT_EQ(ui.errors.size(), 3u);
  EXPECT_EQ(document.Place(), moved.place);
}

// A firmware with fewer lines than the known one, which still opens in the known lines: the
// offer comes first, with their count; opened as it is, it opens as before.
TEST_F(FileCommandsTest, FewerLinesOfferToLookForTheStrip) {
  const std::string bytes = ReadBytes(DemoPath());
  std::size_t at = 0;
  for (int n = 0; n < 15000; ++n) at = bytes.find('\n', at) + 1;
  const std::string version = dir.File("v5.hex");
  WriteBytes(version, bytes.substr(0, at));

  ui.AnswerLocate(TLocateAnswer::AsIs);
  Choose(files.Ouvrirfirmware1, version);
  ASSERT_EQ(ui.locateNotes.size(), 1u);
  EXPECT_EQ(ui.locateNotes[0],
            QString::fromUtf8("« v5.hex » a 15000 lignes ; un firmware en a 15432."));
  ASSERT_TRUE(document.IsOpen());
  EXPECT_FALSE(document.Place().has_value());
  EXPECT_TRUE(document.StripBitmap() == StripOf(DemoPath()));
  EXPECT_TRUE(ui.errors.empty());

  // The demo itself, of 15432 lines, opens with no offer.
  Choose(files.Ouvrirfirmware1, DemoPath());
  EXPECT_EQ(ui.locateNotes.size(), 1u);
}

// A firmware with more lines than the known one, which still opens in the known lines: the
// offer comes with the note about those lines, and each answer does what it says.
TEST_F(FileCommandsTest, MoreLinesOfferToLookForTheStrip) {
  const TBitmap strip = StripOf(DemoPath());
  TFirmVersion longer = KnownVersion(strip);
  longer.memory.push_back({0x08100000, std::vector<std::uint8_t>(0x800, 0x5A)});
  const std::string version = dir.File("v3.hex");
  WriteBytes(version, HexOf(longer.memory, 32));

  // Annuler: nothing opened, nothing told but the offer.
  ui.AnswerLocate(TLocateAnswer::Cancel);
  Choose(files.Ouvrirfirmware1, version);
  ASSERT_EQ(ui.locateNotes.size(), 1u);
  EXPECT_TRUE(ui.locateNotes[0].contains(QString::fromUtf8("après la ligne 15432")))
      << ui.locateNotes[0].toStdString();
  EXPECT_FALSE(document.IsOpen());
  EXPECT_TRUE(ui.errors.empty());

  // Ouvrir tel quel: the known lines, as before, with the note.
  ui.AnswerLocate(TLocateAnswer::AsIs);
  Choose(files.Ouvrirfirmware1, version);
  ASSERT_TRUE(document.IsOpen());
  EXPECT_FALSE(document.Place().has_value());
  EXPECT_TRUE(document.StripBitmap() == strip);
  EXPECT_EQ(ui.messages.size(), 1u);

  // Looked for from the known firmware: the strip where it lies, read from the whole file.
  OpenLocated(version);
  EXPECT_EQ(document.Place(), longer.place);
  EXPECT_TRUE(document.StripBitmap() == strip);
  EXPECT_TRUE(ui.errors.empty());
}

// By eye: the dialog opens on the first data of a firmware not open, at the view's zoom, and the
// place taken there opens it; asked again for the firmware open, it opens where the strip lies.
// A cancel opens nothing.
TEST_F(FileCommandsTest, TheStripTakenByEyeOpensThere) {
  const TBitmap strip = StripOf(DemoPath());
  const TFirmVersion known = KnownVersion(strip);
  const TFirmVersion moved =
      SecondRunMoved(Grown(known, known.place.runs[0] - 0x1000, 0x444), 0x08030000);
  const std::string version = dir.File("v4.hex");
  WriteBytes(version, HexOf(moved.memory, 16));

  ui.AnswerLocate(TLocateAnswer::ByEye);
  ui.AnswerLocate(TLocateAnswer::ByEye);
  ui.AnswerPlace(std::nullopt);
  Choose(files.Ouvrirfirmware1, version);
  EXPECT_FALSE(document.IsOpen());
  ASSERT_EQ(ui.placesAsked.size(), 1u);
  const std::uint32_t first = moved.memory.front().address;
  EXPECT_EQ(ui.placesAsked[0].first.runs, (std::array<std::uint32_t, 2>{first, first + 149 * 32}));
  EXPECT_EQ(ui.placesAsked[0].second, view.Zoom());

  ui.AnswerPlace(moved.place);
  ui.Answer(version);
  files.Ouvrirfirmware1->trigger();
  ASSERT_TRUE(document.IsOpen());
  EXPECT_EQ(document.Place(), moved.place);
  EXPECT_TRUE(document.StripBitmap() == strip);

  ui.AnswerLocate(TLocateAnswer::ByEye);
  files.ChercherBande->trigger();
  ASSERT_EQ(ui.placesAsked.size(), 3u);
  EXPECT_EQ(ui.placesAsked[2].first, moved.place);
  // Each open told the refusal of the known lines first, and nothing else.
  EXPECT_EQ(ui.errors.size(), 2u);
}

// Carrying edits: the user changed cells 10 and 300 of the known firmware, and the next version
// is open, its strip moved, with cell 300 redrawn by its maker. Cell 10 is taken as one step that
// Ctrl+Z undoes; cell 300 stays, selected and counted. Each dialog says which firmware it asks.
TEST_F(FileCommandsTest, EditsAreCarriedToTheVersionOpen) {
  const TBitmap strip = StripOf(DemoPath());
  TBitmap mine = strip;
  for (const int cell : {10, 300}) {
    for (int x = FirstColumnOfCell(cell); x < FirstColumnOfCell(cell + 1); ++x)
      mine.SetPixel(x, x % 16, kBlack);
  }
  const std::string edited = dir.File("mine.hex");
  SaveFirm(demo::FirmwareFromStrip(mine), edited);
  const TFirmVersion known = KnownVersion(strip);
  const TFirmVersion next = CellsRedrawn(Grown(known, known.place.runs[0] - 0x400, 0x1230), {300});
  const std::string version = dir.File("v2.hex");
  WriteBytes(version, HexOf(next.memory, 16));
  OpenLocated(version);
  ASSERT_EQ(document.Place(), next.place);
  const TBitmap before = document.StripBitmap();

  ui.Answer(edited);
  ui.Answer(DemoPath());
  const std::size_t refusals = ui.errors.size();
  parts.versions.Reporter->trigger();
  ASSERT_EQ(ui.errors.size(), refusals) << ui.errors.back().toStdString();
  ASSERT_GE(ui.dialogs.size(), 4u);
  EXPECT_EQ(ui.dialogs[ui.dialogs.size() - 2].title, QString::fromUtf8("Firmware modifié"));
  EXPECT_EQ(ui.dialogs.back().title,
            QString::fromUtf8("Firmware d'origine, avant les modifications"));
  TBitmap expected = before;
  for (int y = 0; y < kStripHeight; ++y) {
    for (int x = FirstColumnOfCell(10); x < FirstColumnOfCell(11); ++x) {
      expected.SetPixel(x, y, mine.Pixel(x, y));
    }
  }
  EXPECT_TRUE(document.StripBitmap() == expected);
  EXPECT_EQ(selection.Region(), RegionOfCells({300, 300}));
  EXPECT_EQ(status.NoteText(),
            AsShown("Modifications reportées : 1 cellule ; 1 changée ici aussi, gardée : 300"));
  EXPECT_TRUE(document.Modified());

  edits.Undo();
  EXPECT_TRUE(document.StripBitmap() == before);
  EXPECT_FALSE(document.Modified());
}

// From one located version to the next: the original is found from the strip open, the edited
// copy from the original. Two firmwares that do not differ are told so and change nothing.
TEST_F(FileCommandsTest, EditsAreCarriedBetweenLocatedVersions) {
  const TBitmap strip = StripOf(DemoPath());
  const TFirmVersion known = KnownVersion(strip);
  const TFirmVersion v2 = Grown(known, known.place.runs[0] - 0x400, 0x1230);
  TBitmap mine = strip;
  mine.SetPixel(FirstColumnOfCell(200) + 4, 4,
                IsSetPixel(strip.Pixel(FirstColumnOfCell(200) + 4, 4)) ? kWhite : kBlack);
  const std::string original = dir.File("v2.hex"), edited = dir.File("v2-mine.hex");
  WriteBytes(original, HexOf(v2.memory, 16));
  WriteBytes(edited, WriteStripAt(THexSpace(TBytes(HexOf(v2.memory, 16))), v2.place, mine));
  const TFirmVersion v3 =
      SecondRunMoved(Grown(known, known.place.runs[0] - 0x800, 0x3000), 0x08040000);
  const std::string next = dir.File("v3.hex");
  WriteBytes(next, HexOf(v3.memory, 32));
  OpenLocated(next);
  ASSERT_EQ(document.Place(), v3.place);

  ui.Answer(edited);
  ui.Answer(original);
  parts.versions.Reporter->trigger();
  ASSERT_TRUE(ui.errors.empty()) << ui.errors[0].toStdString();
  EXPECT_TRUE(document.StripBitmap() == mine);
  EXPECT_EQ(status.NoteText(), AsShown("Modifications reportées : 1 cellule"));

  // Compared with the original, another version of the one open: its strip found too, the
  // carried cell the one difference, the lines of other layouts not compared.
  ui.Answer(original);
  comparing.Comparer1->trigger();
  ASSERT_TRUE(ui.errors.empty()) << ui.errors[0].toStdString();
  EXPECT_EQ(status.ComparisonText(), AsShown("Différences : 1 cellule"));
  comparing.ArreterComparaison1->trigger();

  ui.Answer(original);
  ui.Answer(original);
  parts.versions.Reporter->trigger();
  EXPECT_EQ(ui.messages.back(), AsShown("Aucune cellule ne diffère entre ces deux firmwares."));
  EXPECT_TRUE(document.StripBitmap() == mine);
  EXPECT_TRUE(ui.errors.empty());
}

// A picked firmware whose strip cannot be found is told, naming it, and nothing changes.
TEST_F(FileCommandsTest, ACarryFromAFirmwareWithoutTheStripChangesNothing) {
  const TBitmap strip = StripOf(DemoPath());
  Choose(files.Ouvrirfirmware1, DemoPath());
  const std::string bare = dir.File("nue.hex");
  const TFirmVersion known = KnownVersion(strip);
  WriteBytes(bare,
             HexOf(StripRemoved(Grown(known, known.place.runs[0] - 0x400, 0x100)).memory, 16));
  ui.Answer(bare);
  ui.Answer(bare);
  parts.versions.Reporter->trigger();
  ASSERT_EQ(ui.errors.size(), 1u);
  EXPECT_TRUE(ui.errors[0].contains(QString::fromUtf8("nue.hex : bande introuvable")))
      << ui.errors[0].toStdString();
  EXPECT_FALSE(document.Modified());
  EXPECT_FALSE(edits.Annuler1->isEnabled());
}

}  // namespace
}  // namespace vk::test
