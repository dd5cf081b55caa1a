/*
 * Changes the character table and reports each change to the listeners. Open and Set check or read
 * before they touch a member, so an exception from there leaves the table as it was. Open, Save
 * and Set end in Tell, once the members hold their new values.
 */
#include "document/cell_characters.h"

#include <algorithm>
#include <numeric>

#include "base/sys_file.h"
#include "base/whole_file.h"

namespace vk {

void TCellCharacters::AddListener(TCharactersListener& listener) const {
  listeners_.push_back(&listener);
}

void TCellCharacters::RemoveListener(TCharactersListener& listener) const {
  std::erase(listeners_, &listener);
}

void TCellCharacters::Tell(const TCharactersChange& change) const {
  // Goes through a copy, so a listener may add or remove listeners while it is being told without
  // upsetting the loop.
  for (TCharactersListener* listener : std::vector(listeners_)) listener->CharactersChanged(change);
}

void TCellCharacters::Open(const std::string& path) {
  TReadTable read = LoadCharTableFile(path);
  table_ = read.table;
  file_ = std::move(read.file);
  fileName_ = path;
  modified_ = false;
  TCharactersChange change{std::vector<int>(kStripCells), true, true};
  std::iota(change.cells.begin(), change.cells.end(), 0);
  Tell(change);
}

void TCellCharacters::Save(const std::string& path) {
  // Written back as it was read: comments, order and line ends kept.
  const std::string text = CharTableText(table_, file_);
  SaveWholeFile(path, [&text](TByteSink& sink) { sink.Write(text); });
  // Reads back the text just written, so that the next save starts from the file as it now stands.
  file_ = ReadCharTableFile(text).file;
  fileName_ = path;
  modified_ = false;
  Tell({{}, true, true});
}

void TCellCharacters::Set(int cell, char32_t cp) {
  if (table_.CodePoint(cell) == cp) return;
  if (cp != TCharTable::kNone) {
    if (!IsCellCharacter(cp)) {
      throw ETableError(IsControlCharacter(cp)
                            ? "Un caractère de contrôle (" + CodePointText(cp) +
                                  ") ne peut pas être celui d'une cellule."
                            : CodePointText(cp) +
                                  " n'est pas un caractère : il ne peut pas être celui d'une "
                                  "cellule.");
    }
    // The cell found is another one: had `cell` held `cp` already, the first line would have
    // returned.
    if (const int other = CellOf(cp); other >= 0) {
      throw ETableError("Le caractère " + CharacterText(cp) + " est déjà celui de la " +
                        CellNameText(other) + ".");
    }
  }
  table_.Set(cell, cp);
  modified_ = true;
  Tell({{cell}, false, true});
}

}  // namespace vk
