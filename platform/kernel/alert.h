// Faults of the device's stores that its user has to hear of, not only the log: a store that was
// lost or is damaged, a write the object store or the registry could not take. The stores sit below
// the window layer, so a layer with windows installs the listener that shows them; without one
// nobody is told. Each problem is raised once a process, however often it is met.
#pragma once

#include <string>

namespace kernel {

// Gets the text to show, in UTF-8 ("PATH: the object store is damaged ...").
using AlertListener = void (*)(const std::string& text);
void setAlertListener(AlertListener listener);

// Hands `text` to the listener unless a problem with the same key was raised before; true when this
// call raised it. Threads meeting the same problem at once agree on the one that tells of it.
bool raiseAlert(const std::string& key, const std::string& text);

} // namespace kernel
