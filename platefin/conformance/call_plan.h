#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "platefin/host/errors.h"

namespace platefin::conformance {

// What the conformance kit's decorator does with the calls it passes on: it counts and names
// each one, and may make the n-th call fail (kHostFailure) or the n-th call that hands out an
// object hand out nothing instead. One plan serves the host and the platform, so the count runs
// over both in the order the module calls them.
class CallPlan {
 public:
  // Counts the call; throws when it is the one told to fail; true when it hands out an object
  // and is the one told to hand out nothing. `name` makes the call's name ("Host.Scalars",
  // "Variable(DBToBeUsed).ItemValue"), only when it is needed.
  template <class MakeName>
  requires std::is_invocable_r_v<std::string, const MakeName&>
  bool Begin(const MakeName& name, bool hands_out_object) {
    ++calls_;
    if (hands_out_object) ++object_calls_;
    if (recording_) {
      names_.push_back(name());
      objects_.push_back(hands_out_object);
    }
    if (fail_at_ > 0 && calls_ == fail_at_) {
      acted_on_ = name();
      throw Error(ErrorCode::kHostFailure, acted_on_ + " failed (the conformance kit's fault)");
    }
    if (hands_out_object && empty_at_ > 0 && object_calls_ == empty_at_) {
      acted_on_ = name();
      return true;
    }
    return false;
  }

  // Starts counting afresh; nothing is failed or emptied until told.
  void Reset() {
    calls_ = 0;
    object_calls_ = 0;
    fail_at_ = 0;
    empty_at_ = 0;
    acted_on_.clear();
    names_.clear();
    objects_.clear();
  }
  void FailCall(int64_t n) { fail_at_ = n; }
  void EmptyCall(int64_t n) { empty_at_ = n; }
  void SetRecording(bool on) { recording_ = on; }

  int64_t calls() const { return calls_; }
  int64_t object_calls() const { return object_calls_; }
  // The call that was failed or emptied, "" when none was.
  const std::string& acted_on() const { return acted_on_; }
  // While recording: every call's name, and whether it handed out an object.
  const std::vector<std::string>& names() const { return names_; }
  const std::vector<bool>& objects() const { return objects_; }

 private:
  bool recording_ = false;
  int64_t calls_ = 0;
  int64_t object_calls_ = 0;
  int64_t fail_at_ = 0;
  int64_t empty_at_ = 0;
  std::string acted_on_;
  std::vector<std::string> names_;
  std::vector<bool> objects_;
};

}  // namespace platefin::conformance
