#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <vector>

#include "core/common/FileReleaser.h"

namespace kalvora {
namespace {

// A write end handed over is closed when its read end reads the end of the stream.
bool Closed(int readEnd) {
  char byte = 0;
  return read(readEnd, &byte, 1) == 0;
}

TEST(FileReleaserTest, EveryDescriptorHandedOverIsClosedByDrainOrTheEnd) {
  std::vector<std::array<int, 2>> pipes(700);  // more than may wait at once
  for (auto& ends : pipes) ASSERT_EQ(pipe(ends.data()), 0);
  {
    TFileReleaser releaser;
    for (size_t i = 0; i < 600; ++i) releaser.Add(pipes[i][1]);
    releaser.Drain();
    EXPECT_FALSE(releaser.Busy());
    for (size_t i = 0; i < 600; ++i) EXPECT_TRUE(Closed(pipes[i][0])) << i;
    for (size_t i = 600; i < pipes.size(); ++i) releaser.Add(pipes[i][1]);
  }
  for (size_t i = 600; i < pipes.size(); ++i) EXPECT_TRUE(Closed(pipes[i][0])) << i;
  for (auto& ends : pipes) close(ends[0]);
}

}  // namespace
}  // namespace kalvora
