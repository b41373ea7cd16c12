// What the program installs before its start-up window loads, shared by the
// executable and by the tests that drive it as a whole.
#pragma once

namespace anulo {

// The commands of every code of the program's menu and toolbar (1..10), each
// registered by the subsystem that owns it.
void RegistraComandiProgramma();

} // namespace anulo
