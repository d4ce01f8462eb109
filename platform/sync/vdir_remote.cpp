/*
 * Lists, reads, writes and deletes the .ics files of one directory, with a string made from a
 * file's stat data as the item's version. put and remove first compare the caller's ifMatch with
 * the file's present version and answer Changed when they differ, leaving the file alone. put
 * hands back the new version, to be passed as ifMatch next time. hrefFor makes the name under
 * which a new item can be put.
 */
#include "sync/vdir_remote.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <random>

namespace calsync {

namespace {

// The version of a file; empty when it does not exist.
std::string etagOf(const std::filesystem::path& path) {
    struct stat st {};
    // A directory or other special file counts as missing, even if it is called NAME.ics.
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return {};
    // A file of 420 bytes with inode 77, written 5 ns after second 1700000000, gives
    // "1700000000.5-420-77".
    return std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec) + "-" +
           std::to_string(st.st_size) + "-" + std::to_string(st.st_ino);
}

// A file name is only ever a name in the directory: no separators, no dot files.
bool isItemName(const std::string& href) {
    return !href.empty() && href.find('/') == std::string::npos && href.front() != '.' &&
           href.ends_with(".ics");
}

bool readWhole(const std::filesystem::path& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

std::string passingName() {
    static thread_local std::mt19937_64 random{std::random_device{}()};
    // The leading dot and the ending keep a half-written file out of list() and fetch(), since
    // isItemName refuses both.
    return ".daywarden-" + std::to_string(random()) + ".part";
}

} // namespace

bool VdirRemote::list(std::map<std::string, std::string>& etags, std::string&, std::string& error) {
    std::error_code ec;
    std::filesystem::directory_iterator it(directory_, ec);
    if (ec) {
        error = directory_.string() + ": " + ec.message();
        return false;
    }
    // Cleared only once the directory is open, so a failure there leaves the caller's map as it
    // was.
    etags.clear();
    for (const std::filesystem::directory_entry& entry : it) {
        std::string name = entry.path().filename().string();
        if (!isItemName(name))
            continue;
        std::string etag = etagOf(entry.path());
        if (!etag.empty())
            etags[name] = etag;
    }
    return true;
}

bool VdirRemote::fetch(const std::vector<std::string>& hrefs, std::vector<RemoteItem>& items, std::string&) {
    for (const std::string& href : hrefs) {
        if (!isItemName(href))
            continue;
        RemoteItem item;
        item.href = href;
        std::filesystem::path path = directory_ / href;
        // The version read before the text: a write between them shows as a change at the next run.
        item.etag = etagOf(path);
        // A file gone since the listing is left out and the call still succeeds; the caller sees
        // it by the missing href.
        if (item.etag.empty() || !readWhole(path, item.text))
            continue;
        items.push_back(std::move(item));
    }
    return true;
}

WriteResult VdirRemote::put(const std::string& href, const std::string& text, const std::string& ifMatch,
                            std::string& etag, std::string& error) {
    if (!isItemName(href)) {
        error = "'" + href + "' is not a file name of the vdir";
        return WriteResult::Failed;
    }
    std::filesystem::path target = directory_ / href, passing = directory_ / passingName();
    // An empty ifMatch stands for a new item and equals the empty version of a missing file, so
    // one comparison covers both cases.
    if (etagOf(target) != ifMatch)
        return WriteResult::Changed;
    {
        std::ofstream out(passing, std::ios::binary | std::ios::trunc);
        out << text;
        // Closing flushes the last bytes, so a full disk shows in the test below and not after the
        // file is in place.
        out.close();
        if (!out) {
            std::error_code ec;
            std::filesystem::remove(passing, ec);
            error = target.string() + ": cannot be written";
            return WriteResult::Failed;
        }
    }
    // A new item never replaces a file made meanwhile: link() fails where the name exists.
    bool placed = ifMatch.empty() ? ::link(passing.c_str(), target.c_str()) == 0
                                  : ::rename(passing.c_str(), target.c_str()) == 0;
    // Kept before the cleanup below, which can overwrite errno.
    int fault = errno;
    std::error_code ec;
    // After link() the file has two names and the passing one must go; after a successful rename()
    // there is nothing left to remove.
    std::filesystem::remove(passing, ec);
    if (!placed) {
        if (fault == EEXIST)
            return WriteResult::Changed;
        error = target.string() + ": " + std::strerror(fault);
        return WriteResult::Failed;
    }
    etag = etagOf(target);
    return WriteResult::Done;
}

WriteResult VdirRemote::remove(const std::string& href, const std::string& ifMatch, std::string& error) {
    if (!isItemName(href)) {
        error = "'" + href + "' is not a file name of the vdir";
        return WriteResult::Failed;
    }
    std::filesystem::path target = directory_ / href;
    std::string current = etagOf(target);
    if (current.empty())
        return WriteResult::Done; // gone already: what was asked
    if (current != ifMatch)
        return WriteResult::Changed;
    // A file that vanished since etagOf is as good as deleted.
    if (::unlink(target.c_str()) != 0 && errno != ENOENT) {
        error = target.string() + ": " + std::strerror(errno);
        return WriteResult::Failed;
    }
    return WriteResult::Done;
}

std::string VdirRemote::hrefFor(const std::string& uid) const {
    // The UID where it makes a plain file name, else a name made of its bytes.
    std::string name;
    // With ".ics" a name has at most 204 bytes, within the usual limit of 255.
    bool plain = !uid.empty() && uid.size() <= 200 && uid.front() != '.';
    for (char c : uid)
        plain = plain && (std::isalnum(static_cast<unsigned char>(c)) || std::strchr("@._-+", c));
    if (plain) {
        name = uid;
    } else {
        // Two digits a byte: "a/b" becomes "612f62.ics". At most 100 bytes are taken, so this name
        // is no longer than a plain one.
        static const char hex[] = "0123456789abcdef";
        for (unsigned char c : uid.substr(0, 100))
            name += {hex[c >> 4], hex[c & 15]};
    }
    return name + ".ics";
}

} // namespace calsync
