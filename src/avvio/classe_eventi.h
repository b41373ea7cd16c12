// The receiver of the host's application events, the program's only command
// entry once the host has started: a change of USERI1 runs the command of its
// code (the dispatch table, comandi_programma.h), opening or creating a drawing
// brings the host window to the front, and the host's quit gives the user's
// host profile back and ends the program. The drawing's receiver handles no
// event; it is kept bound to the drawing active at the last attachment.
#pragma once

#include "platform/cad/application.h"

#include <memory>
#include <optional>
#include <string>

namespace anulo {

class Classe_Eventi : public cad::ApplicationEvents,
                      public std::enable_shared_from_this<Classe_Eventi> {
public:
    // The application whose events arrive here (Eventi_AutoCAD); none before
    // the first binding or once that host has gone.
    std::optional<cad::Application> Eventi_AutoCAD() const;
    // Binds to the application, taking over from a binding to another one.
    // The object must be held by a shared_ptr (the host keeps it alive).
    void Lega(const cad::Application& app);

    void Eventi_AutoCAD_BeginOpen(const std::string& nomeFile);
    void Eventi_AutoCAD_NewDrawing();
    // Any letter case of the name; the codes 1 to 10 run their command, any
    // other value does nothing. What the command throws ends here.
    void Eventi_AutoCAD_SysVarChanged(const std::string& nome, const cad::Value& valore);
    // Each step passed over when it fails: the toolbar's place into "Toolbar",
    // the user's host profile made current again under the chosen host's key,
    // "Primo" and "Secondo" to "0", and the end of the program.
    void Eventi_AutoCAD_BeginQuit();

    void SysVarChanged(const std::string& name, const cad::Value& value) override {
        Eventi_AutoCAD_SysVarChanged(name, value);
    }
    void BeginOpen(const std::string& fileName) override { Eventi_AutoCAD_BeginOpen(fileName); }
    void NewDrawing() override { Eventi_AutoCAD_NewDrawing(); }
    void BeginQuit() override { Eventi_AutoCAD_BeginQuit(); }

private:
    // Not owning: the host holds its listener, not the other way round.
    std::weak_ptr<cad::ApplicationState> app_;
};

class Classe_Eventi_Documento {
public:
    // The drawing bound (Eventi_Documento_AutoCAD); null before the first
    // binding or once the drawing is closed.
    cad::Document Eventi_Documento_AutoCAD() const;
    void Lega(const cad::Document& doc);

private:
    std::weak_ptr<cad::DocumentState> doc_;
};

} // namespace anulo
