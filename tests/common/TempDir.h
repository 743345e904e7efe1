#pragma once
// TempDir: a fresh, empty directory under /tmp for one test, removed with
// everything in it when the object goes away.
//
// Usage:
//     engine::test::TempDir dir;
//     auto prefs = engine::Prefs::Open(dir.Path());
//     std::filesystem::path log = dir / "zorvell.log";

#include <filesystem>
#include <string_view>

namespace engine::test {

/// Owns a unique temporary directory; not copyable.
class TempDir {
public:
    /// Creates /tmp/<prefix>-XXXXXX (unique). Fails the test (and aborts) when it cannot.
    explicit TempDir(std::string_view prefix = "zorvell-test");
    /// Removes the directory and its contents; errors are ignored.
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    /// The directory.
    const std::filesystem::path& Path() const { return _path; }
    /// A path inside the directory.
    std::filesystem::path operator/(const std::filesystem::path& relative) const { return _path / relative; }

private:
    std::filesystem::path _path;
};

}  // namespace engine::test
