/*
 * Keeps one requested failure per kit operation and serves as the kit's source of faults. FailNext
 * and FailAlways fill an entry through Set, Take hands it out, and ClearFailures empties the table
 * and withdraws it. One mutex guards the entries, so requests and queries may come from different
 * threads.
 */
#include "platform/kit/testing/kit_testing.h"

#include <array>
#include <mutex>

namespace kit_testing {
namespace {

// Must cover every KitOperation value, since Index uses the value as an array position.
constexpr std::size_t kOperationCount = 5;

// The failures asked for, one per operation; installed as the kit's source while any is set.
class FailureTable final : public KitFaults {
 public:
  void Set(KitOperation op, HRESULT status, bool always) {
    std::lock_guard<std::mutex> hold(lock_);
    // A later request for the same operation replaces the earlier one; requests do not queue.
    entries_[Index(op)] = {true, always, status};
    UseKitFaults(this);
  }

  void Clear() {
    std::lock_guard<std::mutex> hold(lock_);
    entries_ = {};
    UseKitFaults(nullptr);
  }

  // Consumes a FailNext, or repeats a FailAlways.
  std::optional<HRESULT> Take(KitOperation op) override {
    std::lock_guard<std::mutex> hold(lock_);
    Entry& entry = entries_[Index(op)];
    if (!entry.active) return std::nullopt;
    if (!entry.always) entry.active = false;
    return entry.status;
  }

 private:
  struct Entry {
    bool active = false;
    bool always = false;
    HRESULT status = 0;
  };
  static std::size_t Index(KitOperation op) { return static_cast<std::size_t>(op); }

  std::mutex lock_;
  std::array<Entry, kOperationCount> entries_;
};

FailureTable& Table() {
  static FailureTable table;
  return table;
}

}  // namespace

void FailNext(KitOperation op, HRESULT status) {
  Table().Set(op, status, false);
}

void FailAlways(KitOperation op, HRESULT status) {
  Table().Set(op, status, true);
}

void ClearFailures() {
  Table().Clear();
}

}  // namespace kit_testing
