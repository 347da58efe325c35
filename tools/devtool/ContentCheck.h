#pragma once

#include <functional>
#include <string>
#include <vector>

namespace devtool {

/// The faults found while loading the content, each naming the file at fault.
class ContentReport {
public:
    void fault(const std::string& file, const std::string& message);
    void note(const std::string& line);

    const std::vector<std::string>& faults() const { return _faults; }
    int loaded() const { return _loaded; }
    void countLoaded(int files = 1) { _loaded += files; }

private:
    std::vector<std::string> _faults;
    int _loaded = 0;
};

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
