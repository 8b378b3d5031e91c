/*
 * Checks the protocol between a newly started instance and the one already running. It covers the
 * mutex and server names, the NUL-separated argument block, message framing read incrementally,
 * replies, the hand-over plan and the first instance's answers. The sender frames messages with
 * FrameInstanceMessage. The receiver feeds bytes to a TInstanceMessageReader, takes whole messages
 * from Next and answers each with AnswerInstanceMessage. That reply number travels back through
 * FrameInstanceReply and ParseInstanceReply.
 */
#include <gtest/gtest.h>

#include "core/frame/InstanceProtocol.h"

namespace kalvora {
namespace {

TEST(InstanceProtocolTest, NamesDependOnlyOnTheLettersAndDigitsOfTheIdentifier) {
  // The identifier's letters and digits are upper-cased and other bytes dropped, so "kv" and
  // "k-v/…" give the same names as "KV". One letter keeps the mutex and server names apart.
  EXPECT_EQ(InstanceMutexName("KV"), "QXRKVM" + std::string(kInstanceNameSuffix));
  EXPECT_EQ(InstanceServerName("KV"), "QXRKVF" + std::string(kInstanceNameSuffix));
  EXPECT_EQ(InstanceMutexName("kv"), InstanceMutexName("KV"));
  EXPECT_EQ(InstanceServerName("k-v/\xc3\xa4"), InstanceServerName("KV"));
  EXPECT_NE(InstanceServerName("KV"), InstanceServerName("KW"));
  EXPECT_NE(InstanceMutexName("KV"), InstanceServerName("KV"));
  EXPECT_EQ(kInstanceNameSuffix.size(), 19u);
}

TEST(InstanceProtocolTest, ArgumentBlockRoundTripsAndEndsAtAnEmptyArgument) {
  const TStrArray arguments = {"a b.txt", "-batch", "enc=utf-8", "\xc3\xa4.txt"};
  const std::string block = ArgumentBlock(arguments);
  // Each argument is followed by a NUL and one more NUL ends the block: 7+6+9+6 bytes of text,
  // four separators and one terminator.
  EXPECT_EQ(block.size(), 7u + 1 + 6 + 1 + 9 + 1 + 6 + 1 + 1);
  EXPECT_EQ(ArgumentsOfBlock(block), arguments);
  EXPECT_EQ(ArgumentBlock({}), std::string(1, '\0'));
  EXPECT_TRUE(ArgumentsOfBlock(ArgumentBlock({})).empty());
  // An empty argument reads as the end, so anything after it is lost.
  EXPECT_EQ(ArgumentsOfBlock(ArgumentBlock({"a", "", "b"})), TStrArray{"a"});
  // A block cut short still gives what it holds.
  EXPECT_EQ(ArgumentsOfBlock(std::string_view("a\0bc", 4)), (TStrArray{"a", "bc"}));
}

TEST(InstanceProtocolTest, ReaderReassemblesMessagesSplitAnywhereInTheStream) {
  const TInstanceMessage first{kInstanceActivateMessage, ""};
  const TInstanceMessage second{kInstanceArgumentsKind, ArgumentBlock({"x.txt", "y.txt"})};
  const std::string stream = FrameInstanceMessage(first) + FrameInstanceMessage(second);
  // Every cut point, including 0 and the full length where one part is empty, must give the same
  // two messages. So the reader must keep partial headers and bodies across Append calls.
  for (size_t cut = 0; cut <= stream.size(); ++cut) {
    TInstanceMessageReader reader;
    std::vector<TInstanceMessage> got;
    for (const std::string_view part :
         {std::string_view(stream).substr(0, cut), std::string_view(stream).substr(cut)}) {
      reader.Append(part);
      while (auto message = reader.Next()) got.push_back(*message);
    }
    ASSERT_EQ(got.size(), 2u) << "cut at " << cut;
    EXPECT_EQ(got[0].Kind, first.Kind);
    EXPECT_EQ(got[1].Kind, second.Kind);
    EXPECT_EQ(got[1].Data, second.Data) << "cut at " << cut;
  }
}

TEST(InstanceProtocolTest, ReaderRefusesAnOversizedMessageAndRepliesParseExactly) {
  TInstanceMessageReader reader;
  std::string header = FrameInstanceMessage({kInstanceArgumentsKind, ""});
  header[7] = '\x7f';  // a size near 2 GiB
  reader.Append(header);
  // The reader fails on the header alone instead of waiting for a body that large.
  EXPECT_FALSE(reader.Next());
  EXPECT_TRUE(reader.Failed());

  EXPECT_EQ(ParseInstanceReply(FrameInstanceReply(1)), 1);
  EXPECT_EQ(ParseInstanceReply(FrameInstanceReply(0)), 0);
  // A reply must be exactly one frame: too short or with trailing bytes gives no value.
  EXPECT_FALSE(ParseInstanceReply("\x01"));
  EXPECT_FALSE(ParseInstanceReply(FrameInstanceReply(1) + "x"));
}

TEST(InstanceProtocolTest, HandOverPlanFollowsTheFlagsAndBatchArguments) {
  struct Case {
    const char* what;
    TInstanceFlags flags;
    TStrArray arguments;
    bool activate;
    bool sendArguments;
  };
  const TInstanceFlags program = kProgramInstanceFlags;
  const TInstanceFlags noSkip{false, true, true, false};
  // Under the program flags, "-batch" or "-cl" anywhere sends the arguments without activating,
  // and no arguments means activation only. Default flags activate and send.
  for (const Case& c : {
           Case{"files", program, {"a.txt"}, true, true},
           Case{"no arguments: activation only", program, {}, true, false},
           Case{"-batch: arguments only", program, {"-batch", "a.txt"}, false, true},
           Case{"-cl: arguments only", program, {"a.txt", "-cl"}, false, true},
           Case{"batch without the skip", noSkip, {"-batch"}, true, true},
           Case{"defaults bring to front", TInstanceFlags{}, {"a"}, true, true},
           Case{"nothing asked", TInstanceFlags{false, false, false, true}, {"a"}, false, false},
       }) {
    const THandOver plan = PlanHandOver(c.flags, c.arguments);
    EXPECT_EQ(plan.Activate, c.activate) << c.what;
    EXPECT_EQ(plan.Arguments, c.sendArguments) << c.what;
  }
}

TEST(InstanceProtocolTest, FirstInstanceAnswersEachKind) {
  TStrArray received;
  bool batch = false;
  int activations = 0;
  const TInstanceCallbacks callbacks{[&](const TStrArray& a, bool b) {
                                       received = a;
                                       batch = b;
                                     },
                                     [&] { ++activations; }};
  // An arguments message hands the decoded list to the first callback, with the flag set because
  // "-cl" is present, and replies 1.
  EXPECT_EQ(AnswerInstanceMessage({kInstanceArgumentsKind, ArgumentBlock({"-cl", "a.txt"})}, callbacks), 1);
  EXPECT_EQ(received, (TStrArray{"-cl", "a.txt"}));
  EXPECT_TRUE(batch);
  // An activation message calls the second callback and replies 0.
  EXPECT_EQ(AnswerInstanceMessage({kInstanceActivateMessage, ""}, callbacks), 0);
  EXPECT_EQ(activations, 1);
  received.clear();
  // A kind that is neither constant still replies 1 but calls neither callback.
  EXPECT_EQ(AnswerInstanceMessage({4711, ArgumentBlock({"b"})}, callbacks), 1);
  EXPECT_TRUE(received.empty());
  EXPECT_EQ(activations, 1);
}

}  // namespace
}  // namespace kalvora
