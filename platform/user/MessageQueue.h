// One message queue per thread: posted messages, input from the display,
// messages sent from other threads and processes, timers and the quit flag.
// The owning thread waits on one eventfd (plus the display's descriptors), so
// anything that arrives wakes it without polling.
#pragma once

#include "platform/user/User.h"

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace lumo {

class MessageQueue {
public:
    // Called once on the owning thread: delivered is false when the window
    // was gone or the queue ended before the message could be handled.
    using Reply = std::function<void(bool delivered, LRESULT result)>;
    struct SentMessage {
        HWND window;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        Reply reply;
    };
    // Hands out a WM_PAINT for a window that needs painting (within the filter).
    using PaintSource = std::function<bool(HWND filter, MSG& msg)>;

    MessageQueue();
    ~MessageQueue();
    MessageQueue(const MessageQueue&) = delete;
    MessageQueue& operator=(const MessageQueue&) = delete;

    // The calling thread's queue, made on first use.
    static std::shared_ptr<MessageQueue> current();
    // The calling thread's queue if it has one.
    static std::shared_ptr<MessageQueue> currentIfAny();
    static std::shared_ptr<MessageQueue> forThread(DWORD threadId);

    DWORD threadId() const { return threadId_; }

    // Any thread.
    void post(const MSG& msg);
    void postInput(const MSG& msg);
    void postQuit(int exitCode);
    void send(SentMessage message);
    void wake();

    // The owning thread only.
    bool processSentMessages();
    bool take(MSG& msg, HWND filter, UINT filterMin, UINT filterMax, bool remove);
    bool hasWork(HWND filter, UINT filterMin, UINT filterMax);
    // Sleeps until something may have arrived, a timer falls due, one of the
    // extra descriptors is readable (true) or the time passes.
    bool waitForWork(DWORD milliseconds, const std::vector<int>& extra = {});
    // Sleeps until the queue is woken (or fd, when not -1, is readable) or
    // the time passes, without looking at what waits; true when fd is readable.
    bool waitForWake(int fd, DWORD milliseconds);
    void forgetWindow(HWND window);
    bool inSendMessage() const { return sendDepth_ > 0; }

    UINT_PTR setTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC proc);
    bool killTimer(HWND window, UINT_PTR id);

    void setPaintSource(PaintSource source);
    void addWaitSource(int fd, std::function<void()> onReadable);
    void removeWaitSource(int fd);

    const MSG& lastTaken() const { return lastTaken_; }

    // Where the cursor is, for the position stamped on messages; the display
    // sets it.
    static void setCursorSource(std::function<POINT()> source);
    // Turns a key message into the text it types (bytes of UTF-8, empty for
    // none); the input router sets it.
    static void setKeyTranslator(std::function<std::string(const MSG&)> translator);
    static std::string translateKey(const MSG& msg);

private:
    struct Timer {
        HWND window;
        UINT_PTR id;
        UINT elapse;
        TIMERPROC proc;
        DWORD due;
    };
    struct WaitSource {
        int fd;
        std::function<void()> onReadable;
    };

    static bool matches(const MSG& msg, HWND filter, UINT filterMin, UINT filterMax);
    static bool takeFrom(std::deque<MSG>& messages, MSG& msg, HWND filter, UINT filterMin,
                         UINT filterMax, bool remove);
    void resolveInput();
    bool takeTimer(MSG& msg, HWND filter, UINT filterMin, UINT filterMax, bool remove);
    void stamp(MSG& msg) const;

    DWORD threadId_;
    int wakeFd_;
    std::mutex mutex_;
    std::deque<MSG> posted_;
    std::deque<MSG> input_;
    std::deque<SentMessage> sent_;
    bool quit_ = false;
    int quitCode_ = 0;
    // Owner-thread state.
    std::vector<Timer> timers_;
    UINT_PTR nextTimerId_ = 0x7000;
    std::vector<WaitSource> sources_;
    PaintSource paintSource_;
    int sendDepth_ = 0;
    MSG lastTaken_ {};
};

} // namespace lumo
