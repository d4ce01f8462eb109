// cedev delete OID: removes an appointment (a whole series), a task or a contact.
#include <charconv>

#include "command.h"
#include "store_access.h"

namespace cedev {

namespace {

int remove(Context& context) {
    const auto& args = context.args();
    if (args.size() != 1)
        return context.usage(args.empty() ? "OID is missing" : "too many arguments");
    LONG oid = 0;
    // Reads the argument as one whole decimal number. from_chars stops at the first character it
    // cannot use, so "12x" gives 12 without an error and only the test of end rejects it; an empty
    // text or a number too large for LONG sets ec, and "-5" parses but fails oid <= 0.
    auto [end, ec] = std::from_chars(args[0].data(), args[0].data() + args[0].size(), oid);
    if (ec != std::errc() || end != args[0].data() + args[0].size() || oid <= 0)
        return context.usage("'" + args[0] + "' is not an item's oid (a positive number)");
    PoomSession session;
    if (!session.open(context))
        return Failure;
    IUnknown* item = nullptr;
    if (FAILED(session.app()->GetItemFromOid(oid, &item)) || !item)
        return context.fail("no item has the oid " + args[0]);
    // Every item interface has Delete at its own place; ask each kind in turn.
    HRESULT result = E_FAIL;
    IAppointment* appointment = nullptr;
    ITask* task = nullptr;
    IContact* contact = nullptr;
    // A successful QueryInterface hands out its own reference, which the branch releases after
    // Delete. An item of none of the three kinds leaves result at E_FAIL and is reported as not
    // deleted.
    if (SUCCEEDED(item->QueryInterface(IID_IAppointment, reinterpret_cast<void**>(&appointment)))) {
        result = appointment->Delete();
        appointment->Release();
    } else if (SUCCEEDED(item->QueryInterface(IID_ITask, reinterpret_cast<void**>(&task)))) {
        result = task->Delete();
        task->Release();
    } else if (SUCCEEDED(item->QueryInterface(IID_IContact, reinterpret_cast<void**>(&contact)))) {
        result = contact->Delete();
        contact->Release();
    }
    // Gives back the reference from GetItemFromOid before the result is tested, so that both exits
    // below are covered.
    item->Release();
    if (FAILED(result))
        return context.fail("item " + args[0] + " could not be deleted");
    return Ok;
}

Registration registration({"delete", "OID", "deletes an appointment (all its occurrences), task or contact",
                           remove});

} // namespace

} // namespace cedev
