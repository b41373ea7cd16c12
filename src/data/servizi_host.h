// Thin helpers over the active drawing (SessioneCAD.AcadDoc): a note on the
// host's command line, a named selection set made afresh, and a prompt asked
// until it is answered. Host failures go to the caller as ErroreHost, except
// those of the prompt, which end it.
#pragma once

#include "platform/cad/document.h"
#include "platform/cad/host_error.h"

#include <optional>
#include <string>

namespace anulo {

// Writes the text without its leading and trailing blanks, followed by one line
// feed when aCapo is true.
void MessaggioRigaComando(const std::string& testo, bool aCapo);

// Deletes the drawing's set of exactly this name (letter case counts), if any,
// and returns a new, empty set of that name.
cad::SelectionSet CreaSelectionSet(const std::string& nome);

// The number a host failure is told with: 1 refused call, 2 erased object,
// 3 cancelled prompt, 4 missing item or file, 5 locked layer, 6 invalid value.
int NumeroErroreHost(const cad::ErroreHost& e);

// A step of a skip-on-error routine: a failing host call is passed over and
// the routine goes on with its next step.
template <class F> void PassaOltre(F&& passo) {
    try {
        passo();
    } catch (const cad::ErroreHost&) {
    }
}

// Runs a prompt (`chiedi`, a call on the drawing's utility object) until the user
// gives an answer of its kind: a wrong kind of answer asks again. Escape, and a
// failure that asking again cannot mend (no drawing, no input provider, a prompt
// already waiting), give nothing, so no prompt loop can spin.
template <class F> auto ChiediFinoARisposta(F&& chiedi) -> std::optional<decltype(chiedi())> {
    for (;;) {
        try {
            return chiedi();
        } catch (const cad::ErroreHost& e) {
            if (e.kind() != cad::ErroreHost::Kind::InvalidInput) return std::nullopt;
        }
    }
}

// The closing click after a preview: "Fare clik sull'area di disegno per
// uscire" asked until a point is given. Escape and a wrong kind of answer only
// ask again; a failure that asking again cannot mend (no drawing, no input
// provider) ends it.
void ClickDiChiusura();

} // namespace anulo
