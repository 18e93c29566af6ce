// A session bus of a test's own with a notification service that records
// what it is asked to show.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <sys/types.h>
#include <thread>
#include <vector>

namespace converter_test {

class RecordingNotifications {
public:
    struct Notice {
        std::string application;
        std::string summary;
        std::string body;
    };

    // address() is empty when no bus could be started.
    RecordingNotifications();
    ~RecordingNotifications();
    RecordingNotifications(const RecordingNotifications&) = delete;
    RecordingNotifications& operator=(const RecordingNotifications&) = delete;

    const std::string& address() const { return address_; }
    std::vector<Notice> notices() const;
    // Leaves the bus without a notification service.
    void withdraw();

private:
    void serve();

    pid_t daemon_ = -1;
    std::string address_;
    std::atomic<bool> stop_ {false};
    std::atomic<bool> ready_ {false};
    std::atomic<int> withdrawal_ {0}; // 1 asked, 2 done
    mutable std::mutex mutex_;
    std::vector<Notice> notices_;
    std::thread thread_;
};

} // namespace converter_test
