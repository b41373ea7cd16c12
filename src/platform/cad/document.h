// A drawing of the built-in host and the collections it owns: layers, text
// styles, blocks (model space among them), selection sets, system variables and
// the utility object with its prompts. All classes here are handles onto state
// owned by the document; a handle used after its object is gone throws ErroreHost.
//
// Who owns what, each rule kept by a type:
// - Records: a block holds its entities' records (EntityRecord, made 512 at a
//   time by the reader); a handle holds its record, and so does the spatial
//   index while it lists it. A record is known by its handle and its revision
//   (EntityRecord::revision), which every change through a handle moves on:
//   a cache keeps both, never a record's address alone.
// - Tag pools: the tags a record keeps as read lie in the read's TagPool; a
//   TagList that reads them holds the pool (TagPool::Ref, the lists), so the
//   pool goes with its last reader. Closing a drawing lets go of its records'
//   tags: a handle that survives the drawing keeps its record, not the plan.
// - Names: a Name holds its text, which goes when the last name does.
// - Shapes: the spatial index owns the shapes it laid out (ShapeCache); an
//   item's ShapeRef points there. Threads lay out in caches of their own and
//   hand their shapes back; one thread writes a cache.
// - Threads: the host's one pool (host::WorkerPool) runs the index and the
//   painting, and hands what a share throws back to the caller.
#pragma once

#include "platform/cad/entity.h"
#include "platform/cad/input_provider.h"
#include "platform/cad/value.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace cad {

class ApplicationState;
class DocumentState;
struct LayerState;
struct TextStyleState;
class SelectionSetState;

// ---- layers -------------------------------------------------------------

class Layer {
public:
    Layer() = default;
    Layer(std::shared_ptr<DocumentState> d, std::shared_ptr<LayerState> s)
        : d_(std::move(d)), s_(std::move(s)) {}
    std::string Name() const;
    int color() const;
    void color(int aci);          // 1..255
    bool Freeze() const;
    void Freeze(bool);            // the current layer cannot be frozen
    bool LayerOn() const;
    void LayerOn(bool);
    bool Lock() const;
    void Lock(bool);
    std::string Linetype() const;
    void Linetype(const std::string&);
    // Removes the layer from the drawing, as the host does: refused for layer
    // "0", the current layer and a layer that entities still lie on.
    void Delete();
    friend bool operator==(const Layer& a, const Layer& b) { return a.s_ == b.s_; }

private:
    LayerState& s() const;
    std::shared_ptr<DocumentState> d_;
    std::shared_ptr<LayerState> s_;
};

class Layers {
public:
    explicit Layers(std::shared_ptr<DocumentState> d) : d_(std::move(d)) {}
    Layer Add(const std::string& name);      // returns the existing layer of that name
    Layer Item(const std::string& name) const;  // letter case ignored; fails when missing
    Layer Item(int index) const;
    int Count() const;
    bool contains(const std::string& name) const;
    std::vector<Layer> all() const;          // in the host's order (creation order)

private:
    std::shared_ptr<DocumentState> d_;
};

// ---- text styles --------------------------------------------------------

class TextStyle {
public:
    TextStyle() = default;
    TextStyle(std::shared_ptr<DocumentState> d, std::shared_ptr<TextStyleState> s)
        : d_(std::move(d)), s_(std::move(s)) {}
    std::string Name() const;
    std::string fontFile() const;
    void fontFile(const std::string&);
    double Height() const;
    void Height(double);
    double Width() const;
    void Width(double);

private:
    TextStyleState& s() const;
    std::shared_ptr<DocumentState> d_;
    std::shared_ptr<TextStyleState> s_;
};

class TextStyles {
public:
    explicit TextStyles(std::shared_ptr<DocumentState> d) : d_(std::move(d)) {}
    TextStyle Add(const std::string& name);
    TextStyle Item(const std::string& name) const;
    int Count() const;
    bool contains(const std::string& name) const;
    std::vector<TextStyle> all() const;

private:
    std::shared_ptr<DocumentState> d_;
};

