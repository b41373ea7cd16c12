/*
 * Answers the program's prompts by waiting for the user in a nested event loop. For each prompt,
 * ask puts a PromptSession on its stack, makes it the view's tool and blocks until the session
 * stores an answer and quits the loop. Pointer events reach the session through the view, typed
 * text and Escape through submit, enter and cancel. Only one prompt runs at a time, and a point
 * given as an answer is remembered as a reference for the next one.
 */
#include "platform/host/interactive_input.h"

#include "platform/cad/document_state.h"
#include "platform/host/host_window.h"
#include "platform/host/picking.h"
#include "platform/host/typed_input.h"

#include <QEventLoop>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace host {

namespace {

// What the command line says when the program gives no prompt text, and when
// the user's answer does not fit the prompt.
const char* kDefaultPrompt[] = {
    "Specificare un punto: ", "Selezionare oggetto: ", "Specificare la distanza: ",
    "Specificare l'angolo: ", "Selezionare oggetti: "};
const char* kSecondPoint = "Specificare il secondo punto: ";
const char* kCancelled = "*Annulla*";
const char* kNeedPoint = "Specificare un punto o digitare le coordinate (x,y o @dx,dy).";
const char* kNeedNumber = "Digitare un numero, oppure specificare un punto.";
const char* kNeedPick = "Selezionare un oggetto nel disegno.";
const char* kNeedSelection = "Selezionare gli oggetti; Invio per terminare.";

const QColor kRubberBand(255, 255, 255);
const QColor kHighlight(120, 200, 255);
const QColor kWindowFill(60, 110, 220, 50);
const QColor kWindowEdge(90, 150, 255);
const QColor kCrossingFill(60, 200, 90, 50);
const QColor kCrossingEdge(90, 230, 120);

constexpr double kDragThreshold = 5; // pixels: a press-drag-release draws a window

} // namespace

// One running prompt: the tool of the drawing view while it lasts.
class PromptSession : public ViewTool {
public:
    PromptSession(HostWindow& w, const cad::PromptRequest& r, std::optional<cad::Point> last)
        : w_(w), req_(r), last_(last) {
        text_ = r.message;
        // The default text is looked up by the numeric value of the kind, so kDefaultPrompt must
        // follow the order of cad::PromptKind. A point prompt with a base point asks for the
        // second point instead.
        if (text_.empty())
            text_ = r.kind == cad::PromptKind::Point && r.basePoint
                        ? kSecondPoint
                        : kDefaultPrompt[static_cast<int>(r.kind)];
    }

    const cad::PromptRequest& request() const { return req_; }
    const std::string& text() const { return text_; }
    QEventLoop& loop() { return loop_; }
    std::optional<cad::PromptAnswer>& answer() { return answer_; }

    bool wantsSnap() const override {
        return req_.kind != cad::PromptKind::Entity && req_.kind != cad::PromptKind::Selection;
    }
    // A selection prompt drops the pick box once a first corner is set, since the pointer is then
    // placing the opposite corner.
    bool pickBoxOnly() const override {
        return req_.kind == cad::PromptKind::Entity ||
               (req_.kind == cad::PromptKind::Selection && !corner_);
    }

    void press(const ViewPointer& p) override {
        switch (req_.kind) {
        case cad::PromptKind::Point:
        case cad::PromptKind::Distance:
        case cad::PromptKind::Angle:
            // Distance and angle prompts are answered with the picked point as well; nothing is
            // measured here.
            finish(p.snapped, {});
            break;
        case cad::PromptKind::Entity:
            pickEntity(p);
            break;
        case cad::PromptKind::Selection:
            // With a corner already set, this press closes the window, so clicking two corners
            // works as well as dragging.
            if (corner_)
                windowTo(p);
            else
                pickForSelection(p);
            break;
        }
    }

