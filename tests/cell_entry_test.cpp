/*
 * Checks the two functions that interpret what a user types: ReadCellEntry, which turns a cell
 * number, an image line, an address or a character into a cell, and ReadCharacterEntry, which
 * turns text into a code point. Each test runs a table of entries through one loop and compares
 * both the value and the exact French message, so a change of wording fails here too. Cell entries
 * depend on an opened firmware, for addresses, and on a character table; character entries depend
 * on the text alone.
 */
#include "document/cell_entry.h"

#include <gtest/gtest.h>

#include <string>

#include "demo_firmware.h"
#include "support/temp_dir.h"

namespace vk {
namespace {

// The record of line 1457 (cell 77) begins at its address field; the address is read here from
// the demo firmware's text.
std::uint32_t AddressOfCell77(const TFirm& firm) {
  // A record's text is ':', two digits of byte count, then four address digits, hence substr(3,
  // 4). Those digits give only the low 16 bits; the upper half is fixed here, so the record must
  // lie in the 64 KiB from 0x08000000.
  return 0x08000000u | static_cast<std::uint32_t>(
                           std::stoul(std::string(firm.Line(1457).substr(3, 4)), nullptr, 16));
}

TEST(CellEntry, ACellALineOrAnAddress) {
  test::TempDir dir;
  const TFirm firm = demo::FirmwareFromStrip(demo::DemoStrip());
  // The document opens a file, so the firmware has to be on disk before Open.
  SaveFirm(firm, dir.File("fw.hex"));
  TStripDocument document;
  document.Open(dir.File("fw.hex"));
  char start[16], last[16], past[16], first[16];
  const std::uint32_t at = AddressOfCell77(firm);
  std::snprintf(start, sizeof start, "0x%08X", at);
  std::snprintf(last, sizeof last, "0x%08x", at + 31);  // lower case, the last byte
  std::snprintf(past, sizeof past, "0X%X", at + 32);
  // Last byte of cell 0: 77 records of 32 bytes back from cell 77, then 31 forward. This holds
  // because cells 0 to 77 lie at consecutive addresses.
  std::snprintf(first, sizeof first, "0x%X", at - 77 * 32 + 31);
  const std::string range = "(1380 à 1528, 1531 à 1804)";
  const std::string notAnEntry = " n'est ni un nombre, ni une adresse (0x…), ni un seul caractère.";
  TCharTable table;
  // 'B' and '7' are left out of the table on purpose: the cases below expect them to be reported
  // as belonging to no cell.
  table.Set(33, U'A');
  table.Set(300, U'é');
  table.Set(301, U'"');
  const struct {
    std::string entry;
    int cell;  // -1: none
    std::string problem;
  } cases[] = {
      {"0", 0, ""},
      {"77", 77, ""},
      {" 422\t", 422, ""},
      {"1380", 0, ""},
      {"1457", 77, ""},
      {"1528", 148, ""},
      {"1531", 149, ""},
      {"1804", 422, ""},
      {start, 77, ""},
      {last, 77, ""},
      {past, 78, ""},
      {first, 0, ""},
      {"423", -1, "423 n'est ni une cellule (0 à 422) ni une ligne de l'image " + range + "."},
      {"1529", -1, "1529 n'est ni une cellule (0 à 422) ni une ligne de l'image " + range + "."},
      {"99999999999999999999", -1,
       "99999999999999999999 n'est ni une cellule (0 à 422) ni une ligne de l'image " + range +
           "."},
      {"-3", -1, "\"-3\"" + notAnEntry},
      {"12a", -1, "\"12a\"" + notAnEntry},
      {"0x", -1, "\"0x\"" + notAnEntry},
      {"0xG1", -1, "\"0xG1\"" + notAnEntry},
      // A cell's character, in quotes or as a code point.
      {"\"A\"", 33, ""},
      {" \"é\" ", 300, ""},
      {"\"\"\"", 301, ""},
      {"U+00E9", 300, ""},
      {"u+e9", 300, ""},
      {"U+41", 33, ""},
      {"\"B\"", -1, "Aucune cellule n'a le caractère « B »."},
      // One character alone that is no digit stands for itself; a digit is a cell's number.
      {"A", 33, ""},
      {" é ", 300, ""},
      {"\"", 301, ""},
      {"B", -1, "Aucune cellule n'a le caractère « B »."},
      {"7", 7, ""},
      {"\"7\"", -1, "Aucune cellule n'a le caractère « 7 »."},
      {"U+0009", -1, "Aucune cellule n'a le caractère U+0009."},
      {"\"AB\"", -1, "\"\"AB\"\"" + notAnEntry},
      {"\"\"", -1, "\"\"\"\"" + notAnEntry},
      {"U+110000", -1, "\"U+110000\"" + notAnEntry},
      {"U+D800", -1, "\"U+D800\"" + notAnEntry},
      {"0x10", -1, "Aucun enregistrement de l'image ne contient l'adresse 0x00000010."},
      {"", -1,
       "Entrez un numéro de cellule (0 à 422), une ligne de l'image (1380 à 1528 ou 1531 à 1804"
       "), une adresse (0x…) ou un caractère (A, \"7\" ou U+00E9)."},
      {"  ", -1,
       "Entrez un numéro de cellule (0 à 422), une ligne de l'image (1380 à 1528 ou 1531 à 1804"
       "), une adresse (0x…) ou un caractère (A, \"7\" ou U+00E9)."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    const TCellEntry read = ReadCellEntry(c.entry, document, table);
    EXPECT_EQ(read.cell, c.cell < 0 ? std::nullopt : std::optional<int>(c.cell));
    // Compared for successes as well, where the message must be empty.
    EXPECT_EQ(read.problem, c.problem);
  }
  // Without a firmware there are no addresses; cells and lines are known all the same.
  const TStripDocument none;
  // The same address that gave cell 77 above is refused here, since this document has opened
  // nothing.
  EXPECT_EQ(ReadCellEntry(start, none).problem,
            "Ouvrez d'abord un firmware : les adresses sont celles de ses enregistrements.");
  EXPECT_EQ(ReadCellEntry("1457", none).cell, 77);
}

TEST(CharacterEntry, OneCharacterACodePointOrNone) {
  // Starts with the closing guillemet: each expected message is "« ", the text as shown, then
  // this.
  const std::string notOne = " » n'est pas un seul caractère (ni U+… suivi de son code).";
  const struct {
    std::string entry;
    // kNone is a valid answer, no character, with an empty problem; nullopt means the entry was
    // refused. One blank gives U' ', but three give kNone.
    std::optional<char32_t> cp;
    std::string problem;
  } cases[] = {
      {"A", U'A', ""},
      {"é", U'é', ""},
      {" ", U' ', ""},  // a blank alone is the blank's cell
      {"  é ", U'é', ""},
      {"\"é\"", U'é', ""},
      {"\"", U'"', ""},
      {"U+00E9", U'é', ""},
      {"u+1f600", 0x1F600, ""},
      {"", TCharTable::kNone, ""},
      {"   ", TCharTable::kNone, ""},
      {"AB", std::nullopt, "« AB" + notOne},
      {"U+110000", std::nullopt, "« U+110000" + notOne},
      {"\xC3", std::nullopt, "« Ã" + notOne},  // bad UTF-8, shown as Latin-1
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    const TCharacterEntry read = ReadCharacterEntry(c.entry);
    EXPECT_EQ(read.codePoint, c.cp);
    EXPECT_EQ(read.problem, c.problem);
  }
}

}  // namespace
}  // namespace vk
