#include "signs/errore_archivio.h"

#include "platform/cad/host_error.h"
#include "platform/os/message_box.h"
#include "signs/segnaletica_orizzontale.h"

namespace anulo {

void MostraErroreArchivio(const std::exception& e, const std::string& etichetta,
                          bool modaleDiSistema) {
    const auto* h = dynamic_cast<const cad::ErroreHost*>(&e);
    // Failures of our own code beside the host's carry the number of a refused call.
    const int numero = h ? NumeroErroreHost(*h) : 1;
    os::messageBox().show("Attenzione, " + std::to_string(numero) + etichetta + e.what(),
                          os::mb::OkOnly | os::mb::Critical |
                              (modaleDiSistema ? os::mb::SystemModal : 0),
                          "AnuloCAD 2014");
}

} // namespace anulo
