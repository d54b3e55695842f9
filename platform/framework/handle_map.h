// The maps from Windows handles to the framework objects that wrap them.
//
// A permanent object is one the program made and attached (Attach, Create, a
// subclassed control); FromHandle returns it for its handle. For a handle nobody
// attached, FromHandle makes a temporary wrapper that lives until the application's
// next idle time, when DeleteTemporary detaches and deletes it. Pointers to temporary
// objects must therefore not be kept across messages.
#pragma once

#include <memory>
#include <unordered_map>

namespace platform {

template <class T, class H>
class HandleMap {
 public:
  // `release` takes the handle away from a temporary wrapper before it is deleted, so
  // that its destructor leaves the handle alone.
  using Release = void (*)(T* object);
  explicit HandleMap(Release release) : release_(release) {}

  T* LookupPermanent(H h) const {
    auto it = permanent_.find(h);
    return it == permanent_.end() ? nullptr : it->second;
  }

  // A later attach of the same handle replaces the earlier object.
  void SetPermanent(H h, T* object) {
    permanent_[h] = object;
    // The program's own object now speaks for the handle.
    auto it = temporary_.find(h);
    if (it != temporary_.end()) {
      std::unique_ptr<T> temp = std::move(it->second);
      temporary_.erase(it);
      release_(temp.get());
    }
  }

  // Removes the entry only when it still names `object`.
  void RemovePermanent(H h, const T* object) {
    auto it = permanent_.find(h);
    if (it != permanent_.end() && it->second == object) permanent_.erase(it);
  }

  // The permanent object for h, else the temporary one, made by make(h) (which returns
  // a std::unique_ptr<T> wrapping h) when there is none yet. Null for a null handle.
  template <class Make>
  T* FromHandle(H h, Make make) {
    if (h == H{}) return nullptr;
    if (T* object = LookupPermanent(h)) return object;
    std::unique_ptr<T>& slot = temporary_[h];
    if (!slot) slot = make(h);
    return slot.get();
  }

  // Releases and deletes every temporary object.
  void DeleteTemporary() {
    auto doomed = std::move(temporary_);
    temporary_.clear();
    for (auto& [h, object] : doomed) release_(object.get());
  }

  // Forgets every permanent object without touching it, and deletes the temporary ones.
  void Clear() {
    permanent_.clear();
    DeleteTemporary();
  }

  size_t PermanentCount() const { return permanent_.size(); }
  size_t TemporaryCount() const { return temporary_.size(); }

 private:
  Release release_;
  std::unordered_map<H, T*> permanent_;
  std::unordered_map<H, std::unique_ptr<T>> temporary_;
};

}  // namespace platform
