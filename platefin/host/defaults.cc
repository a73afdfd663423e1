/*
 * Throws the kNotSupported error, with the member's name in its text, for the default host
 * classes.
 */
#include "platefin/host/defaults.h"

#include <string>

namespace platefin::host {

void ThrowNotSupported(std::string_view member) {
  throw Error(ErrorCode::kNotSupported, "this host does not support " + std::string(member));
}

}  // namespace platefin::host
