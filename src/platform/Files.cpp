#include "platform/Files.h"

#include <atomic>
#include <cerrno>
#include <algorithm>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <limits>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <system_error>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tj {

namespace {

std::string quoted(const std::string& path) { return "\"" + path + "\""; }

[[noreturn]] void throwErrno(const std::string& what, const std::string& path, int error) {
    throw std::runtime_error(what + " " + quoted(path) + ": " + std::strerror(error));
}

// Closes on scope exit unless released; keeps every error path short.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }
    // Closes now; answers the error of close (0 when fine).
    int close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0 ? 0 : errno;
    }

private:
    int fd_;
};

int openRetrying(const char* path, int flags, mode_t mode = 0) {
    int fd;
    do {
        fd = ::open(path, flags | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// Answers 0 or the errno of the failed write.
int writeFully(int fd, std::span<const uint8_t> bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        done += static_cast<size_t>(n);
    }
    return 0;
}

std::string parentFolder(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string baseName(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// --- temporary files of a replace ---------------------------------------------

std::string temporaryPrefix(const std::string& path) { return "." + baseName(path) + ".tmp-"; }

// The temporary files this process is writing now, by full path: a stale
// one of our own process id is one that is not among them.
std::mutex g_inFlightMutex;
std::set<std::string> g_inFlight;

class InFlight {
public:
    explicit InFlight(std::string path) : path_(std::move(path)) {
        const std::lock_guard<std::mutex> lock(g_inFlightMutex);
        g_inFlight.insert(path_);
    }
    ~InFlight() {
        const std::lock_guard<std::mutex> lock(g_inFlightMutex);
        g_inFlight.erase(path_);
    }
    InFlight(const InFlight&) = delete;
    InFlight& operator=(const InFlight&) = delete;

private:
    std::string path_;
};

// Decimal digits as std::to_string writes them: no sign, no leading zero.
template <class Int>
bool parseDecimal(std::string_view s, Int& out) {
    if (s.empty() || (s.size() > 1 && s.front() == '0')) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc{} && end == s.data() + s.size();
}

// Whether `name` is prefix + process id + "-" + serial, and that process
// is gone. The caller holds g_inFlightMutex.
bool isStaleTemporary(std::string_view name, std::string_view prefix, const std::string& fullPath) {
    if (!name.starts_with(prefix)) return false;
    const std::string_view rest = name.substr(prefix.size());
    const size_t dash = rest.find('-');
    if (dash == std::string_view::npos) return false;
    pid_t pid = 0;
    unsigned serial = 0;
    if (!parseDecimal(rest.substr(0, dash), pid) || pid <= 0 || !parseDecimal(rest.substr(dash + 1), serial))
        return false;
    if (pid == ::getpid()) return !g_inFlight.contains(fullPath);
    // EPERM means the process lives under another user: not ours to judge.
    return ::kill(pid, 0) != 0 && errno == ESRCH;
}

// Best effort: a folder that cannot be listed, or a file that cannot be
// removed, leaves things as they are.
void removeStaleTemporaries(const std::string& folder, const std::string& prefix) {
    std::error_code ec;
    std::filesystem::directory_iterator entries(folder, ec);
    if (ec) return;
    const std::lock_guard<std::mutex> lock(g_inFlightMutex);
    for (; !ec && entries != std::filesystem::directory_iterator(); entries.increment(ec)) {
        const std::string name = entries->path().filename().string();
        const std::string fullPath = Files::pathJoin(folder, name);
        if (isStaleTemporary(name, prefix, fullPath)) ::unlink(fullPath.c_str());
    }
}

// Set once by a backend at start; atomic since replaces may run off the
// main thread.
std::atomic<Files::AfterReplaceHook> g_afterReplace{nullptr};

bool failed(void (*operation)(const std::string&, std::span<const uint8_t>), const std::string& path,
            std::span<const uint8_t> bytes) {
    try {
        operation(path, bytes);
        return false;
    } catch (const std::exception&) {
        return true;
    }
}

}  // namespace

bool Files::exists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

bool Files::directoryExists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

namespace {

[[noreturn]] void throwOpenError(const std::string& path, int error) {
    if (error == ENOENT) throw std::runtime_error("Could not find file " + quoted(path));
    throwErrno("Could not open file", path, error);
}

[[noreturn]] void throwTooLarge(const std::string& path, size_t maxBytes) {
    throw FileTooLargeError("Could not read file " + quoted(path) + ": larger than " + std::to_string(maxBytes) +
                             " bytes");
}

// Reads to the end, refusing more than `maxBytes`: one byte past the limit
// is enough to tell, so a device that never ends costs no more than that.
// Read in place: a regular file of `expected` bytes in one buffer of its
// size and a byte more (to see that it ends there), anything else in
// doubling steps.
std::vector<uint8_t> readToEnd(int fd, const std::string& path, size_t maxBytes, size_t expected = 0) {
    constexpr size_t kFirstStep = 16384;
    std::vector<uint8_t> bytes;
    size_t used = 0;
    for (;;) {
        if (used == bytes.size()) {
            const size_t step = used > 0 ? used : (expected > 0 ? expected + 1 : kFirstStep);
            const size_t room = maxBytes - used;  // used <= maxBytes here
            bytes.resize(used + (room < step ? room + 1 : step));
        }
        const ssize_t n = ::read(fd, bytes.data() + used, bytes.size() - used);
        if (n < 0) {
            if (errno == EINTR) continue;
            throwErrno("Could not read file", path, errno);
        }
        if (n == 0) break;
        used += static_cast<size_t>(n);
        if (used > maxBytes) throwTooLarge(path, maxBytes);
    }
    bytes.resize(used);
    return bytes;
}

// O_NONBLOCK: opening a FIFO for reading would otherwise wait for a
// writer for ever; O_NOCTTY: a terminal must not become ours.
int openWithoutBlocking(const std::string& path) {
    const int fd = openRetrying(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) throwOpenError(path, errno);
    return fd;
}

void requireRegularFile(int fd, const std::string& path, struct stat& info) {
    if (::fstat(fd, &info) != 0) throwErrno("Could not read file", path, errno);
    if (!S_ISREG(info.st_mode)) throw std::runtime_error("Could not read file " + quoted(path) + ": not a regular file");
}

}  // namespace

std::vector<uint8_t> Files::readRegularFileOrThrow(const std::string& path, size_t maxBytes) {
    FileDescriptor file(openWithoutBlocking(path));
    struct stat info {};
    requireRegularFile(file.get(), path, info);
    if (info.st_size > 0 && static_cast<uintmax_t>(info.st_size) > maxBytes) throwTooLarge(path, maxBytes);
    return readToEnd(file.get(), path, maxBytes, static_cast<size_t>(std::max<off_t>(info.st_size, 0)));
}

std::optional<std::vector<uint8_t>> Files::readRegularFilePrefix(const std::string& path, size_t count) {
    try {
        FileDescriptor file(openWithoutBlocking(path));
        struct stat info {};
        requireRegularFile(file.get(), path, info);
        std::vector<uint8_t> bytes(count);
        size_t used = 0;
        while (used < count) {
            const ssize_t n = ::read(file.get(), bytes.data() + used, count - used);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return std::nullopt;
            if (n == 0) break;
            used += static_cast<size_t>(n);
        }
        bytes.resize(used);
        return bytes;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<std::vector<uint8_t>> Files::readRegularFile(const std::string& path, size_t maxBytes,
                                                           std::string* error) {
    try {
        return readRegularFileOrThrow(path, maxBytes);
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
}

std::vector<uint8_t> Files::readAllBytesOrThrow(const std::string& path) {
    return readRegularFileOrThrow(path, std::numeric_limits<size_t>::max());
}

std::optional<std::vector<uint8_t>> Files::readAllBytes(const std::string& path) {
    return readRegularFile(path, std::numeric_limits<size_t>::max());
}

std::vector<uint8_t> Files::readStreamOrThrow(const std::string& path, size_t maxBytes) {
    FileDescriptor file(openRetrying(path.c_str(), O_RDONLY | O_NOCTTY));
    if (file.get() < 0) throwOpenError(path, errno);
    struct stat info {};
    if (::fstat(file.get(), &info) != 0) throwErrno("Could not read file", path, errno);
    if (S_ISDIR(info.st_mode)) throw std::runtime_error("Could not read file " + quoted(path) + ": a folder");
    return readToEnd(file.get(), path, maxBytes);
}

void Files::writeAllBytesOrThrow(const std::string& path, std::span<const uint8_t> bytes) {
    FileDescriptor file(openRetrying(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666));
    if (file.get() < 0) throwErrno("Could not open file", path, errno);
    if (const int error = writeFully(file.get(), bytes)) throwErrno("Could not write file", path, error);
    if (const int error = file.close()) throwErrno("Could not write file", path, error);
}

bool Files::writeAllBytes(const std::string& path, std::span<const uint8_t> bytes) {
    return !failed(&Files::writeAllBytesOrThrow, path, bytes);
}

void Files::replaceFileAtomicallyOrThrow(const std::string& path, std::span<const uint8_t> bytes) {
    const std::string folder = parentFolder(path);
    const std::string prefix = temporaryPrefix(path);
    removeStaleTemporaries(folder, prefix);
    // A name of our own beside the target (same file system, so rename is
    // atomic); O_EXCL so that two writers never share a temporary file.
    static std::atomic<unsigned> counter{0};
    std::string temp;
    std::optional<InFlight> inFlight;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = pathJoin(folder, prefix + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1)));
        inFlight.reset();
        inFlight.emplace(temp);
        fd = openRetrying(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) throwErrno("Could not create a temporary file for", path, errno);

    FileDescriptor file(fd);
    auto fail = [&](const char* what, int error) {
        ::unlink(temp.c_str());
        throwErrno(what, path, error);
    };
    if (const int error = writeFully(file.get(), bytes)) fail("Could not write file", error);
    if (::fsync(file.get()) != 0) fail("Could not write file", errno);
    if (const int error = file.close()) fail("Could not write file", error);
    if (::rename(temp.c_str(), path.c_str()) != 0) fail("Could not replace file", errno);

    // Makes the rename itself durable. The new content is already in place
    // when this fails (some file systems cannot sync a folder), so it is not
    // reported as a failure of the replace.
    FileDescriptor dir(openRetrying(folder.c_str(), O_RDONLY | O_DIRECTORY));
    if (dir.get() >= 0) ::fsync(dir.get());
    if (const AfterReplaceHook hook = g_afterReplace.load(std::memory_order_acquire)) hook(path);
}

void Files::setAfterReplaceHook(AfterReplaceHook hook) { g_afterReplace.store(hook, std::memory_order_release); }

bool Files::replaceFileAtomically(const std::string& path, std::span<const uint8_t> bytes) {
    return !failed(&Files::replaceFileAtomicallyOrThrow, path, bytes);
}

bool Files::removeFile(const std::string& path) {
    return ::unlink(path.c_str()) == 0 || errno == ENOENT;
}

bool Files::createDirectories(const std::string& path) {
    std::error_code error;
    std::filesystem::create_directories(path, error);
    return directoryExists(path);
}

std::string Files::pathJoin(std::string_view a, std::string_view b) {
    if (a.empty()) return std::string(b);
    while (!b.empty() && b.front() == '/') b.remove_prefix(1);
    std::string joined(a);
    if (b.empty()) return joined;
    if (joined.back() != '/') joined += '/';
    joined += b;
    return joined;
}

}  // namespace tj
