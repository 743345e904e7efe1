/*
 * Parses the arguments, starts the server, then polls for a stop signal on the calling thread and
 * stops the server before returning. The table entry drops the assets path, which this command
 * does not use.
 */
#include "app/ServeConfigCommand.h"

#include <CLI/CLI.hpp>
#include <cassert>
#include <chrono>
#include <thread>

#include "app/CommandLine.h"
#include "engine/log/Log.h"
#include "host/ParseCommand.h"
#include "host/Subcommands.h"
#include "platform/os/StopSignals.h"
#include "platform/services/ConfigServer.h"

namespace app {

void AddServeConfigCommand(host::Subcommands& commands) {
    const auto run = [](int argc, const char* const* argv, const std::filesystem::path&, std::ostream& out,
                        std::ostream& err) { return ServeConfigMain(argc, argv, out, err); };
    // Add stays outside the assert, since NDEBUG removes the assert's expression and the command
    // would never be registered.
    [[maybe_unused]] const bool added = commands.Add(
        {SERVE_CONFIG_COMMAND, "Serve a JSON file as the remote configuration on 127.0.0.1", run});
    assert(added);
}

int ServeConfigMain(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    CLI::App cli{"Serves a JSON file as the remote configuration on 127.0.0.1 until Ctrl+C.",
                 std::string("zorvell ") + SERVE_CONFIG_COMMAND};
    cli.set_help_flag("-h,--help", "Print this help and exit");
    std::string file;
    int port = 8080;
    cli.add_option("FILE", file, "The JSON file to serve")->required();
    cli.add_option("--port", port, "Port on 127.0.0.1 (default 8080; 0: any free port)")
        ->type_name("N")
        ->check(CLI::Range(0, 65535));
    if (auto exit =
            host::ParseCommand(cli, argc, argv, out, err, std::string("zorvell ") + SERVE_CONFIG_COMMAND))
        return *exit;

    // Installed before the server starts, so a Ctrl+C during start-up already counts as a stop
    // request.
    platform::InstallStopSignals();
    std::string error;
    auto server = platform::ConfigServer::Start(file, port, error);
    if (!server) {
        err << "zorvell " << SERVE_CONFIG_COMMAND << ": " << error << "\n";
        return 1;
    }
    // Port() is printed rather than `port`, which may be 0; endl flushes, so a reader on a pipe
    // sees the address at once.
    out << "serving " << file << " at http://" << platform::ConfigServer::HOST << ":" << server->Port()
        << "/ (Ctrl+C to stop)" << std::endl;
    while (!platform::StopRequested()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    server->Stop();
    out << "stopped" << std::endl;
    return 0;
}

}  // namespace app
