// cedev tasks: every task of the store.
#include <ostream>

#include "command.h"
#include "store_access.h"

namespace cedev {

namespace {

std::string dayOf(DATE date) {
    if (date == poom::noDate)
        return "-";
    std::optional<poom::LocalSeconds> seconds = poom::secondsFromDate(date);
    return seconds ? formatDate(*seconds) : "-";
}

int tasks(Context& context) {
    if (!context.args().empty())
        return context.usage("tasks takes no arguments");
    PoomSession session;
    if (!session.open(context))
        return Failure;
    IFolder* folder = nullptr;
    IPOutlookItemCollection* items = nullptr;
    if (FAILED(session.app()->GetDefaultFolder(olFolderTasks, &folder)) || FAILED(folder->get_Items(&items)))
        return context.fail("the tasks cannot be read");
    folder->Release();
    int count = 0;
    items->get_Count(&count);
    static const char* const importance[] = {"low", "normal", "high"};
    for (int index = 1; index <= count; ++index) {
        IUnknown* item = nullptr;
        if (FAILED(items->Item(index, &item)) || !item)
            continue;
        auto* task = static_cast<ITask*>(item);
        LONG oid = 0, level = 1, sensitivity = 0;
        DATE start = 0, due = 0;
        VARIANT_BOOL complete = VARIANT_FALSE;
        BSTR subject = nullptr, categories = nullptr;
        task->get_Oid(&oid);
        task->get_StartDate(&start);
        task->get_DueDate(&due);
        task->get_Importance(&level);
        task->get_Complete(&complete);
        task->get_Sensitivity(&sensitivity);
        task->get_Categories(&categories);
        task->get_Subject(&subject);
        std::string text = takeText(subject);
        for (char& c : text)
            if (c == '\t' || c == '\n' || c == '\r')
                c = ' ';
        context.out() << oid << '\t' << dayOf(start) << '\t' << dayOf(due) << '\t'
                      << (level >= 0 && level <= 2 ? importance[level] : "normal") << '\t'
                      << (complete ? 1 : 0) << '\t' << (sensitivity == olPrivate ? 1 : 0) << '\t'
                      << takeText(categories) << '\t' << text << '\n';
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
