#include "platform/cad/name.h"

#include <mutex>
#include <unordered_set>

namespace cad {

namespace {

struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

struct Pool {
    std::mutex lock;
    // Nodes never move, so the texts they hold can be referred to for good. A name
    // is never taken back: the drawings of a session name a few thousand at most.
    std::unordered_set<std::string, Hash, std::equal_to<>> texts;
};

Pool& pool() {
    static Pool* p = new Pool; // outlives every static that holds a name
    return *p;
}

} // namespace

const std::string& Name::emptyText() {
    static const std::string& e = intern({});
    return e;
}

const std::string& Name::intern(std::string_view s) {
    Pool& p = pool();
    std::lock_guard<std::mutex> g(p.lock);
    auto it = p.texts.find(s);
    if (it == p.texts.end()) it = p.texts.emplace(s).first;
    return *it;
}

} // namespace cad
