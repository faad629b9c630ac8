#pragma once
// For tests that hand a FIFO to code that must not wait on it: the work runs
// on a thread of its own, and if it has not finished in time, a writer comes
// and goes on the FIFO until the stuck open() or read() lets go. The test
// then fails instead of hanging the suite.

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <optional>
#include <type_traits>

namespace tjtest {

// The work's result, or nullopt when it took longer than `limit`.
template <class Work>
auto finishedBeside(const std::filesystem::path& fifo, std::chrono::seconds limit, Work work)
    -> std::optional<std::invoke_result_t<Work&>> {
    auto done = std::async(std::launch::async, work);
    if (done.wait_for(limit) == std::future_status::ready) return done.get();
    while (done.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready) {
        const int fd = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) ::close(fd);
    }
    done.get();
    return std::nullopt;
}

}  // namespace tjtest
