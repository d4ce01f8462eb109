// cedev categories: the names of the categories database.
#include <ostream>

#include "command.h"
#include "crt/utf.h"
#include "poom/category_list.h"
#include "store_access.h"

namespace cedev {

namespace {

int categories(Context& context) {
    if (!context.args().empty())
        return context.usage("categories takes no arguments");
    PoomSession session;
    if (!session.open(context))
        return Failure;
    std::vector<std::u16string> names;
    if (!poom::categories::list(names))
        return context.fail("the categories database cannot be read");
    for (const std::u16string& name : names)
        context.out() << crt::toUtf8(name) << '\n';
    return Ok;
}

Registration registration({"categories", "", "lists the categories database", categories});

} // namespace

} // namespace cedev
