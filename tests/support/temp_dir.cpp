/*
 * Gives each TempDir object a new folder under the system's temporary directory, and deletes it
 * with its contents when the object goes. The two byte functions work on any path and keep no
 * state.
 */
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace vk::test {

TempDir::TempDir() {
#ifdef _WIN32
  // MinGW has no mkdtemp: a name that is free, made by the folder's creation.
  static std::mt19937_64 names(std::random_device{}());
  for (int tries = 0; tries < 100; ++tries) {
    const auto candidate =
        std::filesystem::temp_directory_path() / ("vk-test-" + std::to_string(names()));
    // Creation answers false when the name is already taken, which leads to another draw.
    if (std::filesystem::create_directory(candidate)) {
      path_ = candidate;
      return;
    }
  }
  throw std::runtime_error("no temporary folder could be made");
#else
  std::string pattern = (std::filesystem::temp_directory_path() / "vk-test-XXXXXX").string();
  // The call replaces the X's in place, so the pattern then holds the folder's real name.
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
#endif
}

TempDir::~TempDir() {
  // Collecting errors here instead of throwing matters because an exception leaving a destructor
  // would end the program.
  std::error_code ignored;
  // Give back write access first so that read-only fixtures can be removed.
  for (auto& entry : std::filesystem::recursive_directory_iterator(path_, ignored)) {
    std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
  }
  std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::Listing() const {
  std::vector<std::string> names;
  for (auto& entry : std::filesystem::directory_iterator(path_)) {
    names.push_back(entry.path().filename().string());
  }
  // Directory iteration has no set order, so sorting makes the text comparable.
  std::sort(names.begin(), names.end());
  std::ostringstream out;
  for (auto& name : names) out << name << '\n';
  return out.str();
}

std::string ReadBytes(const std::string& path) {
  // Binary mode prevents line-end translation on Windows; a file that cannot be opened reads as
  // empty.
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace vk::test
