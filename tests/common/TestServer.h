#pragma once
// An HTTP server on 127.0.0.1 and an ephemeral port for one test, with the
// answers the remote configuration must cope with:
//   /good     {"InterstitialFirstShow": 7, "StageIdList": "8,3,7"}
//   /garbage  "not json {"
//   /array    [1, 2, 3]
//   /huge     an object of 70 KiB
//   /500      HTTP 500
//   /slow     /good's answer after 300 ms
//   /never    no answer until the server stops
//   /custom   whatever SetCustom gave
//
//   test::TestServer server;
//   std::string url = server.Url("/good");

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace test {

class TestServer {
public:
    static constexpr const char* GOOD = R"({"InterstitialFirstShow": 7, "StageIdList": "8,3,7"})";

    TestServer() {
        _server.Get("/good", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(GOOD, "application/json");
        });
        _server.Get("/garbage", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("not json {", "text/plain");
        });
        _server.Get("/array", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("[1, 2, 3]", "application/json");
        });
        _server.Get("/huge", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("{\"pad\": \"" + std::string(70 * 1024, 'x') + "\"}", "application/json");
        });
        _server.Get("/500", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content("{}", "application/json");
        });
        _server.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            res.set_content(GOOD, "application/json");
        });
        _server.Get("/never", [this](const httplib::Request&, httplib::Response& res) {
            while (!_stopping) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            res.set_content("{}", "application/json");
        });
        _server.Get("/custom", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(_custom, "application/json");
        });
        _port = _server.bind_to_any_port("127.0.0.1");
        _thread = std::thread([this] { _server.listen_after_bind(); });
        for (int i = 0; i < 500 && !_server.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ~TestServer() {
        _stopping = true;
        _server.stop();
        _thread.join();
    }
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(_port) + path;
    }
    /// The answer of /custom (set before the fetch starts).
    void SetCustom(std::string body) { _custom = std::move(body); }
    int Port() const { return _port; }

private:
    httplib::Server _server;
    std::thread _thread;
    std::atomic<bool> _stopping{false};
    std::string _custom = "{}";
    int _port = 0;
};

}  // namespace test
