// Where the parts of a device live inside its directory.
#pragma once

#include <filesystem>

namespace device {

class Layout {
public:
    explicit Layout(std::filesystem::path root) : root_(std::move(root)) {}

    const std::filesystem::path& root() const { return root_; }
    // The marker that makes a directory a device, with the version of its layout.
    std::filesystem::path formatFile() const { return root_ / "device-format"; }
    std::filesystem::path registry() const { return root_ / "registry.db"; }
    // The object store's databases.
    std::filesystem::path store() const { return root_ / "store.db"; }
    // Written once the device's store was first made: from then on a missing or empty store is
    // a loss to report, not a store to make anew.
    std::filesystem::path storeMade() const { return root_ / "store-made"; }
    // The device file system: "\" of the device's paths.
    std::filesystem::path fileSystem() const { return root_ / "fs"; }
    // Where beamed items are written, the infrared folder's outbox: \Windows\Outbox on the device.
    std::filesystem::path outbox() const { return fileSystem() / "Windows" / "Outbox"; }
    // What the reminder service has fired and snoozed, and until when it last looked.
    std::filesystem::path reminders() const { return root_ / "reminders.db"; }
    // The sockets of the device's running processes.
    std::filesystem::path run() const { return root_ / "run"; }

private:
    std::filesystem::path root_;
};

} // namespace device
