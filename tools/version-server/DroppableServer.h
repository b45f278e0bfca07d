#pragma once
// DroppableServer: an httplib server whose handlers may drop a connection instead of answering it, so a
// client can be tested against a server that accepts its request and then goes silent. It serves one
// request per connection (every reply says "Connection: close").

#include <httplib.h>

class DroppableServer : public httplib::Server {
public:
    // Called from a handler: nothing of the current request's reply is sent, and its connection closes
    // once the handler returns.
    static void DropConnection();

private:
    bool process_and_close_socket(socket_t socket) override;
};
