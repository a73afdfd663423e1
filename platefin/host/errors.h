#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "platefin/host/api.h"

namespace platefin {

// Every failure the module raises or lets through carries one of these codes, so a host (or a
// test) can tell a type problem from a host failure without parsing the message.
enum class ErrorCode {
  kTypeMismatch,     // a value could not be read as the type asked for
  kOverflow,         // a value lies outside the range of the type asked for
  kNotFound,         // a named item (variable, scalar, control, file) does not exist
  kMemberNotFound,   // a by-name call named a member the object does not have
  kInvalidArgument,  // an argument is outside what the member accepts
  kIndexOutOfRange,  // an element or list index outside the object's bounds
  kHostFailure,      // the host (or the stand-in told to fail) reported a failure
  kPageClosed,       // a member of a page was called after CloseForm
  kInvalidState,     // a member was called in a state where it is not valid
  // A case file or scenario could not be read. Raised only by the stand-in host and the
  // workbench, never by the module; it keeps its place so that their refusals keep the code and
  // name ("BadCaseFile") their callers and stored outputs know.
  kBadCaseFile,
  kObjectNotSet,  // an object the host handed out was empty (Nothing) and was used
  kNotSupported,  // the host does not offer the member (a default base's answer)
};

PLATEFIN_API std::string_view ErrorCodeName(ErrorCode code);

class PLATEFIN_API Error : public std::runtime_error {
 public:
  Error(ErrorCode code, const std::string& message) : std::runtime_error(message), code_(code) {}

  ErrorCode code() const { return code_; }

 private:
  ErrorCode code_;
};

}  // namespace platefin
