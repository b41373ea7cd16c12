// Selection sets of a document: named, filtered by entity type and layer pattern.
// Erasing an entity removes it from every set that holds it (see DocumentState::erase).
#include "platform/cad/curves.h"
#include "platform/cad/document.h"
#include "platform/cad/document_state.h"
#include "platform/cad/extents.h"
#include "platform/cad/wildcard.h"

#include <array>
#include <fmt/format.h>
#include <optional>
#include <unordered_map>

namespace cad {

namespace {

// A selection filter compiled once per call; results per layer name and per
// entity type are remembered, since a drawing holds few of either.
class Filter {
public:
    // Code i goes with value i and all conditions must hold: codes {0, 8} with values {"LINE",
    // "A"} keep an entity only if its type name matches LINE and its layer matches A. No codes at
    // all let everything through.
    Filter(const std::vector<std::int16_t>& codes, const std::vector<Value>& values) {
        if (codes.size() != values.size())
            throw ErroreHost("filtro di selezione non valido", ErroreHost::Kind::InvalidInput);
        for (std::size_t i = 0; i < codes.size(); ++i) {
            const int c = codes[i];
            const bool text = c == 0 || c == 2 || c == 8 || c == 1001;
            if (text && !values[i].isString())
                throw ErroreHost("filtro di selezione non valido", ErroreHost::Kind::InvalidInput);
            if (c == 62 && !values[i].isInteger())
                throw ErroreHost("filtro di selezione non valido", ErroreHost::Kind::InvalidInput);
            if (!text && c != 62)
                throw ErroreHost(fmt::format("codice di filtro {} non supportato", c),
                                 ErroreHost::Kind::InvalidInput);
            // Counted because the type cache has one answer per type, which two patterns could not
            // share.
            if (c == 0) ++typeConditions_;
            if (text)
                conds_.push_back({c, WildcardPattern(values[i].asString()), 0});
            else
                conds_.push_back({c, std::nullopt, values[i].asInteger()});
        }
    }

    // Each case returns false on a mismatch and breaks to go on to the next condition. There is no
    // default because the constructor has refused every other code.
    bool passes(const EntityRecord& r) const {
        for (const auto& f : conds_) {
            switch (f.code) {
            case 0:
                if (!(typeConditions_ == 1 ? typePasses(r, *f.pattern)
                                           : typeMatches(r, *f.pattern)))
                    return false;
                break;
            case 2: {
                const std::string* name = nullptr;
                if (auto b = std::get_if<BlockReferenceData>(&r.geometry))
                    name = &b->name.str();
                else if (auto h = cad::geometryIf<HatchData>(&r.geometry))
                    name = &h->patternName;
                if (!name || !f.pattern->matches(*name)) return false;
                break;
            }
            case 8: {
                // Layer names are held once: the text's place stands for the name.
                const std::string* layer = &r.layer.str();
                // Runs of entities on one layer are answered by a pointer comparison, without a
                // map lookup. The cached answer covers every layer condition, so a second code 8
                // in the filter reads the same value again.
                if (layer != lastLayer_) {
                    auto it = layerCache_.find(layer);
                    if (it == layerCache_.end())
                        it = layerCache_.emplace(layer, layerPasses(*layer)).first;
                    lastLayer_ = layer;
                    lastLayerPasses_ = it->second;
                }
                if (!lastLayerPasses_) return false;
                break;
            }
            case 62:
                if (r.color != f.color) return false;
                break;
            case 1001: {
                bool any = false;
                for (const auto& x : r.xdata)
                    any = any || f.pattern->matches(x.application);
                if (!any) return false;
                break;
            }
            }
        }
        return true;
    }

    // Tests the layer conditions alone, so callers can rule out a whole layer before looking at
    // its entities. True when the filter has none.
    bool layerPasses(const std::string& layer) const {
        for (const auto& f : conds_)
            if (f.code == 8 && !f.pattern->matches(layer)) return false;
        return true;
    }

private:
    struct Condition {
        int code;
        std::optional<WildcardPattern> pattern;
        int color;
    };

    static bool typeMatches(const EntityRecord& r, const WildcardPattern& p) {
        return p.matches(r.type == EntityType::Foreign ? std::get<ForeignData>(r.geometry).dxfName
                                                       : std::string(dxfNameOf(r.type)));
    }

    // Valid only with a single type condition: the cache is keyed by type and not by pattern.
    // Foreign entities bypass it, since records of that one type can carry different names.
    bool typePasses(const EntityRecord& r, const WildcardPattern& p) const {
        if (r.type == EntityType::Foreign)
            return p.matches(std::get<ForeignData>(r.geometry).dxfName);
        auto& cached = typeCache_[static_cast<std::size_t>(r.type)];
        if (cached < 0) cached = p.matches(dxfNameOf(r.type)) ? 1 : 0;
        return cached == 1;
    }

