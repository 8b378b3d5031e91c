// Runs a function in a forked child without root's privileges and hands its answer back, so
// tests can see permission bits that root would ignore: as root the child switches to the user
// nobody; as anyone else it keeps the current (already unprivileged) user. The parent waits.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace kalvora::test {

// The text the body returned, or nullopt when the child could not be started, could not switch
// user, or did not end normally. The child ends with _exit, so it never runs the parent's
// clean-up (temporary folders, test listeners).
std::optional<std::string> RunAsNobody(const std::function<std::string()>& body);

}  // namespace kalvora::test
