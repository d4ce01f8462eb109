// cedev tasks: every task of the store.
#include <ostream>

#include "command.h"
#include "item_rows.h"
#include "store_access.h"

namespace cedev {

namespace {

int tasks(Context& context) {
    if (!context.args().empty())
        return context.usage("tasks takes no arguments");
    // Logs off when the function returns, so the folder, collection and items obtained through it
    // are released before that.
    PoomSession session;
    if (!session.open(context))
        return Failure;
    IFolder* folder = nullptr;
    IPOutlookItemCollection* items = nullptr;
    if (FAILED(session.app()->GetDefaultFolder(olFolderTasks, &folder)) || FAILED(folder->get_Items(&items)))
        return context.fail("the tasks cannot be read");
    folder->Release();
    // Starts at zero because the result of get_Count is not checked: if the call leaves it unset,
    // nothing is listed.
    int count = 0;
    items->get_Count(&count);
    // The collection counts from 1, so the last item is at count itself. An item that cannot be
    // read is skipped and the rest are still listed.
    for (int index = 1; index <= count; ++index) {
        IUnknown* item = nullptr;
        if (FAILED(items->Item(index, &item)) || !item)
            continue;
        printTaskRow(context.out(), static_cast<ITask*>(item));
        item->Release();
    }
    items->Release();
    return Ok;
}

Registration
    registration({"tasks",
                  "",
                  "lists the tasks",
                  tasks,
                  {},
                  "One line for each, its columns separated by tabs: oid, start, due (or -), importance, "
                  "complete, private, categories, subject."});

} // namespace

} // namespace cedev
