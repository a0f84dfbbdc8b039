/*
 * Reads and writes whole workbook files through POSIX calls, and turns each failure into a
 * PackageError whose message adds the system's reason. FileDescriptor owns an open descriptor and
 * closes it when it goes out of scope, unless release() has handed it off. A save fills a
 * temporary file beside the target, syncs and closes it, then renames it over the target, and it
 * removes the temporary file if any of these steps fails.
 */
#include "xlsx/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "xlsx/package_error.h"

namespace kit::xlsx {

namespace {

// Gives strerror's text for an errno value; it is called right after a failed call, before
// anything can change errno.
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
    // Gives up ownership so the destructor does not close the descriptor again; this lets a caller
    // close it explicitly and check the result.
    int release() {
        int fd = fd_;
        fd_ = -1;
        return fd;
    }

  private:
    int fd_;
};

// The process's file creation mask, read without changing it (umask() would set it for every thread
// for a moment); 022 when the system does not tell.
mode_t CurrentUmask() {
    // Scans the process status file for its Umask line and keeps only the permission bits. When
    // the file cannot be opened or no line matches, 022 is returned.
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

}  // namespace

std::vector<uint8_t> ReadWholeFile(const std::string& path, uint64_t maxBytes) {
    if (path.empty()) throw PackageError("cannot open file: no file name given");
    // O_CLOEXEC keeps the descriptor from passing to programs started by exec.
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) throw PackageError("cannot open file: " + Reason(errno));
    struct stat st;
    if (::fstat(fd.get(), &st) != 0) throw PackageError("cannot open file: " + Reason(errno));
    if (S_ISDIR(st.st_mode)) throw PackageError("cannot open file: it is a folder");
    // Devices and pipes could feed bytes without end; a workbook is a regular file.
    if (!S_ISREG(st.st_mode)) throw PackageError("cannot open file: it is not a regular file");
    std::vector<uint8_t> bytes;
    // The size from fstat only guides the reservation; the loop reads until end of file and checks
    // the limit against the bytes actually read, so a file that grows during the read is still
    // caught.
    if (st.st_size > 0) bytes.reserve(static_cast<size_t>(std::min<uint64_t>(st.st_size, maxBytes)));
    uint8_t buffer[64 * 1024];
    for (;;) {
        ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
        if (got < 0) {
            // A read interrupted by a signal is retried instead of being reported.
            if (errno == EINTR) continue;
            throw PackageError("cannot read file: " + Reason(errno));
        }
        if (got == 0) break;
        // The limit is checked before each chunk is appended. The message gives maxBytes in whole
        // MiB, so the default 2048ull << 20 prints 2048.
        if (bytes.size() + static_cast<uint64_t>(got) > maxBytes) {
            throw PackageError("cannot open file: it is larger than " + std::to_string(maxBytes >> 20) +
                               " MiB");
        }
        bytes.insert(bytes.end(), buffer, buffer + got);
    }
    return bytes;
}

void WriteFileReplacing(const std::string& path, std::span<const uint8_t> bytes) {
    if (path.empty()) throw PackageError("cannot save file: no file name given");
    if (path.back() == '/') throw PackageError("cannot save file: the name is a folder");
    size_t slash = path.rfind('/');
    // The temporary file goes in the target's folder so the final rename stays within one file
    // system. For "out/book.xlsx" the template is "out/.book.xlsx.XXXXXX", and for "book.xlsx" it
    // is ".book.xlsx.XXXXXX".
    std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
    std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    std::string temp = (slash == std::string::npos ? std::string() : folder) + "." + base + ".XXXXXX";

    // mkstemp fills in the XXXXXX in place, so it needs a writable copy of the name that ends in
    // NUL.
    std::vector<char> templ(temp.begin(), temp.end());
    templ.push_back('\0');
    FileDescriptor fd(::mkstemp(templ.data()));
    if (fd.get() < 0) throw PackageError("cannot save file: " + Reason(errno));
    std::string tempPath(templ.data());
    // Once the temporary file exists, every failure removes it before throwing, so a failed save
    // leaves no stray file beside the target.
    auto fail = [&](int error) {
        ::unlink(tempPath.c_str());
        throw PackageError("cannot save file: " + Reason(error));
    };
    // mkstemp creates the file for its owner only; give it the permissions a new file would get.
    if (::fchmod(fd.get(), 0666 & ~CurrentUmask()) != 0) fail(errno);
    // write may take fewer bytes than asked, so the loop carries on from where it stopped until
    // every byte is out.
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t wrote = ::write(fd.get(), bytes.data() + done, bytes.size() - done);
        if (wrote < 0) {
            if (errno == EINTR) continue;
            fail(errno);
        }
        done += static_cast<size_t>(wrote);
    }
    // fsync runs before the rename so the new contents are on disk before the file takes the
    // target's name.
    if (::fsync(fd.get()) != 0) fail(errno);
    // The result of close is checked too, since a write error can first appear there; release()
    // comes first so the destructor does not close the descriptor a second time.
    if (::close(fd.release()) != 0) fail(errno);
    // rename swaps the target in one step, so a reader sees either the old file or the whole new
    // one.
    if (::rename(tempPath.c_str(), path.c_str()) != 0) fail(errno);
}

}  // namespace kit::xlsx
