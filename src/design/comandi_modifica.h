// The host commands of a drawn roundabout: 9 "AnuloModifica" and 10
// "AnuloRecupera", registered together by the program's start.
#pragma once

namespace anulo {

// Code 9 -> ModificaRotatoria, 10 -> RecuperaRotatoria. The program's start calls it once.
void RegistraComandiModifica();

} // namespace anulo
