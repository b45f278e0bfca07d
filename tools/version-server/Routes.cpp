/*
 * Connects the test server's paths to content loaded beforehand. A hook logs each request and
 * passes it on to the routes. The version check can wait, answer or drop the connection, while the
 * other paths serve a loaded file or a 404 naming the missing flag. Handlers hold references, not
 * copies, so changes to the options or content would show in later replies.
 */
#include "tools/version-server/Routes.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

constexpr const char* kJson = "application/json; charset=utf-8";
constexpr const char* kPackage = "application/vnd.android.package-archive";
constexpr const char* kHtml = "text/html; charset=utf-8";
constexpr const char* kPng = "image/png";

// Serves a file given by a flag, or says which flag would have given it.
httplib::Server::Handler ServeFile(const std::optional<std::string>& body, const char* contentType,
                                   const char* flag) {
    // The optional is captured by reference, so it must be the caller's long-lived object and not
    // a temporary.
    return [&body, contentType, flag](const httplib::Request&, httplib::Response& response) {
        if (body) {
            response.set_content(*body, contentType);
            return;
        }
        response.status = 404;
        response.set_content(std::string("this server was started without ") + flag + "\n", "text/plain");
    };
}

// The first half of the bytes under the full Content-Length, then the connection closes: a download that
// breaks off.
void ServeHalf(const std::string& bytes, httplib::Response& response) {
    response.set_content_provider(
        bytes.size(), kPackage, [&bytes](size_t offset, size_t length, httplib::DataSink& sink) {
            // For 10 bytes, half is 5: the call at offset 0 sends at most 5 bytes, and the call at
            // offset 5 returns false.
            const size_t half = bytes.size() / 2;
            if (offset >= half) return false;  // httplib then hangs up
            return sink.write(bytes.data() + offset, std::min(length, half - offset));
        });
}

}  // namespace

void AddRoutes(DroppableServer& server, const ServerOptions& options, const ServerContent& content,
               RequestLog& log) {
    server.set_pre_routing_handler([&log](const httplib::Request& request, httplib::Response&) {
        log.Record(request.method, request.target);
        // Unhandled lets normal routing continue; Handled would end the request here.
        return httplib::Server::HandlerResponse::Unhandled;
    });

    server.Get("/", [&options, &content](const httplib::Request&, httplib::Response& response) {
        // The wait comes before the status test, so a dropped connection is delayed too. It holds
        // up this request's worker thread.
        std::this_thread::sleep_for(std::chrono::duration<double>(options.delaySeconds));
        if (!options.status) {
            DroppableServer::DropConnection();
            return;
        }
        response.status = *options.status;
        response.set_content(content.reply, kJson);
    });

    const auto serveBuild = ServeFile(content.build, kPackage, "--build");
    server.Get("/build/.+",
               [&content, serveBuild](const httplib::Request& request, httplib::Response& response) {
                   // Without a build, even "cut=1" goes to serveBuild, which answers 404; this
                   // also keeps the optional from being dereferenced while empty.
                   if (content.build && request.get_param_value("cut") == "1")
                       ServeHalf(*content.build, response);
                   else
                       serveBuild(request, response);
               });
    server.Get("/store/apps/details", ServeFile(content.storePage, kHtml, "--store-page"));
    server.Get("/picture/.+", ServeFile(content.picture, kPng, "--picture"));
}
