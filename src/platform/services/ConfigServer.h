#pragma once
// A tiny HTTP server on 127.0.0.1 that answers every GET with the bytes of
// one file (read anew on each request, so edits show at once), as
// application/json: the remote configuration for play and for checks.
//
//   std::string error;
//   auto server = platform::ConfigServer::Start("config.json", 0, error);   // 0: any free port
//   std::cout << "http://127.0.0.1:" << server->Port() << "/\n";
//   server->Stop();
//
// It listens on the loopback address only: nothing outside the machine can reach it.

#include <filesystem>
#include <memory>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace platform {

class ConfigServer {
public:
    /// Address the server listens on.
    static constexpr const char* HOST = "127.0.0.1";

    /// Starts serving `file` on `port` (0: a free port chosen by the system);
    /// null and `error` when the file cannot be read or the port cannot be bound.
    static std::unique_ptr<ConfigServer> Start(const std::filesystem::path& file, int port,
                                               std::string& error);
    ~ConfigServer();
    ConfigServer(const ConfigServer&) = delete;
    ConfigServer& operator=(const ConfigServer&) = delete;

    int Port() const { return _port; }
    /// Stops listening and joins the server's thread. Idempotent.
    void Stop();

private:
    ConfigServer() = default;

    std::unique_ptr<httplib::Server> _server;
    std::thread _thread;
    int _port = 0;
};

}  // namespace platform
