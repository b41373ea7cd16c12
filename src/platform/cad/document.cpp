/*
 * Carries out the calls of the drawing's public handles on the DocumentState they share. A handle
 * holds shared pointers to the document and, for a layer, style or block, to that object's state;
 * a private accessor checks both before it gives out a reference. Additions test their arguments,
 * fill in defaults from system variables such as CLAYER, put the new object in its list and call
 * changed(). Prompts pass through one function to the application's input device, and view
 * requests are queued for the window. Failures leave as ErroreHost, with a kind callers can tell
 * apart.
 */
#include "platform/cad/document.h"

#include "platform/cad/curves.h"
#include "platform/cad/document_state.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <limits>

namespace cad {

namespace {

// Characters a host refuses in the names of layers, styles and blocks.
void checkSymbolName(const std::string& name, const char* what) {
    // The limit counts bytes, not letters. The Add methods look for an existing name first, so
    // this test applies to names about to be created.
    if (name.empty() || name.size() > 255 ||
        name.find_first_of("<>/\\\":;?*|=`") != std::string::npos)
        throw ErroreHost(fmt::format("nome di {} non valido: \"{}\"", what, name),
                         ErroreHost::Kind::InvalidInput);
}

void requireFinite(const Point& p) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
        throw ErroreHost("coordinate non valide", ErroreHost::Kind::InvalidInput);
}

void requirePositive(double v, const char* what) {
    // Written as !(v > 0) rather than v <= 0 because any comparison with NaN is false: this form
    // refuses NaN too, and isfinite then refuses infinity.
    if (!(v > 0) || !std::isfinite(v))
        throw ErroreHost(fmt::format("{} deve essere positivo", what), ErroreHost::Kind::InvalidInput);
}

// Gate for access to a drawing: a handle made by the default constructor has no state and fails
// here instead of dereferencing null. The reference returned lives as long as the caller's shared
// pointer, so it should not be kept beyond the call.
DocumentState& checked(const std::shared_ptr<DocumentState>& d) {
    if (!d) throw ErroreHost("nessun disegno", ErroreHost::Kind::Failed);
    d->checkOpen();
    return *d;
}

void tellWindow(const DocumentState& d) {
    // The drawing holds the application weakly; when the application is gone there is no window to
    // tell and the call does nothing.
    if (auto app = d.app.lock()) app->notifyWindow();
}

} // namespace

// ---- Layer --------------------------------------------------------------------------

LayerState& Layer::s() const {
    // The pointer alone does not show that a layer still exists, since this handle keeps the state
    // in memory after Delete. The alive flag does, and every handle to the same layer sees it
    // fall.
    if (!s_ || !s_->alive) throw ErroreHost("layer non più valido", ErroreHost::Kind::Erased);
    checked(d_);
    return *s_;
}
std::string Layer::Name() const { return s().name; }
int Layer::color() const { return s().color; }
void Layer::color(int aci) {
    if (aci < 1 || aci > 255) throw ErroreHost("colore non valido", ErroreHost::Kind::InvalidInput);
    s().color = aci;
    s().trueColour = -1; // an index given now is the colour shown
    d_->changed();
}
bool Layer::Freeze() const { return s().frozen; }
void Layer::Freeze(bool f) {
    LayerState& l = s();
    // Freezing is what is refused; thawing passes for the current layer as well. ActiveLayer
    // refuses a frozen layer from the other side, so a change to one test must keep the other in
    // step.
    if (f && equalsNoCase(l.name, d_->variables["CLAYER"].toString()))
        throw ErroreHost("impossibile congelare il layer corrente", ErroreHost::Kind::Failed);
    l.frozen = f;
    d_->changed();
}
bool Layer::LayerOn() const { return s().on; }
void Layer::LayerOn(bool on) {
    s().on = on;
    d_->changed();
}
bool Layer::Lock() const { return s().locked; }
void Layer::Lock(bool l) {
    s().locked = l;
    d_->changed();
}
std::string Layer::Linetype() const { return s().linetype; }
void Layer::Linetype(const std::string& lt) {
    s().linetype = lt;
    d_->changed();
}
void Layer::Delete() {
    LayerState& l = s();
    DocumentState& d = *d_;
    if (l.name == "0" || equalsNoCase(l.name, d.variables["CLAYER"].toString()))
        throw ErroreHost(fmt::format("impossibile eliminare il layer \"{}\"", l.name));
    bool used = false;
    // All blocks are searched, not just model space, because a block definition may have entities
    // on the layer. Once one is found, the || skips the search in the remaining blocks.
    for (const auto& b : d.blocks)
        used = used || b->anyOnLayer([&](const std::string& n) { return equalsNoCase(n, l.name); });
    if (used) throw ErroreHost(fmt::format("il layer \"{}\" contiene oggetti", l.name));
    // erase needs a valid position, so s_ must still be in the list: leaving the list and losing
    // alive go together here, and s() has checked alive. The reference l outlives the erase
    // because s_ still owns the state.
    d.layers.erase(std::find(d.layers.begin(), d.layers.end(), s_));
    l.alive = false;
    d.changed();
}