// ---- blocks -------------------------------------------------------------

class Block {
public:
    Block() = default;
    Block(std::shared_ptr<DocumentState> d, std::shared_ptr<BlockState> b)
        : d_(std::move(d)), b_(std::move(b)) {}

    std::string Name() const;
    Point Origin() const;
    bool isModelSpace() const;

    Line AddLine(const Point& start, const Point& end);
    Arc AddArc(const Point& center, double radius, double startAngle, double endAngle);
    Circle AddCircle(const Point& center, double radius);
    Text AddText(const std::string& text, const Point& insertion, double height);
    DimAligned AddDimAligned(const Point& ext1, const Point& ext2, const Point& textPosition);
    DimAngular AddDimAngular(const Point& vertex, const Point& first, const Point& second,
                             const Point& textPosition);
    DimRadial AddDimRadial(const Point& center, const Point& chordPoint, double leaderLength);
    DimDiametric AddDimDiametric(const Point& chordPoint, const Point& farChordPoint,
                                 double leaderLength);
    Leader AddLeader(const std::vector<Point>& points, const Entity& annotation, int type);
    Hatch AddHatch(int patternType, const std::string& patternName, bool associative);
    // A block reference of a definition of this drawing, or of a drawing file
    // (the file's contents become a definition named after it).
    BlockReference InsertBlock(const Point& at, const std::string& name, double xScale,
                               double yScale, double zScale, double rotation);

    int Count() const;
    Entity Item(int index) const;
    std::vector<Entity> entities() const;  // in drawing order
    // Each entity's record in drawing order, read only and without making
    // handles: a walk over a large drawing that touches nothing else.
    void forEachRecord(const std::function<void(const EntityRecord&)>& f) const;
    // Adds a record prepared by a reader (DXF); the block assigns its handle.
    Entity addRecord(EntityRecord record);

private:
    Entity add(EntityType type, EntityGeometry geometry);
    BlockState& b() const;
    std::shared_ptr<DocumentState> d_;
    std::shared_ptr<BlockState> b_;
};

class Blocks {
public:
    explicit Blocks(std::shared_ptr<DocumentState> d) : d_(std::move(d)) {}
    Block Add(const Point& origin, const std::string& name);  // returns an existing one
    Block Item(const std::string& name) const;
    int Count() const;
    bool contains(const std::string& name) const;
    std::vector<Block> all() const;

private:
    std::shared_ptr<DocumentState> d_;
};

// ---- selection sets -----------------------------------------------------

class SelectionSet {
public:
    SelectionSet() = default;
    SelectionSet(std::shared_ptr<DocumentState> d, std::shared_ptr<SelectionSetState> s)
        : d_(std::move(d)), s_(std::move(s)) {}

    std::string Name() const;
    int Count() const;
    Entity Item(int index) const;
    std::vector<Entity> entities() const;
    void AddItems(const std::vector<Entity>& items);
    void RemoveItems(const std::vector<Entity>& items);
    void Clear();
    void Delete();   // removes the set from the drawing; the handle is dead afterwards
    void Erase();    // erases every entity in the set

    // Modes: 0 window, 1 crossing, 4 last entity, 5 the whole drawing. Filters:
    // group code 0 entity types (comma list, wildcards, letter case ignored),
    // 2 block name, 8 layer name pattern, 62 colour, 1001 application of the
    // extended data. Mode 5 takes entities on frozen layers too, as the host
    // does; the other modes leave them out (windows and crossings also leave
    // out layers that are off).
    void Select(int mode, const Point& p1 = {}, const Point& p2 = {},
                const std::vector<std::int16_t>& filterCodes = {},
                const std::vector<Value>& filterValues = {});
    void SelectAtPoint(const Point& p, const std::vector<std::int16_t>& filterCodes = {},
                       const std::vector<Value>& filterValues = {});
    void SelectOnScreen(const std::vector<std::int16_t>& filterCodes = {},
                        const std::vector<Value>& filterValues = {});

private:
    SelectionSetState& s() const;
    std::shared_ptr<DocumentState> d_;
    std::shared_ptr<SelectionSetState> s_;
};

