/*
 * Checks how ErrorBoxText decides on a closing full stop: it goes by the last byte of the message,
 * adds the stop when that byte is greater than '.', and otherwise returns the text unchanged,
 * empty text included.
 */
#include "base/messages.h"

#include <gtest/gtest.h>

namespace vk {
namespace {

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
  // The é case ends in byte 0xA9, which would be negative as a signed char and so miss its stop.
  for (const auto& c : cases) {
    EXPECT_EQ(ErrorBoxText(c.message), c.shown) << "message: \"" << c.message << "\"";
  }
}

}  // namespace
}  // namespace vk