Layer Layers::Add(const std::string& name) {
    DocumentState& d = checked(d_);
    // An existing layer comes back as it is, without a name check and without marking the drawing
    // changed.
    if (auto l = d.findLayer(name)) return Layer(d_, l);
    checkSymbolName(name, "layer");
    auto l = std::make_shared<LayerState>();
    l->name = name;
    d.layers.push_back(l);
    d.changed();
    return Layer(d_, l);
}
Layer Layers::Item(const std::string& name) const {
    DocumentState& d = checked(d_);
    if (auto l = d.findLayer(name)) return Layer(d_, l);
    throw ErroreHost(fmt::format("layer \"{}\" inesistente", name), ErroreHost::Kind::NotFound);
}
Layer Layers::Item(int index) const {
    DocumentState& d = checked(d_);
    // An index is a position, not an identity. After deleting layer 1 of 0, 1, 2, the former layer
    // 2 answers to 1, so a loop that deletes by index should run from the end.
    if (index < 0 || index >= static_cast<int>(d.layers.size()))
        throw ErroreHost("indice di layer fuori intervallo", ErroreHost::Kind::NotFound);
    return Layer(d_, d.layers[index]);
}
int Layers::Count() const { return static_cast<int>(checked(d_).layers.size()); }
bool Layers::contains(const std::string& name) const { return checked(d_).findLayer(name) != nullptr; }
std::vector<Layer> Layers::all() const {
    std::vector<Layer> out;
    for (const auto& l : checked(d_).layers) out.emplace_back(d_, l);
    return out;
}

// ---- TextStyle ----------------------------------------------------------------------

TextStyleState& TextStyle::s() const {
    if (!s_ || !s_->alive) throw ErroreHost("stile non più valido", ErroreHost::Kind::Erased);
    checked(d_);
    return *s_;
}
std::string TextStyle::Name() const { return s().name; }
std::string TextStyle::fontFile() const { return s().fontFile; }
void TextStyle::fontFile(const std::string& f) { s().fontFile = f; }
double TextStyle::Height() const { return s().height; }
void TextStyle::Height(double h) {
    // Zero is accepted for the height, while the width factor must be above zero. NaN passes h < 0
    // and is caught by isfinite.
    if (h < 0 || !std::isfinite(h)) throw ErroreHost("altezza non valida", ErroreHost::Kind::InvalidInput);
    s().height = h;
}
double TextStyle::Width() const { return s().width; }
void TextStyle::Width(double w) {
    requirePositive(w, "il fattore di larghezza");
    s().width = w;
}

TextStyle TextStyles::Add(const std::string& name) {
    DocumentState& d = checked(d_);
    if (auto s = d.findTextStyle(name)) return TextStyle(d_, s);
    checkSymbolName(name, "stile di testo");
    auto s = std::make_shared<TextStyleState>();
    s->name = name;
    d.textStyles.push_back(s);
    d.changed();
    return TextStyle(d_, s);
}
TextStyle TextStyles::Item(const std::string& name) const {
    DocumentState& d = checked(d_);
    if (auto s = d.findTextStyle(name)) return TextStyle(d_, s);
    throw ErroreHost(fmt::format("stile di testo \"{}\" inesistente", name), ErroreHost::Kind::NotFound);
}
int TextStyles::Count() const { return static_cast<int>(checked(d_).textStyles.size()); }
bool TextStyles::contains(const std::string& name) const {
    return checked(d_).findTextStyle(name) != nullptr;
}
std::vector<TextStyle> TextStyles::all() const {
    std::vector<TextStyle> out;
    for (const auto& s : checked(d_).textStyles) out.emplace_back(d_, s);
    return out;
}

// ---- Block --------------------------------------------------------------------------

