#include "platform/Files.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include <fcntl.h>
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

std::vector<uint8_t> Files::readAllBytesOrThrow(const std::string& path) {
    FileDescriptor file(openRetrying(path.c_str(), O_RDONLY));
    if (file.get() < 0) {
        const int error = errno;
        if (error == ENOENT) throw std::runtime_error("Could not find file " + quoted(path));
        throwErrno("Could not open file", path, error);
    }
    std::vector<uint8_t> bytes;
    uint8_t buffer[16384];
    for (;;) {
        const ssize_t n = ::read(file.get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            throwErrno("Could not read file", path, errno);
        }
        if (n == 0) break;
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    return bytes;
}

std::optional<std::vector<uint8_t>> Files::readAllBytes(const std::string& path) {
    try {
        return readAllBytesOrThrow(path);
    } catch (const std::exception&) {
        return std::nullopt;
    }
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
    // A name of our own beside the target (same file system, so rename is
    // atomic); O_EXCL so that two writers never share a temporary file.
    static std::atomic<unsigned> counter{0};
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = pathJoin(folder, "." + baseName(path) + ".tmp-" + std::to_string(::getpid()) + "-" +
                                    std::to_string(counter.fetch_add(1)));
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
}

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
