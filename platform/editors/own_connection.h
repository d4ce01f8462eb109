// Runs a piece of store work on a short-lived thread of its own, so that it gets a connection
// of its own. The store keeps one connection per thread, and a query of that thread that stopped
// at its first row (as GetItemFromOid does) keeps the thread's read snapshot open: a later read
// on that thread misses what other programs committed since, and a write fails outright. The
// editors save, and the contacts program reads its list, through this until the store resets
// its queries when they finish.
#pragma once

#include <thread>
#include <type_traits>

namespace editors {

template <class Body> auto onOwnConnection(Body body) -> decltype(body()) {
    if constexpr (std::is_void_v<decltype(body())>) {
        std::thread(body).join();
    } else {
        decltype(body()) result{};
        std::thread([&] { result = body(); }).join();
        return result;
    }
}

} // namespace editors