BlockState& Block::b() const {
    if (!b_ || !b_->alive) throw ErroreHost("blocco non più valido", ErroreHost::Kind::Erased);
    checked(d_);
    return *b_;
}
std::string Block::Name() const { return b().name; }
Point Block::Origin() const { return b().origin; }
bool Block::isModelSpace() const { return b().modelSpace; }

// Common last step of the AddX methods, which have checked the values by now. The layer name is
// copied from CLAYER at this moment, so a later change of the current layer leaves the entity
// where it is. The record points back to the document with a plain pointer: a shared one would
// close a circle of ownership through the blocks and keep the drawing in memory.
Entity Block::add(EntityType type, EntityGeometry geometry) {
    BlockState& blk = b();
    auto r = std::make_shared<EntityRecord>();
    r->type = type;
    r->geometry = std::move(geometry);
    r->layer = d_->variables["CLAYER"].toString();
    r->document = d_.get();
    d_->track(r);
    blk.append(r);
    d_->changed();
    return Entity(r);
}

// Unlike add, this keeps the layer and other properties the record came with, and runs none of the
// finite or positive checks, so the caller answers for the geometry. Applications named in the
// extended data are registered along with it, and a record marked erased comes back to life.
Entity Block::addRecord(EntityRecord record) {
    BlockState& blk = b();
    auto r = std::make_shared<EntityRecord>(std::move(record));
    r->erased = false;
    r->document = d_.get();
    for (const auto& x : r->xdata) d_->registerApplication(x.application);
    d_->track(r);
    blk.append(r);
    d_->changed();
    return Entity(r);
}

Line Block::AddLine(const Point& s, const Point& e) {
    requireFinite(s);
    requireFinite(e);
    return add(EntityType::Line, LineData{s, e}).as<Line>();
}

Arc Block::AddArc(const Point& c, double radius, double start, double end) {
    requireFinite(c);
    requirePositive(radius, "il raggio");
    if (!std::isfinite(start) || !std::isfinite(end))
        throw ErroreHost("angolo non valido", ErroreHost::Kind::InvalidInput);
    // Both angles are brought into one turn, so -π/2 is stored as 3π/2. The finite test has to
    // come first, as NaN or infinity has no place in a turn.
    return add(EntityType::Arc,
               ArcData{c, radius, geom::normalizeAngle(start), geom::normalizeAngle(end)})
        .as<Arc>();
}

Circle Block::AddCircle(const Point& c, double radius) {
    requireFinite(c);
    requirePositive(radius, "il raggio");
    return add(EntityType::Circle, CircleData{c, radius}).as<Circle>();
}

Text Block::AddText(const std::string& text, const Point& at, double height) {
    requireFinite(at);
    requirePositive(height, "l'altezza del testo");
    TextData t;
    t.text = text;
    t.insertionPoint = at;
    t.height = height;
    t.styleName = d_->variables["TEXTSTYLE"].toString();
    return add(EntityType::Text, std::move(t)).as<Text>();
}

DimAligned Block::AddDimAligned(const Point& e1, const Point& e2, const Point& tp) {
    for (const Point* p : {&e1, &e2, &tp}) requireFinite(*p);
    DimensionData d;
    d.extLine1 = e1;
    d.extLine2 = e2;
    d.textPosition = tp;
    d.styleName = d_->variables["DIMSTYLE"].toString();
    return add(EntityType::DimAligned, std::move(d)).as<DimAligned>();
}

DimAngular Block::AddDimAngular(const Point& v, const Point& p1, const Point& p2, const Point& tp) {
    for (const Point* p : {&v, &p1, &p2, &tp}) requireFinite(*p);
    // A side of no length has no direction, and the angle between the sides would mean nothing.
    // The test is for exactly zero; a very short side is accepted.
    if (distance(v, p1) == 0 || distance(v, p2) == 0)
        throw ErroreHost("quota angolare senza lati", ErroreHost::Kind::InvalidInput);
    DimensionData d;
    d.vertex = v;
    d.extLine1 = p1;
    d.extLine2 = p2;
    d.textPosition = tp;
    d.styleName = d_->variables["DIMSTYLE"].toString();
    return add(EntityType::DimAngular, std::move(d)).as<DimAngular>();
}

