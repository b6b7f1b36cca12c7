/*
 * Replaces a file by writing the new content into a hidden temporary beside it and renaming that
 * over the target on Commit, so the target is swapped in one step rather than rewritten in place.
 * The constructor creates the temporary and copies the old file's permission bits, Resize and
 * WriteAt fill it at any offset, and the destructor deletes it unless Commit succeeded.
 * DeleteAbandonedTemporaries removes leftovers that carry the same name pattern. Every failure
 * throws FileWriteFailed with the target's path and the system error.
 */
#include "platform/FileReplacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <string>

#include "platform/Error.h"
#include "platform/QuotedPath.h"
#include "platform/TextEncoding.h"

// The POSIX implementation.
namespace lumora {
namespace {

// Temporaries are named "." + file name + ".tmp-" + digits; for example "pic.bmp" gives
// ".pic.bmp.tmp-123456789". DeleteAbandonedTemporaries matches this same prefix.
std::string TemporaryNamePrefix(const std::filesystem::path& target) {
    return "." + target.filename().string() + ".tmp-";
}

// A bare name such as "state" has no parent, so its folder is the current one.
std::filesystem::path FolderOf(const std::filesystem::path& target) {
    return target.has_parent_path() ? target.parent_path() : ".";
}

// Makes the rename itself durable; a failure here is not worth failing the write for.
void SyncFolder(const std::filesystem::path& folder) {
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor >= 0) {
        ::fsync(descriptor);
        ::close(descriptor);
    }
}

}  // namespace

FileReplacement::FileReplacement(const std::filesystem::path& target) : target_(target) {
    if (std::error_code error; std::filesystem::is_directory(target, error)) {
        Fail(EISDIR);  // the rename would fail only at the end, after all the writing
    }
    // A hidden name, so that a folder being written into shows nothing half-made.
    const std::filesystem::path folder = FolderOf(target);
    std::random_device seed;
    std::mt19937_64 random(seed());
    // O_EXCL makes an existing name fail with EEXIST, and only that error moves on to another
    // random name; any other error throws at once.
    for (int attempt = 0; attempt < 100 && descriptor_ < 0; ++attempt) {
        temporary_ = folder / (TemporaryNamePrefix(target) + std::to_string(random() % 1000000000));
        descriptor_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor_ < 0 && errno != EEXIST) {
            Fail(errno);
        }
    }
    if (descriptor_ < 0) {
        Fail(EEXIST);
    }
    // Without an old target, the new file keeps 0666 as reduced by the umask.
    struct stat old {};
    if (::stat(target.c_str(), &old) == 0) {
        ::fchmod(descriptor_, old.st_mode & 07777);
    }
}

FileReplacement::~FileReplacement() {
    if (descriptor_ >= 0) {
        ::close(descriptor_);
    }
    // Once committed, the temporary's name belongs to the target, so it must not be unlinked.
    if (!committed_ && !temporary_.empty()) {
        ::unlink(temporary_.c_str());
    }
}

void FileReplacement::Resize(std::uint64_t size) {
    if (::ftruncate(descriptor_, static_cast<off_t>(size)) != 0) {
        Fail(errno);
    }
}

void FileReplacement::WriteAt(std::uint64_t offset, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    // pwrite may write less than asked, so the pointer, count and offset advance by what was
    // written until nothing is left.
    while (size > 0) {
        const ssize_t written = ::pwrite(descriptor_, bytes, size, static_cast<off_t>(offset));
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            Fail(errno);
        }
        bytes += written;
        size -= static_cast<std::size_t>(written);
        offset += static_cast<std::uint64_t>(written);
    }
}

void FileReplacement::Commit(Durability durability) {
    if (descriptor_ < 0) {
        Fail(EBADF);
    }
    // The descriptor is cleared before fsync or close can fail, so the destructor never closes it
    // twice; committed_ stays false, so the temporary is still removed.
    const int descriptor = descriptor_;
    descriptor_ = -1;
    if (durability == Durability::Flushed && ::fsync(descriptor) != 0) {
        const int errorNumber = errno;
        ::close(descriptor);
        Fail(errorNumber);
    }
    if (::close(descriptor) != 0) {  // the last delayed writes may fail only here
        Fail(errno);
    }
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
        Fail(errno);
    }
    committed_ = true;
    if (durability == Durability::Flushed) {
        SyncFolder(target_.has_parent_path() ? target_.parent_path() : ".");
    }
}

void DeleteAbandonedTemporaries(const std::filesystem::path& target, const PrefixLock&) noexcept {
    try {
        const std::string prefix = TemporaryNamePrefix(target);
        std::error_code error;
        std::filesystem::directory_iterator entries(FolderOf(target), error);
        for (; !error && entries != std::filesystem::directory_iterator();
             entries.increment(error)) {
            const std::string name = entries->path().filename().string();
            // Only names with at least one character after the prefix, all of them digits, are
            // removed; ".pic.bmp.tmp-42x" stays.
            const bool temporary =
                name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0 &&
                name.find_first_not_of("0123456789", prefix.size()) == std::string::npos;
            if (temporary) {
                ::unlink(entries->path().c_str());
            }
        }
    } catch (...) {
        // Tidying is best effort: a folder that cannot be listed keeps what it holds.
    }
}

// Always throws.
void FileReplacement::Fail(int errorNumber) const {
    throw Error(ErrorKind::FileWriteFailed, {ShownPath(target_)}, SystemError(errorNumber));
}

}  // namespace lumora
