/*
 * Runs a real CalDAV server on the loopback interface for a test, with its own port, user file and
 * collections. The constructor picks the port, writes the configuration and starts the process,
 * then waits until a connection succeeds. Requests are written by hand over a fresh socket each
 * time, so a test can prepare or inspect the server without going through the program's own HTTP
 * code. Port, configuration and collections outlast stop(), so a later start() serves the same
 * calendars at the same address.
 */
#include "support/radicale_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>

namespace support {

namespace {

// Port 0 in the zeroed address lets the kernel choose; getsockname then tells which it took. The
// socket is closed so that the server can bind the port. 0 means that none was found.
int freePort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

int connectTo(int port) {
    // Close-on-exec keeps the socket out of child processes, which would otherwise hold the
    // connection open. The caller closes the descriptor.
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Each three bytes become four characters: "a:b" gives "YTpi", while "ab" is padded to "YWI=". The
// unsigned casts keep bytes from 0x80 up from spreading sign bits over their neighbours.
std::string base64(const std::string& text) {
    static const char table[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < text.size(); i += 3) {
        unsigned v = static_cast<unsigned char>(text[i]) << 16;
        if (i + 1 < text.size())
            v |= static_cast<unsigned char>(text[i + 1]) << 8;
        if (i + 2 < text.size())
            v |= static_cast<unsigned char>(text[i + 2]);
        out += table[(v >> 18) & 63];
        out += table[(v >> 12) & 63];
        out += i + 1 < text.size() ? table[(v >> 6) & 63] : '=';
        out += i + 2 < text.size() ? table[v & 63] : '=';
    }
    return out;
}

} // namespace

RadicaleServer::RadicaleServer() {
    port_ = freePort();
    // Radicale syncs every write to the disk; in memory (where the machine has it) that costs
    // nothing, and a test of a few hundred items stays quick.
    std::string shm = "/dev/shm/daywarden-radicale-XXXXXX";
    // mkdtemp replaces the X's in place, so shm holds the real folder name afterwards; if it
    // fails, the temporary folder is used.
    if (std::filesystem::is_directory("/dev/shm") && ::mkdtemp(shm.data()))
        collections_ = shm;
    else
        collections_ = dir_.path() / "collections";
    // Each stream is a temporary, closed at the end of its statement, so both files are complete
    // before start() runs.
    std::ofstream(dir_.path() / "users") << user << ':' << password << '\n';
    std::ofstream(dir_.path() / "config")
        << "[server]\nhosts = 127.0.0.1:" << port_
        << "\n[auth]\ntype = htpasswd\nhtpasswd_filename = " << (dir_.path() / "users").string()
        << "\nhtpasswd_encryption = plain\ndelay = 0\n[storage]\nfilesystem_folder = "
        << collections_.string() << "\n[rights]\ntype = owner_only\n[logging]\nlevel = error\n";
    start();
}

RadicaleServer::~RadicaleServer() {
    // The server must be gone before its folder is removed, or it could still write there. The
    // error code keeps the destructor from throwing.
    stop();
    std::error_code ec;
    std::filesystem::remove_all(collections_, ec);
}

void RadicaleServer::start() {
    process_ = std::make_unique<ChildProcess>(std::vector<std::string>{
        "/usr/bin/python3", "-m", "radicale", "--config", (dir_.path() / "config").string()});
    // Up once it accepts a connection; a server that ends before then did not start.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    running_ = false;
    while (!running_ && std::chrono::steady_clock::now() < deadline) {
        int fd = connectTo(port_);
        if (fd >= 0) {
            ::close(fd);
            running_ = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Recorded without a fatal assertion, which a constructor calling this could not pass on.
    if (!running_)
        ADD_FAILURE() << "radicale did not start on 127.0.0.1:" << port_
                      << " (is the Debian package radicale "
                      << "installed? scripts/deps installs it)";
}

void RadicaleServer::stop() {
    if (process_) {
        // The server does not end by itself, so it is killed before the wait. Resetting the
        // pointer makes a second stop() harmless, as when the destructor follows a test's own
        // call.
        process_->kill();
        process_->wait();
        process_.reset();
    }
    running_ = false;
}

std::string RadicaleServer::origin() const {
    return "http://127.0.0.1:" + std::to_string(port_);
}

std::string RadicaleServer::makeCalendar(const std::string& name) {
    // The owner_only rights let a user write only below a folder of the same name, hence the user
    // as first part of the path.
    std::string path = std::string("/") + user + "/" + name + "/";
    HttpReply reply = request("MKCALENDAR", path);
    EXPECT_EQ(reply.status, 201) << reply.body;
    return origin() + path;
}

HttpReply RadicaleServer::request(const std::string& method, const std::string& path, const std::string& body,
                                  const std::string& contentType) {
    HttpReply reply;
    int fd = connectTo(port_);
    if (fd < 0)
        return reply;
    // "Connection: close" makes the server end the connection after its answer, which is what ends
    // the receive loop below.
    std::string message = method + " " + path + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port_) +
                          "\r\nAuthorization: Basic " + base64(std::string(user) + ":" + password) +
                          "\r\nConnection: close\r\nContent-Length: " + std::to_string(body.size()) + "\r\n";
    if (!body.empty())
        message += "Content-Type: " + contentType + "\r\n";
    message += "\r\n" + body;
    for (std::size_t sent = 0; sent < message.size();) {
        // A send may take only part of the message, hence the loop. MSG_NOSIGNAL turns a
        // connection closed by the server into an error instead of a SIGPIPE that would kill the
        // test program.
        ssize_t n = ::send(fd, message.data() + sent, message.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            break;
        sent += static_cast<std::size_t>(n);
    }
    std::string answer;
    char buffer[65536];
    for (ssize_t n; (n = ::recv(fd, buffer, sizeof buffer, 0)) > 0;)
        answer.append(buffer, static_cast<std::size_t>(n));
    ::close(fd);
    if (answer.starts_with("HTTP/1.")) {
        // The status follows the nine characters of "HTTP/1.1 ", so "HTTP/1.1 201 Created" gives
        // 201; the body starts after the four characters of the blank line.
        reply.status = std::atoi(answer.c_str() + 9);
        std::size_t end = answer.find("\r\n\r\n");
        reply.body = end == std::string::npos ? "" : answer.substr(end + 4);
    }
    return reply;
}

} // namespace support
