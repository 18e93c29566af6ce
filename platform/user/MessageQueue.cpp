/*
 * Holds one thread's queues of sent, posted and input messages plus its timers, and wakes the
 * owning thread through an eventfd whenever another thread adds work. current() makes the queue
 * lazily per thread and records it by thread id in a process-wide registry that holds it weakly.
 * Producers push under mutex_ and then write to the eventfd. The owner runs sent messages with
 * processSentMessages and picks others with take(), in the order posted, input, quit, paint,
 * timer. Timers, wait sources and the paint source are not guarded by mutex_, unlike the three
 * message deques.
 */
#include "platform/user/MessageQueue.h"

#include "platform/kernel/Kernel.h"
#include "platform/user/InputRouter.h"
#include "platform/user/Window.h"

#include <algorithm>
#include <cerrno>
#include <map>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace lumo {

namespace {

// Function-local statics exist before any thread's first current() call, whatever the order of
// static initialisation.
std::mutex& registryMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::map<DWORD, std::weak_ptr<MessageQueue>>& registry()
{
    // Weak pointers: the registry alone never keeps a queue alive.
    static std::map<DWORD, std::weak_ptr<MessageQueue>> queues;
    return queues;
}

// Process-wide hooks, empty until set; when empty, stamp leaves pt as it was and translateKey
// returns an empty string.
std::function<POINT()>& cursorSource()
{
    static std::function<POINT()> source;
    return source;
}

std::function<std::string(const MSG&)>& keyTranslator()
{
    static std::function<std::string(const MSG&)> translator;
    return translator;
}

// Each thread's own queue, released when the thread exits.
thread_local std::shared_ptr<MessageQueue> threadQueue;

// Signed distance in ticks, so that the 32-bit wrap does not matter.
long ticksUntil(DWORD due, DWORD now)
{
    // Example: due 5 and now 0xFFFFFFFB give 10 ticks left although due is numerically smaller;
    // due 0xFFFFFFF0 and now 0x10 give -32, already past.
    return static_cast<long>(static_cast<std::int32_t>(due - now));
}

} // namespace

// The eventfd is non-blocking, so neither wake() nor the drains in the wait methods can block; if
// it cannot be made, wakeFd_ is negative.
MessageQueue::MessageQueue() : threadId_(GetCurrentThreadId()), wakeFd_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

MessageQueue::~MessageQueue()
{
    // Senders still waiting are answered as undelivered, so a sender in another process gets
    // NoWindow at once instead of waiting out its time-out.
    for (auto& message : sent_)
        if (message.reply)
            message.reply(false, 0);
    if (wakeFd_ >= 0)
        ::close(wakeFd_);
}

std::shared_ptr<MessageQueue> MessageQueue::current()
{
    // Made on the thread's first call; later calls return the same queue.
    if (!threadQueue) {
        threadQueue = std::make_shared<MessageQueue>();
        std::lock_guard lock(registryMutex());
        registry()[threadQueue->threadId()] = threadQueue;
    }
    return threadQueue;
}

std::shared_ptr<MessageQueue> MessageQueue::currentIfAny()
{
    // Unlike current(), never makes a queue, so awaitReply can poll plainly on threads that have
    // none.
    return threadQueue;
}

std::shared_ptr<MessageQueue> MessageQueue::forThread(DWORD threadId)
{
    std::lock_guard lock(registryMutex());
    auto it = registry().find(threadId);
    // Null both for unknown threads and for queues already released, since lock() on an expired
    // weak_ptr gives null.
    return it == registry().end() ? nullptr : it->second.lock();
}

void MessageQueue::setCursorSource(std::function<POINT()> source)
{
    cursorSource() = std::move(source);
}

void MessageQueue::setKeyTranslator(std::function<std::string(const MSG&)> translator)
{
    keyTranslator() = std::move(translator);
}

std::string MessageQueue::translateKey(const MSG& msg)
{
    return keyTranslator() ? keyTranslator()(msg) : std::string();
}

