#include "tools/version-server/DroppableServer.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace {

// Each connection is handled start to end on one worker thread, so the drop is per thread.
thread_local bool dropRequested = false;

// A system call, repeated while a signal interrupts it.
template <typename Call>
auto Retry(Call call) {
    auto result = call();
    while (result < 0 && errno == EINTR) result = call();
    return result;
}

// One connection's socket as httplib reads and writes it; writes fail once the handler dropped the
// connection, which makes httplib give up on the reply.
class SocketStream final : public httplib::Stream {
public:
    SocketStream(socket_t socket, int readTimeoutMs, int writeTimeoutMs)
        : socket_(socket), readTimeoutMs_(readTimeoutMs), writeTimeoutMs_(writeTimeoutMs) {}

    bool is_readable() const override { return Wait(POLLIN, readTimeoutMs_); }
    bool is_writable() const override { return !dropRequested && Wait(POLLOUT, writeTimeoutMs_); }

    ssize_t read(char* data, size_t size) override {
        if (!is_readable()) return -1;
        return Retry([&] { return recv(socket_, data, size, 0); });
    }

    ssize_t write(const char* data, size_t size) override {
        size_t written = 0;
        while (written < size) {
            if (!is_writable()) return -1;
            // MSG_NOSIGNAL: a client that hung up must not kill the server with SIGPIPE.
            const ssize_t sent =
                Retry([&] { return send(socket_, data + written, size - written, MSG_NOSIGNAL); });
            if (sent < 0) return -1;
            written += static_cast<size_t>(sent);
        }
        return static_cast<ssize_t>(written);
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override { Address(getpeername, ip, port); }
    void get_local_ip_and_port(std::string& ip, int& port) const override { Address(getsockname, ip, port); }
    socket_t socket() const override { return socket_; }

private:
    bool Wait(short event, int timeoutMs) const {
        pollfd entry{socket_, event, 0};
        return Retry([&] { return poll(&entry, 1, timeoutMs); }) > 0;
    }

    template <typename Lookup>
    void Address(Lookup lookup, std::string& ip, int& port) const {
        sockaddr_in address{};
        socklen_t length = sizeof address;
        if (lookup(socket_, reinterpret_cast<sockaddr*>(&address), &length) != 0) return;
        char text[INET_ADDRSTRLEN] = "";
        inet_ntop(AF_INET, &address.sin_addr, text, sizeof text);  // the server listens on 127.0.0.1 only
        ip = text;
        port = ntohs(address.sin_port);
    }

    socket_t socket_;
    int readTimeoutMs_;
    int writeTimeoutMs_;
};

int Milliseconds(time_t seconds, time_t microseconds) {
    return static_cast<int>(seconds * 1000 + microseconds / 1000);
}

}  // namespace

void DroppableServer::DropConnection() {
    dropRequested = true;
}

bool DroppableServer::process_and_close_socket(socket_t socket) {
    dropRequested = false;
    SocketStream stream(socket, Milliseconds(read_timeout_sec_, read_timeout_usec_),
                        Milliseconds(write_timeout_sec_, write_timeout_usec_));
    bool connectionClosed = false;
    const bool served = process_request(stream, /*close_connection=*/true, connectionClosed, nullptr);
    shutdown(socket, SHUT_RDWR);
    close(socket);
    return served;
}
