/*
 * Tests how EncoderMessageHandler::onEncoderMessage handles each kind of encoder report. Media
 * facts go into FileTable's pending slot and set progressFailed on bad values; Progress reports
 * update the view's status text and bar and can ask whether to stop. A message-only window counts
 * how many posted Waiting messages get dispatched, which shows when the handler pumps the queue.
 * Each test sets FileTable, ProgressState and a RecordingView, then calls the handler through
 * report().
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/EncoderMessageHandler.h"
#include "common/EncoderProtocol.h"
#include "engine/FileTable.h"
#include "engine/ProgressState.h"
#include "platform/kernel/Kernel.h"
#include "platform/user/User.h"
#include "tests/engine/RecordingView.h"

namespace {

// A private message number whose dispatch countingProc counts; the handler never sees it as a
// report.
constexpr UINT Waiting = WM_USER + 5;
int waitingTaken = 0;

// Counts only Waiting messages that are actually dispatched to the window, so a message still
// queued or removed unseen is not counted.
LRESULT CALLBACK countingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == Waiting)
        ++waitingTaken;
    return DefWindowProcA(window, message, wParam, lParam);
}

class EncoderMessageHandlerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = countingProc;
        windowClass.lpszClassName = "LumoHandlerTestWindow";
        RegisterClassA(&windowClass);
        // HWND_MESSAGE makes a message-only window: it receives posted messages but is never
        // shown.
        window = CreateWindowExA(0, "LumoHandlerTestWindow", "", 0, 0, 0, 0, 0, HWND_MESSAGE,
                                 nullptr, nullptr, nullptr);
        ASSERT_NE(window, nullptr);
        MSG msg;
        // Removes anything already queued without dispatching it, so leftovers from earlier tests
        // do not add to waitingTaken.
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        }
        waitingTaken = 0;
    }
    void TearDown() override { DestroyWindow(window); }

    // Three files listed; the pending slot 3 holds marks that show whether a
    // fact was stored.
    void listThreeFiles()
    {
        files.count = 3;
        // Runs to index 3 inclusive, so the pending slot just past the three listed files also
        // starts at 7.
        for (int i = 0; i <= 3; ++i) {
            files.durations[i] = 7;
            files.widths[i] = 7;
            files.heights[i] = 7;
            files.frameRates[i] = 7;
        }
    }

    // A batch of listDuration seconds that has run for elapsedMs.
    void startBatch(double listDuration, double doneDuration, DWORD elapsedMs)
    {
        progress.listDuration = listDuration;
        progress.doneDuration = doneDuration;
        // Sets the start tick back by elapsedMs, so the handler reads that much time as already
        // passed.
        progress.batchStartTick = GetTickCount() - elapsedMs;
    }

    // Every handled and unhandled kind is expected to return 0, except a confirmed stop, which
    // returns 1.
    LRESULT report(WPARAM kind, LPARAM value) { return handler.onEncoderMessage(kind, value); }

    void postWaiting(int n)
    {
        // Posting only queues; the count rises only when the handler pumps the queue during a
        // report.
        for (int i = 0; i < n; ++i)
            ASSERT_TRUE(PostMessageA(window, Waiting, 0, 0));
    }

    HWND window = nullptr;
    FileTable files;
    ProgressState progress;
    RecordingView view;
    // Built after files, progress and view, which it holds by reference and which outlive it as
    // members of the same fixture.
    EncoderMessageHandler handler{files, progress, view};
};

TEST_F(EncoderMessageHandlerTest, MediaFactsGoToThePendingSlot)
{
    const struct {
        WPARAM kind;
        LPARAM value;
        double duration;
        int width;
        int height;
        double frameRate;
        bool failed;
    } cases[] = {
        {MediaDuration, 300, 300, 7, 7, 7, false},
        {MediaDuration, 0, 7, 7, 7, 7, true},
        {MediaWidth, 640, 7, 640, 7, 7, false},
        {MediaWidth, -5, 7, 7, 7, 7, true},
        {MediaHeight, 480, 7, 7, 480, 7, false},
        {MediaHeight, 0, 7, 7, 7, 7, true},
        {MediaFrameRate, 299700000, 7, 7, 7, 29.97, false},
        {MediaFrameRate, -1, 7, 7, 7, 214.7483647, false},
        {MediaFrameRate, 0, 7, 7, 7, 7, true},
        // Only the low 32 bits travel: this is -1 as the encoder sent it.
        {MediaFrameRate, 0xFFFFFFFF, 7, 7, 7, 214.7483647, false},
    };
    // Each case starts from the marked table and a cleared probeFailed, so one case's write cannot
    // show up in the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << ", value " << c.value);
        listThreeFiles();
        progress.probeFailed = false;
        EXPECT_EQ(report(c.kind, c.value), 0);
        EXPECT_DOUBLE_EQ(files.durations[3], c.duration);
        EXPECT_EQ(files.widths[3], c.width);
        EXPECT_EQ(files.heights[3], c.height);
        EXPECT_DOUBLE_EQ(files.frameRates[3], c.frameRate);
        // A rejected fact leaves every slot at 7 and only sets probeFailed; an accepted one writes
        // its single field and leaves probeFailed false.
        EXPECT_EQ(progress.probeFailed, c.failed);
        // The listed files keep their facts.
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(files.durations[i], 7);
            EXPECT_EQ(files.widths[i], 7);
        }
        EXPECT_EQ(files.count, 3);
    }
    // Media facts never touch the view.
    EXPECT_TRUE(view.calls.empty());
}

TEST_F(EncoderMessageHandlerTest, OtherKindsChangeNothing)
{
    listThreeFiles();
    startBatch(600, 0, 0);
    // Kinds 0, 5, 7 and 0x10006 are all ignored, with a zero and a non-zero value alike.
    for (WPARAM kind : {WPARAM{0}, WPARAM{5}, WPARAM{7}, WPARAM{0x10006}}) {
        EXPECT_EQ(report(kind, 0), 0) << kind;
        EXPECT_EQ(report(kind, 150), 0) << kind;
    }
    EXPECT_EQ(files.durations[3], 7);
    EXPECT_FALSE(progress.probeFailed);
    // 999 is the starting lastPosition, so no unhandled kind counts as a progress report.
    EXPECT_EQ(progress.lastPosition, 999);
    EXPECT_EQ(progress.messageCount, 0);
    EXPECT_TRUE(view.calls.empty());
}

TEST_F(EncoderMessageHandlerTest, FullTableHasNoPendingSlot)
{
    FileTable table;
    // The asserts below fix Capacity at 99: with 98 files the pending slot is 98, and accepting it
    // fills the table.
    table.count = FileTable::Capacity - 1;
    EXPECT_EQ(table.pendingSlot(), 98);
    // acceptPending returns 0 and grows count by one when there is a pending slot, and -1 with
    // count unchanged when the table is full.
    EXPECT_EQ(table.acceptPending(), 0);
    EXPECT_TRUE(table.isFull());
    EXPECT_EQ(table.pendingSlot(), -1);
    // The 100th file is refused rather than written past the tables.
    EXPECT_EQ(table.acceptPending(), -1);
    EXPECT_EQ(table.count, 99);

    // With a full table, facts have nowhere to go: the last listed file, slot 98, keeps its value.
    files.count = FileTable::Capacity;
    files.durations[98] = 7;
    EXPECT_EQ(report(MediaDuration, 300), 0);
    EXPECT_EQ(report(MediaFrameRate, 250000000), 0);
    EXPECT_EQ(files.durations[98], 7);
    EXPECT_FALSE(progress.probeFailed);
    // A failing fact still marks the probe.
    EXPECT_EQ(report(MediaWidth, 0), 0);
    EXPECT_TRUE(progress.probeFailed);
}

TEST_F(EncoderMessageHandlerTest, SlotsFollowTheirRows)
{
    files.count = 3;
    for (int i = 0; i < 3; ++i) {
        files.durations[i] = 10 + i;
        files.widths[i] = 100 + i;
        files.heights[i] = 200 + i;
        files.frameRates[i] = 20 + i;
    }
    // Swapping rows 0 and 2 moves all four fields together: durations becomes 12, 11, 10 and
    // heights 202, 201, 200.
    EXPECT_EQ(files.swapSlots(0, 2), 0);
    EXPECT_EQ(files.durations[0], 12);
    EXPECT_EQ(files.heights[2], 200);
    // Index 3 is past count, so the swap is refused.
    EXPECT_EQ(files.swapSlots(1, 3), -1);
    // Removing row 0 shifts the rest down: durations 11, 10, and count drops to 2.
    EXPECT_EQ(files.removeSlot(0), 0);
    EXPECT_EQ(files.count, 2);
    EXPECT_EQ(files.durations[0], 11);
    EXPECT_EQ(files.widths[0], 101);
    EXPECT_EQ(files.frameRates[1], 20);
    EXPECT_EQ(files.heights[1], 200);
    // Index 2 is now past count, so nothing is removed.
    EXPECT_EQ(files.removeSlot(2), -1);
    EXPECT_EQ(files.count, 2);
}

TEST_F(EncoderMessageHandlerTest, WorkedExample)
{
    // 300 of 600 seconds are done and 90 s have passed; a position of 150 more makes 450 of 600.
    startBatch(600, 300, 90000);
    EXPECT_EQ(report(Progress, 150), 0);
    ASSERT_EQ(view.calls.size(), 2u);
    EXPECT_EQ(view.calls[0].what, "status");
    // 450/600 is 75.0%; elapsed 90 s at 75% gives an estimated total of 90 / 0.75 = 120 s, shown
    // as 00:02:00.
    EXPECT_EQ(view.calls[0].text, "Total time:00:02:00;Elapsed time:00:01:30;Finished 75.0%");
    EXPECT_EQ(view.calls[1].what, "position");
    // The bar runs in permille: 450 * 1000 / 600 = 750.
    EXPECT_EQ(view.calls[1].value, 750);
    EXPECT_EQ(progress.lastPosition, 150);
}

TEST_F(EncoderMessageHandlerTest, ProgressDisplay)
{
    // In the cases, 2001 of 2000 would give permille 1000.5, past the bar, so nothing is shown;
    // 5000000 ms times 1000 exceeds 32 bits; 1 of 3 gives 333.3 permille, truncated to 333, and a
    // total of 30 s; 1 of 1e12 gives permille 0, where the total clamps to 596523:14:07, which is
    // 2147483647 seconds.
    const struct {
        const char* name;
        double listDuration;
        double doneDuration;
        DWORD elapsedMs;
        LPARAM position;
        const char* text; // nullptr: nothing shown
        int bar;
    } cases[] = {
        {"first report at 0", 600, 0, 0, 0, "Total time:00:10:00;Elapsed time:00:00:00;Finished 0.0%", 0},
        {"exactly 1000", 600, 300, 60000, 300, "Total time:00:01:00;Elapsed time:00:01:00;Finished 100.0%", 1000},
        {"1000.5", 2000, 0, 60000, 2001, nullptr, 0},
        {"64-bit product", 1000, 0, 5000000, 500, "Total time:02:46:40;Elapsed time:01:23:20;Finished 50.0%", 500},
        {"permille truncated", 3, 0, 10000, 1, "Total time:00:00:30;Elapsed time:00:00:10;Finished 33.3%", 333},
        // The estimate would not fit a clock; it stops at the largest one.
        {"estimate beyond the clock", 1e12, 0, 4000000000u, 1, "Total time:596523:14:07;Elapsed time:1111:06:40;Finished 0.0%", 0},
        {"empty list", 0, 0, 1000, 0, nullptr, 0},
        {"negative position", 600, 0, 1000, -10, nullptr, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Resetting ProgressState also restores lastPosition to 999, so each case's position
        // counts as new.
        progress = ProgressState();
        view.calls.clear();
        startBatch(c.listDuration, c.doneDuration, c.elapsedMs);
        EXPECT_EQ(report(Progress, c.position), 0);
        // An empty list or a negative position also shows nothing, yet the report still returns 0.
        if (!c.text) {
            EXPECT_TRUE(view.calls.empty());
            continue;
        }
        ASSERT_EQ(view.calls.size(), 2u);
        EXPECT_EQ(view.calls[0].text, c.text);
        EXPECT_EQ(view.calls[1].value, c.bar);
    }
}

TEST_F(EncoderMessageHandlerTest, RepeatedPositionsAreNotShownAgain)
{
    startBatch(2000, 0, 1000);
    // Right after start-up the last position is 999.
    EXPECT_EQ(report(Progress, 999), 0);
    EXPECT_TRUE(view.calls.empty());
    EXPECT_EQ(report(Progress, 10), 0);
    EXPECT_EQ(view.named("status").size(), 1u);
    EXPECT_EQ(report(Progress, 10), 0);
    EXPECT_EQ(view.named("status").size(), 1u);
    // A new file starting where the last one stopped counts as repeated.
    progress.doneDuration = 100;
    // Repeats are judged by the position alone: a changed doneDuration does not make 10 new.
    EXPECT_EQ(report(Progress, 10), 0);
    EXPECT_EQ(view.named("status").size(), 1u);
    EXPECT_EQ(report(Progress, 11), 0);
    ASSERT_EQ(view.named("position").size(), 2u);
    // (100 + 11) * 1000 / 2000 = 55.5, truncated to 55.
    EXPECT_EQ(view.named("position")[1].value, 55);
}

TEST_F(EncoderMessageHandlerTest, CancelAsksTheQuestion)
{
    startBatch(600, 0, 1000);
    // Each question consumes one answer; the final check proves three questions were asked.
    std::vector<int> answers = {ProgressView::AnswerNo, ProgressView::AnswerYes,
                                ProgressView::AnswerYes};
    view.answer = [&](const char*, UINT) {
        const int next = answers.front();
        answers.erase(answers.begin());
        return next;
    };

    // No: the run goes on and this report is shown.
    progress.cancelRequested = true;
    // Answering No clears the request, then the report goes on to status and position as usual.
    EXPECT_EQ(report(Progress, 10), 0);
    EXPECT_FALSE(progress.cancelRequested);
    ASSERT_EQ(view.calls.size(), 3u);
    EXPECT_EQ(view.calls[0].what, "message");
    EXPECT_EQ(view.calls[0].text, "Do you really want to stop?");
    // 36 is MB_YESNO (4) plus MB_ICONQUESTION (32).
    EXPECT_EQ(view.calls[0].value, 36);
    EXPECT_EQ(view.calls[1].what, "status");

    // Yes: the reply stops the encoder, the request stands and nothing is
    // shown; a further report of the same run asks again.
    view.calls.clear();
    progress.cancelRequested = true;
    // Answering Yes returns 1 to the encoder and skips the display, so lastPosition stays at the
    // earlier 10.
    EXPECT_EQ(report(Progress, 20), 1);
    EXPECT_TRUE(progress.cancelRequested);
    EXPECT_EQ(progress.lastPosition, 10);
    EXPECT_EQ(report(Progress, 30), 1);
    ASSERT_EQ(view.calls.size(), 2u);
    EXPECT_EQ(view.calls[0].what, "message");
    EXPECT_EQ(view.calls[1].what, "message");
    EXPECT_TRUE(answers.empty());
}

TEST_F(EncoderMessageHandlerTest, ReportsTakeWindowMessages)
{
    startBatch(600, 0, 1000);
    // A new position takes one message before and one after the display.
    postWaiting(5);
    // Five are queued but only two are taken: one before the display and one after it.
    report(Progress, 1);
    EXPECT_EQ(waitingTaken, 2);
    // A repeated one only the first.
    report(Progress, 1);
    // The repeat takes one more, and each of the two reports adds one to messageCount.
    EXPECT_EQ(waitingTaken, 3);
    EXPECT_EQ(progress.messageCount, 2);

    // The 100th report takes one more, before it asks the question.
    progress.messageCount = 99;
    progress.cancelRequested = true;
    int takenAtQuestion = -1;
    view.answer = [&](const char*, UINT) {
        takenAtQuestion = waitingTaken;
        return ProgressView::AnswerNo;
    };
    postWaiting(5);
    waitingTaken = 0;
    report(Progress, 2);
    // One message was taken before the question: the extra one, ahead of the ordinary pump.
    EXPECT_EQ(takenAtQuestion, 1);
    EXPECT_EQ(waitingTaken, 3);
    EXPECT_EQ(progress.messageCount, 0);

    // The count runs on from 0: the next report is an ordinary one again.
    waitingTaken = 0;
    takenAtQuestion = -1;
    progress.cancelRequested = true;
    report(Progress, 3);
    // In an ordinary report the question comes before any message is taken, and two are taken
    // after it.
    EXPECT_EQ(takenAtQuestion, 0);
    EXPECT_EQ(waitingTaken, 2);
}

} // namespace
