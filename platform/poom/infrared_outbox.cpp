/*
 * Writes one item as a text file into the outbox folder. writeToOutbox picks the concrete class by
 * item type, has the data turned into vCalendar or vCard text, and gives writeFile a name made
 * from the subject or, for a contact, from its FileAs field. Nothing is written when the item is
 * null, of another type or without the expected interface; those calls return E_INVALIDARG.
 */
#include "poom/infrared_outbox.h"

#include <fstream>
#include <string>

#include "crt/utf.h"
#include "device/device.h"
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

// Written under a passing name and renamed, so that a reader of the outbox never sees half a file;
// an existing file keeps its name and the new one gets " (2)", " (3)"...
HRESULT writeFile(const std::string& base, const char* extension, const std::string& text) {
    std::optional<device::Layout> layout = device::current();
    if (!layout)
        return E_FAIL;
    std::error_code ec;
    std::filesystem::create_directories(layout->outbox(), ec);
    std::filesystem::path target;
    for (int n = 1; n < 10000; ++n) {
        target = layout->outbox() / (base + (n > 1 ? " (" + std::to_string(n) + ")" : "") + extension);
        if (!std::filesystem::exists(target, ec))
            break;
    }
    // The .part file lies in the same folder, so the rename stays within one file system and need
    // not copy.
    std::filesystem::path passing = target;
    passing += ".part";
    {
        std::ofstream out(passing, std::ios::binary | std::ios::trunc);
        out << text;
        // Closed before the test, because buffered text may reach the disk, and fail, only at this
        // point.
        out.close();
        if (!out) {
            std::filesystem::remove(passing, ec);
            objstore::reportFault(passing.string() + ": cannot be written", ERROR_WRITE_FAULT);
            return E_FAIL;
        }
    }
    std::filesystem::rename(passing, target, ec);
    if (ec) {
        std::filesystem::remove(passing, ec);
        objstore::reportFault(target.string() + ": cannot be written", ERROR_WRITE_FAULT);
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
        // The cast down requires that the interface belongs to an Appointment object.
        const AppointmentData& data = static_cast<Appointment*>(appointment)->data();
        std::vector<ExceptionData> exceptions;
        // Exceptions are loaded only for a repeating appointment that has an oid. Without a
        // connection the file is still written, just with no exceptions.
        if (data.oid && !data.rule.empty())
            if (objstore::sql::Connection* c = objstore::Store::connection())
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
