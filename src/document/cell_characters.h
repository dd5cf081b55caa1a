// The character table the window edits beside the firmware: which character each cell shows,
// the table file it was opened from or saved to, and whether it has changes not saved. Its
// listeners hear of each change.
#pragma once

#include <string>
#include <vector>

#include "font/char_table.h"

namespace vk {

// What one change of the table touched.
struct TCharactersChange {
  std::vector<int> cells;  // the cells whose character changed; every cell after an open
  bool file = false;       // the table's file name
  bool modified = false;   // whether it has changes not saved
};

class TCharactersListener {
 public:
  virtual void CharactersChanged(const TCharactersChange& change) = 0;

 protected:
  ~TCharactersListener() = default;
};

class TCellCharacters {
 public:
  // No table yet: no cell has a character.
  TCellCharacters() = default;
  TCellCharacters(const TCellCharacters&) = delete;
  TCellCharacters& operator=(const TCellCharacters&) = delete;

  void AddListener(TCharactersListener& listener) const;
  void RemoveListener(TCharactersListener& listener) const;

  const TCharTable& Table() const { return table_; }
  char32_t CodePoint(int cell) const { return table_.CodePoint(cell); }
  // The cell that has `cp`; -1 for none.
  int CellOf(char32_t cp) const { return table_.CellOf(cp); }
  // Whether any cell has a character.
  bool Any() const { return table_.Count() > 0; }
  // The table for a font: this one, or without any character every cell in the private use
  // area.
  TCharTable ForFont() const { return Any() ? table_ : TCharTable::Private(); }

  // The table file `path` (LoadCharTable's errors); on failure the table stays as it was.
  void Open(const std::string& path);
  // Writes the table to `path` atomically; it becomes the table's file.
  void Save(const std::string& path);
  // Gives `cell` the character `cp`, or none for TCharTable::kNone. Raises ETableError for a
  // control character or one that another cell has.
  void Set(int cell, char32_t cp);

  // The file the table was opened from or last saved to; empty for none.
  const std::string& FileName() const { return fileName_; }
  bool Modified() const { return modified_; }

 private:
  void Tell(const TCharactersChange& change) const;

  TCharTable table_;
  TTableFile file_;  // as the table file was read or last written
  std::string fileName_;
  bool modified_ = false;
  mutable std::vector<TCharactersListener*> listeners_;
};

}  // namespace vk
