// Faults of the store that the device's user has to hear of, not only the log: a store that was
// lost, is damaged, is locked by another program or is full. The store sits below the window
// layer, so a layer with windows installs the listener that shows them; without one they go to
// stderr only. Each problem is raised once a process, however often it is met.
#pragma once

#include <string>

namespace objstore {

// Gets the text to show, in UTF-8 ("PATH: the object store is damaged ...").
using AlertListener = void (*)(const std::string& text);
void setAlertListener(AlertListener listener);

// Hands `text` to the listener unless a problem with the same key was raised before.
void raiseAlert(const std::string& key, const std::string& text);

// Whether a problem with this key was raised in this process, for a caller that also logs it and
// would otherwise log it at every meeting.
bool alertRaised(const std::string& key);

} // namespace objstore
