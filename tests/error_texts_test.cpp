#include "base/error_texts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/formats.h"
#include "base/french.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"

namespace vk {
namespace {

// French takes the singular for 0 and 1; every count of the program's texts follows it.
TEST(French, CountsAndAddresses) {
  const struct {
    long long n;
    const char* counted;
  } counts[] = {{0, "0 ligne"}, {1, "1 ligne"}, {2, "2 lignes"}, {1000000, "1000000 lignes"},
                {-1, "-1 ligne"}};
  for (const auto& c : counts) EXPECT_EQ(CountText(c.n, "ligne"), c.counted);
  EXPECT_EQ(PluralOf(1, " point changé", " points changés"), " point changé");
  EXPECT_EQ(PluralOf(2, " point changé", " points changés"), " points changés");
  EXPECT_EQ(AddressText(0x0800F6F0), "0x0800F6F0");
  EXPECT_EQ(AddressText(0x1F), "0x0000001F");
  EXPECT_EQ(AddressText(0x123456789ULL), "0x123456789");
}

// The window shows a no-break space where French puts a space before a sign and inside « »:
// no line of a wrapped text starts with a sign.
TEST(French, NoBreakSpacesBeforeSignsAndInsideQuotes) {
  const std::string nbsp = "\u00a0";
  const struct {
    std::string text;
    std::string shown;
  } cases[] = {
      {"Les rangées au-dessus ; les autres dessous.",
       "Les rangées au-dessus" + nbsp + "; les autres dessous."},
      {"Enregistrer les modifications ?", "Enregistrer les modifications" + nbsp + "?"},
      {"Ligne 3 : le caractère « A » est pris !",
       "Ligne 3" + nbsp + ": le caractère «" + nbsp + "A" + nbsp + "»" + " est pris" + nbsp + "!"},
      {"Erreur système.  Code : 8.\nEspace", "Erreur système.  Code" + nbsp + ": 8.\nEspace"},
      {"(*.hex);;Png (*.png)", "(*.hex);;Png (*.png)"},
      {"vornakelpid-cli: b.hex", "vornakelpid-cli: b.hex"},
      {"«A» et 0x0800F6F0 :00000001FF", "«A» et 0x0800F6F0" + nbsp + ":00000001FF"},
      {" :", nbsp + ":"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(FrenchSpaced(c.text), c.shown) << c.text;
}

// The texts of the messages' tables put a space before each sign of French punctuation and
// inside « », for the window to make it a no-break one: a sign glued to its word ("Texte:")
// would start a line where the text wraps. Walks every string literal of those files.
TEST(French, TheMessagesPutASpaceBeforeEachSign) {
  const char* const files[] = {"src/ui/window_texts.h", "src/ui/text_dialog_texts.h",
                               "src/document/document_texts.h", "src/base/error_texts.cpp",
                               "src/cli/cli_texts.cpp", "src/font/char_table.cpp",
                               "src/font/font_import.cpp", "src/font/font_export.cpp",
                               "src/document/cell_characters.cpp", "src/ui/tools/tools.cpp"};
  // The companion's own name before its messages ("vornakelpid-cli: ..."), as commands write it,
  // which its help shows too.
  const std::string programPrefix = "vornakelpid-cli: ";
  std::vector<std::string> found;
  for (const char* file : files) {
    const std::string source = test::ReadBytes(std::string(test::kSourceDir) + "/" + file);
    for (std::size_t at = 0; at < source.size(); ++at) {
      // Comments and character literals are no texts.
      if (source.compare(at, 2, "//") == 0) {
        at = source.find('\n', at);
        if (at == std::string::npos) break;
        continue;
      }
      if (source.compare(at, 2, "/*") == 0) {
        at = source.find("*/", at);
        if (at == std::string::npos) break;
        continue;
      }
      if (source[at] == '\'') {
        at += source[at + 1] == '\\' ? 3 : 2;
        continue;
      }
      if (source[at] != '"') continue;
      std::string text;
      for (++at; at < source.size() && source[at] != '"'; ++at) {
        if (source[at] == '\\') {
          text += source[++at] == 'n' ? '\n' : source[at];
          continue;
        }
        text += source[at];
      }
      // The C header a font is written as is C, not French.
      if (text.find("/*") != std::string::npos || text.find("};") != std::string::npos) continue;
      for (std::size_t p = text.find(programPrefix); p != std::string::npos;
           p = text.find(programPrefix, p)) {
        text.erase(p, programPrefix.size());
      }
      for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool sign = c == ':' || c == ';' || c == '!' || c == '?';
        const bool closing = text.compare(i, 2, "\u00bb") == 0;
        const bool opening = text.compare(i, 2, "\u00ab") == 0;
        if (!sign && !closing && !opening) continue;
        // A sign in code or quoted (':' of a record, ";;" between filters, "'?'") is no
        // punctuation: punctuation is followed by a blank or ends the text.
        const char next = i + (sign ? 1 : 2) < text.size() ? text[i + (sign ? 1 : 2)] : ' ';
        // ";;" separates the entries of a dialog's filter.
        if (c == ';' && (next == ';' || (i > 0 && text[i - 1] == ';'))) continue;
        const bool spaced = next == ' ' || next == '\n';
        const bool spacedBefore = i > 0 && text[i - 1] == ' ';
        if ((sign && spaced && i > 0 && !spacedBefore) || (closing && i > 0 && !spacedBefore) ||
            (opening && !spaced)) {
          found.push_back(std::string(file) + ": \"" + text + "\"");
          break;
        }
      }
    }
  }
  EXPECT_TRUE(found.empty()) << ::testing::PrintToString(found);
}

TEST(ErrorBoxText, FullStopOnlyAfterCharactersSortingAfterTheStop) {
  const struct {
    const char* message;
    const char* shown;
  } cases[] = {
      {"", ""},
      {"Fichier introuvable", "Fichier introuvable."},
      {"Erreur E/S 1117", "Erreur E/S 1117."},
      {"Déjà fini.", "Déjà fini."},
      {"(entre parenthèses)", "(entre parenthèses)"},
      {"Attention !", "Attention !"},
      {"Espace final ", "Espace final "},
      {"trait-", "trait-"},     // '-' sorts before '.'
      {"chemin/", "chemin/."},  // '/' sorts right after '.'
      {"deux points :", "deux points :."},
      {"'a' n'est pas une valeur entière correcte", "'a' n'est pas une valeur entière correcte."},
      {"fin en é", "fin en é."},  // a UTF-8 byte counts unsigned, after '.'
      {"ligne\n", "ligne\n"},
      {"x", "x."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ErrorBoxText(c.message), c.shown) << "message: \"" << c.message << "\"";
  }
}

// Bytes of a file shown as the French Windows shows them, always as valid UTF-8.
TEST(VisibleText, HighBytesAsWindows1252AndControlBytesEscaped) {
  const struct {
    std::string bytes;
    const char* shown;
  } cases[] = {
      {"G", "G"},
      {"a~ ", "a~ "},
      {std::string(1, '\0'), "\\x00"},
      {"\x01\t\x1a\x1f", "\\x01\\x09\\x1A\\x1F"},
      {"\x7f", "\\x7F"},
      {"\xe9", "é"},
      {"\xc9t\xe9", "Été"},
      {"\x80", "€"},
      {"\x9f", "Ÿ"},
      {"\x85\x92\x96", "…’–"},
      {"\x81\x8d\x8f\x90\x9d", "\\x81\\x8D\\x8F\\x90\\x9D"},  // not in Windows-1252
      {"\xa0\xff", "\u00a0ÿ"},
      {"\xc3\xa9", "Ã©"},  // a UTF-8 sequence is two bytes of the file
  };
  for (const auto& c : cases) EXPECT_EQ(VisibleText(c.bytes), c.shown) << c.shown;
}

TEST(VisiblePath, KeepsUtf8NamesAndShowsOtherBytes) {
  const struct {
    std::string path;
    std::string shown;
  } cases[] = {
      {"/tmp/bande.bmp", "/tmp/bande.bmp"},
      {"/tmp/été/bande.bmp", "/tmp/été/bande.bmp"},
      {"/tmp/\xe9t\xe9.bmp", "/tmp/été.bmp"},  // a Latin-1 name
      {"/tmp/a\nb", "/tmp/a\\x0Ab"},
      {"\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80"},  // four bytes, U+1F600
      {"\xc0\xaf", "À¯"},                        // an overlong form is no UTF-8
      {"\xed\xa0\x80", "í\u00a0€"},              // nor is a surrogate
      {"\xe2\x82", "â‚"},                        // a sequence cut short
      {"/tmp/a\xc2\x85.bmp", "/tmp/a\\xC2\\x85.bmp"},  // U+0085, a C1 control
      {std::string(300, 'p'), std::string(300, 'p')},  // a path is never cut
  };
  for (const auto& c : cases) EXPECT_EQ(VisiblePath(c.path), c.shown) << c.shown;
}

// What a message quotes of a file or an entry: nothing that a terminal takes for a command, and
// no more than kMostQuoted characters.
TEST(QuotedText, EscapesControlsAndCutsLongText) {
  const struct {
    std::string bytes;
    std::string shown;
  } cases[] = {
      {"21=A", "21=A"},
      {"\x1b]0;titre\x07\x1b[2J", "\\x1B]0;titre\\x07\\x1B[2J"},
      {"\x7f", "\\x7F"},
      {"a\xc2\x9b" "31m", "a\\xC2\\x9B" "31m"},  // U+009B, the C1 form of ESC [
      {"\xc2\xa0\xc3\xa9", "\u00a0é"},            // U+00A0 is no control
      {"\x9b", "›"},                               // a byte alone is no UTF-8: Windows-1252
      {std::string(60, 'x'), std::string(60, 'x')},
      {std::string(61, 'x'), std::string(60, 'x') + "…"},
      {std::string(16 << 20, 'x'), std::string(60, 'x') + "…"},
      {std::string(59, 'x') + "\x1b\x1b", std::string(59, 'x') + "\\x1B…"},
      {std::string(59, 'x') + "é", std::string(59, 'x') + "é"},
  };
  for (const auto& c : cases) EXPECT_EQ(QuotedText(c.bytes), c.shown) << c.shown.substr(0, 80);
}

}  // namespace
}  // namespace vk
