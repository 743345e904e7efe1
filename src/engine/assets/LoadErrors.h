#pragma once
// Errors found while reading one asset file. Every problem is collected (not
// only the first), each naming the file, the object path and the field, so a
// broken stage can be fixed in one pass. A file with any error fails to load
// as a whole.

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

class LoadErrors {
public:
    /// Lines logged per file at most; the rest are counted in one closing line.
    static constexpr std::size_t MAX_LOGGED = 50;

    /// `file` is the asset file as named in every line ("templates/Stages/Stage_007.json").
    explicit LoadErrors(std::string file) : _file(std::move(file)) {}

    const std::string& File() const { return _file; }

    /// A problem of the file as a whole (malformed JSON, wrong top-level shape).
    void AtFile(const std::string& message);
    /// A problem of one object: `objectPath` from the file's roots ("Stage_007/Boards/Board_1").
    void AtObject(const std::string& objectPath, const std::string& message);
    /// A problem of one field of a component: `field` may be a nested path ("springs[1].power").
    void AtField(const std::string& objectPath, const std::string& component, const std::string& field,
                 const std::string& message);

    bool Empty() const { return _lines.empty(); }
    std::size_t Count() const { return _lines.size(); }
    /// Every collected line, in the order found.
    const std::vector<std::string>& Lines() const { return _lines; }

    /// Logs every line as an error (at most MAX_LOGGED, then a count of the rest).
    void LogAll() const;

private:
    std::string _file;
    std::vector<std::string> _lines;
};

}  // namespace engine
