#include "poom/zone_files.h"

#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace poom {

namespace {

// Where libical looks, in its order: the first folder that holds a zone table.
const std::string& databaseFolder() {
    static const std::string folder = [] {
        for (const char* candidate :
             {"/usr/share/zoneinfo", "/usr/lib/zoneinfo", "/etc/zoneinfo", "/usr/share/lib/zoneinfo"})
            if (::access((std::string(candidate) + "/zone.tab").c_str(), R_OK) == 0)
                return std::string(candidate);
        return std::string("/usr/share/zoneinfo");
    }();
    return folder;
}

// Larger than any zone file; a bigger one is not read.
constexpr off_t largestFile = 1 << 20;

// Closes the file on every way out.
struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0)
            ::close(fd);
    }
};

// The checks are made on the opened file itself, so a name cannot be swapped for something else
// between them and the read.
std::unique_ptr<TzifZone> readZoneFile(const std::string& path) {
    Descriptor file{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
    struct stat info {};
    if (file.fd < 0 || ::fstat(file.fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > largestFile)
        return nullptr;
    std::string bytes(static_cast<std::size_t>(info.st_size), '\0');
    std::size_t got = 0;
    while (got < bytes.size()) {
        ssize_t n = ::read(file.fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return nullptr;
        got += static_cast<std::size_t>(n);
    }
    std::optional<TzifZone> zone = TzifZone::parse(bytes);
    return zone ? std::make_unique<TzifZone>(std::move(*zone)) : nullptr;
}

bool nameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '+';
}

} // namespace

bool isZoneFileName(std::string_view name) {
    if (name.empty() || name.size() > 255)
        return false;
    bool partStarts = true;
    for (char c : name) {
        if (c == '/') {
            if (partStarts)
                return false;
            partStarts = true;
        } else if (nameCharacter(c)) {
            partStarts = false;
        } else {
            return false;
        }
    }
    return !partStarts;
}

const TzifZone* zoneFile(std::string_view name) {
    if (!isZoneFileName(name))
        return nullptr;
    // Never destroyed: clocks copied into other objects may outlive every static.
    static std::mutex* lock = new std::mutex;
    static auto* zones = new std::map<std::string, std::unique_ptr<TzifZone>, std::less<>>;
    std::lock_guard<std::mutex> held(*lock);
    if (auto found = zones->find(name); found != zones->end())
        return found->second.get();
    std::unique_ptr<TzifZone> zone = readZoneFile(databaseFolder() + "/" + std::string(name));
    if (!zone)
        return nullptr;
    return zones->emplace(std::string(name), std::move(zone)).first->second.get();
}

std::vector<std::string> listedZoneNames() {
    std::vector<std::string> names;
    std::ifstream table(databaseFolder() + "/zone1970.tab");
    std::string line;
    while (std::getline(table, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        // Country codes, coordinates, the zone, then perhaps a comment: tab-separated.
        std::size_t first = line.find('\t');
        std::size_t second = first == std::string::npos ? first : line.find('\t', first + 1);
        if (second == std::string::npos)
            continue;
        std::string name = line.substr(second + 1, line.find('\t', second + 1) - second - 1);
        if (isZoneFileName(name))
            names.push_back(std::move(name));
    }
    return names;
}

} // namespace poom