    // The drag must exceed the threshold: from (100,100) to (103,104) is exactly 5 pixels, so the
    // window stays open and waits for a second press.
    void release(const ViewPointer& p) override {
        // A window dragged with the button held ends where the button is let go.
        if (req_.kind == cad::PromptKind::Selection && corner_ && cornerByPress_ &&
            QLineF(cornerScreen_, p.screen).length() > kDragThreshold)
            windowTo(p);
        // Cleared on any release, so a window begun by a plain click is ended by a press and not
        // by a later release.
        cornerByPress_ = false;
    }

    void move(const ViewPointer& p) override {
        // The snapped position serves the rubber band and typed distances; the screen position
        // below serves the selection rectangle.
        cursor_ = p.snapped;
        cursorScreen_ = p.screen;
    }

    void paint(QPainter& painter, const DrawingView& view) override {
        if (req_.kind == cad::PromptKind::Selection) {
            auto doc = w_.view().document();
            if (doc)
                for (const auto& r : selected_)
                    if (!r->erased)
                        view.renderer().highlight(painter, *doc, view.indexAsItIs(), *r,
                                                  view.viewport(), kHighlight);
            if (corner_ && cursorScreen_) {
                const QPointF a = view.toScreen(*corner_);
                const QRectF rect = QRectF(a, *cursorScreen_).normalized();
                // Dragging to the left means a crossing window. windowTo repeats this test, and
                // the two must agree for the colour to match what gets selected.
                const bool crossing = cursorScreen_->x() < a.x();
                painter.setRenderHint(QPainter::Antialiasing, false);
                painter.setBrush(crossing ? kCrossingFill : kWindowFill);
                QPen pen(crossing ? kCrossingEdge : kWindowEdge, 0);
                if (crossing) pen.setStyle(Qt::DashLine);
                painter.setPen(pen);
                painter.drawRect(rect);
            }
            return;
        }
        // Nothing is drawn until the pointer has moved once, because there is no second end yet.
        if (req_.basePoint && cursor_) {
            painter.setRenderHint(QPainter::Antialiasing, true);
            painter.setPen(QPen(kRubberBand, 0));
            painter.drawLine(view.toScreen(*req_.basePoint), view.toScreen(*cursor_));
        }
    }

    // Enter on the command line, with what was typed.
    void submit(const QString& typed) {
        const std::string s = typed.trimmed().toStdString();
        // The reference point for parsing is the prompt's base point, or else the last point
        // answered; it may be empty.
        const auto ref = req_.basePoint ? req_.basePoint : last_;
        const TypedInput in = parseTyped(s, ref);
        using K = cad::PromptKind;
        if (in.kind == TypedInput::Empty) {
            if (req_.kind == K::Selection)
                finish(selectionAnswer(), {});
            else
                cancelled(); // an empty answer fails the prompt, as Escape does
            return;
        }
        switch (req_.kind) {
        case K::Point:
            if (in.kind == TypedInput::Point) return finish(in.point, s);
            if (in.kind == TypedInput::Number && req_.basePoint && cursor_) {
                // A distance along the rubber band.
                const double len = cad::distance(*req_.basePoint, *cursor_);
                // With the pointer exactly on the base point there is no direction to follow, so
                // the number is refused below.
                if (len > 0) {
                    // Scales the vector from base to pointer to the typed length: base (0,0),
                    // pointer (3,4) and 10 typed give len 5, k 2 and the point (6,8).
                    const double k = in.number / len;
                    return finish(
                        cad::Point{req_.basePoint->x + (cursor_->x - req_.basePoint->x) * k,
                                   req_.basePoint->y + (cursor_->y - req_.basePoint->y) * k, 0},
                        s);
                }
            }
            return complain(kNeedPoint);
        case K::Distance:
            // The sign is dropped: -5 answers 5.
            if (in.kind == TypedInput::Number) return finish(std::abs(in.number), s);
            if (in.kind == TypedInput::Point) return finish(in.point, s);
            return complain(kNeedNumber);
        case K::Angle:
            // Typed values are degrees and the answer is in radians: 90 becomes about 1.5708.
            if (in.kind == TypedInput::Number || in.kind == TypedInput::Angle)
                return finish(in.number * std::numbers::pi / 180, s);
            if (in.kind == TypedInput::Point) return finish(in.point, s);
            return complain(kNeedNumber);
        case K::Entity:
            // Typed text cannot name an entity; the complaint leaves the prompt running.
            return complain(kNeedPick);
        case K::Selection:
            return complain(kNeedSelection);
        }
    }