DimRadial Block::AddDimRadial(const Point& c, const Point& chord, double leader) {
    requireFinite(c);
    requireFinite(chord);
    // Has to precede the divisions by this distance below.
    if (distance(c, chord) == 0) throw ErroreHost("raggio nullo", ErroreHost::Kind::InvalidInput);
    DimensionData d;
    d.center = c;
    d.chordPoint = chord;
    d.leaderLength = leader;
    const double ux = (chord.x - c.x) / distance(c, chord), uy = (chord.y - c.y) / distance(c, chord);
    // The text lies on the ray from the centre through the chord point, leader units beyond it:
    // centre (0,0), chord point (3,4) and leader 5 give direction (0.6,0.8) and text at (6,8). A
    // negative leader moves it towards the centre.
    d.textPosition = {chord.x + ux * leader, chord.y + uy * leader, 0};
    d.styleName = d_->variables["DIMSTYLE"].toString();
    return add(EntityType::DimRadial, std::move(d)).as<DimRadial>();
}

DimDiametric Block::AddDimDiametric(const Point& chord, const Point& far, double leader) {
    requireFinite(chord);
    requireFinite(far);
    if (distance(chord, far) == 0) throw ErroreHost("diametro nullo", ErroreHost::Kind::InvalidInput);
    DimensionData d;
    // For this type the center field does not hold a centre, so code that reads DimensionData must
    // look at the entity's type before using it.
    d.center = chord;       // first chord point
    d.chordPoint = far;     // far chord point
    d.leaderLength = leader;
    const double len = distance(chord, far);
    // The text goes beyond the first chord point, away from the far one: chord (10,0), far (0,0)
    // and leader 5 put it at (15,0).
    d.textPosition = {chord.x + (chord.x - far.x) / len * leader,
                      chord.y + (chord.y - far.y) / len * leader, 0};
    d.styleName = d_->variables["DIMSTYLE"].toString();
    return add(EntityType::DimDiametric, std::move(d)).as<DimDiametric>();
}

Leader Block::AddLeader(const std::vector<Point>& pts, const Entity& annotation, int type) {
    if (pts.size() < 2) throw ErroreHost("una linea di richiamo richiede almeno due punti",
                                         ErroreHost::Kind::InvalidInput);
    if (type < 0 || type > 3) throw ErroreHost("tipo di richiamo non valido", ErroreHost::Kind::InvalidInput);
    for (const auto& p : pts) requireFinite(p);
    LeaderData l;
    l.vertices = pts;
    l.type = type;
    // The annotation is stored as a handle number, with 0 for none. The leader therefore does not
    // keep the annotation's record alive, and whoever follows the number must expect it to lead
    // nowhere.
    l.annotation = annotation.isNull() ? 0 : annotation.handleValue();
    l.styleName = d_->variables["DIMSTYLE"].toString();
    return add(EntityType::Leader, std::move(l)).as<Leader>();
}

Hatch Block::AddHatch(int patternType, const std::string& name, bool associative) {
    if (patternType < 0 || patternType > 2)
        throw ErroreHost("tipo di retino non valido", ErroreHost::Kind::InvalidInput);
    if (name.empty()) throw ErroreHost("nome di retino mancante", ErroreHost::Kind::InvalidInput);
    HatchData h;
    h.patternType = patternType;
    h.patternName = name;
    h.associative = associative;
    return add(EntityType::Hatch, std::move(h)).as<Hatch>();
}

