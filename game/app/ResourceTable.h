#pragma once
// Every resource path the game's code names, by kind, so a test can check that the baked assets and the
// registered templates hold them all. Whoever names a new path in code adds it to ResourceTable.cpp.
#include <string>
#include <vector>

namespace qv {

enum class ResourceKind { Sound, Template, Picture };

struct ResourcePath {
    ResourceKind kind;
    std::string path;
    /// The paths that come into being together (one content file's templates, say); a check may wait
    /// for a group until any of its paths exists.
    std::string group;
};

struct ResourceTable {
    /// All paths, sounds first.
    static const std::vector<ResourcePath>& All();
    /// The paths of one kind.
    static std::vector<std::string> Of(ResourceKind kind);
    /// The entries of one kind, in table order.
    static std::vector<ResourcePath> EntriesOf(ResourceKind kind);
};

}  // namespace qv
