// An NCSA map file written by the image-map dialog, served by a real web server's image-map
// module: each area's point redirects to its link, a point in no area answers "no content".
// Skipped when the server is not installed.
#include "ImgMapTestDialog.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>

#include <chrono>
#include <cstring>
#include <thread>

using namespace zyntest;

namespace {

namespace fs = std::filesystem;

// The test looks for this path and for the image-map module before it does anything else, and
// skips when either is missing; serve() takes both constants as given.
constexpr const char* kServer = "/usr/sbin/apache2";
constexpr const char* kModules = "/usr/lib/apache2/modules";

// Binding to port 0 lets the kernel choose an unused port, and getsockname() reads back which one
// it chose. The socket is closed before returning so that the server can listen there. The result
// is 0 when either call fails.
int freePort() {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(s);
    return port;
}

// The status line and Location header of a GET; empty when nobody answers.
std::string get(int port, const std::string& path, std::string* location) {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(s);
        return std::string();
    }
    // An HTTP/1.0 request without keep-alive makes the server close the connection after its
    // answer, and that close is what ends the recv() loop below.
    const std::string request = "GET " + path + " HTTP/1.0\r\nHost: localhost\r\n\r\n";
    if (::send(s, request.data(), request.size(), 0) < 0) {
        ::close(s);
        return std::string();
    }
    std::string answer;
    char buffer[4096];
    for (ssize_t n; (n = ::recv(s, buffer, sizeof buffer, 0)) > 0;) answer.append(buffer, static_cast<size_t>(n));
    ::close(s);
    if (location) {
        location->clear();
        const size_t at = answer.find("\r\nLocation: ");
        // The 12 is the length of the searched text: two for the line break and ten for "Location:
        // ". The value runs from there to the next line break.
        if (at != std::string::npos) *location = answer.substr(at + 12, answer.find("\r\n", at + 12) - at - 12);
    }
    return answer.substr(0, answer.find("\r\n"));
}

class MapFileServer : public ImgMapDialogTest {
protected:
    // The server's process id, or -1 while there is none to stop. TearDown() signals positive ids
    // only, because kill() with -1 would reach every process the user may signal.
    pid_t server = -1;

    void TearDown() override {
        if (server > 0) {
            ::kill(server, SIGTERM);
            int status = 0;
            ::waitpid(server, &status, 0);
        }
        ImgMapDialogTest::TearDown();
    }

    // Starts the server on the folder; the port, 0 when it did not come up.
    int serve(const fs::path& root) {
        const int port = freePort();
        // The mime module refuses to start without its types file, so an empty one is enough.
        std::ofstream(dir / "mime.types") << "";
        std::ofstream conf(dir / "httpd.conf");
        conf << "ServerRoot " << dir.string() << "\nListen 127.0.0.1:" << port << "\n";
        for (const char* module : {"mpm_prefork", "authz_core", "mime", "imagemap"})
            conf << "LoadModule " << module << "_module " << kModules << "/mod_" << module << ".so\n";
        // Require comes from authz_core, AddHandler from mime, and the imap-file handler and
        // ImapBase from imagemap. With "ImapBase map", relative links resolve against the map
        // file's own address, so a.html in /m.map becomes /a.html.
        conf << "PidFile " << (dir / "httpd.pid").string() << "\nErrorLog " << (dir / "error.log").string()
             << "\nTypesConfig " << (dir / "mime.types").string() << "\nDocumentRoot " << root.string()
             << "\nServerName localhost\nUser daemon\nGroup daemon\nStartServers 1\n"
             << "<Directory " << root.string() << ">\n  Require all granted\n  AddHandler imap-file map\n"
             << "  ImapBase map\n</Directory>\n";
        // Closing flushes the text to disk before the child process reads it.
        conf.close();
        // The server (as another user) reads the folder.
        fs::permissions(dir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                 fs::perms::others_read | fs::perms::others_exec);
        server = ::fork();
        if (server == 0) {
            // A stopping server signals its whole process group: it gets one of its own.
            ::setpgid(0, 0);
            const std::string config = (dir / "httpd.conf").string();
            ::execl(kServer, kServer, "-f", config.c_str(), "-DFOREGROUND", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // Up to 200 tries with 25 ms between them give the server about five seconds. Any status
        // line counts as an answer, even an error for "/".
        for (int i = 0; i < 200; ++i) {
            if (!get(port, "/", nullptr).empty()) return port;
            int status = 0;
            // The child has ended early, for instance with 127 after a failed execl(). It is
            // reaped here, so its id is forgotten and TearDown() cannot signal a process that got
            // the same number later.
            if (::waitpid(server, &status, WNOHANG) == server) {
                server = -1;
                return 0;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        return 0;
    }
};

TEST_F(MapFileServer, TheWrittenNcsaFileIsServedAsItsAreas) {
    if (!fs::exists(kServer) || !fs::exists(fs::path(kModules) / "mod_imagemap.so"))
        GTEST_SKIP() << "the web server is not installed";
    open("<img src=photo.png usemap=#m><map name=m><area shape=rect coords='10,20,110,70' href=a.html>"
         "<area shape=circle coords='150,40,10' href=b.html><area shape=poly coords='200,0,250,0,250,50' href=c.html>"
         "<area shape=default></map>");
    setType(u"NCSA");
    setName(CString::fromUtf8((dir / "maps" / "m.map").string()));
    dlg->OnOK();
    ASSERT_TRUE(ended());
    const int port = serve(dir / "maps");
    ASSERT_NE(port, 0) << read(dir / "error.log");
    // 15,25 lies in the rectangle; 152,42 is about 2.8 from the circle's centre, within its radius
    // of 10; 240,10 is above the triangle's slanted edge, which is at y = 40 there. 290,290 falls
    // through to the default line.
    struct Case {
        const char* point;
        const char* status;
        const char* link;
    } cases[] = {{"15,25", "302", "/a.html"},
                 {"152,42", "302", "/b.html"},
                 {"240,10", "302", "/c.html"},
                 {"290,290", "204", ""}};
    for (const Case& c : cases) {
        std::string location;
        const std::string status = get(port, std::string("/m.map?") + c.point, &location);
        EXPECT_NE(status.find(c.status), std::string::npos) << c.point << ": " << status;
        if (*c.link) {
            // Only the end of the header is compared, since the server may put scheme, host and
            // port before the path.
            EXPECT_EQ(location.substr(location.size() >= std::strlen(c.link) ? location.size() - std::strlen(c.link) : 0),
                      c.link)
                << c.point;
        }
    }
}

}  // namespace
