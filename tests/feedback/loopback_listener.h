// A bare TCP listener on the loopback address, for the servers the Python test server
// cannot play: one on the dashboard's fixed port, one that takes a request and answers
// late or never. The test decides when to accept, read and answer.
#pragma once

#include <string>

namespace korven::feedbacktest {

struct RawRequest {
    std::string requestLine;  // "POST /v1/feedback HTTP/1.1"
    std::string headers;      // the header lines as sent, CR LF each
    std::string body;         // Content-Length bytes
};

class LoopbackListener {
public:
    // port 0: an ephemeral one. Check listening() afterwards.
    explicit LoopbackListener(int port = 0);
    ~LoopbackListener();
    LoopbackListener(const LoopbackListener&) = delete;
    LoopbackListener& operator=(const LoopbackListener&) = delete;

    bool listening() const { return listener_ >= 0; }
    int port() const { return port_; }
    std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

    // Waits up to timeoutMs for a connection and reads one whole request from it; false
    // when none came. The connection stays open until answer() or the next accept.
    bool acceptRequest(RawRequest& request, int timeoutMs);
    // Sends a minimal 200 answer and closes the connection.
    void answer();
    // Sends an empty answer with this status and these header lines (CR LF each), then
    // closes the connection.
    void answerWith(int status, const std::string& headerLines);
    void dropConnection();

private:
    long long listener_ = -1;
    long long connection_ = -1;
    int port_ = 0;
};

}  // namespace korven::feedbacktest
