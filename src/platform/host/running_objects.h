// The running applications of this process by automation identifier
// ("AutoCAD.Application.19.1"): what attaching to a running host reads. The
// identifiers are compared without regard to letter case.
#pragma once

#include "platform/cad/application.h"

#include <string>

namespace host {

// Registering an identifier again replaces the application it named.
void registerActiveObject(const std::string& id, const cad::Application& app);
void revokeActiveObject(const std::string& id);
// The application registered under id; throws ErroreHost (NotFound) when none is.
cad::Application getActiveObject(const std::string& id);

} // namespace host
