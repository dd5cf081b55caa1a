// Test helpers: a temporary folder removed at the end of the test, and whole-file access.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace vk::test {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  // The path of `name` inside the folder, as a string.
  std::string File(std::string_view name) const { return (path_ / name).string(); }
  // Names of the entries of the folder, sorted.
  std::string Listing() const;

 private:
  std::filesystem::path path_;
};

std::string ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, std::string_view bytes);

}  // namespace vk::test
