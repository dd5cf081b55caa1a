// A folder of its own for the file of one benchmark, removed afterwards.
#pragma once

#include <unistd.h>

#include <string>
#include <utility>

namespace vk::bench {

class BenchFolder {
 public:
  explicit BenchFolder(std::string name) : name_(std::move(name)) {
    if (::mkdtemp(path_.data()) == nullptr) path_.clear();
  }
  ~BenchFolder() {
    if (path_.empty()) return;
    ::unlink(File().c_str());
    ::rmdir(path_.c_str());
  }
  BenchFolder(const BenchFolder&) = delete;
  BenchFolder& operator=(const BenchFolder&) = delete;

  bool Ok() const { return !path_.empty(); }
  std::string File() const { return path_ + "/" + name_; }

 private:
  std::string name_;
  std::string path_ = "/tmp/vk-bench-XXXXXX";
};

}  // namespace vk::bench
