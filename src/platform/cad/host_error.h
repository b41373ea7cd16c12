// The one error type of the built-in CAD host: every failing host call throws it,
// and so does any call on an entity that has been erased.
#pragma once

#include <stdexcept>
#include <string>

namespace cad {

class ErroreHost : public std::runtime_error {
public:
    enum class Kind {
        Failed,        // generic refusal (bad argument, unknown name, ...)
        Erased,        // the object was erased or deleted
        Cancelled,     // the user cancelled a prompt
        NotFound,      // a named item does not exist
        LockedLayer,   // the entity lies on a locked layer
        InvalidInput,  // geometry or values the host cannot accept
    };

    explicit ErroreHost(const std::string& what, Kind kind = Kind::Failed)
        : std::runtime_error(what), kind_(kind) {}

    Kind kind() const { return kind_; }

private:
    Kind kind_;
};

} // namespace cad
