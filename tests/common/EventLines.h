#pragma once
// The lines of events.jsonl in a data directory, read back for comparison.
//
//   auto events = test::ReadEvents(dataDir);
//   EXPECT_EQ(test::Describe(events), (std::vector<std::string>{"events level_end {...}"}));

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/services/EventsFile.h"

namespace test {

/// Every line of the events file of `dataDir`, parsed (none when the file is missing).
inline std::vector<nlohmann::ordered_json> ReadEvents(const std::filesystem::path& dataDir) {
    std::vector<nlohmann::ordered_json> events;
    std::ifstream in(dataDir / platform::EventsFile::FILE_NAME);
    for (std::string line; std::getline(in, line);) events.push_back(nlohmann::ordered_json::parse(line));
    return events;
}

/// "service event {parameters}" of each event from `from` on.
inline std::vector<std::string> Describe(const std::vector<nlohmann::ordered_json>& events,
                                         std::size_t from = 0) {
    std::vector<std::string> lines;
    for (std::size_t i = from; i < events.size(); ++i)
        lines.push_back(events[i]["service"].get<std::string>() + " " +
                        events[i]["event"].get<std::string>() + " " + events[i]["parameters"].dump());
    return lines;
}

}  // namespace test
