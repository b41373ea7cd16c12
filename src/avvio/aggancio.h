// Attachment to the running host (AgganciaAutoCAD): the host application
// registered under the automation identifier of the chosen entry becomes
// AcadApp, its active drawing AcadDoc, and the two event receivers are bound
// to them. The start attaches once; the listener attaches again before the
// commands that work in the drawing, and so do the sign and detail archives
// and the sign count when they open, so AcadDoc is always the drawing active
// at that moment.
#pragma once

#include <string>

namespace anulo {

// The automation identifier of a host entry: the first row of the table whose
// token ("2004" … "2014", "V10" … "V14") the text contains anywhere, letter case
// ignored; "" when none does.
std::string IdentificatoreAutomazione(const std::string& voce);

enum class Aggancio {
    Fatto,         // AcadApp and AcadDoc set, both receivers bound
    NessunaScelta, // "AutoCAD Scelto" is empty: nothing done, nothing changed
    Fallito,       // reported to the user; AcadApp and AcadDoc as they were
};

// Reads "AutoCAD Scelto"; enables the host main window; asks for the running
// host under the entry's identifier until it answers with an active drawing,
// pausing between tries, and after "Tempo Attesa" seconds asks whether to go
// on waiting (question 343: Yes waits again, No gives up). Then binds the
// listener (Classe_Eventi, created once) to the application and the drawing
// receiver to AcadDoc; binding again replaces the binding, so there is never
// a second listener. An entry with no identifier, a No, or a binding the host
// refuses is reported and gives Fallito.
Aggancio AgganciaAutoCAD();

} // namespace anulo
