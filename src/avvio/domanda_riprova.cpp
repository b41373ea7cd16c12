/*
 * Puts the question of a timed-out wait to the user and turns the answer into a bool.
 */
#include "avvio/domanda_riprova.h"

#include "data/testi.h"
#include "platform/os/message_box.h"

namespace anulo {

bool ChiediNuovoTentativo(int numero, const std::string& attesa, int secondi) {
    const std::string testo = "Errore n° " + std::to_string(numero) + "\r\rIl tempo di attesa " +
                              attesa + " (configurato in " + std::to_string(secondi) +
                              " secondi) è stato superato!\r\r" + kConsiglioAssistenza +
                              "\r\rDesiderate riprovare a stabilire un collegamento con AutoCAD ?";
    // Only Yes gives true; any other result of the box counts as giving up. The call returns once
    // the user has answered, so the caller's wait stands still meanwhile.
    return os::messageBox().show(testo, os::mb::YesNo | os::mb::Question | os::mb::SystemModal,
                                 " Attenzione") == os::mb::Yes;
}

} // namespace anulo
