/*
 * Turns a path into a finished document in fixed steps: a lookup by key, a cycle check against the
 * loads still open, then read, resolve and index, with resolve given this cache so that borrowed
 * files can come through the same load.
 */
#include "platform/vector/SvgDocumentCache.h"

#include "platform/vector/SvgDocument.h"

#include <algorithm>

namespace pf {

std::shared_ptr<const SvgDocument> SvgDocumentCache::load(const std::filesystem::path& file)
{
    std::error_code error;
    std::filesystem::path canonical = std::filesystem::weakly_canonical(std::filesystem::absolute(file), error);
    std::string key = (error ? file : canonical).string();
    if (auto found = _documents.find(key); found != _documents.end()) {
        return found->second;
    }
    // If a.svg borrows from b.svg and b.svg from a.svg, the second request for a.svg finds its key
    // still open and reports a -> b -> a.
    if (auto loop = std::find(_loading.begin(), _loading.end(), key); loop != _loading.end()) {
        std::string chain;
        for (auto it = loop; it != _loading.end(); ++it) {
            chain += *it + " -> ";
        }
        throw SvgError(file.lexically_normal().string() + ": reference cycle: " + chain + key);
    }
    _loading.push_back(key);
    std::shared_ptr<SvgDocument> document(new SvgDocument(file.lexically_normal(), key));
    try {
        document->read();
        document->resolve(*this);
        document->index();
    } catch (...) {
        _loading.pop_back();
        throw;
    }
    _loading.pop_back();
    // Stored only when complete, so a load that throws leaves no half-built document behind.
    _documents.emplace(key, document);
    return document;
}

} // namespace pf
