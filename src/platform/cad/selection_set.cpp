// Selection sets of a document: named, filtered by entity type and layer pattern.
// Erasing an entity removes it from every set that holds it (see DocumentState::erase).
#include "platform/cad/curves.h"
#include "platform/cad/document.h"
#include "platform/cad/document_state.h"
#include "platform/cad/extents.h"
#include "platform/cad/wildcard.h"

#include <fmt/format.h>

namespace cad {

namespace {

struct Condition {
    int code;
    Value value;
};

std::vector<Condition> parseFilter(const std::vector<std::int16_t>& codes, const std::vector<Value>& values) {
    if (codes.size() != values.size())
        throw ErroreHost("filtro di selezione non valido", ErroreHost::Kind::InvalidInput);
    std::vector<Condition> out;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const int c = codes[i];
        const bool text = c == 0 || c == 2 || c == 8 || c == 1001;
        if (text && !values[i].isString())
            throw ErroreHost("filtro di selezione non valido", ErroreHost::Kind::InvalidInput);
        if (c == 62 && !values[i].isInteger())
            throw ErroreHost("filtro di selezione non valido", ErroreHost::Kind::InvalidInput);
        if (!text && c != 62)
            throw ErroreHost(fmt::format("codice di filtro {} non supportato", c), ErroreHost::Kind::InvalidInput);
        out.push_back({c, values[i]});
    }
    return out;
}

bool passes(const EntityRecord& r, const std::vector<Condition>& filter) {
    for (const auto& f : filter) {
        switch (f.code) {
        case 0: {
            std::string name = r.type == EntityType::Foreign ? std::get<ForeignData>(r.geometry).dxfName
                                                             : dxfNameOf(r.type);
            if (!wildcardMatch(name, f.value.asString())) return false;
            break;
        }
        case 2: {
            std::string name;
            if (auto b = std::get_if<BlockReferenceData>(&r.geometry)) name = b->name;
            else if (auto h = std::get_if<HatchData>(&r.geometry)) name = h->patternName;
            else return false;
            if (!wildcardMatch(name, f.value.asString())) return false;
            break;
        }
        case 8:
            if (!wildcardMatch(r.layer, f.value.asString())) return false;
            break;
        case 62:
            if (r.color != f.value.asInteger()) return false;
            break;
        case 1001: {
            bool any = false;
            for (const auto& x : r.xdata) any = any || wildcardMatch(x.application, f.value.asString());
            if (!any) return false;
            break;
        }
        }
    }
    return true;
}

bool crossesBox(const EntityRecord& r, const Box& box) {
    auto ext = extentsOf(r);
    if (!ext || !ext->overlaps(box)) return false;
    if (ext->inside(box)) return true;
    auto c = curveOf(r);
    if (!c) return true;  // other entities: their box is close enough
    const Point corners[4] = {{box.min.x, box.min.y, 0}, {box.max.x, box.min.y, 0},
                              {box.max.x, box.max.y, 0}, {box.min.x, box.max.y, 0}};
    for (int i = 0; i < 4; ++i)
        if (!geom::intersect(*c, false, geom::Segment{corners[i], corners[(i + 1) % 4]}, false).empty())
            return true;
    return false;
}

} // namespace

SelectionSetState& SelectionSet::s() const {
    if (!s_ || !s_->alive) throw ErroreHost("gruppo di selezione non più valido", ErroreHost::Kind::Erased);
    if (!d_) throw ErroreHost("nessun disegno");
    d_->checkOpen();
    return *s_;
}

std::string SelectionSet::Name() const { return s().name; }
int SelectionSet::Count() const { return static_cast<int>(s().count()); }

Entity SelectionSet::Item(int index) const {
    auto r = index < 0 ? nullptr : s().at(static_cast<std::size_t>(index));
    if (!r) throw ErroreHost("indice fuori intervallo", ErroreHost::Kind::NotFound);
    return Entity(r);
}

std::vector<Entity> SelectionSet::entities() const {
    std::vector<Entity> out;
    for (auto& r : s().members()) out.emplace_back(r);
    return out;
}

void SelectionSet::AddItems(const std::vector<Entity>& items) {
    SelectionSetState& set = s();
    for (const auto& e : items) {
        const EntityRecord& r = e.record();
        if (r.document != d_.get()) throw ErroreHost("oggetto di un altro disegno", ErroreHost::Kind::InvalidInput);
    }
    for (const auto& e : items) set.add(e.shared());
}

void SelectionSet::RemoveItems(const std::vector<Entity>& items) {
    SelectionSetState& set = s();
    for (const auto& e : items)
        if (e.shared()) set.remove(e.shared().get());
}

void SelectionSet::Clear() { s().clear(); }

void SelectionSet::Delete() {
    SelectionSetState& set = s();
    set.clear();
    set.alive = false;
    auto& v = d_->selectionSets;
    v.erase(std::remove(v.begin(), v.end(), s_), v.end());
}

void SelectionSet::Erase() {
    for (auto& r : s().members())
        if (!r->erased) Entity(r).Delete();
}