// Adds a reference after finding its definition: first by name among the drawing's blocks, then,
// if the name looks like a file, through blockFileLoader. Scales and rotation are checked before
// that, so a refused call does not load a file's contents into the drawing. Negative scales pass;
// zero would flatten the block and is refused.
BlockReference Block::InsertBlock(const Point& at, const std::string& name, double xs, double ys,
                                  double zs, double rotation) {
    requireFinite(at);
    for (double s : {xs, ys, zs})
        if (s == 0 || !std::isfinite(s))
            throw ErroreHost("fattore di scala non valido", ErroreHost::Kind::InvalidInput);
    if (!std::isfinite(rotation)) throw ErroreHost("angolo non valido", ErroreHost::Kind::InvalidInput);
    DocumentState& d = checked(d_);
    std::shared_ptr<BlockState> def = d.findBlock(name);
    // Model space and definitions whose name starts with '*' exist in the drawing but cannot be
    // inserted by name.
    if (def && (def->modelSpace || def->name.front() == '*'))
        throw ErroreHost("blocco non inseribile", ErroreHost::Kind::InvalidInput);
    if (!def) {
        // A name counts as a file when it has a slash of either kind or ends in .dxf or .dwg in
        // any letter case, with at least one character before the dot: "a.dxf" is a file, ".dxf"
        // is not. Other unknown names fail as missing blocks.
        const bool isFile = name.find_first_of("/\\") != std::string::npos ||
                            (name.size() > 4 && (upper(name.substr(name.size() - 4)) == ".DXF" ||
                                                 upper(name.substr(name.size() - 4)) == ".DWG"));
        if (!isFile)
            throw ErroreHost(fmt::format("blocco \"{}\" inesistente", name), ErroreHost::Kind::NotFound);
        if (!d.blockFileLoader)
            throw ErroreHost(fmt::format("impossibile leggere il file \"{}\"", name),
                             ErroreHost::Kind::NotFound);
        def = d.blockFileLoader(d, name);
    }
    BlockReferenceData r;
    // The definition's own name is stored, not the argument, which may have been a file path.
    r.name = def->name;
    r.insertionPoint = at;
    r.xScale = xs;
    r.yScale = ys;
    r.zScale = zs;
    r.rotation = geom::normalizeAngle(rotation);
    return add(EntityType::BlockReference, std::move(r)).as<BlockReference>();
}

int Block::Count() const { return static_cast<int>(b().count()); }
Entity Block::Item(int index) const {
    // Tested before the cast, which would turn -1 into a huge unsigned position. Indices past the
    // end come back from at() as null and fail with the same error.
    if (index < 0) throw ErroreHost("indice fuori intervallo", ErroreHost::Kind::NotFound);
    auto r = b().at(static_cast<std::size_t>(index));
    if (!r) throw ErroreHost("indice fuori intervallo", ErroreHost::Kind::NotFound);
    return Entity(r);
}
// The result is a list of its own, so a caller can add or erase entities while going through it.
// forEachRecord walks the block itself and builds no such list.
std::vector<Entity> Block::entities() const {
    std::vector<Entity> out;
    out.reserve(b().count());
    b().forEach([&](const std::shared_ptr<EntityRecord>& r) { out.emplace_back(r); });
    return out;
}

void Block::forEachRecord(const std::function<void(const EntityRecord&)>& f) const {
    b().forEach([&](const std::shared_ptr<EntityRecord>& r) { f(*r); });
}

Block Blocks::Add(const Point& origin, const std::string& name) {
    DocumentState& d = checked(d_);
    // When the name exists, that block is returned with the origin it already has, and the origin
    // passed in is ignored.
    if (auto b = d.findBlock(name)) return Block(d_, b);
    checkSymbolName(name, "blocco");
    requireFinite(origin);
    auto b = std::make_shared<BlockState>();
    b->name = name;
    b->origin = origin;
    d.blocks.push_back(b);
    d.changed();
    return Block(d_, b);
}
Block Blocks::Item(const std::string& name) const {
    DocumentState& d = checked(d_);
    if (auto b = d.findBlock(name)) return Block(d_, b);
    throw ErroreHost(fmt::format("blocco \"{}\" inesistente", name), ErroreHost::Kind::NotFound);
}
int Blocks::Count() const { return static_cast<int>(checked(d_).blocks.size()); }
bool Blocks::contains(const std::string& name) const { return checked(d_).findBlock(name) != nullptr; }
std::vector<Block> Blocks::all() const {
    std::vector<Block> out;
    for (const auto& b : checked(d_).blocks) out.emplace_back(d_, b);
    return out;
}

// ---- Utility ------------------------------------------------------------------------

Point Utility::PolarPoint(const Point& p, double angle, double dist) const {
    return {p.x + dist * std::cos(angle), p.y + dist * std::sin(angle), p.z};
}

double Utility::AngleFromXAxis(const Point& from, const Point& to) const {
    // Points that differ in z alone count as the same point here and give 0.
    if (from.x == to.x && from.y == to.y) return 0.0;
    return geom::normalizeAngle(std::atan2(to.y - from.y, to.x - from.x));
}

void Utility::Prompt(const std::string& message) {
    DocumentState& d = checked(d_);
    d.commandLine.push_back(message);
    tellWindow(d);
}

