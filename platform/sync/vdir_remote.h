// A vdir as a remote: a directory with one iCalendar file per item (`NAME.ics`), as vdirsyncer and
// khal keep a calendar. An item's href is its file name; its version is the file's modification
// time, size and inode, which every write changes. Files are written under a passing name and
// renamed into place, so that a reader never sees half an item.
#pragma once

#include <filesystem>

#include "sync/remote.h"

namespace calsync {

class VdirRemote : public Remote {
public:
    explicit VdirRemote(std::filesystem::path directory) : directory_(std::move(directory)) {}

    bool list(std::map<std::string, std::string>& etags, std::string& token, std::string& error) override;
    bool fetch(const std::vector<std::string>& hrefs, std::vector<RemoteItem>& items,
               std::string& error) override;
    WriteResult put(const std::string& href, const std::string& text, const std::string& ifMatch,
                    std::string& etag, std::string& error) override;
    WriteResult remove(const std::string& href, const std::string& ifMatch, std::string& error) override;
    std::string hrefFor(const std::string& uid) const override;

private:
    std::filesystem::path directory_;
};

} // namespace calsync