    // An empty Enter ends a selection with what has been gathered, even nothing, but cancels the
    // other kinds.
    void enter() {
        if (req_.kind == cad::PromptKind::Selection)
            finish(selectionAnswer(), {});
        else
            cancelled();
    }

    void cancelled() {
        // The first answer wins. Quitting the loop takes effect only when control returns to it,
        // so another event could still arrive here.
        if (answer_) return;
        w_.commandLine().write(text_ + kCancelled + "\n");
        answer_ = cad::Cancel{};
        loop_.quit();
    }

private:
    void finish(cad::PromptAnswer a, const std::string& echo) {
        if (answer_) return;
        w_.commandLine().write(text_ + echo + "\n");
        // The answer is stored before the loop quits, because ask reads it as soon as exec
        // returns.
        answer_ = std::move(a);
        loop_.quit();
    }

    // Stores no answer and does not quit the loop, so the user can try again.
    void complain(const char* message) { w_.commandLine().write(text_ + "\n" + message + "\n"); }

    // Dividing by the scale turns the pick box into drawing units, so it covers the same area on
    // screen at any zoom.
    double pickAperture() const { return DrawingView::kPickBox / w_.view().viewport().scale(); }

    void pickEntity(const ViewPointer& p) {
        auto doc = w_.view().document();
        if (!doc) return cancelled();
        auto rec = pickAt(*doc, w_.view().index(), p.world, pickAperture());
        if (!rec) {
            // Nothing under the pick box: the host call fails. A point with nothing
            // near it tells the database so; otherwise the prompt is cancelled.
            if (cad::Document(doc).entityAt(p.world, 0.5).isNull()) return finish(p.world, {});
            // Something lies within the database's reach though outside the pick box. Returning
            // the point would select an entity the user did not hit.
            return cancelled();
        }
        // Lines, arcs and circles come back as the picked point moved onto them,
        // so the database finds the same entity and the caller gets the point.
        if (cad::curveOf(*rec)) {
            if (auto on = nearestPointOn(*doc, *rec, p.world)) {
                // Where entities cross, the database may find another one at the moved point; then
                // the entity itself is returned below.
                if (cad::Document(doc).entityAt(*on, 0.5) == cad::Entity(rec))
                    return finish(*on, {});
            }
        }
        finish(cad::Entity(rec), {});
    }

    void pickForSelection(const ViewPointer& p) {
        auto doc = w_.view().document();
        if (!doc) return;
        if (auto rec = pickAt(*doc, w_.view().index(), p.world, pickAperture())) {
            add({rec}, p.modifiers & Qt::ShiftModifier);
            return;
        }
        // A press on empty space becomes the first corner of a window. It is kept in drawing
        // coordinates, so it stays in place if the view moves before the second corner.
        corner_ = p.world;
        cornerScreen_ = p.screen;
        cornerByPress_ = true;
        // Starts the rectangle at zero size instead of stretching it to an older pointer position.
        cursorScreen_ = p.screen;
    }

    void windowTo(const ViewPointer& p) {
        auto doc = w_.view().document();
        const QPointF a = w_.view().toScreen(*corner_);
        const bool crossing = p.screen.x() < a.x();
        cad::Box box{*corner_, *corner_};
        box.include(p.world);
        // Reset after the box has copied the corner and before the drawing is checked, so the
        // window ends even without a drawing.
        corner_.reset();
        cornerByPress_ = false;
        if (doc)
            add(selectInBox(*doc, w_.view().index(), box, crossing),
                p.modifiers & Qt::ShiftModifier);
    }