PromptAnswer Utility::ask(PromptKind kind, const std::string& prompt, std::optional<Point> base) {
    DocumentState& d = checked(d_);
    // The locked pointer is held until the answer is in, so the application and its input device
    // cannot go away while the user is being asked.
    auto app = d.app.lock();
    if (!app || !app->input)
        throw ErroreHost("nessun dispositivo di input", ErroreHost::Kind::Failed);
    if (!prompt.empty()) d.commandLine.push_back(prompt);
    PromptAnswer a = app->input->ask(PromptRequest{kind, prompt, base});
    // Cancelling becomes an exception of its own kind, so the Get methods have no cancelled answer
    // to handle and a caller can tell it from a wrong one.
    if (std::holds_alternative<Cancel>(a))
        throw ErroreHost("*Annulla*", ErroreHost::Kind::Cancelled);
    return a;
}

namespace {
// Marked noreturn so that the Get methods can end with this call and need no return value after
// it.
[[noreturn]] void wrongAnswer() { throw ErroreHost("risposta non valida", ErroreHost::Kind::InvalidInput); }
} // namespace

Point Utility::GetPoint(const std::string& prompt) {
    auto a = ask(PromptKind::Point, prompt, std::nullopt);
    if (auto p = std::get_if<Point>(&a)) return {p->x, p->y, p->z};
    wrongAnswer();
}

Point Utility::GetPoint(const Point& base, const std::string& prompt) {
    auto a = ask(PromptKind::Point, prompt, base);
    if (auto p = std::get_if<Point>(&a)) return *p;
    wrongAnswer();
}

Utility::Picked Utility::GetEntity(const std::string& prompt) {
    auto a = ask(PromptKind::Entity, prompt, std::nullopt);
    if (auto e = std::get_if<Entity>(&a)) {
        // An answer that is already an entity brings no pick point, so the start of its curve
        // stands in. For an entity without a curve the point keeps its default value.
        const EntityRecord& r = e->record();
        Point at;
        if (auto c = curveOf(r)) at = geom::curveStart(*c);
        return {*e, at};
    }
    if (auto p = std::get_if<Point>(&a)) {
        DocumentState& d = checked(d_);
        // A picked point is resolved by entityAt within 0.5 drawing units, so its rules on hidden
        // layers apply here as well; a miss is reported as NotFound.
        Entity e = Document(d.self()).entityAt(*p, 0.5);
        if (e.isNull()) throw ErroreHost("nessun oggetto selezionato", ErroreHost::Kind::NotFound);
        return {e, *p};
    }
    wrongAnswer();
}

// The device may answer with a number, returned as it is, or with a point. Picks at (0,0) and
// (3,4) give 5; the second is asked for with an empty prompt, which adds nothing to the command
// line.
double Utility::GetDistance(const std::string& prompt) {
    auto a = ask(PromptKind::Distance, prompt, std::nullopt);
    if (auto d = std::get_if<double>(&a)) return *d;
    if (auto p = std::get_if<Point>(&a)) {
        // Without a base point the first pick is the base; the second gives the distance.
        Point second = GetPoint(*p, {});
        return distance(*p, second);
    }
    wrongAnswer();
}

double Utility::GetDistance(const Point& base, const std::string& prompt) {
    auto a = ask(PromptKind::Distance, prompt, base);
    if (auto d = std::get_if<double>(&a)) return *d;
    if (auto p = std::get_if<Point>(&a)) return distance(base, *p);
    wrongAnswer();
}

// A number is taken as radians and brought into one turn, so 5π/2 becomes π/2. Picks give the
// direction from the first to the second: (0,0) then (0,2) also gives π/2, and picking the same
// point twice gives 0.
double Utility::GetAngle(const std::string& prompt) {
    auto a = ask(PromptKind::Angle, prompt, std::nullopt);
    if (auto d = std::get_if<double>(&a)) return geom::normalizeAngle(*d);
    if (auto p = std::get_if<Point>(&a)) {
        Point second = GetPoint(*p, {});
        return AngleFromXAxis(*p, second);
    }
    wrongAnswer();
}

double Utility::GetAngle(const Point& base, const std::string& prompt) {
    auto a = ask(PromptKind::Angle, prompt, base);
    if (auto d = std::get_if<double>(&a)) return geom::normalizeAngle(*d);
    if (auto p = std::get_if<Point>(&a)) return AngleFromXAxis(base, *p);
    wrongAnswer();
}

// ---- Document -----------------------------------------------------------------------

DocumentState& Document::d() const { return checked(d_); }

