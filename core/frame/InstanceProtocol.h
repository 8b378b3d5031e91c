// The single-instance guard's rules, without the transport: the names of the guard's lock and
// socket built from the program identifier, the argument block, the framing of the messages that
// a later start sends to the first instance, what a later start sends, and how the first instance
// answers. The GUI carries the bytes over a local socket (gui/frame/InstanceManager.h).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/common/Types.h"

namespace kalvora {

inline constexpr uint32_t kInstanceActivateMessage = 1134;  // come to the front
inline constexpr uint32_t kInstanceArgumentsKind = 380329;  // the arguments of a later start
// Fixed for every build, so that all builds of the product find each other.
inline constexpr std::string_view kInstanceNameSuffix = "K7V2Q9M4X1R8T5B3N6W";
// A message larger than this is not one of ours; the reader refuses it instead of buffering it.
inline constexpr uint32_t kInstanceMaxMessageSize = 16u << 20;

// The identifier reduced to ASCII letters and digits, upper case: "k-v" gives "KV".
std::string InstanceIdentifier(std::string_view progId);
// "QXR" + identifier + "M" + suffix: the lock that decides which start is the first.
std::string InstanceMutexName(std::string_view progId);
// "QXR" + identifier + "F" + suffix: where the first instance listens.
std::string InstanceServerName(std::string_view progId);

// Every argument followed by a NUL byte, then one more NUL byte.
std::string ArgumentBlock(const TStrArray& arguments);
// The strings of a block up to the first empty one.
TStrArray ArgumentsOfBlock(std::string_view block);
// True when an argument is "-cl" or "-batch".
bool HasBatchArgument(const TStrArray& arguments);

struct TInstanceMessage {
  uint32_t Kind = 0;
  std::string Data;
};

// Kind and size as 32-bit little-endian numbers, then the data.
std::string FrameInstanceMessage(const TInstanceMessage& message);
// A reply is one 32-bit little-endian number.
std::string FrameInstanceReply(int32_t reply);
std::optional<int32_t> ParseInstanceReply(std::string_view bytes);

// Collects the bytes of a stream and hands out each message once it is complete.
class TInstanceMessageReader {
 public:
  void Append(std::string_view bytes);
  // The next complete message; nothing while one is incomplete or after a refused size.
  std::optional<TInstanceMessage> Next();
  [[nodiscard]] bool Failed() const { return failed_; }

 private:
  std::string buffer_;
  bool failed_ = false;
};

struct TInstanceFlags {
  bool BringToFront = true;
  bool SendArguments = true;
  bool SendActivation = false;
  bool SkipActivationInBatch = true;
};

// The flags the program object uses.
inline constexpr TInstanceFlags kProgramInstanceFlags{false, true, true, true};

// What a later start sends, in this order.
struct THandOver {
  bool Activate = false;
  bool Arguments = false;
};

// Another process's window cannot be raised from here, so bring-to-front also asks for
// activation; neither goes with a batch argument when that is to be skipped. Arguments go only
// when there are some.
THandOver PlanHandOver(const TInstanceFlags& flags, const TStrArray& arguments);

struct TInstanceCallbacks {
  std::function<void(const TStrArray& AArguments, bool ABatch)> OnArguments;
  std::function<void()> OnActivate;
};

// The first instance's answer to a message: 1 for arguments (and for unknown kinds, which are
// otherwise ignored), 0 for activation.
int32_t AnswerInstanceMessage(const TInstanceMessage& message, const TInstanceCallbacks& callbacks);

}  // namespace kalvora
