/*
 * Keeps the program's layers usable in the session's drawing, stato().SessioneCAD.AcadDoc. The
 * system drawing brings in the definitions, the two ContrLayer functions set the layers' states,
 * and the remaining functions switch one layer or give the user's layer back. The preparing
 * functions let host errors through, while the others catch them.
 */
#include "data/layer_sistema.h"

#include "data/esiste_file.h"
#include "data/stato.h"
#include "platform/cad/host_error.h"
#include "platform/os/message_box.h"
#include "platform/os/paths.h"

#include <cstring>

namespace anulo {

namespace {

// The design layers thawed, unlocked and on, the construction layer unlocked
// and on (its frozen state left alone); the visibility layer off when asked.
void PreparaLayer(bool spegniVisibilita) {
    using namespace layer;
    // One pass over the drawing's own layers, so a name the drawing lacks is no error; a layer
    // that matches no branch, such as Retino or Temp, is left untouched.
    for (cad::Layer l : stato().SessioneCAD.AcadDoc.Layers().all()) {
        const std::string nome = l.Name();
        auto e = [&](const char* n) { return nome == n; };
        if (e(AngoloBeta) || e(AngoloConflitto) || e(Assi) || e(Banchina) || e(Corsie) || e(Disegno) ||
            e(Quote) || e(Testo)) {
            l.Freeze(false);
            l.Lock(false);
            l.LayerOn(true);
        } else if (e(Costruzioni)) {
            l.Lock(false);
            l.LayerOn(true);
        } else if (e(Visibilita) && spegniVisibilita) {
            // Thawed and unlocked although it goes off, so a later LayerOn(true) is enough to show
            // it.
            l.Freeze(false);
            l.Lock(false);
            l.LayerOn(false);
        }
    }
}

} // namespace

void ContrLayer() {
    PreparaLayer(true);
}

void ContrLayerQix() {
    cad::Document doc = stato().SessioneCAD.AcadDoc;
    doc.ActiveLayer(doc.Layers().Item("0"));
    PreparaLayer(false);
}

void CaricaFileSistema(const std::string& nomeFile, double scala) {
    const std::string percorso = stato().Ambiente.PercorsoApp + "support\\" + nomeFile;
    // The check needs the native form of the path; InsertBlock below gets it with backslashes, as
    // built.
    if (!EsisteFile(os::nativeDrawingPath(percorso))) {
        os::messageBox().show(
            "Il file di sistema non è stato trovato!\r\rVerificare la corretta installazione del software e "
            "nel caso il problema persistesse contattare il servizio assistenza tecnica Qix",
            os::mb::Information | os::mb::SystemModal, " Informazione");
        os::messageBox().show(
            "Il programma deve essere terminato! Potrebbero verificarsi gravi errori di funzionamento\r",
            os::mb::Critical | os::mb::SystemModal, " Informazione");
        return;
    }
    // Each step is passed over when the host refuses it.
    cad::Document doc = stato().SessioneCAD.AcadDoc;
    // Declared outside the try blocks so that the deletion can reach it. If the insertion is
    // refused it stays a default reference, and the deletion is still tried under its own catch.
    cad::BlockReference riferimento;
    try {
        riferimento = doc.ModelSpace().InsertBlock({0, 0, 0}, percorso, scala, scala, scala, 0);
    } catch (const cad::ErroreHost&) {
    }
    try {
        doc.Regen(1);
    } catch (const cad::ErroreHost&) {
    }
    try {
        riferimento.Delete();
    } catch (const cad::ErroreHost&) {
    }
}

void AccendiLayer(const char* nome, bool acceso) {
    try {
        stato().SessioneCAD.AcadDoc.Layers().Item(nome).LayerOn(acceso);
    } catch (const cad::ErroreHost&) {
    }
}

void RipristinaLayerCorrente() {
    auto& s = stato();
    try {
        // Skipped when no document is held or when LayerCorrente still equals a default-made
        // layer, meaning none was remembered.
        if (!s.SessioneCAD.AcadDoc.isNull() && !(s.SessioneCAD.LayerCorrente == cad::Layer()))
            s.SessioneCAD.AcadDoc.ActiveLayer(s.SessioneCAD.LayerCorrente);
    } catch (const cad::ErroreHost&) {
    }
}

} // namespace anulo