    void add(const std::vector<std::shared_ptr<cad::EntityRecord>>& found, bool remove) {
        for (const auto& r : found) {
            auto it = std::find(selected_.begin(), selected_.end(), r);
            // Removing an entity that is not selected, or adding one that is, changes nothing, so
            // the list holds no duplicates.
            if (remove && it != selected_.end())
                selected_.erase(it);
            else if (!remove && it == selected_.end())
                selected_.push_back(r);
        }
        // The first number counts what was hit, not what changed: picking a selected entity again
        // reports 1 found and the same total.
        w_.commandLine().write(text_ + std::to_string(found.size()) +
                               (remove ? " rimossi, " : " trovati, ") +
                               std::to_string(selected_.size()) + " in totale\n");
    }

    std::vector<cad::Entity> selectionAnswer() const {
        std::vector<cad::Entity> out;
        // Entities erased while the prompt waited are left out of the answer.
        for (const auto& r : selected_)
            if (!r->erased) out.emplace_back(r);
        return out;
    }

    HostWindow& w_;
    cad::PromptRequest req_;
    std::optional<cad::Point> last_;
    std::string text_;
    QEventLoop loop_;
    std::optional<cad::PromptAnswer> answer_;
    std::optional<cad::Point> cursor_;
    std::optional<QPointF> cursorScreen_;
    // Set only while a selection window is being drawn; press, paint and pickBoxOnly all branch on
    // it.
    std::optional<cad::Point> corner_;
    QPointF cornerScreen_;
    bool cornerByPress_ = false;
    std::vector<std::shared_ptr<cad::EntityRecord>> selected_;
};

InteractiveInput::InteractiveInput(HostWindow& window) : window_(&window) {}

InteractiveInput::~InteractiveInput() = default;

const cad::PromptRequest* InteractiveInput::current() const {
    // The pointer leads into the running session and is valid only until that prompt ends.
    return session_ ? &session_->request() : nullptr;
}

cad::PromptAnswer InteractiveInput::ask(const cad::PromptRequest& request) {
    HostWindow* w = window_.data();
    if (!w) throw cad::ErroreHost("la finestra del CAD è chiusa");
    // The nested loop keeps handling events, so program code can run and ask again while a prompt
    // waits; such a second prompt is refused.
    if (session_) throw cad::ErroreHost("il CAD sta già attendendo una risposta");
    // The prompt text the database wrote goes to the prompt row, not the history.
    w->flushCommandLine(request.message);
    // Comes after the flush, which has already counted the prompt text as shown; in the other
    // order this call would write it into the history.
    w->synchronize();
    // After synchronize, because a queued command may just have left a host command waiting for
    // its option.
    w->dropPendingCommand();
    PromptSession session(*w, request, lastPoint_);
    // Whatever happens, the window is left without the prompt's tool.
    struct PromptEnd {
        InteractiveInput& in;
        ~PromptEnd() {
            in.session_ = nullptr;
            // The window may have gone while the prompt waited.
            if (HostWindow* still = in.window_.data()) {
                still->view().setTool(nullptr);
                still->commandLine().setPrompt({});
            }
        }
    } promptEnd{*this};
    // From here submit, enter and cancel reach the session. promptEnd was declared after it and is
    // therefore destroyed first, removing this pointer and the view's tool before the session
    // goes.
    session_ = &session;
    w->commandLine().newLine();
    w->commandLine().setPrompt(QString::fromStdString(session.text()));
    w->view().setTool(&session);
    // Blocks the caller while the window goes on painting and taking input.
    session.loop().exec();
    // No answer means the loop was ended from elsewhere, for example by the application quitting;
    // that counts as a cancel.
    cad::PromptAnswer a = session.answer().value_or(cad::PromptAnswer{cad::Cancel{}});
    // Only a point updates the reference; numbers, entities, selections and cancels leave the
    // former one.
    if (auto p = std::get_if<cad::Point>(&a)) lastPoint_ = *p;
    return a;
}

void InteractiveInput::submit(const QString& typed) {
    if (session_) session_->submit(typed);
}

void InteractiveInput::enter() {
    if (session_) session_->enter();
}

void InteractiveInput::cancel() {
    // Does nothing without a prompt, so the window's destructor can call it unconditionally.
    if (session_) session_->cancelled();
}

} // namespace host
