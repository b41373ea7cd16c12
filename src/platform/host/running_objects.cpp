/*
 * Keeps one process-wide map of applications, which registering, revoking and lookup all reach
 * through the same normalised key.
 */
#include "platform/host/running_objects.h"

#include "platform/cad/host_error.h"

#include <QString>

#include <map>

namespace host {

namespace {

// Built on the first call, so registering during static initialisation elsewhere still finds a
// constructed map.
std::map<std::string, cad::Application>& table() {
    static std::map<std::string, cad::Application> t;
    return t;
}

// Outer whitespace goes too: " AutoCAD.Application.19.1 " becomes "autocad.application.19.1".
std::string key(const std::string& id) {
    return QString::fromStdString(id).trimmed().toLower().toStdString();
}

} // namespace

void registerActiveObject(const std::string& id, const cad::Application& app) {
    table().insert_or_assign(key(id), app);
}

void revokeActiveObject(const std::string& id) {
    // Revoking an identifier that isn't registered does nothing.
    table().erase(key(id));
}

cad::Application getActiveObject(const std::string& id) {
    const auto it = table().find(key(id));
    if (it == table().end())
        throw cad::ErroreHost("nessuna applicazione in esecuzione con identificatore \"" + id +
                                  "\"",
                              cad::ErroreHost::Kind::NotFound);
    return it->second;
}

} // namespace host
