/*
 * Serves one file over HTTP from a background thread. Start checks the file, binds the port and
 * launches the thread, so both kinds of failure reach the caller before anything runs; Stop, also
 * called by the destructor, undoes this in reverse.
 */
#include "platform/services/ConfigServer.h"

#include <httplib.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/log/Log.h"

namespace platform {

namespace {

bool ReadFile(const std::filesystem::path& file, std::string& text) {
    std::error_code ec;
    // Opening a directory as a stream succeeds on some platforms, so it is ruled out first. `text`
    // is changed only on success.
    if (std::filesystem::is_directory(file, ec)) return false;
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    text = bytes.str();
    return true;
}

}  // namespace

std::unique_ptr<ConfigServer> ConfigServer::Start(const std::filesystem::path& file, int port,
                                                  std::string& error) {
    std::string text;
    if (!ReadFile(file, text)) {
        error = "cannot read '" + file.string() + "'";
        return nullptr;
    }
    std::unique_ptr<ConfigServer> server(new ConfigServer());
    server->_server = std::make_unique<httplib::Server>();
    // The handler captures the path by value because it outlives this call.
    server->_server->Get(".*", [file](const httplib::Request& request, httplib::Response& response) {
        std::string body;
        if (!ReadFile(file, body)) {
            response.status = 500;
            response.set_content("cannot read the served file\n", "text/plain");
            engine::Log::Error("serve-config: GET {}: cannot read '{}'", request.path, file.string());
            return;
        }
        response.set_content(body, "application/json");
        engine::Log::Info("serve-config: GET {} -> {} bytes", request.path, body.size());
    });
    if (port == 0) {
        server->_port = server->_server->bind_to_any_port(HOST);
    } else if (server->_server->bind_to_port(HOST, port)) {
        server->_port = port;
    }
    // A failed bind leaves _port at 0 or makes it negative, so one test covers both branches.
    if (server->_port <= 0) {
        error = "cannot listen on " + std::string(HOST) + ":" + std::to_string(port);
        return nullptr;
    }
    // The thread uses a raw pointer, valid because Stop joins it before destroying the server. The
    // wait below lasts about a second at most (500 × 2 ms), then Start returns anyway.
    server->_thread = std::thread([raw = server->_server.get()] { raw->listen_after_bind(); });
    // Stop() only reaches a server that is running: wait until it is.
    for (int i = 0; i < 500 && !server->_server->is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return server;
}

ConfigServer::~ConfigServer() {
    Stop();
}

void ConfigServer::Stop() {
    if (!_server) return;
    // The order matters: stop() makes the listening call return, join() waits for the thread to
    // finish, and only then may the server be destroyed.
    _server->stop();
    if (_thread.joinable()) _thread.join();
    _server.reset();
}

}  // namespace platform
