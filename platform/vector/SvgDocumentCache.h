#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace pf {

class SvgDocument;

/// The SVG files read so far, each once, by canonical path. Loading a file loads the files it refers to through the
/// same cache; a file that comes back to itself through its references is an error.
class SvgDocumentCache {
public:
    /// Throws SvgError naming the file at fault.
    [[nodiscard]] std::shared_ptr<const SvgDocument> load(const std::filesystem::path& file);

    void clear() { _documents.clear(); }

private:
    std::map<std::string, std::shared_ptr<const SvgDocument>> _documents;
    std::vector<std::string> _loading;
};

} // namespace pf