std::string Document::Name() const { return d().name; }
void Document::Name(const std::string& n) {
    d().name = n;
    // Written straight into the map because SetVariable refuses DWGNAME; this is what keeps the
    // variable equal to the name.
    d_->variables["DWGNAME"] = Value(n);
}
std::string Document::Path() const {
    const std::string& f = d().fullName;
    auto slash = f.find_last_of("/\\");
    // "lavori/pianta.dxf" gives "lavori", without the slash at the end; a bare file name gives an
    // empty path.
    return slash == std::string::npos ? std::string() : f.substr(0, slash);
}
std::string Document::FullName() const { return d().fullName; }
void Document::FullName(const std::string& path) {
    DocumentState& s = d();
    // Must come first: Path(), called below for DWGPREFIX, is worked out from fullName and would
    // otherwise give the old folder.
    s.fullName = path;
    auto slash = path.find_last_of("/\\");
    Name(slash == std::string::npos ? path : path.substr(slash + 1));
    s.variables["DWGPREFIX"] = Value(Path());
}

Layer Document::ActiveLayer() const {
    DocumentState& s = d();
    auto l = s.findLayer(s.variables["CLAYER"].toString());
    // If CLAYER names no layer, the first one serves. This needs a list that is not empty, which
    // Delete protects by refusing layer "0".
    if (!l) l = s.layers.front();
    return Layer(d_, l);
}

void Document::ActiveLayer(const Layer& layer) {
    DocumentState& s = d();
    const std::string name = layer.Name();
    // The match is by name, so a handle from another drawing is accepted when this drawing has a
    // layer of that name, and it is this drawing's layer that becomes current.
    auto l = s.findLayer(name);
    if (!l) throw ErroreHost("layer di un altro disegno", ErroreHost::Kind::NotFound);
    if (l->frozen)
        throw ErroreHost("impossibile rendere corrente un layer congelato", ErroreHost::Kind::Failed);
    s.setVariable("CLAYER", Value(l->name), true);
}

TextStyle Document::ActiveTextStyle() const {
    DocumentState& s = d();
    auto t = s.findTextStyle(s.variables["TEXTSTYLE"].toString());
    if (!t) t = s.textStyles.front();
    return TextStyle(d_, t);
}

cad::Layers Document::Layers() const {
    // Called for its check alone: a missing or closed drawing fails here rather than at the first
    // use of the collection.
    d();
    return cad::Layers(d_);
}
cad::TextStyles Document::TextStyles() const {
    d();
    return cad::TextStyles(d_);
}
cad::Blocks Document::Blocks() const {
    d();
    return cad::Blocks(d_);
}
// Model space is by convention the first block in the list. Blocks::Add appends at the end and so
// keeps it there; anything that reorders the list would break this.
Block Document::ModelSpace() const { return Block(d_, d().blocks.front()); }
cad::SelectionSets Document::SelectionSets() const {
    d();
    return cad::SelectionSets(d_);
}
cad::Utility Document::Utility() const {
    d();
    return cad::Utility(d_);
}

Value Document::GetVariable(const std::string& name) const {
    DocumentState& s = d();
    auto it = s.variables.find(upper(name));
    if (it == s.variables.end())
        throw ErroreHost(fmt::format("variabile di sistema \"{}\" sconosciuta", name),
                         ErroreHost::Kind::NotFound);
    return it->second;
}

// The value already stored decides which type is accepted, and a name not yet in the table cannot
// be created. DWGNAME and DWGPREFIX are refused because they follow from the file's name and path.
void Document::SetVariable(const std::string& name, const Value& value) {
    DocumentState& s = d();
    const std::string key = upper(name);
    auto it = s.variables.find(key);
    if (it == s.variables.end() || key == "DWGNAME" || key == "DWGPREFIX")
        throw ErroreHost(fmt::format("variabile di sistema \"{}\" non impostabile", name),
                         ErroreHost::Kind::Failed);
    const Value& old = it->second;
    Value v = value;
    if (old.isInteger()) {
        // Integer variables take integers, or reals with no fraction (as automation passes them).
        if (!value.isNumber() || std::trunc(value.asDouble()) != value.asDouble() ||
            value.asDouble() < -32768 || value.asDouble() > 32767)
            throw ErroreHost("valore non valido per la variabile", ErroreHost::Kind::InvalidInput);
        // The range test has to come before this cast, since converting a double outside the range
        // of int16 is undefined. 3.0 is stored as 3, while 2.5, 40000 and NaN have been refused.
        v = Value(static_cast<std::int16_t>(value.asDouble()));
        if (key == "MEASUREMENT" && v.asInteger() != 0 && v.asInteger() != 1)
            throw ErroreHost("valore non valido per la variabile", ErroreHost::Kind::InvalidInput);
    } else if (old.isDouble()) {
        if (!value.isNumber()) throw ErroreHost("valore non valido per la variabile", ErroreHost::Kind::InvalidInput);
        v = Value(value.asDouble());
    } else if (old.isString()) {
        if (!value.isString()) throw ErroreHost("valore non valido per la variabile", ErroreHost::Kind::InvalidInput);
    }
    if (key == "CLAYER") {
        // Goes through Item and ActiveLayer so that the layer must exist and not be frozen, as
        // with a direct call. ActiveLayer stores the variable itself, hence the return.
        ActiveLayer(Layers().Item(v.asString()));
        return;
    }
    // Item throws for an unknown style; otherwise the name is stored as the style spells it, not
    // as the caller typed it.
    if (key == "TEXTSTYLE") v = Value(TextStyles().Item(v.asString()).Name());
    s.setVariable(key, v, true);
}

