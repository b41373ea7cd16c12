#include "platform/cad/name.h"

#include <mutex>
#include <unordered_set>

namespace cad {

namespace {

struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    std::size_t operator()(const Name::Text* t) const { return (*this)(std::string_view(t->text)); }
};
struct Equal {
    using is_transparent = void;
    static std::string_view of(std::string_view s) { return s; }
    static std::string_view of(const Name::Text* t) { return t->text; }
    template <class A, class B> bool operator()(const A& a, const B& b) const {
        return of(a) == of(b);
    }
};

struct Pool {
    std::mutex lock;
    std::unordered_set<Name::Text*, Hash, Equal> texts;
};

Pool& pool() {
    static Pool* p = new Pool; // outlives every static that holds a name
    return *p;
}

} // namespace

Name::Text* Name::intern(std::string_view s) {
    Pool& p = pool();
    const std::lock_guard g(p.lock);
    auto it = p.texts.find(s);
    if (it == p.texts.end()) it = p.texts.insert(new Text{std::string(s)}).first;
    (*it)->hold();
    return *it;
}

Name::Text* Name::emptyText() {
    static Text* e = [] {
        Text* t = intern({});
        return t; // held for good
    }();
    return e;
}

void Name::letGo(Text* t) {
    // Not the last name of the text: no lock. The last one takes the text out
    // under the lock, where no other can find it and hold it meanwhile.
    std::size_t n = t->names.load(std::memory_order_relaxed);
    while (n > 1)
        if (t->names.compare_exchange_weak(n, n - 1, std::memory_order_acq_rel)) return;
    Pool& p = pool();
    const std::lock_guard g(p.lock);
    if (t->names.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
    p.texts.erase(t);
    delete t;
}

std::size_t Name::held() {
    Pool& p = pool();
    const std::lock_guard g(p.lock);
    return p.texts.size();
}

} // namespace cad
