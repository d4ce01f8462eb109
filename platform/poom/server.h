// The store's in-process server: registers the Application class with the class table and the
// items' tables with the object store. The program's entry calls it once, before CoCreateInstance.
#pragma once

namespace poom {

void registerServer();

} // namespace poom