// Only post() stamps; postInput keeps the time and point the caller gave.
void MessageQueue::stamp(MSG& msg) const
{
    msg.time = GetTickCount();
    if (cursorSource())
        msg.pt = cursorSource()();
}

void MessageQueue::wake()
{
    const std::uint64_t one = 1;
    // Each write adds to the eventfd counter, so many wakes before a read leave one readable state
    // that a single read drains.
    [[maybe_unused]] const ssize_t n = ::write(wakeFd_, &one, sizeof one);
}

void MessageQueue::post(const MSG& msg)
{
    // The caller's message keeps its own time and point.
    MSG copy = msg;
    stamp(copy);
    {
        std::lock_guard lock(mutex_);
        posted_.push_back(copy);
    }
    // Waking after the push means a thread woken by it finds the message already queued.
    wake();
}

void MessageQueue::postInput(const MSG& msg)
{
    {
        std::lock_guard lock(mutex_);
        input_.push_back(msg);
    }
    wake();
}

void MessageQueue::postQuit(int exitCode)
{
    {
        std::lock_guard lock(mutex_);
        // A flag, not a queue entry: repeated calls keep only the last exit code, and take()
        // reports WM_QUIT only once no posted or input message matches.
        quit_ = true;
        quitCode_ = exitCode;
    }
    wake();
}

void MessageQueue::send(SentMessage message)
{
    {
        std::lock_guard lock(mutex_);
        sent_.push_back(std::move(message));
    }
    wake();
}

// Runs sent messages until none are left, including ones queued while a window procedure runs; the
// lock is released around each call so that senders and procedures can queue more. Returns whether
// any was taken.
bool MessageQueue::processSentMessages()
{
    bool any = false;
    for (;;) {
        SentMessage message;
        {
            std::lock_guard lock(mutex_);
            if (sent_.empty())
                return any;
            message = std::move(sent_.front());
            sent_.pop_front();
        }
        any = true;
        auto window = WindowTable::instance().find(message.window);
        // A window that is gone, or one owned by another thread, is answered as undelivered
        // instead of being called on the wrong thread.
        if (!window || window->threadId != threadId_) {
            if (message.reply)
                message.reply(false, 0);
            continue;
        }
        ++sendDepth_;
        const LRESULT result = window->call(message.message, message.wParam, message.lParam);
        --sendDepth_;
        if (message.reply)
            message.reply(true, result);
    }
}

// A filter of -1 takes only messages with no window; null takes any; another handle takes that
// window or one for which isDescendant holds. Min and max both zero take any message; otherwise
// the range is inclusive.
bool MessageQueue::matches(const MSG& msg, HWND filter, UINT filterMin, UINT filterMax)
{
    if (filter == reinterpret_cast<HWND>(static_cast<LONG_PTR>(-1))) {
        if (msg.hwnd)
            return false;
    } else if (filter && msg.hwnd != filter && !isDescendant(filter, msg.hwnd)) {
        return false;
    }
    if (filterMin == 0 && filterMax == 0)
        return true;
    return msg.message >= filterMin && msg.message <= filterMax;
}

bool MessageQueue::takeFrom(std::deque<MSG>& messages, MSG& msg, HWND filter, UINT filterMin,
                            UINT filterMax, bool remove)
{
    // The first match in queue order wins; older messages that do not match stay queued.
    for (auto it = messages.begin(); it != messages.end(); ++it) {
        if (!matches(*it, filter, filterMin, filterMax))
            continue;
        msg = *it;
        if (remove)
            messages.erase(it);
        return true;
    }
    return false;
}

