/*
 * Implements the byte level of the single-instance guard. It builds the lock and socket names from
 * the program identifier, packs arguments into a NUL-separated block and frames messages and
 * replies as little-endian 32-bit fields. A later start uses PlanHandOver to decide what to send
 * and FrameInstanceMessage to frame it. The first instance feeds the bytes it receives to
 * TInstanceMessageReader, takes each complete message from Next and answers it through
 * AnswerInstanceMessage, whose number FrameInstanceReply encodes.
 */
#include "core/frame/InstanceProtocol.h"

#include <algorithm>

namespace kalvora {
namespace {

// Least significant byte first: 0x01020304 is written as the bytes 04 03 02 01.
void PutUint32(std::string& out, uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((value >> shift) & 0xffu);
}

// Reverses PutUint32 by reading the first four bytes from the last to the first; the caller
// supplies at least four bytes.
uint32_t GetUint32(std::string_view bytes) {
  uint32_t value = 0;
  for (int i = 3; i >= 0; --i)
    value = (value << 8) | static_cast<unsigned char>(bytes[static_cast<size_t>(i)]);
  return value;
}

// The header holds the kind in bytes 0..3 and the data size in bytes 4..7.
constexpr size_t kHeaderSize = 8;

}  // namespace

std::string InstanceIdentifier(std::string_view progId) {
  std::string id;
  // Every other character is dropped, so "k-v 2" gives "KV2".
  for (const char c : progId) {
    if (c >= 'a' && c <= 'z')
      id += static_cast<char>(c - 'a' + 'A');
    else if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
      id += c;
  }
  return id;
}

std::string InstanceMutexName(std::string_view progId) {
  return "QXR" + InstanceIdentifier(progId) + "M" + std::string(kInstanceNameSuffix);
}

std::string InstanceServerName(std::string_view progId) {
  return "QXR" + InstanceIdentifier(progId) + "F" + std::string(kInstanceNameSuffix);
}

std::string ArgumentBlock(const TStrArray& arguments) {
  std::string block;
  for (const std::string& argument : arguments) {
    block += argument;
    block += '\0';
  }
  // The extra NUL makes the empty string that ends ArgumentsOfBlock's loop; for the same reason an
  // empty argument ends the list when the block is read.
  block += '\0';
  return block;
}

TStrArray ArgumentsOfBlock(std::string_view block) {
  TStrArray arguments;
  while (!block.empty()) {
    const size_t end = block.find('\0');
    const std::string_view argument = block.substr(0, end);
    if (argument.empty()) break;
    arguments.emplace_back(argument);
    // A last string without a terminating NUL is still taken whole.
    if (end == std::string_view::npos) break;
    block.remove_prefix(end + 1);
  }
  return arguments;
}

bool HasBatchArgument(const TStrArray& arguments) {
  return std::any_of(arguments.begin(), arguments.end(),
                     [](const std::string& a) { return a == "-cl" || a == "-batch"; });
}

std::string FrameInstanceMessage(const TInstanceMessage& message) {
  std::string out;
  PutUint32(out, message.Kind);
  PutUint32(out, static_cast<uint32_t>(message.Data.size()));
  return out + message.Data;
}

std::string FrameInstanceReply(int32_t reply) {
  std::string out;
  PutUint32(out, static_cast<uint32_t>(reply));
  return out;
}

std::optional<int32_t> ParseInstanceReply(std::string_view bytes) {
  if (bytes.size() != 4) return std::nullopt;
  return static_cast<int32_t>(GetUint32(bytes));
}

void TInstanceMessageReader::Append(std::string_view bytes) {
  // Once a size has been refused, further bytes are dropped and the reader stays failed.
  if (!failed_) buffer_.append(bytes);
}

std::optional<TInstanceMessage> TInstanceMessageReader::Next() {
  if (failed_ || buffer_.size() < kHeaderSize) return std::nullopt;
  const std::string_view view = buffer_;
  // The size is checked as soon as the header is complete, so an oversized message fails at once
  // instead of being buffered up to its length.
  const uint32_t size = GetUint32(view.substr(4));
  if (size > kInstanceMaxMessageSize) {
    failed_ = true;
    buffer_.clear();
    return std::nullopt;
  }
  // An incomplete body stays buffered; a later Append can complete it.
  if (buffer_.size() < kHeaderSize + size) return std::nullopt;
  TInstanceMessage message{GetUint32(view), std::string(view.substr(kHeaderSize, size))};
  // Removing the consumed bytes puts the next header at the front, so a caller can call Next after
  // each Append until it returns nothing.
  buffer_.erase(0, kHeaderSize + size);
  return message;
}

THandOver PlanHandOver(const TInstanceFlags& flags, const TStrArray& arguments) {
  // Example: with the default flags and the arguments {"-batch"}, activation is skipped but the
  // arguments are sent, because there are some.
  const bool skipped = flags.SkipActivationInBatch && HasBatchArgument(arguments);
  return {(flags.SendActivation || flags.BringToFront) && !skipped,
          flags.SendArguments && !arguments.empty()};
}

int32_t AnswerInstanceMessage(const TInstanceMessage& message, const TInstanceCallbacks& callbacks) {
  switch (message.Kind) {
    case kInstanceActivateMessage:
      if (callbacks.OnActivate) callbacks.OnActivate();
      return 0;
    case kInstanceArgumentsKind: {
      // The batch flag is worked out again from the received arguments, not taken from the sender.
      const TStrArray arguments = ArgumentsOfBlock(message.Data);
      if (callbacks.OnArguments) callbacks.OnArguments(arguments, HasBatchArgument(arguments));
      return 1;
    }
    default:
      // Unknown kinds call nothing and are answered like arguments.
      return 1;
  }
}

}  // namespace kalvora
