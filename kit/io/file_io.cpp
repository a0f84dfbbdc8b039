#include "io/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

#include "model/file_error.h"

namespace kit::io {

namespace {

std::string Reason(int error) {
    return std::strerror(error);
}

class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

  private:
    int fd_;
};

// The process's file creation mask, read without changing it (umask() would set it for every thread
// for a moment); 022 when the system does not tell.
mode_t CurrentUmask() {
    FILE* status = std::fopen("/proc/self/status", "re");
    if (!status) return 022;
    char line[256];
    mode_t mask = 022;
    while (std::fgets(line, sizeof line, status)) {
        unsigned value = 0;
        if (std::sscanf(line, "Umask: %o", &value) == 1) {
            mask = static_cast<mode_t>(value & 0777);
            break;
        }
    }
    std::fclose(status);
    return mask;
}

// The file a save writes: the path itself, or, when it names a symbolic link, the file the chain of
// links ends at (which need not exist yet), so the link stays and its target gets the new content.
std::string ResolveLinks(std::string path) {
    constexpr int kMaxLinks = 40;  // as the system's own limit on following links
    for (int hops = 0;; ++hops) {
        struct stat st;
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
        if (hops == kMaxLinks) throw FileError("cannot save file: " + Reason(ELOOP));
        std::vector<char> target(static_cast<size_t>(PATH_MAX) + 1);
        const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
        if (length < 0) throw FileError("cannot save file: " + Reason(errno));
        if (static_cast<size_t>(length) >= target.size())
            throw FileError("cannot save file: " + Reason(ENAMETOOLONG));
        std::string next(target.data(), static_cast<size_t>(length));
        if (next.empty()) throw FileError("cannot save file: " + Reason(ENOENT));
        if (next.front() != '/') {
            // A relative link counts from the folder that holds the link.
            const size_t slash = path.rfind('/');
            if (slash != std::string::npos) next = path.substr(0, slash + 1) + next;
        }
        path = std::move(next);
    }
}

// The mkstemp template of the temporary file beside `path`: ".NAME.XXXXXX" in the same folder, with
// NAME cut short where the whole would pass the folder's limit on the length of a file name.
std::vector<char> TemporaryNameTemplate(const std::string& path) {
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    long nameMax = ::pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
    if (nameMax <= 0) nameMax = NAME_MAX;
    constexpr size_t kAdded = 8;  // "." before the name, ".XXXXXX" after it
    const size_t room = static_cast<size_t>(nameMax) > kAdded ? static_cast<size_t>(nameMax) - kAdded : 1;
    if (base.size() > room) {
        size_t cut = room;
        // Cut between characters, not inside a UTF-8 sequence.
        while (cut > 0 && (static_cast<unsigned char>(base[cut]) & 0xC0) == 0x80) --cut;
        base.resize(cut);
    }
    const std::string temp = folder + "." + base + ".XXXXXX";
    std::vector<char> templ(temp.begin(), temp.end());
    templ.push_back('\0');
    return templ;
}

}  // namespace

std::vector<uint8_t> ReadWholeFile(const std::string& path, uint64_t maxBytes) {
    if (path.empty()) throw FileError("cannot open file: no file name given");
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) throw FileError("cannot open file: " + Reason(errno));
    struct stat st;
    if (::fstat(fd.get(), &st) != 0) throw FileError("cannot open file: " + Reason(errno));
    if (S_ISDIR(st.st_mode)) throw FileError("cannot open file: it is a folder");
    // Devices and pipes could feed bytes without end; a workbook is a regular file.
    if (!S_ISREG(st.st_mode)) throw FileError("cannot open file: it is not a regular file");
    std::vector<uint8_t> bytes;
    if (st.st_size > 0) bytes.reserve(static_cast<size_t>(std::min<uint64_t>(st.st_size, maxBytes)));
    uint8_t buffer[64 * 1024];
    for (;;) {
        ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            throw FileError("cannot read file: " + Reason(errno));
        }
        if (got == 0) break;
        if (bytes.size() + static_cast<uint64_t>(got) > maxBytes) {
            throw FileError("cannot open file: it is larger than " + std::to_string(maxBytes >> 20) + " MiB");
        }
        bytes.insert(bytes.end(), buffer, buffer + got);
    }
    return bytes;
}

ReplacingFile::ReplacingFile(const std::string& path) {
    if (path.empty()) throw FileError("cannot save file: no file name given");
    if (path.back() == '/') throw FileError("cannot save file: the name is a folder");
    path_ = ResolveLinks(path);
    struct stat old;
    const bool replacing = ::stat(path_.c_str(), &old) == 0;
    if (replacing) {
        if (S_ISDIR(old.st_mode)) throw FileError("cannot save file: it is a folder");
        // Renaming over a pipe, device or socket would swap it for a file; Load refuses them too.
        if (!S_ISREG(old.st_mode)) throw FileError("cannot save file: it is not a regular file");
    }
    std::vector<char> templ = TemporaryNameTemplate(path_);
    fd_ = ::mkstemp(templ.data());
    if (fd_ < 0) throw FileError("cannot save file: " + Reason(errno));
    tempPath_ = templ.data();
    if (replacing) {
        // The new content takes the old file's place, so it keeps the old file's owner, group and
        // permission bits. Owner and group are kept as far as the process may set them; the mode
        // follows, since changing the owner clears the set-user and set-group bits.
        if (::fchown(fd_, static_cast<uid_t>(-1), old.st_gid) != 0) {
            // Not a member of the file's group: the file gets the process's group, as a new file would.
        }
        if (::fchown(fd_, old.st_uid, static_cast<gid_t>(-1)) != 0) {
            // Only a privileged process may give a file away.
        }
        if (::fchmod(fd_, old.st_mode & 07777) != 0) Fail(errno);
    } else {
        // mkstemp creates the file for its owner only; give it the permissions a new file would get.
        if (::fchmod(fd_, 0666 & ~CurrentUmask()) != 0) Fail(errno);
    }
}

ReplacingFile::~ReplacingFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!tempPath_.empty()) ::unlink(tempPath_.c_str());
}

void ReplacingFile::Fail(int error) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    ::unlink(tempPath_.c_str());
    tempPath_.clear();
    throw FileError("cannot save file: " + Reason(error));
}

void ReplacingFile::Write(std::span<const uint8_t> bytes) {
    if (fd_ < 0) throw FileError("cannot save file: the file is already closed");
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t wrote = ::write(fd_, bytes.data() + done, bytes.size() - done);
        if (wrote < 0) {
            if (errno == EINTR) continue;
            Fail(errno);
        }
        done += static_cast<size_t>(wrote);
    }
}

void ReplacingFile::Commit() {
    if (fd_ < 0) throw FileError("cannot save file: the file is already closed");
    if (::fsync(fd_) != 0) Fail(errno);
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) Fail(errno);
    if (::rename(tempPath_.c_str(), path_.c_str()) != 0) Fail(errno);
    tempPath_.clear();
}

}  // namespace kit::io
