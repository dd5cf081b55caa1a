// A part of the window made when it is first asked for, not at start: the window's first paint
// waits only for what it shows. Whoever works with the part says what to do once it is made
// (connect to it, set it up); the part's maker puts it in its place in the window, hidden.
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace vk {

template <class TPart>
class TLater {
 public:
  // `make` returns the part, owned by its parent widget.
  explicit TLater(std::function<TPart*()> make) : make_(std::move(make)) {}
  TLater(const TLater&) = delete;
  TLater& operator=(const TLater&) = delete;

  // The part, made now if it was not yet, every hook run on it in the order they were given.
  TPart& Get() {
    if (part_ == nullptr) {
      part_ = make_();
      for (const auto& hook : hooks_) hook(*part_);
    }
    return *part_;
  }

  // The part if it is made, else null: what has not been made is not shown either.
  TPart* IfMade() const { return part_; }

  // Runs `hook` on the part once it is made; at once if it is.
  void WhenMade(std::function<void(TPart&)> hook) {
    if (part_ != nullptr) {
      hook(*part_);
    } else {
      hooks_.push_back(std::move(hook));
    }
  }

  // Whether the part is made and shown.
  bool Shown() const { return part_ != nullptr && part_->isVisible(); }

 private:
  std::function<TPart*()> make_;
  std::vector<std::function<void(TPart&)>> hooks_;
  TPart* part_ = nullptr;
};

}  // namespace vk
