#include "platefin/pages/common/set_list.h"

#include <charconv>
#include <cstddef>
#include <iterator>

#include "platefin/host/errors.h"

namespace platefin::pages {

namespace {

// The UTF-8 bytes of the character with the given code (0 to 65535) written to `out`, which has
// room for three; returns how many (none for a code outside the range).
size_t WriteCharacter(int code, char* out) {
  if (code < 0 || code > 0xFFFF) return 0;
  const auto c = static_cast<unsigned>(code);
  if (c < 0x80) {
    out[0] = static_cast<char>(c);
    return 1;
  }
  if (c < 0x800) {
    out[0] = static_cast<char>(0xC0 | (c >> 6));
    out[1] = static_cast<char>(0x80 | (c & 0x3F));
    return 2;
  }
  out[0] = static_cast<char>(0xE0 | (c >> 12));
  out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
  out[2] = static_cast<char>(0x80 | (c & 0x3F));
  return 3;
}

}  // namespace

// Layer letters run past "Z" only on cases with more than 26 layer types, where they are what
// the code makes of them.
std::string CharacterWithCode(int code) {
  char bytes[3];
  return {bytes, WriteCharacter(code, bytes)};
}

namespace {

int16_t ReadCountScalar(const host::Ref<host::ScalarCollection>& scalars,
                        std::string_view collection, const std::string* name) {
  static const std::string kNoName;
  const std::string& asked = name != nullptr ? *name : kNoName;
  auto scalar = scalars->Item(asked);
  if (!scalar) {
    throw Error(ErrorCode::kNotFound,
                "the host has no scalar " + asked + " in " + std::string(collection));
  }
  return scalar->Value("").ToInt16();
}

}  // namespace

std::string SetEntryText(const SetListSpec& spec, int n) {
  // The label after the prefix: three bytes of a character or the digits of an int.
  char label[16];
  size_t length = 0;
  if (spec.label == SetLabel::kLetter) {
    length = WriteCharacter(64 + n, label);
  } else {
    const auto [end, ec] = std::to_chars(std::begin(label), std::end(label), n);
    (void)ec;  // an int always fits
    length = static_cast<size_t>(end - label);
  }
  // Made at once in its final size: entries are short enough to need no allocation.
  std::string text;
  text.reserve(spec.prefix.size() + length);
  text.append(spec.prefix).append(label, length);
  return text;
}

int SetEntryCount(host::HostApp& host, const SetListSpec& spec) {
  int count = 0;
  switch (spec.count) {
    case SetCount::kScalars:
      count = ReadCountScalar(host.Scalars(), "Scalars", spec.count_name);
      break;
    case SetCount::kResultScalars:
      count = ReadCountScalar(host.ResultScalars(), "ResultScalars", spec.count_name);
      break;
    case SetCount::kNumberOfStreams: count = host.NumberOfStreams(); break;
  }
  if (count == 0 && spec.zero_gives_one) count = 1;
  return count < 0 ? 0 : count;
}

void FillSetList(controls::ComboList& list, host::HostApp& host, const SetListSpec& spec) {
  list.Clear();
  const int count = SetEntryCount(host, spec);
  for (int n = 1; n <= count; ++n) list.AddItem(SetEntryText(spec, n));
  if (count > 0) list.SetListIndex(0);
}

int FollowSetSelection(controls::ComboList& list, const SetFollowers& followers,
                       const std::shared_ptr<host::HostApp>& host) {
  const int n = list.ListIndex() + 1;
  if (n <= 0) return 0;
  if (followers.grid != nullptr) {
    followers.grid->SetElementInArray(static_cast<int32_t>(n));
    followers.grid->Refresh();
  }
  for (controls::BoundField* label : followers.labels) {
    label->SetElementInArray(static_cast<int32_t>(n));
    label->Rebind(host);
  }
  if (followers.caption != nullptr) followers.caption->SetCaption(list.Text());
  return n;
}

void MoveSetList(controls::ComboList& list, int16_t set) {
  const int count = list.ListCount();
  if (set < 0 || set > count) {
    throw Error(ErrorCode::kInvalidArgument,
                "NextSet(" + std::to_string(set) + ") on " + list.page() + ": list " +
                    list.ArrayName() + " has " + std::to_string(count) +
                    " entries; the set must lie between 0 and " + std::to_string(count));
  }
  list.SetListIndex(set - 1);
}

}  // namespace platefin::pages
