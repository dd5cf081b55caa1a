/*
 * Covers the character table, a text that gives cells their characters, and the fonts made with
 * it. The table tests compare whole tables and exact messages, so a change of wording in the
 * reader shows up here. The font tests save one shared strip and table through SaveFont into a
 * temporary directory, and several of them read the file back into a map from code point to
 * picture, which must equal ExpectedGlyphs. Outside programs then judge the same files; each such
 * test asks Have for its tools before running them.
 */
#include <gtest/gtest.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BDF_H

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/errors.h"
#include "font/char_table.h"
#include "font/font_export.h"
#include "support/error_text.h"
#include "support/font_readers.h"
#include "support/missing.h"
#include "support/temp_dir.h"

namespace vk {
namespace {

using test::ExpectedGlyphs;
using test::FontCells;
using test::FontStrip;
using test::FontTable;
using test::Have;
using test::MessageOf;
using test::ReadBytes;
using test::Runs;
using test::TempDir;
using test::WriteBytes;

// --- The character table ---

struct TableCase {
  const char* name;
  std::string text;
  std::vector<std::pair<int, char32_t>> cells;  // every cell with a character
};

// A line splits at its first equals sign, so "1a5==" gives cell 1A5 the character "=", and "3= "
// gives cell 3 a space. A # opens a comment only at the head of a line: in "4=#" it is the
// character. Lines of blanks are skipped, and the last line needs no line end.
const TableCase kGoodTables[] = {
    {"plain", "21=A\n1A6=é\n0=0\n", {{0x0, U'0'}, {0x21, U'A'}, {0x1A6, U'é'}}},
    {"bom_crlf_comments_blanks",
     "\xEF\xBB\xBF# the digits\r\n\r\n  \r\n10=1\r\n11=2",
     {{0x10, U'1'}, {0x11, U'2'}}},
    {"lowercase_hex_and_signs", "1a5==\n3= \n4=#\n", {{3, U' '}, {4, U'#'}, {0x1A5, U'='}}},
    {"four_byte_character", "5=\xF0\x9F\x98\x80\n", {{5, U'\U0001F600'}}},
    {"empty", "", {}},
};

TEST(CharTable, ReadsGoodTables) {
  for (const TableCase& c : kGoodTables) {
    SCOPED_TRACE(c.name);
    TCharTable expected;
    // The expected table is built by Set alone and compared whole, so a cell the reader filled by
    // mistake fails the test as surely as one it missed.
    for (const auto& [cell, cp] : c.cells) expected.Set(cell, cp);
    EXPECT_EQ(ReadCharTable(c.text), expected);
  }
}

struct BadTableCase {
  const char* name;
  std::string text;
  std::string message;
};

// Messages name a cell in decimal and as the table spells it: 21 in hexadecimal is 33. The last
// cell is 422, or 1A6, so 1A7 is the first one refused. Eight digits still read as a number, hence
// FFFFFFFF is a cell that does not exist, while the nine digits of 000000001 break the form
// although their value is 1. In "1=\r\r\n" the second CR belongs to the line end and the first is
// the character. Long quotations stop after 60 characters.
const BadTableCase kBadTables[] = {
    {"character_twice", "21=A\n\n# x\n22=A\n",
     "Ligne 4 : le caractère « A » est déjà celui de la cellule 33 (21 dans la table)"},
    {"cell_twice", "21=A\n21=B\n", "Ligne 2 : la cellule 33 (21 dans la table) a déjà le caractère « A »"},
    {"cell_past_the_last", "1A7=x\n",
     "Ligne 1 : la cellule 1A7 de la table n'existe pas ; la dernière est la cellule 422 (1A6 "
     "dans la table)"},
    {"huge_cell", "FFFFFFFF=x\n",
     "Ligne 1 : la cellule FFFFFFFF de la table n'existe pas ; la dernière est la cellule 422 "
     "(1A6 dans la table)"},
    {"no_equals", "21 A\n",
     "Ligne 1 : « 21 A » n'est pas de la forme NUMÉRO=CARACTÈRE, le numéro de la cellule en "
     "hexadécimal"},
    {"not_hex", "2G=A\n",
     "Ligne 1 : « 2G=A » n'est pas de la forme NUMÉRO=CARACTÈRE, le numéro de la cellule en "
     "hexadécimal"},
    {"no_number", "=A\n",
     "Ligne 1 : « =A » n'est pas de la forme NUMÉRO=CARACTÈRE, le numéro de la cellule en "
     "hexadécimal"},
    {"too_many_digits", "000000001=A\n",
     "Ligne 1 : « 000000001=A » n'est pas de la forme NUMÉRO=CARACTÈRE, le numéro de la "
     "cellule en hexadécimal"},
    {"no_character", "1=A\r\n2=\r\n", "Ligne 2 : pas de caractère après « = »"},
    {"two_characters", "21=AB\n", "Ligne 1 : « AB » n'est pas un seul caractère"},
    {"combining_mark", "21=e\xCC\x81\n", "Ligne 1 : « e\xCC\x81 » n'est pas un seul caractère"},
    {"carriage_return", "21=A\r\n1=\r\r\n", "Ligne 2 : caractère de contrôle U+000D"},
    {"tab", "1=\t\n", "Ligne 1 : caractère de contrôle U+0009"},
    {"delete", "1=\x7F\n", "Ligne 1 : caractère de contrôle U+007F"},
    // What the window refuses a cell, the table refuses too.
    {"c1_control", "21=A\n22=\xC2\x85\n", "Ligne 2 : caractère de contrôle U+0085"},
    {"noncharacter_fffe", "1=\xEF\xBF\xBE\n", "Ligne 1 : U+FFFE n'est pas un caractère"},
    {"noncharacter_ffff", "1=\xEF\xBF\xBF\n", "Ligne 1 : U+FFFF n'est pas un caractère"},
    // A line is quoted with its control bytes escaped, and cut: a terminal told of it is safe.
    {"terminal_escapes", "\x1B]0;titre\x07\x1B[2J\n",
     "Ligne 1 : « \\x1B]0;titre\\x07\\x1B[2J » n'est pas de la forme NUMÉRO=CARACTÈRE, le "
     "numéro de la cellule en hexadécimal"},
    {"c1_in_a_line", "x\xC2\x9B" "31m\n",
     "Ligne 1 : « x\\xC2\\x9B" "31m » n'est pas de la forme NUMÉRO=CARACTÈRE, le numéro de la "
     "cellule en hexadécimal"},
    {"long_line", std::string(100000, 'y') + "\n",
     "Ligne 1 : « " + std::string(60, 'y') + "… » n'est pas de la forme NUMÉRO=CARACTÈRE, le "
     "numéro de la cellule en hexadécimal"},
    {"long_character", "21=" + std::string(100000, 'z'),
     "Ligne 1 : « " + std::string(60, 'z') + "… » n'est pas un seul caractère"},
    {"latin1_byte", "21=A\n22=\xE9\n", "Ligne 2 : texte qui n'est pas en UTF-8"},
    {"overlong", "21=\xC1\x81\n", "Ligne 1 : texte qui n'est pas en UTF-8"},
    {"surrogate", "21=\xED\xA0\x80\n", "Ligne 1 : texte qui n'est pas en UTF-8"},
    {"past_unicode", "21=\xF4\x90\x80\x80\n", "Ligne 1 : texte qui n'est pas en UTF-8"},
    {"cut_short", "21=\xE2\x82", "Ligne 1 : texte qui n'est pas en UTF-8"},
    {"bom_inside",
     "21=A\n\xEF\xBB\xBF"
     "22=B\n",
     "Ligne 2 : « \xEF\xBB\xBF"
     "22=B » n'est pas de la forme NUMÉRO=CARACTÈRE, le numéro de la "
     "cellule en hexadécimal"},
};

TEST(CharTable, RefusesBadTablesByLine) {
  for (const BadTableCase& c : kBadTables) {
    SCOPED_TRACE(c.name);
    // MessageOf is given ETableError, the exception class expected for each refusal, and the table
    // that ReadCharTable would return is of no interest here.
    EXPECT_EQ(MessageOf<ETableError>([&] { ReadCharTable(c.text); }), c.message);
  }
}

TEST(CharTable, WritesSortedUppercaseAndReadsItBack) {
  // The cells are set out of order on purpose of the check: 1A6, 21, A must come out as A, 21,
  // 1A6, sorted by number and not as text, without leading zeros.
  TCharTable table;
  table.Set(0x1A6, U'é');
  table.Set(0x21, U'A');
  table.Set(0xA, U'\U0001F600');
  const std::string text = CharTableText(table);
  EXPECT_EQ(text, "A=\xF0\x9F\x98\x80\n21=A\n1A6=é\n");
  EXPECT_EQ(ReadCharTable(text), table);
}

// A table is written back as it was read: its comments, blank lines, order, numbers as spelt,
// line ends and BOM; a changed cell changes its line, a cleared one loses it, a new one is added
// at the end with the file's line end.
TEST(CharTable, IsWrittenBackAsItWasRead) {
  // Added cells come out in cell order, not in the order they were set: 1A6 then 3 are written as
  // 3 then 1A6. A last line without an end receives one before anything is added after it, CR LF
  // if the file uses it, and LF where the file shows no line end at all.
  const struct {
    const char* name;
    std::string text;
    std::vector<std::pair<int, char32_t>> changes;  // kNone clears
    std::string written;
  } cases[] = {
      {"unchanged", "\xEF\xBB\xBF# ma table\r\n\r\n1a5=\xC3\xA9\r\n  \r\n021=A\r\n# fin",
       {}, "\xEF\xBB\xBF# ma table\r\n\r\n1a5=\xC3\xA9\r\n  \r\n021=A\r\n# fin"},
      {"changed_in_place", "# ma table\n21=A\n# chiffres\n10=0\n", {{0x21, U'B'}},
       "# ma table\n21=B\n# chiffres\n10=0\n"},
      {"number_spelt_as_read", "# x\r\n1a5=a\r\n", {{0x1A5, U'\u00e9'}},
       "# x\r\n1a5=\xC3\xA9\r\n"},
      {"cleared_line_goes", "# x\n21=A\n22=B\n", {{0x21, TCharTable::kNone}}, "# x\n22=B\n"},
      {"added_at_the_end", "# x\r\n22=B\r\n", {{0x1A6, U'z'}, {0x3, U'c'}},
       "# x\r\n22=B\r\n3=c\r\n1A6=z\r\n"},
      {"added_after_a_last_line_without_end", "22=B", {{0x3, U'c'}}, "22=B\n3=c\n"},
      {"crlf_last_line_without_end", "# x\r\n22=B", {{0x3, U'c'}}, "# x\r\n22=B\r\n3=c\r\n"},
      {"moved_character", "21=A\n22=B\n", {{0x21, TCharTable::kNone}, {0x22, U'A'}}, "22=A\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TReadTable read = ReadCharTableFile(c.text);
    // Only the table changes; read.file keeps the layout as read, and CharTableText brings the two
    // together. The changes apply in list order, so moved_character clears cell 21 before cell 22
    // takes its A, and the character never belongs to two cells.
    for (const auto& [cell, cp] : c.changes) read.table.Set(cell, cp);
    const std::string written = CharTableText(read.table, read.file);
    EXPECT_EQ(written, c.written);
    // Besides the exact text, the result must read back to the changed table, so keeping the
    // layout can neither lose a cell nor leave an old value behind.
    EXPECT_EQ(ReadCharTable(written), read.table);
  }
}

TEST(CharTable, WithoutATableCellsStandInThePrivateArea) {
  // Cell n stands at U+E000 + n. With 423 cells numbered from 0, the last is 0xE000 + 422 =
  // 0xE1A6.
  const TCharTable table = TCharTable::Private();
  EXPECT_EQ(table.Count(), 423);
  EXPECT_EQ(table.CodePoint(0), 0xE000u);
  EXPECT_EQ(table.CodePoint(422), 0xE1A6u);
}

TEST(CharTable, LoadsAFileOrTellsWhyNot) {
  const TempDir dir;
  const std::string path = dir.File("font.tbl");
  WriteBytes(path, "21=A\n");
  TCharTable expected;
  expected.Set(0x21, U'A');
  EXPECT_EQ(LoadCharTable(path), expected);
  const std::string missing = dir.File("none.tbl");
  // The expected text comes from the exception class itself, built with the same path, so this
  // checks which error is raised and for which file rather than its wording.
  EXPECT_EQ(MessageOf([&] { LoadCharTable(missing); }), EFOpenError(missing, 2).Message());
}

// --- Fonts out ---

std::string Saved(const TempDir& dir, const std::string& name, int ascent = kDefaultAscent) {
  // The ending of the name chooses the format SaveFont writes. A test that saves under the same
  // name again, as the loops over ascents do, replaces its earlier file.
  const std::string path = dir.File(name);
  SaveFont(FontStrip(), FontTable(), ascent, path);
  return path;
}

TEST(FontExport, BdfHoldsTheCellsAtTheirCharacters) {
  const TempDir dir;
  // Both ends of the accepted range are here, 0 and 16; the values just outside, -1 and 17, are in
  // the refusal test below.
  for (const int ascent : {kDefaultAscent, 16, 9, 0}) {
    SCOPED_TRACE(ascent);
    const std::string path = Saved(dir, "font.bdf", ascent);
    // The ascent is passed to the reader as well, because it moves the baseline and not the
    // drawing: the glyphs read must be the same for every ascent.
    EXPECT_EQ(test::ReadBdf(ReadBytes(path), ascent), ExpectedGlyphs());
  }
}

// The BDF names its family and style as its FONT name does, for FreeType and fontconfig: a font
// installed from it is listed as "Firmware", not after its file.
TEST(FontExport, TheBdfNamesItsFamily) {
  const TempDir dir;
  const std::string bdf = Saved(dir, "cellules.bdf");
  const std::string text = ReadBytes(bdf);
  for (const char* property :
       {"\nFOUNDRY \"Vornakelpid\"\n", "\nFAMILY_NAME \"Firmware\"\n", "\nWEIGHT_NAME \"Medium\"\n",
        "\nSLANT \"R\"\n", "\nSETWIDTH_NAME \"Normal\"\n",
        "\nFONT -Vornakelpid-Firmware-Medium-R-Normal--16-160-75-75-C-160-ISO10646-1\n"}) {
    // Each property is searched with a line feed on both sides, so it must fill a whole line; a
    // longer value or a longer property name does not match.
    EXPECT_NE(text.find(property), std::string::npos) << property;
  }
  FT_Library library = nullptr;
  // These are ASSERTs because the following calls use the library and the face, which are null if
  // opening them failed.
  ASSERT_EQ(FT_Init_FreeType(&library), 0);
  FT_Face face = nullptr;
  ASSERT_EQ(FT_New_Face(library, bdf.c_str(), 0, &face), 0);
  EXPECT_STREQ(face->family_name, "Firmware");
  EXPECT_STREQ(face->style_name, "Regular");
  BDF_PropertyRec foundry{};
  ASSERT_EQ(FT_Get_BDF_Property(face, "FOUNDRY", &foundry), 0);
  // The atom and the two names above are strings held by the face, so they are compared before
  // FT_Done_Face releases it. The face goes before its library.
  EXPECT_STREQ(foundry.u.atom, "Vornakelpid");
  FT_Done_Face(face);
  FT_Done_FreeType(library);

  // The fontconfig part comes last, so the checks of the text and of FreeType have run even where
  // fc-query is absent.
  if (!Have("fc-query")) {
    VK_SKIP_MISSING("fc-query (Debian's fontconfig)");
  }
  const std::string query = dir.File("query.txt");
  // The shell sees a group with its own redirection, which puts the output of fc-query in the
  // query file. The doubled backslash leaves \n for fc-query's format to turn into a line end, and
  // the single quotes keep the paths whole.
  ASSERT_TRUE(Runs("{ fc-query --format '%{family}|%{style}|%{foundry}\\n' '" + bdf + "' > '" +
                   query + "'; }"));
  EXPECT_EQ(ReadBytes(query), "Firmware|Regular|Vornakelpid\n");
}

TEST(FontExport, DebianFontToolsTakeTheBdf) {
  const TempDir dir;
  if (!Have("bdftopcf") || !Have("fonttosfnt")) {
    VK_SKIP_MISSING("bdftopcf and fonttosfnt (Debian's xfonts-utils)");
  }
  // Only acceptance is tested here, at the default ascent and both extremes: each tool must
  // succeed and leave a file that is not empty. The glyphs themselves are compared in the other
  // tests.
  for (const int ascent : {kDefaultAscent, 0, 16}) {
    SCOPED_TRACE(ascent);
    const std::string bdf = Saved(dir, "font.bdf", ascent);
    const std::string pcf = dir.File("font.pcf"), otb = dir.File("font.otb");
    EXPECT_TRUE(Runs("bdftopcf -o '" + pcf + "' '" + bdf + "'"));
    EXPECT_FALSE(ReadBytes(pcf).empty());
    EXPECT_TRUE(Runs("fonttosfnt -b -o '" + otb + "' '" + bdf + "'"));
    EXPECT_FALSE(ReadBytes(otb).empty());
  }
}

TEST(FontExport, Bdf2psfMakesAConsoleFontOfTheSameGlyphs) {
  const TempDir dir;
  const std::string bdf = Saved(dir, "font.bdf");
  if (!Have("bdf2psf")) {
    VK_SKIP_MISSING("bdf2psf (Debian's bdf2psf)");
  }
  const std::string psf = dir.File("console.psf");
  ASSERT_TRUE(test::Bdf2psf(bdf, psf));
  const test::TGlyphsRead read = test::ReadPsf2(ReadBytes(psf));
  for (const auto& [cp, picture] : ExpectedGlyphs()) {
    // Characters past U+FFFF are not looked for in the console font. Of the five expected, this
    // passes over U+1F600 and compares the other four.
    if (cp > 0xFFFF) continue;
    // A missing character stops the test with its code point, before at() would throw for it.
    ASSERT_TRUE(read.count(cp)) << "U+" << std::hex << static_cast<unsigned>(cp);
    EXPECT_EQ(read.at(cp), picture);
  }
}

TEST(FontExport, PsfHoldsTheCellsAtTheirCharacters) {
  const TempDir dir;
  const std::string bytes = ReadBytes(Saved(dir, "font.psf"));
  EXPECT_EQ(test::ReadPsf2(bytes), ExpectedGlyphs());
  // The header as the console reads it, and the table in code point order: ! A é € 😀.
  EXPECT_EQ(bytes.substr(0, 32), std::string("\x72\xB5\x4A\x86\0\0\0\0\x20\0\0\0\x01\0\0\0"
                                             "\x05\0\0\0\x20\0\0\0\x10\0\0\0\x10\0\0\0",
                                             32));
  // The character table starts after the 32 header bytes and five glyphs of 32 bytes each, at 192.
  // The comparison runs to the end of the file, so nothing may follow. The literals are split
  // because an A right after \xFF would be taken as one more hexadecimal digit.
  EXPECT_EQ(bytes.substr(32 + 5 * 32),
            "!\xFF"
            "A\xFF"
            "\xC3\xA9\xFF"
            "\xE2\x82\xAC\xFF"
            "\xF0\x9F\x98\x80\xFF");
}

TEST(FontExport, KbdReadsThePsfUnicodeTable) {
  const TempDir dir;
  const std::string psf = Saved(dir, "font.psf");
  if (!Have("psfxtable")) {
    VK_SKIP_MISSING("psfxtable (Debian's kbd)");
  }
  const std::string table = dir.File("table.txt");
  ASSERT_TRUE(Runs("psfxtable -i '" + psf + "' -ot '" + table + "'"));
  std::string read = ReadBytes(table);
  // The erasure stops just after the line feed before the first "0x" line. If there is none, npos
  // + 1 wraps to 0, nothing is erased and the comparison below fails with the whole text shown.
  read.erase(0, read.find("\n0x") + 1);  // the comment lines at its head
  EXPECT_EQ(read, "0x000\tU+0021\n0x001\tU+0041\n0x002\tU+00e9\n0x003\tU+20ac\n0x004\tU+1f600\n");
}

TEST(FontExport, UnifontHexHoldsTheCellsAtTheirCharacters) {
  const TempDir dir;
  // The upper-case ending also checks that the format is chosen whatever the case of the name.
  const std::string text = ReadBytes(Saved(dir, "font.HEX"));
  EXPECT_EQ(test::ReadUnifont(text), ExpectedGlyphs());
  // Code points take four digits up to FFFF and six beyond, and the lowest comes first.
  EXPECT_EQ(text.substr(0, 5), "0021:");
  EXPECT_NE(text.find("\n01F600:"), std::string::npos);
  EXPECT_EQ(text.back(), '\n');
}

TEST(FontExport, CHeaderCompilesAndHoldsTheCells) {
  const TempDir dir;
  Saved(dir, "font.h");
  if (!Have("cc")) {
    VK_SKIP_MISSING("a C compiler (cc)");
  }
  // The program prints the header's arrays as Unifont lines, so ReadUnifont can compare them like
  // any other font. It finds font.h because both files are in the same directory.
  WriteBytes(dir.File("dump.c"),
             // Included twice, as a unit that includes it through two headers does.
             "#include <stdio.h>\n#include \"font.h\"\n#include \"font.h\"\n"
             "int main(void) {\n"
             "  size_t g, b;\n"
             "  for (g = 0; g < sizeof vornakelpid_font_codepoints / sizeof(uint32_t); ++g) {\n"
             "    unsigned long cp = vornakelpid_font_codepoints[g];\n"
             "    printf(cp > 0xFFFF ? \"%06lX:\" : \"%04lX:\", cp);\n"
             "    for (b = 0; b < 32; ++b) printf(\"%02X\", vornakelpid_font_glyphs[g][b]);\n"
             "    printf(\"\\n\");\n"
             "  }\n  return 0;\n}\n");
  const std::string program = dir.File("dump");
  // With -Werror, any warning the header causes in strict C99 fails the test.
  ASSERT_TRUE(Runs("cc -std=c99 -pedantic -Wall -Wextra -Werror -o '" + program + "' '" +
                   dir.File("dump.c") + "'"));
  ASSERT_TRUE(Runs("{ '" + program + "' > '" + dir.File("dump.txt") + "'; }"));
  EXPECT_EQ(test::ReadUnifont(ReadBytes(dir.File("dump.txt"))), ExpectedGlyphs());
}

TEST(FontExport, WithoutATableEveryCellIsInThePrivateArea) {
  const TempDir dir;
  const std::string path = dir.File("all.hex");
  SaveFont(FontStrip(), TCharTable::Private(), kDefaultAscent, path);
  const test::TGlyphsRead read = test::ReadUnifont(ReadBytes(path));
  EXPECT_EQ(read.size(), 423u);
  EXPECT_EQ(read.at(0xE000 + 0x1A6), test::CellDrawing(0x1A6));
  EXPECT_EQ(read.at(0xE000 + 7), test::CellDrawing(7));
  // Cell 8 is blank, sixteen rows of sixteen dots, and is still exported: having a character is
  // what counts, not having ink.
  EXPECT_EQ(read.at(0xE000 + 8), test::TGlyphPicture(16, std::string(16, '.')));
}

TEST(FontExport, RefusesWhatCannotBeMadeAndKeepsTheOldFile) {
  const TempDir dir;
  const std::string path = dir.File("font.psf");
  WriteBytes(path, "old");
  // The first three cases aim at the existing file with a bad ascent or an empty table; the last
  // two have an unknown ending and a directory that does not exist.
  const struct {
    std::string path;
    TCharTable table;
    int ascent;
    std::string message;
  } cases[] = {
      {path, FontTable(), 17, "Hauteur au-dessus de la ligne de base incorrecte : 17 (de 0 à 16)"},
      {path, FontTable(), -1, "Hauteur au-dessus de la ligne de base incorrecte : -1 (de 0 à 16)"},
      {path, TCharTable(), kDefaultAscent, "La table ne donne de caractère à aucune cellule"},
      {dir.File("font.ttf"), FontTable(), kDefaultAscent,
       "Le nom du fichier de police doit finir par .bdf, .psf, .hex ou .h"},
      {dir.File("no/font.psf"), FontTable(), kDefaultAscent,
       EFCreateError(dir.File("no/font.psf"), 3).Message()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    EXPECT_EQ(MessageOf([&] { SaveFont(FontStrip(), c.table, c.ascent, c.path); }), c.message);
  }
  EXPECT_EQ(ReadBytes(path), "old");
  // The listing shows that no refused save left a new or partial file beside the old one.
  EXPECT_EQ(dir.Listing(), "font.psf\n");
}

}  // namespace
}  // namespace vk
