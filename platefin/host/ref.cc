/*
 * Turns the use of an empty reference into a thrown kObjectNotSet error, worded differently when
 * `what` is empty.
 */
#include "platefin/host/ref.h"

#include "platefin/host/errors.h"

namespace platefin::host {

void ThrowObjectNotSet(const std::string& what) {
  throw Error(ErrorCode::kObjectNotSet,
              what.empty() ? std::string("object not set: the host handed out Nothing")
                           : "object not set: " + what + " handed out Nothing");
}

}  // namespace platefin::host
