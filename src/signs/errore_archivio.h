// The message with which the two library archives end a handler that failed
// unexpectedly: "Attenzione, ", the error's number, the handler's tag and the
// error's description, critical icon, title "AnuloCAD 2014".
#pragma once

#include <exception>
#include <string>

namespace anulo {

// `etichetta` as the handlers give it (" : Form_Load ", " : cbInserisci ", " : ").
void MostraErroreArchivio(const std::exception& e, const std::string& etichetta,
                          bool modaleDiSistema = false);

} // namespace anulo
