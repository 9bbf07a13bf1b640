/*
 * Gives tests one shared handle on a server that is already running, with all exchange through
 * files in its state folder. The constructor takes that folder from the environment and fills the
 * port table from the ready file, so addresses stay fixed for the program's life. The request log,
 * by contrast, is read afresh on each call. An empty state folder string means there is no server,
 * and every port is then 0.
 */
#include "net/test_server.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#if defined(_WIN32)
#include <windows.h>
#include <wincrypt.h>
#endif

namespace korven::nettest {
namespace {

constexpr int kListenerCount = 5;
// The position in this table is also the index into ports_, so the two must keep the same length
// and order.
const char* const kListeners[kListenerCount] = {"http", "https", "stranger", "other", "blackhole"};

bool isPlain(const std::string& listener) { return listener != "https" && listener != "stranger"; }

bool sameName(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // The casts matter because tolower is undefined for negative char values, which bytes
        // above 127 can be.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string fromHex(const std::string& hex) {
    std::string out;
    // Two digits make one byte, so "4869" gives "Hi". An odd last digit is dropped, and stoi
    // throws on text that is not hex.
    for (size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

#if defined(_WIN32)
// The CA of this server run goes into the machine's Root store of the prefix (the
// registry store the chain engine reads), so WinHTTP trusts it while the program runs.
void* trustCa(const std::string& pemPath) {
    const std::string pem = readAll(pemPath);
    DWORD size = 0;
    // The first call only asks for the decoded size; the second fills a buffer of that size.
    if (!CryptStringToBinaryA(pem.c_str(), 0, CRYPT_STRING_BASE64HEADER, nullptr, &size, nullptr, nullptr)) return nullptr;
    std::vector<BYTE> der(size);
    if (!CryptStringToBinaryA(pem.c_str(), 0, CRYPT_STRING_BASE64HEADER, der.data(), &size, nullptr, nullptr)) return nullptr;
    HCERTSTORE store = CertOpenStore(CERT_STORE_PROV_SYSTEM_REGISTRY_A, 0, 0, CERT_SYSTEM_STORE_LOCAL_MACHINE, "Root");
    if (store == nullptr) return nullptr;
    PCCERT_CONTEXT added = nullptr;
    CertAddEncodedCertificateToStore(store, X509_ASN_ENCODING, der.data(), size, CERT_STORE_ADD_REPLACE_EXISTING, &added);
    // Closing with flag 0 leaves the store usable through the certificate context still held,
    // which untrustCa needs later to delete the entry.
    CertCloseStore(store, 0);
    return const_cast<CERT_CONTEXT*>(added);
}

void untrustCa(void* cert) {
    // The delete call also frees the context, so the pointer must not be used again.
    if (cert != nullptr) CertDeleteCertificateFromStore(static_cast<PCCERT_CONTEXT>(cert));
}
#endif

}  // namespace

std::string RecordedRequest::header(const std::string& name) const {
    for (const auto& [n, v] : headers) {
        if (sameName(n, name)) return v;
    }
    // An absent header and one with an empty value look alike here; headerCount tells them apart.
    return {};
}

int RecordedRequest::headerCount(const std::string& name) const {
    int count = 0;
    for (const auto& h : headers) count += sameName(h.first, name) ? 1 : 0;
    return count;
}

TestServer& TestServer::get() {
    static TestServer server;
    if (!server.running()) {
        ADD_FAILURE() << "no test server: run the program through tests/net/with_test_server.sh";
    }
    return server;
}

TestServer::TestServer() {
    const char* state = std::getenv("KORVEN_TEST_SERVER");
    if (state == nullptr || state[0] == '\0') return;
    // Must be set before the localPath calls below, which build on it.
    state_ = state;
    std::istringstream ready(readAll(localPath("ready")));
    std::string name;
    int port = 0;
    // Reads pairs such as "http 8080" until one does not parse. Names not in the table are
    // skipped, and a listener not mentioned keeps port 0.
    while (ready >> name >> port) {
        for (int i = 0; i < kListenerCount; ++i) {
            if (name == kListeners[i]) ports_[i] = port;
        }
    }
#if defined(_WIN32)
    trustedCa_ = trustCa(localPath("ca.pem"));
#endif
}

TestServer::~TestServer() {
#if defined(_WIN32)
    untrustCa(trustedCa_);
#endif
}

int TestServer::port(const std::string& listener) const {
    for (int i = 0; i < kListenerCount; ++i) {
        if (listener == kListeners[i]) return ports_[i];
    }
    return 0;
}

std::string TestServer::url(const std::string& listener, const std::string& path) const {
    return std::string(isPlain(listener) ? "http" : "https") + "://127.0.0.1:" + std::to_string(port(listener)) + path;
}

std::string TestServer::localPath(const std::string& relative) const {
    std::string path = state_ + "/" + relative;
#if defined(_WIN32)
    // Wine maps drive Z: to the Unix root, so "/tmp/s/ready" becomes "Z:\tmp\s\ready".
    for (char& c : path) {
        if (c == '/') c = '\\';
    }
    path = "Z:" + path;
#endif
    return path;
}

void TestServer::putFile(const std::string& name, const std::string& bytes) const {
    const std::filesystem::path path(localPath("docroot/" + name));
    std::filesystem::create_directories(path.parent_path());
    // The temporary stream closes at the end of this statement, so the bytes are written out
    // before a test asks for the file.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::vector<RecordedRequest> TestServer::requests(const std::string& prefix) const {
    std::vector<RecordedRequest> all;
    std::istringstream log(readAll(localPath("requests.log")));
    std::string line;
    RecordedRequest current;
    while (std::getline(log, line)) {
        if (line.rfind("REQUEST ", 0) == 0) {
            current = RecordedRequest();
            std::istringstream words(line.substr(8));
            words >> current.listener >> current.method >> current.path;
        } else if (line.rfind("H ", 0) == 0) {
            // For "H Host: a" the search starts after the tag and finds the colon at 6, giving
            // name "Host" and value "a". Later colons stay in the value.
            const size_t colon = line.find(": ", 2);
            if (colon != std::string::npos) current.headers.emplace_back(line.substr(2, colon - 2), line.substr(colon + 2));
        } else if (line.rfind("B ", 0) == 0) {
            current.body = fromHex(line.substr(2));
        } else if (line == "END" && current.path.rfind(prefix, 0) == 0) {
            all.push_back(current);
        }
    }
    return all;
}

}  // namespace korven::nettest