void Document::Regen(int mode) {
    // Nothing is redrawn here. The request is queued first and the window told afterwards, so that
    // it finds the request waiting; SendCommand works in the same way.
    d().requests.push_back(ViewRequest{ViewRequest::Regen, {}, 0, mode, {}});
    tellWindow(*d_);
}

void Document::SendCommand(const std::string& command) {
    d().requests.push_back(ViewRequest{ViewRequest::Command, {}, 0, 0, command});
    tellWindow(*d_);
}

// This is the live list, not a copy: a further Regen, SendCommand or clearRequests can invalidate
// references and iterators into it.
const std::vector<ViewRequest>& Document::requests() const { return d().requests; }
void Document::clearRequests() { d().requests.clear(); }
const std::vector<std::string>& Document::commandLine() const { return d().commandLine; }
std::vector<std::string> Document::registeredApplications() const { return d().applications; }

Entity Document::entityAt(const Point& p, double aperture) const {
    DocumentState& s = d();
    Entity best;
    double bestDist = std::numeric_limits<double>::infinity();
    s.modelSpace().forEach([&](const std::shared_ptr<EntityRecord>& r) {
        if (r->invisible()) return; // never picked
        const LayerState& l = s.layerOf(*r);
        // Frozen layers and layers that are off are passed over, but a locked layer is not tested,
        // so its entities can be picked.
        if (l.frozen || !l.on) return;
        auto c = curveOf(*r);
        double dist;
        if (c) {
            dist = geom::distanceToCurve(*c, p);
        } else if (auto t = cad::geometryIf<TextData>(&r->geometry)) {
            // Text is measured from one point, not from its outline: the alignment point if an
            // alignment is set, else the insertion point. Block references likewise count from
            // their insertion point, so a click on their visible parts may miss.
            dist = distance(p, t->alignment ? t->alignmentPoint : t->insertionPoint);
        } else if (auto b = std::get_if<BlockReferenceData>(&r->geometry)) {
            dist = distance(p, b->insertionPoint);
        } else {
            return;
        }
        // A distance equal to the aperture still counts. The strict < keeps the earlier entity on
        // a tie: with aperture 0.5, distances 0.3 then 0.1 pick the second, 0.2 and 0.2 the first.
        if (dist <= aperture && dist < bestDist) {
            bestDist = dist;
            best = Entity(r);
        }
    });
    return best;
}

Entity Document::handleToObject(const std::string& handle) const {
    DocumentState& s = d();
    std::uint64_t h = 0;
    try {
        // Handles are hexadecimal text, so "1F" is 31. stoull throws both for text that is no
        // number, the empty string included, and for one too large for it; both end as
        // InvalidInput.
        h = std::stoull(handle, nullptr, 16);
    } catch (const std::exception&) {
        throw ErroreHost("handle non valido", ErroreHost::Kind::InvalidInput);
    }
    const auto* r = s.byHandle.find(h);
    // The table holds records weakly and does not keep them alive, so an entry may outlast its
    // record; an expired one is reported like an unknown handle.
    if (!r || r->expired()) throw ErroreHost("oggetto inesistente", ErroreHost::Kind::NotFound);
    return Entity(r->lock());
}

bool Document::isModified() const { return d().modified; }
void Document::setModified(bool m) { d().modified = m; }

} // namespace cad
