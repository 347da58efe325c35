#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace devtool {

/// The faults found while loading the content, each naming the file at fault and, where it is known, the line.
class ContentReport {
public:
    void fault(const std::string& file, const std::string& message);
    /// "FILE:LINE: message"; a line of 0 or less is not known and names the file alone.
    void fault(const std::string& file, int line, const std::string& message);
    /// A fault whose message begins with the file, and the line, at fault: the art's loader words its errors so.
    void located(const std::string& message) { _faults.push_back(message); }
    void note(const std::string& line);

    const std::vector<std::string>& faults() const { return _faults; }
    int loaded() const { return _loaded; }
    void countLoaded(int files = 1) { _loaded += files; }

private:
    std::vector<std::string> _faults;
    int _loaded = 0;
};

/// The line, counted from 1, on which the byte at offset of text stands.
int lineAt(std::string_view text, std::size_t offset);

/// The line on which a JSON text names the member key of its outermost object; 0 when it does not.
int lineOfMember(std::string_view text, std::string_view key);

/// Where the content lies: the source assets and the baked ones.
struct ContentFolders {
    std::string assets;  // assets/ of the source tree: layouts, data, sound, art
    std::string atlases; // the baked atlases, with HD/ and SD/ inside
};

/// A check of one kind of content, loading it with the game's real loaders.
struct ContentCheck {
    std::string name;
    std::function<void(const ContentFolders&, ContentReport&)> run;
};

void registerContentCheck(ContentCheck check);
const std::vector<ContentCheck>& contentChecks();

} // namespace devtool