bool MessageQueue::takeTimer(MSG& msg, HWND filter, UINT filterMin, UINT filterMax, bool remove)
{
    const DWORD now = GetTickCount();
    for (auto& timer : timers_) {
        if (ticksUntil(timer.due, now) > 0)
            continue;
        // lParam carries the timer procedure; the timer itself stays in timers_.
        MSG candidate {timer.window, WM_TIMER, timer.id, reinterpret_cast<LPARAM>(timer.proc), now, {}};
        if (cursorSource())
            candidate.pt = cursorSource()();
        if (!matches(candidate, filter, filterMin, filterMax))
            continue;
        msg = candidate;
        // Only a removing take reschedules, counting from now: elapse 100 taken at 1050 makes it
        // due at 1150, so a late timer does not fire once per missed period. A peek leaves it due.
        if (remove)
            timer.due = now + std::max<UINT>(timer.elapse, 1);
        return true;
    }
    return false;
}

void MessageQueue::resolveInput()
{
    // Raw input gets its window only once everything before it is taken,
    // so capture and focus are those the earlier messages left behind.
    for (;;) {
        MSG raw;
        {
            std::lock_guard lock(mutex_);
            // Stops at the first message InputRouter does not call raw, leaving it and everything
            // after it for takeFrom.
            if (input_.empty() || !InputRouter::isRaw(input_.front()))
                return;
            raw = input_.front();
            input_.pop_front();
        }
        // When resolve returns true, the message goes back at the front and resolving stops, so
        // order is kept; otherwise it is consumed and the next one is tried.
        if (InputRouter::instance().resolve(raw)) {
            std::lock_guard lock(mutex_);
            input_.push_front(raw);
            return;
        }
    }
}

bool MessageQueue::take(MSG& msg, HWND filter, UINT filterMin, UINT filterMax, bool remove)
{
    bool found = false;
    resolveInput();
    {
        std::lock_guard lock(mutex_);
        // Posted messages are searched before input.
        found = takeFrom(posted_, msg, filter, filterMin, filterMax, remove) ||
                takeFrom(input_, msg, filter, filterMin, filterMax, remove);
        if (!found && quit_) {
            msg = MSG {nullptr, WM_QUIT, static_cast<WPARAM>(quitCode_), 0, GetTickCount(), {}};
            if (remove)
                quit_ = false;
            found = true;
        }
    }
    // Painting and timers come only when nothing else waits, as on the original.
    if (!found && paintSource_) {
        MSG paint {};
        if (paintSource_(filter, paint) && matches(paint, filter, filterMin, filterMax)) {
            msg = paint;
            found = true;
        }
    }
    if (!found)
        found = takeTimer(msg, filter, filterMin, filterMax, remove);
    // lastTaken_ records only messages actually removed, never peeks.
    if (found && remove)
        lastTaken_ = msg;
    return found;
}

bool MessageQueue::hasWork(HWND filter, UINT filterMin, UINT filterMax)
{
    MSG msg;
    // A peek: nothing is removed, but resolveInput may still route raw input.
    return take(msg, filter, filterMin, filterMax, false);
}

bool MessageQueue::waitForWork(DWORD milliseconds, const std::vector<int>& extra)
{
    // Example: 500 milliseconds with a timer due in 120 ticks polls for 120; an overdue timer
    // gives 0.
    long timeout = milliseconds == INFINITE ? -1 : static_cast<long>(milliseconds);
    const DWORD now = GetTickCount();
    for (const auto& timer : timers_) {
        const long until = std::max(0L, ticksUntil(timer.due, now));
        if (timeout < 0 || until < timeout)
            timeout = until;
    }
    {
        std::lock_guard lock(mutex_);
        // Work already queued turns the poll into a check that does not sleep, yet still drains
        // the eventfd and runs ready sources.
        if (!sent_.empty() || !posted_.empty() || !input_.empty() || quit_)
            timeout = 0;
    }
    std::vector<pollfd> fds {{wakeFd_, POLLIN, 0}};
    for (const auto& source : sources_)
        fds.push_back({source.fd, POLLIN, 0});
    const std::size_t firstExtra = fds.size();
    for (int fd : extra)
        fds.push_back({fd, POLLIN, 0});
    int ready = ::poll(fds.data(), fds.size(), static_cast<int>(timeout));
    if (ready <= 0)
        return false;
    if (fds[0].revents) {
        std::uint64_t count = 0;
        [[maybe_unused]] const ssize_t n = ::read(wakeFd_, &count, sizeof count);
    }
    // Copy: a handler may add or remove sources.
    const auto sources = sources_;
    // Source callbacks all run first; the return value only says whether one of the caller's extra
    // descriptors is readable.
    for (std::size_t i = 1; i < firstExtra; ++i)
        if (fds[i].revents)
            sources[i - 1].onReadable();
    for (std::size_t i = firstExtra; i < fds.size(); ++i)
        if (fds[i].revents)
            return true;
    return false;
}