void SelectionSet::Select(int mode, const Point& p1, const Point& p2,
                          const std::vector<std::int16_t>& codes, const std::vector<Value>& values) {
    SelectionSetState& set = s();
    auto filter = parseFilter(codes, values);
    DocumentState& d = *d_;
    BlockState& ms = d.modelSpace();
    switch (mode) {
    case 5:
        ms.forEach([&](const std::shared_ptr<EntityRecord>& r) {
            if (!d.layerOf(*r).frozen && passes(*r, filter)) set.add(r);
        });
        return;
    case 0:
    case 1: {
        Box box{{std::min(p1.x, p2.x), std::min(p1.y, p2.y), 0}, {std::max(p1.x, p2.x), std::max(p1.y, p2.y), 0}};
        ms.forEach([&](const std::shared_ptr<EntityRecord>& r) {
            const LayerState& l = d.layerOf(*r);
            if (l.frozen || !l.on || !passes(*r, filter)) return;
            bool in = false;
            if (mode == 0) {
                auto ext = extentsOf(*r);
                in = ext && ext->inside(box);
            } else {
                in = crossesBox(*r, box);
            }
            if (in) set.add(r);
        });
        return;
    }
    case 4:
        if (auto r = ms.last(); r && !d.layerOf(*r).frozen && passes(*r, filter)) set.add(r);
        return;
    default:
        throw ErroreHost(fmt::format("modo di selezione {} non supportato", mode), ErroreHost::Kind::InvalidInput);
    }
}

void SelectionSet::SelectAtPoint(const Point& p, const std::vector<std::int16_t>& codes,
                                 const std::vector<Value>& values) {
    SelectionSetState& set = s();
    auto filter = parseFilter(codes, values);
    DocumentState& d = *d_;
    std::shared_ptr<EntityRecord> best;
    double bestDist = d.pickAperture;
    d.modelSpace().forEach([&](const std::shared_ptr<EntityRecord>& r) {
        const LayerState& l = d.layerOf(*r);
        if (l.frozen || !l.on || !passes(*r, filter)) return;
        double dist;
        if (auto c = curveOf(*r)) {
            dist = geom::distanceToCurve(*c, p);
        } else {
            auto ext = extentsOf(*r);
            if (!ext) return;
            Box grown{{ext->min.x - bestDist, ext->min.y - bestDist, 0}, {ext->max.x + bestDist, ext->max.y + bestDist, 0}};
            if (!Box{p, p}.inside(grown)) return;
            dist = bestDist;  // inside the box: a hit, but any curve right under the point wins
        }
        if (dist <= bestDist && (!best || dist < bestDist)) {
            bestDist = dist;
            best = r;
        }
    });
    if (best) set.add(best);
}

void SelectionSet::SelectOnScreen(const std::vector<std::int16_t>& codes, const std::vector<Value>& values) {
    s();
    auto filter = parseFilter(codes, values);
    auto app = d_->app.lock();
    if (!app || !app->input) throw ErroreHost("nessun dispositivo di input");
    PromptAnswer a = app->input->ask(PromptRequest{PromptKind::Selection, "Selezionare oggetti: ", std::nullopt});
    if (std::holds_alternative<Cancel>(a)) throw ErroreHost("*Annulla*", ErroreHost::Kind::Cancelled);
    if (auto list = std::get_if<std::vector<Entity>>(&a)) {
        for (const auto& e : *list) {
            if (e.isErased() || e.record().document != d_.get()) continue;
            const EntityRecord& r = e.record();
            if (!r.owner || !r.owner->modelSpace) continue;
            if (passes(r, filter)) s().add(e.shared());
        }
        return;
    }
    if (auto p = std::get_if<Point>(&a)) {
        SelectAtPoint(*p, codes, values);
        return;
    }
    throw ErroreHost("risposta non valida", ErroreHost::Kind::InvalidInput);
}

// ---- SelectionSets ----------------------------------------------------------------

SelectionSet SelectionSets::Add(const std::string& name) {
    if (!d_) throw ErroreHost("nessun disegno");
    d_->checkOpen();
    if (name.empty()) throw ErroreHost("nome di gruppo di selezione vuoto", ErroreHost::Kind::InvalidInput);
    for (const auto& s : d_->selectionSets)
        if (equalsNoCase(s->name, name))
            throw ErroreHost(fmt::format("il gruppo di selezione \"{}\" esiste già", name), ErroreHost::Kind::Failed);
    auto s = std::make_shared<SelectionSetState>();
    s->name = name;
    d_->selectionSets.push_back(s);
    return SelectionSet(d_, s);
}

SelectionSet SelectionSets::Item(const std::string& name) const {
    if (!d_) throw ErroreHost("nessun disegno");
    d_->checkOpen();
    for (const auto& s : d_->selectionSets)
        if (equalsNoCase(s->name, name)) return SelectionSet(d_, s);
    throw ErroreHost(fmt::format("gruppo di selezione \"{}\" inesistente", name), ErroreHost::Kind::NotFound);
}

SelectionSet SelectionSets::Item(int index) const {
    if (!d_) throw ErroreHost("nessun disegno");
    d_->checkOpen();
    if (index < 0 || index >= static_cast<int>(d_->selectionSets.size()))
        throw ErroreHost("indice fuori intervallo", ErroreHost::Kind::NotFound);
    return SelectionSet(d_, d_->selectionSets[index]);
}

int SelectionSets::Count() const {
    if (!d_) throw ErroreHost("nessun disegno");
    d_->checkOpen();
    return static_cast<int>(d_->selectionSets.size());
}

std::vector<SelectionSet> SelectionSets::all() const {
    Count();
    std::vector<SelectionSet> out;
    for (const auto& s : d_->selectionSets) out.emplace_back(d_, s);
    return out;
}

} // namespace cad
