// Sending, posting and taking messages; timers.
#include "platform/kernel/HandleTable.h"
#include "platform/kernel/Kernel.h"
#include "platform/kernel/ProcessObject.h"
#include "platform/user/MessageChannel.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/User.h"
#include "platform/user/Window.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <vector>

using lumo::MessageChannel;
using lumo::MessageQueue;
using lumo::Window;
using lumo::WindowTable;

namespace {

// A handle counts as another process's window when it fits in 32 bits and its number is not one
// this process's table hands out; such handles go through MessageChannel instead of a local queue.
bool isForeign(HWND window)
{
    return reinterpret_cast<std::uintptr_t>(window) <= 0xFFFFFFFFu &&
           !WindowTable::isOwnNumber(HandleToWindowNumber(window));
}

std::shared_ptr<Window> liveWindow(HWND handle)
{
    // Messages still reach a window while it handles its own destruction.
    return WindowTable::instance().find(handle);
}

// Sends to a window of another thread of this process and waits, handling
// messages sent to this thread meanwhile.
bool sendToThread(const std::shared_ptr<Window>& window, UINT message, WPARAM wParam, LPARAM lParam,
                  DWORD timeout, LRESULT* result)
{
    // Shared with the reply callback under shared ownership, so the callback can still write to it
    // after this function has returned on timeout; the mutex guards its fields.
    struct Pending {
        std::mutex mutex;
        bool done = false;
        bool delivered = false;
        LRESULT result = 0;
    };
    auto pending = std::make_shared<Pending>();
    auto me = MessageQueue::current();
    window->queue->send(MessageQueue::SentMessage {window->handle, message, wParam, lParam,
                                                   [pending, me](bool delivered, LRESULT r) {
                                                       {
                                                           std::lock_guard lock(pending->mutex);
                                                           pending->done = true;
                                                           pending->delivered = delivered;
                                                           pending->result = r;
                                                       }
                                                       // Wakes this thread's wait so the loop rechecks
                                                       // done.
                                                       me->wake();
                                                   }});
    const DWORD start = GetTickCount();
    for (;;) {
        // Handling messages sent to this thread while waiting keeps two threads that send to each
        // other from both blocking forever.
        me->processSentMessages();
        {
            std::lock_guard lock(pending->mutex);
            if (pending->done) {
                // A reply marked undelivered means the target could not take the message, reported
                // as an invalid handle.
                if (!pending->delivered) {
                    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
                    return false;
                }
                *result = pending->result;
                return true;
            }
        }
        DWORD wait = INFINITE;
        if (timeout != INFINITE) {
            // Unsigned subtraction stays right across tick-count wraparound: start 0xFFFFFFF0 and
            // now 0x10 give 0x20 ms spent.
            const DWORD spent = GetTickCount() - start;
            if (spent >= timeout) {
                SetLastError(ERROR_TIMEOUT);
                return false;
            }
            wait = timeout - spent;
        }
        // The wait is bounded by the time left: a 1000 ms timeout with 300 spent waits at most 700
        // ms before rechecking.
        me->waitForWake(-1, wait);
    }
}

bool sendMessage(HWND handle, UINT message, WPARAM wParam, LPARAM lParam, DWORD timeout, LRESULT* result)
{
    *result = 0;
    // Broadcast reaches only top-level windows that are not message-only or being destroyed; each
    // send's result is discarded and the call reports success regardless.
    if (handle == HWND_BROADCAST) {
        for (const auto& window : WindowTable::instance().all())
            if (!window->parent && !window->messageOnly && !window->destroying) {
                LRESULT ignored = 0;
                sendMessage(window->handle, message, wParam, lParam, timeout, &ignored);
            }
        return true;
    }
    if (!handle) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return false;
    }
    if (isForeign(handle))
        return MessageChannel::instance().send(HandleToWindowNumber(handle), message, wParam, lParam, timeout,
                                               result);
    auto window = liveWindow(handle);
    if (!window) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return false;
    }
    // On the owning thread the window procedure is called directly, without the queue and without
    // any timeout.
    if (window->threadId == GetCurrentThreadId()) {
        *result = window->call(message, wParam, lParam);
        return true;
    }
    return sendToThread(window, message, wParam, lParam, timeout, result);
}

} // namespace

LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    sendMessage(window, message, wParam, lParam, INFINITE, &result);
    return result;
}

LRESULT SendMessageTimeoutA(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT, UINT timeout,
                            DWORD_PTR* result)
{
    LRESULT value = 0;
    const bool ok = sendMessage(window, message, wParam, lParam, timeout, &value);
    if (result)
        *result = static_cast<DWORD_PTR>(value);
    return ok ? 1 : 0;
}

BOOL PostMessageA(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!handle) {
        // A null handle posts a thread message to the caller's own queue.
        MessageQueue::current()->post(MSG {nullptr, message, wParam, lParam, 0, {}});
        return TRUE;
    }
    if (handle == HWND_BROADCAST) {
        for (const auto& window : WindowTable::instance().all())
            if (!window->parent && !window->messageOnly && !window->destroying)
                window->queue->post(MSG {window->handle, message, wParam, lParam, 0, {}});
        return TRUE;
    }
    if (isForeign(handle))
        return MessageChannel::instance().post(HandleToWindowNumber(handle), message, wParam, lParam) ? TRUE : FALSE;
    auto window = liveWindow(handle);
    if (!window) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    window->queue->post(MSG {handle, message, wParam, lParam, 0, {}});
    return TRUE;
}

BOOL PostThreadMessageA(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Fails with ERROR_INVALID_PARAMETER when the thread has no queue.
    auto queue = MessageQueue::forThread(threadId);
    if (!queue) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    queue->post(MSG {nullptr, message, wParam, lParam, 0, {}});
    return TRUE;
}

void PostQuitMessage(int exitCode)
{
    MessageQueue::current()->postQuit(exitCode);
}

BOOL PeekMessageA(LPMSG msg, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags)
{
    if (!msg)
        return FALSE;
    auto queue = MessageQueue::current();
    // Sent messages are handled before the queue is looked at, so they are never held back behind
    // posted ones.
    queue->processSentMessages();
    return queue->take(*msg, window, filterMin, filterMax, (removeFlags & PM_REMOVE) != 0) ? TRUE : FALSE;
}

BOOL GetMessageA(LPMSG msg, HWND window, UINT filterMin, UINT filterMax)
{
    if (!msg)
        return -1;
    // The -1 filter value is passed through without a lookup; any other non-null filter must name
    // a live window or the call returns -1.
    if (window && window != reinterpret_cast<HWND>(static_cast<LONG_PTR>(-1)) && !liveWindow(window)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return -1;
    }
    auto queue = MessageQueue::current();
    for (;;) {
        queue->processSentMessages();
        if (queue->take(*msg, window, filterMin, filterMax, true))
            return msg->message == WM_QUIT ? FALSE : TRUE;
        queue->waitForWork(INFINITE);
    }
}

BOOL WaitMessage()
{
    MsgWaitForInput(INFINITE);
    return TRUE;
}

DWORD MsgWaitForInput(DWORD milliseconds)
{
    auto queue = MessageQueue::current();
    const DWORD start = GetTickCount();
    for (;;) {
        queue->processSentMessages();
        // No filter is given, so any queued work of any kind ends the wait.
        if (queue->hasWork(nullptr, 0, 0))
            return WAIT_OBJECT_0;
        DWORD wait = INFINITE;
        if (milliseconds != INFINITE) {
            const DWORD spent = GetTickCount() - start;
            if (spent >= milliseconds)
                return WAIT_TIMEOUT;
            wait = milliseconds - spent;
        }
        queue->waitForWork(wait);
    }
}

DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds, DWORD)
{
    // Only waiting for any one object is supported; waitAll is rejected.
    if (waitAll || (count > 0 && !handles)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return WAIT_FAILED;
    }
    std::vector<std::shared_ptr<lumo::ProcessObject>> processes;
    std::vector<int> fds;
    for (DWORD i = 0; i < count; ++i) {
        auto process = lumo::HandleTable::instance().get<lumo::ProcessObject>(handles[i]);
        if (!process) {
            SetLastError(ERROR_INVALID_HANDLE);
            return WAIT_FAILED;
        }
        if (process->waitFd() >= 0)
            fds.push_back(process->waitFd());
        processes.push_back(std::move(process));
    }
    // Without a pidfd the process is looked at every few milliseconds.
    const DWORD slice = fds.size() == processes.size() ? INFINITE : 5;
    auto queue = MessageQueue::current();
    const DWORD start = GetTickCount();
    for (;;) {
        // Processes are checked in handle order, so the lowest signalled index wins, and before
        // the queue, so with both a signalled process and waiting messages the process is
        // reported; with two handles and only messages the result is WAIT_OBJECT_0 + 2.
        for (DWORD i = 0; i < count; ++i)
            if (processes[i]->wait(0) == WAIT_OBJECT_0)
                return WAIT_OBJECT_0 + i;
        queue->processSentMessages();
        if (queue->hasWork(nullptr, 0, 0))
            return WAIT_OBJECT_0 + count;
        DWORD wait = slice;
        if (milliseconds != INFINITE) {
            const DWORD spent = GetTickCount() - start;
            if (spent >= milliseconds)
                return WAIT_TIMEOUT;
            // With pidfds for every process the slice is INFINITE, so the wait is just the time
            // left; otherwise it is at most 5 ms.
            wait = std::min(slice, milliseconds - spent);
        }
        queue->waitForWork(wait, fds);
    }
}

BOOL TranslateMessage(const MSG* msg)
{
    if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN))
        return FALSE;
    // An empty string means the key types no character, so nothing is posted.
    const std::string text = MessageQueue::translateKey(*msg);
    if (text.empty())
        return FALSE;
    // The character messages keep the key message's window, time, position and lParam, changing
    // only message and wParam; a key typing é posts two WM_CHAR messages, 0xC3 then 0xA9.
    const UINT charMessage = msg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
    MSG typed = *msg;
    typed.message = charMessage;
    // One message per byte: the program's text is single-byte strings that
    // hold UTF-8. Posted messages come before input, so the characters
    // follow their key.
    for (unsigned char byte : text) {
        typed.wParam = byte;
        MessageQueue::current()->post(typed);
    }
    return TRUE;
}

LRESULT DispatchMessageA(const MSG* msg)
{
    if (!msg)
        return 0;
    // A timer message whose lParam holds a callback runs that callback with the current tick count
    // instead of a window procedure, including timers that have no window.
    if (msg->message == WM_TIMER && msg->lParam) {
        reinterpret_cast<TIMERPROC>(msg->lParam)(msg->hwnd, WM_TIMER, msg->wParam, GetTickCount());
        return 0;
    }
    if (!msg->hwnd)
        return 0;
    auto window = liveWindow(msg->hwnd);
    // Only windows of the calling thread are run; a window of another thread is reported invalid
    // rather than called across threads.
    if (!window || window->threadId != GetCurrentThreadId()) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    return window->call(msg->message, msg->wParam, msg->lParam);
}

DWORD GetMessagePos()
{
    const MSG& last = MessageQueue::current()->lastTaken();
    // The screen position of the last taken message is packed with x in the low word and y in the
    // high word, each cut to 16 bits.
    return static_cast<DWORD>(MAKELONG(last.pt.x, last.pt.y));
}

LONG GetMessageTime()
{
    return static_cast<LONG>(MessageQueue::current()->lastTaken().time);
}

BOOL InSendMessage()
{
    auto queue = MessageQueue::currentIfAny();
    return queue && queue->inSendMessage() ? TRUE : FALSE;
}

UINT_PTR SetTimer(HWND handle, UINT_PTR id, UINT elapse, TIMERPROC proc)
{
    // A null handle makes a thread timer on the caller's own queue.
    if (!handle)
        return MessageQueue::current()->setTimer(nullptr, id, elapse, proc);
    auto window = liveWindow(handle);
    if (!window || window->threadId != GetCurrentThreadId()) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    // Only the thread that owns a window may set timers on it.
    return window->queue->setTimer(handle, id, elapse, proc);
}

BOOL KillTimer(HWND handle, UINT_PTR id)
{
    auto queue = MessageQueue::current();
    // Only the calling thread's queue is searched, so a timer set by another thread is not found
    // here.
    if (!queue->killTimer(handle, id)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return TRUE;
}
