// This process's end of the device bus: its socket in run/ and the thread that answers on it.
#pragma once

#include <atomic>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "device/bus.h"
#include "device/bus_socket.h"

namespace device::bus {

class Listener {
public:
    explicit Listener(std::filesystem::path runFolder);
    ~Listener();
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

    // Makes the socket and starts the thread; false with `error` set when it cannot.
    bool start(std::string& error);
    // Stops the thread and removes the socket.
    void stop();

    void setHandler(std::string channel, Handler handler);
    Handler handler(const std::string& channel);
    bool isBusThread() const { return std::this_thread::get_id() == thread_.get_id(); }

private:
    void run();
    void serve(Socket connection);

    std::filesystem::path runFolder_;
    std::filesystem::path socketPath_;
    Socket socket_;
    Socket wakeRead_;
    Socket wakeWrite_;
    std::thread thread_;
    std::mutex handlersLock_;
    std::map<std::string, Handler, std::less<>> handlers_;
};

} // namespace device::bus
