#include "signs/scala_segnale.h"

#include "data/numeri.h"
#include "platform/os/message_box.h"

namespace anulo {

std::optional<double> LeggiScala(const std::string& testo, const std::string& etichetta) {
    const std::optional<double> n = LeggiNumero(testo);
    // The boxes take digits and the separator only: a negative number can come
    // only by pasting, and would insert the drawing mirrored.
    if (n && *n > 0) return n;
    os::messageBox().show("Il valore di \"" + etichetta +
                              "\" non è valido: inserire un numero maggiore di zero.",
                          os::mb::OkOnly | os::mb::Exclamation, "AnuloCAD 2014");
    return std::nullopt;
}

} // namespace anulo
