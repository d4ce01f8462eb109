// Runs an action (taps, keys, waits of the automation interface) on a thread of its own while this
// thread, which owns the view's windows, keeps dispatching their messages.
#pragma once

#include <functional>

namespace views_test {

void driveWhilePumping(const std::function<void()>& action);

} // namespace views_test