    std::vector<Condition> conds_;
    int typeConditions_ = 0;
    // Keyed by the address of the layer's text, which stays good only while some name holds that
    // text; the filter must therefore not outlive the call it is built for.
    mutable std::unordered_map<const std::string*, bool> layerCache_;
    mutable const std::string* lastLayer_ = nullptr;
    mutable bool lastLayerPasses_ = false;
    // Indexed by the numeric value of EntityType, so a type numbered 16 or above needs a larger
    // array.
    mutable std::array<int, 16> typeCache_ = [] {
        std::array<int, 16> a{};
        a.fill(-1);
        return a;
    }();
};

// The layers whose entities a pick or a window can find: shown, and passing
// the filter's layer conditions.
auto pickableLayers(const DocumentState& d, const Filter& filter) {
    return [&d, &filter](const std::string& name) {
        auto l = d.findLayer(name);
        // A name with no layer entry takes the state of the first layer, so the document must have
        // at least one.
        const LayerState& s = l ? *l : *d.layers.front();
        return !s.frozen && s.on && filter.layerPasses(name);
    };
}

// Goes from cheap to costly: boxes that do not meet are out, an entity wholly inside is in, and
// only then are the curve and the four sides intersected. A circle around the window overlaps its
// box but crosses no side, so it is not taken.
bool crossesBox(const EntityRecord& r, const Box& box) {
    auto ext = extentsOf(r);
    if (!ext || !ext->overlaps(box)) return false;
    if (ext->inside(box)) return true;
    auto c = curveOf(r);
    if (!c) return true; // other entities: their box is close enough
    const Point corners[4] = {{box.min.x, box.min.y, 0},
                              {box.max.x, box.min.y, 0},
                              {box.max.x, box.max.y, 0},
                              {box.min.x, box.max.y, 0}};
    for (int i = 0; i < 4; ++i)
        if (!geom::intersect(*c, false, geom::Segment{corners[i], corners[(i + 1) % 4]}, false)
                 .empty())
            return true;
    return false;
}

} // namespace

// The way to the state for the set's operations: it refuses a deleted set first, then a missing
// document, then calls checkOpen. Handles to one set share the state, so deleting through one
// makes the others throw here.
SelectionSetState& SelectionSet::s() const {
    if (!s_ || !s_->alive)
        throw ErroreHost("gruppo di selezione non più valido", ErroreHost::Kind::Erased);
    if (!d_) throw ErroreHost("nessun disegno");
    d_->checkOpen();
    return *s_;
}

std::string SelectionSet::Name() const {
    return s().name;
}
int SelectionSet::Count() const {
    return static_cast<int>(s().count());
}

Entity SelectionSet::Item(int index) const {
    auto r = index < 0 ? nullptr : s().at(static_cast<std::size_t>(index));
    if (!r) throw ErroreHost("indice fuori intervallo", ErroreHost::Kind::NotFound);
    return Entity(r);
}

std::vector<Entity> SelectionSet::entities() const {
    std::vector<Entity> out;
    for (auto& r : s().members())
        out.emplace_back(r);
    return out;
}

void SelectionSet::AddItems(const std::vector<Entity>& items) {
    SelectionSetState& set = s();
    // All items are checked before the first is added, so one from another drawing leaves the set
    // unchanged.
    for (const auto& e : items) {
        const EntityRecord& r = e.record();
        if (r.document != d_.get())
            throw ErroreHost("oggetto di un altro disegno", ErroreHost::Kind::InvalidInput);
    }
    for (const auto& e : items)
        set.add(e.shared());
}

void SelectionSet::RemoveItems(const std::vector<Entity>& items) {
    SelectionSetState& set = s();
    for (const auto& e : items)
        if (e.shared()) set.remove(e.shared().get());
}

void SelectionSet::Clear() {
    s().clear();
}

void SelectionSet::Delete() {
    SelectionSetState& set = s();
    set.clear();
    // The flag is what other handles to this state see: they may keep it in memory after the
    // document's list has dropped it.
    set.alive = false;
    auto& v = d_->selectionSets;
    v.erase(std::remove(v.begin(), v.end(), s_), v.end());
}

void SelectionSet::Erase() {
    for (auto& r : s().members())
        if (!r->erased) Entity(r).Delete();
}

void SelectionSet::Select(int mode, const Point& p1, const Point& p2,
                          const std::vector<std::int16_t>& codes,
                          const std::vector<Value>& values) {
    // Set and filter are resolved before anything is searched, so a dead set or a bad filter
    // throws with nothing added. Hits are added to what the set already holds.
    SelectionSetState& set = s();
    Filter filter(codes, values);
    DocumentState& d = *d_;
    BlockState& ms = d.modelSpace();
    switch (mode) {
    case 5:
        // The whole drawing, as the host selects it: frozen layers included.
        ms.forEachOnLayers([&](const std::string& l) { return filter.layerPasses(l); },
                           [&](const std::shared_ptr<EntityRecord>& r) {
                               if (filter.passes(*r)) set.add(r);
                           });
        return;
    case 0:
    case 1: {
        Box box{{std::min(p1.x, p2.x), std::min(p1.y, p2.y), 0},
                {std::max(p1.x, p2.x), std::max(p1.y, p2.y), 0}};
        ms.forEachOnLayers(pickableLayers(d, filter), [&](const std::shared_ptr<EntityRecord>& r) {
            if (r->invisible() || !filter.passes(*r)) return; // what is not shown is not picked
            bool in = false;
            // Mode 0 wants the whole extents within the window; mode 1 is content with a crossing.
            // An entity without extents is taken by neither.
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
        // Looks at the last entity alone: if it fails, no earlier one is tried. Only a frozen
        // layer keeps it out, not one switched off.
        if (auto r = ms.last(); r && !d.layerOf(*r).frozen && filter.passes(*r)) set.add(r);
        return;
    default:
        throw ErroreHost(fmt::format("modo di selezione {} non supportato", mode),
                         ErroreHost::Kind::InvalidInput);
    }
}

void SelectionSet::SelectAtPoint(const Point& p, const std::vector<std::int16_t>& codes,
                                 const std::vector<Value>& values) {
    SelectionSetState& set = s();
    Filter filter(codes, values);
    DocumentState& d = *d_;
    std::shared_ptr<EntityRecord> best;
    // The reach starts at the aperture and shrinks to the nearest hit so far. With 5, a box hit is
    // kept at 5, a line at 2 then replaces it, and a later box hit, given 2, no longer does.
    double bestDist = d.pickAperture;
    d.modelSpace().forEachOnLayers(pickableLayers(d, filter), [&](const std::shared_ptr<EntityRecord>& r) {
        if (r->invisible() || !filter.passes(*r)) return;
        double dist;
        if (auto c = curveOf(*r)) {
            dist = geom::distanceToCurve(*c, p);
        } else {
            auto ext = extentsOf(*r);
            if (!ext) return;
            Box grown{{ext->min.x - bestDist, ext->min.y - bestDist, 0},
                      {ext->max.x + bestDist, ext->max.y + bestDist, 0}};
            if (!Box{p, p}.inside(grown)) return;
            dist = bestDist; // inside the box: a hit, but any curve right under the point wins
        }
        if (dist <= bestDist && (!best || dist < bestDist)) {
            bestDist = dist;
            best = r;
        }
    });
    if (best) set.add(best);
}

void SelectionSet::SelectOnScreen(const std::vector<std::int16_t>& codes,
                                  const std::vector<Value>& values) {
    // Called for its checks alone. They and the filter's come before the prompt, so the user is
    // not asked to select for a call already bound to fail.
    s();
    Filter filter(codes, values);
    auto app = d_->app.lock();
    if (!app || !app->input) throw ErroreHost("nessun dispositivo di input");
    PromptAnswer a = app->input->ask(
        PromptRequest{PromptKind::Selection, "Selezionare oggetti: ", std::nullopt});
    if (std::holds_alternative<Cancel>(a))
        throw ErroreHost("*Annulla*", ErroreHost::Kind::Cancelled);
    if (auto list = std::get_if<std::vector<Entity>>(&a)) {
        for (const auto& e : *list) {
            // Unfit entities are skipped here, where AddItems throws for one of another drawing.
            // The erased test comes first so that record() is not called on an erased entity.
            if (e.isErased() || e.record().document != d_.get()) continue;
            const EntityRecord& r = e.record();
            if (!r.owner || !r.owner->modelSpace) continue;
            // The state is fetched through s() again at each add: a set deleted while the prompt
            // was open throws here instead of being filled.
            if (filter.passes(r)) s().add(e.shared());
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
    if (name.empty())
        throw ErroreHost("nome di gruppo di selezione vuoto", ErroreHost::Kind::InvalidInput);
    // Names are unique without regard to letter case, which lets Item find at most one.
    for (const auto& s : d_->selectionSets)
        if (equalsNoCase(s->name, name))
            throw ErroreHost(fmt::format("il gruppo di selezione \"{}\" esiste già", name),
                             ErroreHost::Kind::Failed);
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
    throw ErroreHost(fmt::format("gruppo di selezione \"{}\" inesistente", name),
                     ErroreHost::Kind::NotFound);
}

SelectionSet SelectionSets::Item(int index) const {
    if (!d_) throw ErroreHost("nessun disegno");
    d_->checkOpen();
    // Positions follow the document's list and shift on deletion: after set 0 is deleted, the
    // former set 1 is found at 0.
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
    // Called for its null and open checks; the number is dropped.
    Count();
    std::vector<SelectionSet> out;
    for (const auto& s : d_->selectionSets)
        out.emplace_back(d_, s);
    return out;
}

} // namespace cad