class SelectionSets {
public:
    explicit SelectionSets(std::shared_ptr<DocumentState> d) : d_(std::move(d)) {}
    SelectionSet Add(const std::string& name);  // fails when the name is taken
    SelectionSet Item(const std::string& name) const;
    SelectionSet Item(int index) const;
    int Count() const;
    std::vector<SelectionSet> all() const;

private:
    std::shared_ptr<DocumentState> d_;
};

// ---- utility ------------------------------------------------------------

class Utility {
public:
    explicit Utility(std::shared_ptr<DocumentState> d) : d_(std::move(d)) {}
    Point PolarPoint(const Point& p, double angle, double distance) const;
    double AngleFromXAxis(const Point& from, const Point& to) const;  // [0, 2*pi)
    void Prompt(const std::string& message);   // written on the command line

    Point GetPoint(const std::string& prompt = {});
    Point GetPoint(const Point& base, const std::string& prompt);
    struct Picked {
        Entity entity;
        Point point;
    };
    Picked GetEntity(const std::string& prompt = {});
    double GetDistance(const std::string& prompt = {});
    double GetDistance(const Point& base, const std::string& prompt);
    double GetAngle(const std::string& prompt = {});
    double GetAngle(const Point& base, const std::string& prompt);

private:
    PromptAnswer ask(PromptKind kind, const std::string& prompt, std::optional<Point> base);
    std::shared_ptr<DocumentState> d_;
};

// ---- requests the drawing window carries out ------------------------------

struct ViewRequest {
    enum Kind { Regen, ZoomCenter, ZoomExtents, Command } kind = Regen;
    Point center;
    double magnification = 0;
    int regenMode = 0;
    std::string command;
};

// ---- the document ---------------------------------------------------------

class Document {
public:
    Document() = default;
    explicit Document(std::shared_ptr<DocumentState> d) : d_(std::move(d)) {}
    bool isNull() const { return !d_; }
    friend bool operator==(const Document& a, const Document& b) { return a.d_ == b.d_; }

    std::string Name() const;       // "Disegno1.dxf" until saved, as the Italian CAD names it
    void Name(const std::string&);
    std::string Path() const;       // folder of the file, "" until saved
    std::string FullName() const;
    void FullName(const std::string& path);

    Layer ActiveLayer() const;
    void ActiveLayer(const Layer&);  // a frozen layer cannot be made current
    TextStyle ActiveTextStyle() const;
    cad::Layers Layers() const;
    cad::TextStyles TextStyles() const;
    cad::Blocks Blocks() const;
    Block ModelSpace() const;
    cad::SelectionSets SelectionSets() const;
    cad::Utility Utility() const;

    // System variables; names ignore letter case. Known: USERI1..5 (integers),
    // USERR1..5 (reals), USERS1..5 (texts), MEASUREMENT (0 imperial, 1 metric),
    // CLAYER, TEXTSTYLE, DWGNAME, INSUNITS, LUNITS, LUPREC, AUNITS, AUPREC,
    // ANGBASE, ANGDIR. A change is reported to the application's listener.
    Value GetVariable(const std::string& name) const;
    void SetVariable(const std::string& name, const Value& value);

    void Regen(int mode);            // 0 active viewport, 1 all viewports
    void SendCommand(const std::string& command);
    const std::vector<ViewRequest>& requests() const;
    void clearRequests();
    const std::vector<std::string>& commandLine() const;  // what Prompt wrote

    // Registered applications of extended data, in registration order.
    std::vector<std::string> registeredApplications() const;

    // The entity nearest to p within the aperture (drawing units), on a visible layer.
    Entity entityAt(const Point& p, double aperture) const;
    Entity handleToObject(const std::string& handle) const;

    bool isModified() const;
    void setModified(bool);

    std::shared_ptr<DocumentState> state() const { return d_; }

private:
    DocumentState& d() const;
    std::shared_ptr<DocumentState> d_;
};

} // namespace cad