bool MessageQueue::waitForWake(int fd, DWORD milliseconds)
{
    pollfd fds[2] = {{wakeFd_, POLLIN, 0}, {fd, POLLIN, 0}};
    // A negative fd means waiting for a wake alone.
    const int count = fd >= 0 ? 2 : 1;
    const int ready = ::poll(fds, static_cast<nfds_t>(count), milliseconds == INFINITE ? -1 : static_cast<int>(milliseconds));
    if (ready <= 0)
        return false;
    if (fds[0].revents) {
        std::uint64_t value = 0;
        [[maybe_unused]] const ssize_t n = ::read(wakeFd_, &value, sizeof value);
    }
    // A wake by new work returns false, so a caller such as awaitReply can handle it and wait
    // again.
    return count == 2 && fds[1].revents != 0;
}

void MessageQueue::forgetWindow(HWND window)
{
    // Sent messages are gathered under the lock but answered after it is released, so a reply
    // callback never runs while mutex_ is held.
    std::deque<SentMessage> orphans;
    {
        std::lock_guard lock(mutex_);
        auto gone = [window](const MSG& m) { return m.hwnd == window; };
        posted_.erase(std::remove_if(posted_.begin(), posted_.end(), gone), posted_.end());
        input_.erase(std::remove_if(input_.begin(), input_.end(), gone), input_.end());
        for (auto it = sent_.begin(); it != sent_.end();) {
            if (it->window == window) {
                orphans.push_back(std::move(*it));
                it = sent_.erase(it);
            } else {
                ++it;
            }
        }
    }
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(),
                                 [window](const Timer& t) { return t.window == window; }),
                  timers_.end());
    // The senders learn at once that the window is gone.
    for (auto& message : orphans)
        if (message.reply)
            message.reply(false, 0);
}

UINT_PTR MessageQueue::setTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC proc)
{
    // The original clamps the period to at least 10 milliseconds.
    elapse = std::max<UINT>(elapse, 10);
    // Windowless timers always get a fresh id from nextTimerId_, whatever id was passed; a
    // window's timer with the same id is reset in place with the new period and procedure.
    if (!window) {
        id = ++nextTimerId_;
    }
    const DWORD due = GetTickCount() + elapse;
    for (auto& timer : timers_) {
        if (timer.window == window && timer.id == id) {
            timer.elapse = elapse;
            timer.proc = proc;
            timer.due = due;
            return id;
        }
    }
    timers_.push_back(Timer {window, id, elapse, proc, due});
    return window ? (id ? id : 1) : id;
}

bool MessageQueue::killTimer(HWND window, UINT_PTR id)
{
    const auto before = timers_.size();
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(),
                                 [&](const Timer& t) { return t.window == window && t.id == id; }),
                  timers_.end());
    // True when a timer matched; setTimer keeps at most one per window and id.
    return timers_.size() != before;
}

void MessageQueue::setPaintSource(PaintSource source)
{
    paintSource_ = std::move(source);
}

void MessageQueue::addWaitSource(int fd, std::function<void()> onReadable)
{
    // Removing first keeps one callback per descriptor; a second registration replaces the first.
    removeWaitSource(fd);
    sources_.push_back(WaitSource {fd, std::move(onReadable)});
}

void MessageQueue::removeWaitSource(int fd)
{
    sources_.erase(std::remove_if(sources_.begin(), sources_.end(), [fd](const WaitSource& s) { return s.fd == fd; }),
                   sources_.end());
}

} // namespace lumo
