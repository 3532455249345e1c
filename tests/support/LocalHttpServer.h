// A small HTTP server on the loopback interface for the link-check and HTTP-client tests and
// the benchmarks: it answers fixed statuses by path, counts the requests of each path, and
// offers a port that accepts connections but never answers.
//   /ok       200
//   /gone     404
//   /error    500
//   /moved    302 to /ok
//   /toftp    302 to an ftp: address
//   anything else 404
#pragma once

#include <microhttpd.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <map>
#include <mutex>
#include <string>

namespace zyntest {

// The server binds both of its ports to the loopback address while it is constructed and releases
// them when it is destroyed. Requests are handled by answer() on the HTTP library's own thread,
// which counts the path and then picks the reply, while the test thread reads the counts; mutex_
// guards that shared map. The second port is a bare listening socket outside the library. A test
// checks running() first, since the constructor reports a failure only by leaving a port at 0, and
// then builds its addresses with url() or silentUrl().
class LocalHttpServer {
public:
    LocalHttpServer() {
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the kernel choose a free port, so test processes running side by side do not
        // collide; the number chosen is asked back from the daemon below.
        addr.sin_port = 0;
        daemon_ = MHD_start_daemon(MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_ERROR_LOG, 0, nullptr, nullptr,
                                   &LocalHttpServer::answer, this, MHD_OPTION_SOCK_ADDR, &addr, MHD_OPTION_END);
        if (daemon_) {
            const MHD_DaemonInfo* info = MHD_get_daemon_info(daemon_, MHD_DAEMON_INFO_BIND_PORT);
            port_ = info ? info->port : 0;
        }
        // The silent port: the kernel completes the connection, nobody ever reads or answers.
        silent_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in s{};
        s.sin_family = AF_INET;
        s.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof(s);
        // The steps depend on each other: getsockname gives the chosen port only once bind has
        // succeeded. If one fails, silentPort_ stays 0 and running() answers false.
        if (silent_ >= 0 && ::bind(silent_, reinterpret_cast<sockaddr*>(&s), sizeof(s)) == 0 &&
            ::listen(silent_, 8) == 0 && ::getsockname(silent_, reinterpret_cast<sockaddr*>(&s), &len) == 0)
            silentPort_ = ntohs(s.sin_port);
    }
    ~LocalHttpServer() {
        // Stopping the daemon ends its thread before the map and the mutex that answer() uses are
        // destroyed.
        if (daemon_) MHD_stop_daemon(daemon_);
        if (silent_ >= 0) ::close(silent_);
    }
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    bool running() const { return daemon_ && port_ && silentPort_; }
    // The path is joined directly after the port, so it must begin with a slash.
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    std::string silentUrl() const { return "http://127.0.0.1:" + std::to_string(silentPort_) + "/"; }
    int requests(const std::string& path) const {
        std::lock_guard<std::mutex> lock(mutex_);
        // A lookup with find leaves the map unchanged, so asking about a path that was not
        // requested gives 0 without adding an entry.
        auto it = counts_.find(path);
        return it == counts_.end() ? 0 : it->second;
    }
    int totalRequests() const {
        std::lock_guard<std::mutex> lock(mutex_);
        int n = 0;
        for (const auto& [path, count] : counts_) n += count;
        return n;
    }

private:
    static MHD_Result answer(void* self, MHD_Connection* connection, const char* url, const char*, const char*,
                             const char*, size_t*, void**) {
        auto* server = static_cast<LocalHttpServer*>(self);
        const std::string path = url ? url : "";
        {
            std::lock_guard<std::mutex> lock(server->mutex_);
            // Counted before the status is chosen, so unknown paths count too. A client that
            // follows /moved leaves 1 for /moved and 1 for /ok, and totalRequests() gives 2.
            ++server->counts_[path];
        }
        unsigned status = MHD_HTTP_NOT_FOUND;
        std::string location;
        if (path == "/ok") status = MHD_HTTP_OK;
        else if (path == "/error") status = MHD_HTTP_INTERNAL_SERVER_ERROR;
        else if (path == "/moved") {
            status = MHD_HTTP_FOUND;
            location = server->url("/ok");
        } else if (path == "/toftp") {
            status = MHD_HTTP_FOUND;
            location = "ftp://127.0.0.1:1/x";
        }
        MHD_Response* response = MHD_create_response_from_buffer(0, nullptr, MHD_RESPMEM_PERSISTENT);
        if (!location.empty()) MHD_add_response_header(response, "Location", location.c_str());
        const MHD_Result result = MHD_queue_response(connection, status, response);
        // This gives up only our own reference; the queued response is kept by the library until
        // it has been sent.
        MHD_destroy_response(response);
        return result;
    }

    MHD_Daemon* daemon_ = nullptr;
    unsigned short port_ = 0;
    int silent_ = -1;
    unsigned short silentPort_ = 0;
    mutable std::mutex mutex_;
    std::map<std::string, int> counts_;
};

}  // namespace zyntest
