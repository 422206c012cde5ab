// The queue looked at while ExtractArchive writes one long entry: a message
// another thread sends to the GUI thread is answered before the entry is
// whole, and nothing posted to the thread is taken from its queue.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <thread>

#include "tests/support/ZipFixture.h"
#include "tests/zipcomponent/ComponentFixture.h"
#include "zipcomponent/HostChunkHandler.h"
#include "zipcomponent/QueueLook.h"

namespace {

using QueueLook = ComponentFixture;

// Deflated zeros: an entry of many chunks (16 KB each), held early on
// (below) for as long as the case needs.
constexpr std::uint32_t kLongEntryMebibytes = 1;
constexpr UINT kPostedInput = WM_LBUTTONDOWN;
// Guards against a hang only: how long the walk waits for the send.
constexpr DWORD kSendLimitMilliseconds = 30000;

// The chunk handler of the walk (on the GUI thread: nothing is written
// behind without a record). After the entry's first chunk it waits until
// another thread's send is pending in the queue, then lets more than the
// look's interval pass: the tick after that chunk is due to look, with most
// of the entry still to be written.
void HoldUntilASendWaits(ArchiveExtractor&) {
  static int chunks = 0;
  if (++chunks != 1)
    return;
  for (const DWORD start = GetTickCount();
       (HIWORD(GetQueueStatus(QS_SENDMESSAGE)) & QS_SENDMESSAGE) == 0 &&
       GetTickCount() - start < kSendLimitMilliseconds;
       Sleep(1)) {
  }
  Sleep(kQueueLookInterval + 50);
}

TEST_F(QueueLook, ALongEntryAnswersSentMessagesAndLeavesPostedOnesQueued) {
  const std::string archive =
      WriteArchive("long.zip", BuildZip({ZeroFileEntry("long.bin", kLongEntryMebibytes)}).bytes);
  const std::string destination = scratch + "\\out";
  const std::string written = destination + "\\long.bin";
  std::atomic<int> events{0};
  host.handler = [&events](ControlEventRecord&) { ++events; };
  ASSERT_TRUE(PostMessageW(parent, kPostedInput, MK_LBUTTON, 0));

  // Sends once the entry's file exists, and notes whether the answer came
  // while the walk was still inside it (no event raised yet).
  std::atomic<bool> walkEnded{false};
  std::atomic<bool> answeredInsideTheEntry{false};
  std::thread sender([&] {
    while (!walkEnded && GetFileAttributesA(written.c_str()) == INVALID_FILE_ATTRIBUTES) {
      Sleep(1);
    }
    DWORD_PTR answer = 0;
    if (SendMessageTimeoutW(parent, WM_NULL, 0, 0, SMTO_NORMAL, 20000, &answer) != 0) {
      answeredInsideTheEntry = events == 0;
    }
  });
  SetHostChunkHandler(&HoldUntilASendWaits);
  ExtractCall call = CallFor(archive.c_str(), destination.c_str());
  EXPECT_EQ(call.Run(), 1);
  SetHostChunkHandler(nullptr);
  walkEnded = true;
  MSG message;
  // Answers a send still waiting, had the walk not looked.
  PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);
  sender.join();

  EXPECT_TRUE(answeredInsideTheEntry) << "the queue was not looked at while the entry was written";
  EXPECT_EQ(host.Percentages(), (std::vector<std::int32_t>{0, 100}));
  ASSERT_TRUE(PeekMessageW(&message, parent, kPostedInput, kPostedInput, PM_REMOVE))
      << "the posted input was taken from the queue";
  EXPECT_EQ(message.wParam, static_cast<WPARAM>(MK_LBUTTON));
}

}  // namespace
