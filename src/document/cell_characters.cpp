#include "document/cell_characters.h"

#include <algorithm>
#include <numeric>

#include "base/sys_file.h"
#include "picture/picture_io.h"

namespace vk {

void TCellCharacters::AddListener(TCharactersListener& listener) const {
  listeners_.push_back(&listener);
}

void TCellCharacters::RemoveListener(TCharactersListener& listener) const {
  std::erase(listeners_, &listener);
}

void TCellCharacters::Tell(const TCharactersChange& change) const {
  for (TCharactersListener* listener : std::vector(listeners_)) listener->CharactersChanged(change);
}

void TCellCharacters::Open(const std::string& path) {
  table_ = LoadCharTable(path);
  fileName_ = path;
  modified_ = false;
  TCharactersChange change{std::vector<int>(kStripCells), true, true};
  std::iota(change.cells.begin(), change.cells.end(), 0);
  Tell(change);
}

void TCellCharacters::Save(const std::string& path) {
  const std::string text = CharTableText(table_);
  SavePictureAtomically(path, [&text](TByteSink& sink) { sink.Write(text); });
  fileName_ = path;
  modified_ = false;
  Tell({{}, true, true});
}

void TCellCharacters::Set(int cell, char32_t cp) {
  if (table_.CodePoint(cell) == cp) return;
  if (cp != TCharTable::kNone) {
    if (IsControl(cp)) throw ETableError("Un caractère de contrôle (" + CodePointText(cp) +
                                         ") ne peut pas être celui d'une cellule.");
    if (const int other = CellOf(cp); other >= 0) {
      throw ETableError("Le caractère " + CharacterText(cp) + " est déjà celui de la cellule " +
                        std::to_string(other) + ".");
    }
  }
  table_.Set(cell, cp);
  modified_ = true;
  Tell({{cell}, false, true});
}

}  // namespace vk
