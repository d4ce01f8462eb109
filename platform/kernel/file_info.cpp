#include "kernel/file_info.h"

#include <ctime>
#include <sys/stat.h>

#include "kernel/file_time.h"

namespace kernel {
namespace {

// Gives a zero FILETIME when the host can't break the time down or the date doesn't fit.
FILETIME localFileTime(const timespec& when) {
    std::tm local{};
    time_t seconds = when.tv_sec;
    if (localtime_r(&seconds, &local) == nullptr)
        return {0, 0};
    SYSTEMTIME t{};
    t.wYear = static_cast<WORD>(local.tm_year + 1900);
    t.wMonth = static_cast<WORD>(local.tm_mon + 1);
    t.wDay = static_cast<WORD>(local.tm_mday);
    t.wHour = static_cast<WORD>(local.tm_hour);
    t.wMinute = static_cast<WORD>(local.tm_min);
    t.wSecond = static_cast<WORD>(local.tm_sec > 59 ? 59 : local.tm_sec);
    auto ticks = file_time::ticksFromSystemTime(t);
    if (!ticks)
        return {0, 0};
    // The fields above stop at whole seconds, so the fraction is added here at full tick
    // precision: 250000000 ns become 2500000 ticks.
    return file_time::fromTicks(*ticks + static_cast<std::uint64_t>(when.tv_nsec / 100));
}

} // namespace

std::optional<WIN32_FIND_DATAW> describeFile(const std::filesystem::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return std::nullopt;
    WIN32_FIND_DATAW data{};
    data.dwFileAttributes = S_ISDIR(info.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_ARCHIVE;
    if ((info.st_mode & S_IWUSR) == 0)
        data.dwFileAttributes |= FILE_ATTRIBUTE_READONLY;
    // A symbolic link is marked the way the platform marks a link, so that a walk over the folders
    // can leave it out instead of going round a loop.
    struct stat link {};
    if (::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode))
        data.dwFileAttributes |= FILE_ATTRIBUTE_REPARSE_POINT;
    if (!S_ISDIR(info.st_mode)) {
        auto size = static_cast<std::uint64_t>(info.st_size);
        data.nFileSizeHigh = static_cast<DWORD>(size >> 32);
        data.nFileSizeLow = static_cast<DWORD>(size & 0xFFFFFFFF);
    }
    data.ftLastWriteTime = localFileTime(info.st_mtim);
    data.ftLastAccessTime = localFileTime(info.st_atim);
    // The host keeps no creation time; the last change of the file's status is the nearest.
    data.ftCreationTime = localFileTime(info.st_ctim);
    return data;
}

} // namespace kernel
