// The JSON examples in the headers are real: every block a header introduces
// with "Excerpt of <file under assets/>:" parses, and each of its keys and
// list items (in order) is in the shipped file with the same value, at the
// file's root or at some object or list inside it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "common/AssetRoot.h"

namespace {

using nlohmann::json;

struct Excerpt {
    std::string Where;  // header:line
    std::filesystem::path File;
    std::string Text;
};

// The asset file a line introduces ("Excerpt of templates/Stages/Stage_007.json"), or "".
std::string Marker(const std::string& line) {
    static const std::string MARKER = "Excerpt of ";
    const std::size_t at = line.find(MARKER);
    if (at == std::string::npos) return {};
    const std::size_t from = at + MARKER.size();
    const std::size_t end = line.find(".json", from);
    return end == std::string::npos ? std::string() : line.substr(from, end + 5 - from);
}

// The text of a comment line indented by three spaces or more ("//   {"), or nothing.
std::optional<std::string> Body(const std::string& line) {
    const std::size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line.compare(start, 5, "//   ") != 0) return std::nullopt;
    return line.substr(start + 5);
}

// Every excerpt of every header under src/: the marker line, then the comment
// lines indented by three spaces or more that follow it (after any prose lines).
std::vector<Excerpt> HeaderExcerpts() {
    std::vector<Excerpt> excerpts;
    const std::filesystem::path src = std::filesystem::path(ZORVELL_SOURCE_DIR) / "src";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(src)) {
        if (entry.path().extension() != ".h") continue;
        std::ifstream in(entry.path());
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const std::string file = Marker(lines[i]);
            if (file.empty()) continue;
            Excerpt excerpt{
                std::filesystem::relative(entry.path(), src).string() + ":" + std::to_string(i + 1), file,
                ""};
            std::size_t at = i + 1;
            while (at < lines.size() && !Body(lines[at]) && lines[at].rfind("//", 0) == 0) ++at;
            for (; at < lines.size() && Body(lines[at]); ++at) excerpt.Text += *Body(lines[at]) + "\n";
            excerpts.push_back(std::move(excerpt));
        }
    }
    return excerpts;
}

// `part`'s keys and list items (a list's items in order, others between them allowed) are in `whole`.
bool Within(const json& part, const json& whole) {
    if (part.is_object()) {
        if (!whole.is_object()) return false;
        for (const auto& [key, value] : part.items())
            if (!whole.contains(key) || !Within(value, whole[key])) return false;
        return true;
    }
    if (part.is_array()) {
        if (!whole.is_array()) return false;
        std::size_t next = 0;
        for (const json& item : part) {
            while (next < whole.size() && !Within(item, whole[next])) ++next;
            if (next == whole.size()) return false;
            ++next;
        }
        return true;
    }
    if (part.is_number() && whole.is_number()) return part.get<double>() == whole.get<double>();
    return part == whole;
}

// `part` is within `whole` or within some object or list inside it.
bool AnywhereIn(const json& part, const json& whole) {
    if (Within(part, whole)) return true;
    if (whole.is_object() || whole.is_array())
        for (const json& inner : whole)
            if (AnywhereIn(part, inner)) return true;
    return false;
}

TEST(HeaderExcerpts, WithinAndAnywhereInMatchKeysAndOrderedItems) {
    const json file = json::parse(R"({"name": "Stage", "children": [{"name": "A", "x": 1}, {"name": "B"}],
                                      "fields": {"span": 1.4}})");
    const struct {
        const char* part;
        bool found;
    } cases[] = {
        {R"({"name": "Stage"})", true},
        {R"({"children": [{"name": "B"}]})", true},
        {R"({"children": [{"name": "A"}, {"name": "B"}]})", true},
        {R"({"children": [{"name": "B"}, {"name": "A"}]})", false},  // out of order
        {R"({"name": "Stage", "tag": "Door"})", false},              // a key the file lacks
        {R"({"fields": {"span": 1.5}})", false},                     // another value
        {R"({"name": "A", "x": 1})", true},                          // deeper inside
        {R"({"name": "A", "x": 2})", false},
    };
    for (const auto& c : cases) EXPECT_EQ(AnywhereIn(json::parse(c.part), file), c.found) << c.part;
}

TEST(HeaderExcerpts, EveryExcerptParsesAndIsInItsShippedFile) {
    const std::vector<Excerpt> excerpts = HeaderExcerpts();
    ASSERT_GE(excerpts.size(), 4u) << "the asset format's excerpts are found";
    for (const Excerpt& excerpt : excerpts) {
        SCOPED_TRACE(excerpt.Where + " (" + excerpt.File.string() + ")");
        const json part = json::parse(excerpt.Text, nullptr, false);
        ASSERT_FALSE(part.is_discarded()) << "not JSON:\n" << excerpt.Text;
        std::ifstream in(engine::test::AssetsDir() / excerpt.File);
        ASSERT_TRUE(in) << "no such asset";
        const json whole = json::parse(in, nullptr, false);
        ASSERT_FALSE(whole.is_discarded());
        EXPECT_TRUE(AnywhereIn(part, whole)) << excerpt.Text;
    }
}

}  // namespace
