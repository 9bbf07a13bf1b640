#include "loopback_listener.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#if defined(_WIN32)
#include <winsock2.h>
#include <ws2tcpip.h>
using Socket = SOCKET;
#define KORVEN_CLOSE closesocket
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
using Socket = int;
#define KORVEN_CLOSE close
#endif

namespace korven::feedbacktest {
namespace {

#if defined(_WIN32)
// Winsock must be started before the first socket call. The constructor below holds this as a
// function-local static, so it runs once per process however many listeners are made.
struct WinsockStart {
    WinsockStart() {
        WSADATA data;
        WSAStartup(MAKEWORD(2, 2), &data);
    }
};
#endif

// Also true when the peer has closed; recv then returns 0 and ends the read loop. For select, 1500
// ms becomes 1 s and 500000 us.
bool readable(Socket s, int timeoutMs) {
#if defined(_WIN32)
    fd_set set;
    FD_ZERO(&set);
    FD_SET(s, &set);
    timeval tv{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
    return select(0, &set, nullptr, nullptr, &tv) > 0;
#else
    pollfd p{s, POLLIN, 0};
    return poll(&p, 1, timeoutMs) > 0;
#endif
}

}  // namespace

LoopbackListener::LoopbackListener(int port) {
#if defined(_WIN32)
    static WinsockStart started;
#endif
    Socket s = socket(AF_INET, SOCK_STREAM, 0);
    if (s == static_cast<Socket>(-1)) return;
    int yes = 1;
    // On POSIX systems this lets a fixed port be bound again while connections of an earlier run
    // are still in TIME_WAIT.
    setsockopt(s, SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<const char*>(&yes), sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<unsigned short>(port));
    socklen_t length = sizeof address;
    // getsockname is what turns port 0 into the port the system really chose.
    if (bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(s, 8) != 0 ||
        getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        KORVEN_CLOSE(s);
        return;
    }
    // Set only once every step has succeeded, so listening() also means that port() is valid.
    listener_ = static_cast<long long>(s);
    port_ = ntohs(address.sin_port);
}

LoopbackListener::~LoopbackListener() {
    dropConnection();
    if (listener_ >= 0) KORVEN_CLOSE(static_cast<Socket>(listener_));
}

bool LoopbackListener::acceptRequest(RawRequest& request, int timeoutMs) {
    dropConnection();
    request = {};
    if (listener_ < 0 || !readable(static_cast<Socket>(listener_), timeoutMs)) return false;
    const Socket c = accept(static_cast<Socket>(listener_), nullptr, nullptr);
    if (c == static_cast<Socket>(-1)) return false;
    connection_ = static_cast<long long>(c);

    std::string data;
    size_t headerEnd = std::string::npos;
    size_t wanted = 0;
    char chunk[4096];
    // The timeout applies to each wait, not to the whole request, so a slow sender can take longer
    // in total.
    while (readable(c, timeoutMs)) {
        const int n = recv(c, chunk, sizeof chunk, 0);
        if (n <= 0) break;
        data.append(chunk, static_cast<size_t>(n));
        // Searches all the data so far, as the blank line may be split between two reads.
        if (headerEnd == std::string::npos && (headerEnd = data.find("\r\n\r\n")) != std::string::npos) {
            std::string lower = data.substr(0, headerEnd);
            for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
            // The name is matched in lower case because header names ignore case. The pattern is
            // 17 characters long, hence the offset to the number; without the header the body
            // counts as empty.
            const size_t at = lower.find("\r\ncontent-length:");
            wanted = at == std::string::npos ? 0 : std::strtoul(lower.c_str() + at + 17, nullptr, 10);
        }
        if (headerEnd != std::string::npos && data.size() >= headerEnd + 4 + wanted) break;
    }
    if (headerEnd == std::string::npos) return false;
    const size_t lineEnd = data.find("\r\n");
    request.requestLine = data.substr(0, lineEnd);
    // The 2 added to headerEnd keeps the CR LF of the last header line.
    request.headers = data.substr(lineEnd + 2, headerEnd + 2 - (lineEnd + 2));
    request.body = data.substr(headerEnd + 4, wanted);
    return true;
}

void LoopbackListener::answer() {
    if (connection_ < 0) return;
    const char reply[] = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";
    send(static_cast<Socket>(connection_), reply, sizeof reply - 1, 0);
    dropConnection();
}

void LoopbackListener::answerWith(int status, const std::string& headerLines) {
    if (connection_ < 0) return;
    const std::string reply = "HTTP/1.1 " + std::to_string(status) + " Moved\r\n" + headerLines +
                              "Content-Length: 0\r\nConnection: close\r\n\r\n";
    send(static_cast<Socket>(connection_), reply.data(), static_cast<int>(reply.size()), 0);
    dropConnection();
}

void LoopbackListener::dropConnection() {
    if (connection_ < 0) return;
    KORVEN_CLOSE(static_cast<Socket>(connection_));
    connection_ = -1;
}

}  // namespace korven::feedbacktest
