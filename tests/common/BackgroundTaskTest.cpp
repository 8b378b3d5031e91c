#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "core/common/BackgroundTask.h"

namespace kalvora {
namespace {

constexpr std::chrono::milliseconds kWait{100};

TEST(BackgroundTaskTest, BatchesArriveInOrderBeforeOnFinished) {
  TQueuedUiDispatcher dispatcher;
  TBackgroundTask task(dispatcher);
  std::vector<int> received;
  bool finished = false;
  ASSERT_TRUE(task.Start(
      [&received](const TTaskContext& context) {
        TBatchPoster<int> poster(
            context,
            [&received](std::vector<int>& batch) {
              received.insert(received.end(), batch.begin(), batch.end());
            },
            7);
        for (int i = 0; i < 100; ++i) poster.Add(i);
      },
      [&] {
        finished = true;
        EXPECT_EQ(received.size(), 100u);
        EXPECT_FALSE(task.Running());
      }));
  EXPECT_FALSE(task.Start([](const TTaskContext&) {}));  // one work at a time
  while (!finished) dispatcher.WaitAndProcess(kWait);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(received[i], i);
}

TEST(BackgroundTaskTest, OnFinishedMayStartTheNextWorkAndDestroyTheTask) {
  TQueuedUiDispatcher dispatcher;
  auto task = std::make_unique<TBackgroundTask>(dispatcher);
  auto log = std::make_shared<std::vector<int>>();
  ASSERT_TRUE(task->Start([](const TTaskContext&) {},
                          [&task, log] {
                            EXPECT_TRUE(task->Start([](const TTaskContext&) {},
                                                    [&task, log] {
                                                      task.reset();
                                                      log->push_back(
                                                          2);  // the handler's own state outlives the task
                                                    }));
                            log->push_back(1);  // and outlives its replacement by the next handler
                          }));
  while (task) dispatcher.WaitAndProcess(kWait);
  EXPECT_EQ(*log, (std::vector<int>{1, 2}));
}

TEST(BackgroundTaskTest, DestroyingTheTaskReleasesAWaitingQuestionWithTheStopSet) {
  TQueuedUiDispatcher dispatcher;
  std::atomic<bool> asking = false;
  std::atomic<bool> answered = true;
  std::atomic<bool> stopSeen = false;
  bool questionRan = false;
  {
    TBackgroundTask task(dispatcher);
    ASSERT_TRUE(task.Start([&](const TTaskContext& context) {
      asking = true;
      answered = context.RunSync([&] { questionRan = true; });
      stopSeen = context.StopRequested();
    }));
    while (!asking) std::this_thread::yield();
  }  // nobody pumps the dispatcher: the destructor alone must end the work
  dispatcher.ProcessPending();
  EXPECT_FALSE(answered);
  EXPECT_TRUE(stopSeen);
  EXPECT_FALSE(questionRan);
}

// A question answered by a later event of the user-interface thread, not while it is asked; and
// one that is never answered until the task goes.
TEST(BackgroundTaskTest, AnAwaitedAnswerMayComeFromALaterEventOrNever) {
  TQueuedUiDispatcher dispatcher;
  std::function<void()> answer;
  std::atomic<int> result = -1;
  {
    TBackgroundTask task(dispatcher);
    ASSERT_TRUE(task.Start([&](const TTaskContext& context) {
      result = context.RunAndAwait([&](std::function<void()> done) { answer = std::move(done); }) ? 1 : 0;
      result = context.RunAndAwait([&](std::function<void()> done) { answer = std::move(done); }) ? 3 : 2;
    }));
    while (!answer) dispatcher.WaitAndProcess(kWait);
    dispatcher.ProcessPending();
    EXPECT_EQ(result, -1);  // asked, and still waiting
    std::exchange(answer, nullptr)();
    while (!answer) dispatcher.WaitAndProcess(kWait);
    EXPECT_EQ(result, 1);
  }  // the second question is never answered: the destructor releases the worker
  EXPECT_EQ(result, 2);
  answer();  // an answer after the task is gone does nothing
}

}  // namespace
}  // namespace kalvora
