// One installed implementation per platform service (message boxes, shell
// opener, file dialogs, clock): the real one unless a test installed another,
// and a scope that installs one and puts the previous one back.
#pragma once

#include <memory>
#include <utility>

namespace os {

template <class Service> std::shared_ptr<Service>& installedService() {
    static std::shared_ptr<Service> current;
    return current;
}

// The service in use; the first call without one installed makes a Real.
template <class Service, class Real> Service& currentService() {
    auto& current = installedService<Service>();
    if (!current) current = std::make_shared<Real>();
    return *current;
}

// Installs s (null: back to the real one on next use) and returns the one it replaces.
template <class Service> std::shared_ptr<Service> installService(std::shared_ptr<Service> s) {
    auto previous = std::move(installedService<Service>());
    installedService<Service>() = std::move(s);
    return previous;
}

template <class Service> class ScopedService {
public:
    explicit ScopedService(std::shared_ptr<Service> s) : previous_(installService(std::move(s))) {}
    ~ScopedService() { installService(std::move(previous_)); }
    ScopedService(const ScopedService&) = delete;
    ScopedService& operator=(const ScopedService&) = delete;

private:
    std::shared_ptr<Service> previous_;
};

} // namespace os
