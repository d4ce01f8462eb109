#include "poom/infrared_outbox.h"

#include <cerrno>
#include <optional>
#include <string>

#include <fcntl.h>
#include <unistd.h>

#include "crt/utf.h"
#include "device/device.h"
#include "kernel/file_system.h"
#include "objstore/store.h"
#include "poom/appointment.h"
#include "poom/beam_writer.h"
#include "poom/contact.h"
#include "poom/item_store.h"
#include "poom/task.h"
#include "winbase.h"

namespace poom {

namespace {

// A file name from the item's subject: characters a device path cannot hold become '_'.
std::string baseName(const std::u16string& subject, const char* fallback) {
    std::string name;
    // The subject is cut to 40 UTF-16 units before the conversion. Without the cast to unsigned
    // char, the UTF-8 bytes from 0x80 up could be negative and would be taken for control
    // characters.
    for (char c : crt::toUtf8(subject.substr(0, 40)))
        name += (c == '\\' || c == '/' || c == ':' || c == '*' || c == '?' || c == '"' || c == '<' ||
                 c == '>' || c == '|' || static_cast<unsigned char>(c) < 0x20)
                    ? '_'
                    : c;
    // Windows drops trailing spaces and dots from file names. A subject such as "..." is emptied
    // here and takes the fallback.
    while (!name.empty() && (name.back() == ' ' || name.back() == '.'))
        name.pop_back();
    return name.empty() ? fallback : name;
}

constexpr const char16_t* OutboxFolder = u"\\Windows\\Outbox";

// The host path of a name in the outbox, through the device's file system: null when the outbox
// or the name is a link that leads off the device.
std::optional<std::filesystem::path> outboxPath(const std::string& name) {
    return kernel::hostPath((std::u16string(OutboxFolder) + u"\\" + crt::fromUtf8(name)).c_str());
}

// Writes text into a new file that nothing else may be: O_EXCL refuses an existing name and any
// link, dangling or not, so a planted link never gets the text.
bool writeNewFile(const std::filesystem::path& path, const std::string& text) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    std::size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    return ::close(fd) == 0 && done == text.size();
}

// Written under a passing name and renamed, so that a reader of the outbox never sees half a file;
// an existing file keeps its name and the new one gets " (2)", " (3)"...
HRESULT writeFile(const std::string& base, const char* extension, const std::string& text) {
    if (!device::current())
        return E_FAIL;
    CreateDirectoryW(u"\\Windows", nullptr);
    CreateDirectoryW(OutboxFolder, nullptr);
    std::optional<std::filesystem::path> folder = kernel::hostPath(OutboxFolder);
    std::error_code ec;
    if (!folder || !std::filesystem::is_directory(*folder, ec)) {
        objstore::reportFault("\\Windows\\Outbox: not a folder on the device", ERROR_PATH_NOT_FOUND);
        return E_FAIL;
    }
    std::string name;
    std::optional<std::filesystem::path> target;
    for (int n = 1; n < 10000; ++n) {
        name = base + (n > 1 ? " (" + std::to_string(n) + ")" : "") + extension;
        target = outboxPath(name);
        if (target && !std::filesystem::exists(std::filesystem::symlink_status(*target, ec)))
            break;
        target.reset();
    }
    if (!target) {
        objstore::reportFault("\\Windows\\Outbox\\" + name + ": cannot be written", ERROR_WRITE_FAULT);
        return E_FAIL;
    }
    // A passing file left by an earlier failure goes first, whatever it is; removing a link removes
    // only the link, and the new file is made where it was, never where a link would lead.
    std::optional<std::filesystem::path> passing = *folder / (target->filename().string() + ".part");
    std::filesystem::remove(*passing, ec);
    if (!writeNewFile(*passing, text)) {
        std::filesystem::remove(*passing, ec);
        objstore::reportFault(passing->string() + ": cannot be written", ERROR_WRITE_FAULT);
        return E_FAIL;
    }
    std::filesystem::rename(*passing, *target, ec);
    if (ec) {
        std::filesystem::remove(*passing, ec);
        objstore::reportFault(target->string() + ": cannot be written", ERROR_WRITE_FAULT);
        return E_FAIL;
    }
    return S_OK;
}

template <class Interface> Interface* as(IUnknown* item, const IID& iid) {
    Interface* typed = nullptr;
    if (FAILED(item->QueryInterface(iid, reinterpret_cast<void**>(&typed))) || !typed)
        return nullptr;
    typed->Release(); // the caller's reference keeps it alive
    return typed;
}

} // namespace

HRESULT writeToOutbox(int itemType, IUnknown* item) {
    if (!item)
        return E_INVALIDARG;
    switch (itemType) {
    case olAppointmentItem: {
        auto* appointment = as<IAppointment>(item, IID_IAppointment);
        if (!appointment)
            return E_INVALIDARG;
        const AppointmentData& data = static_cast<Appointment*>(appointment)->data();
        std::vector<ExceptionData> exceptions;
        if (data.oid && !data.rule.empty())
            if (sql::Connection* c = objstore::Store::connection())
                items::loadExceptions(*c, data.oid, exceptions);
        return writeFile(baseName(data.subject, "Appointment"), ".vcs", vCalendarOf(data, exceptions));
    }
    case olTaskItem: {
        auto* task = as<ITask>(item, IID_ITask);
        if (!task)
            return E_INVALIDARG;
        const TaskData& data = static_cast<Task*>(task)->data();
        return writeFile(baseName(data.subject, "Task"), ".vcs", vCalendarOf(data));
    }
    case olContactItem: {
        auto* contact = as<IContact>(item, IID_IContact);
        if (!contact)
            return E_INVALIDARG;
        const ContactData& data = static_cast<Contact*>(contact)->data();
        return writeFile(baseName(data.field(ContactField::FileAs), "Contact"), ".vcf", vCardOf(data));
    }
    default:
        return E_INVALIDARG;
    }
}

} // namespace poom
