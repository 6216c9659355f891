#pragma once
// The service locator: one slot per service interface type, static per type, so every part of the
// program that names the type sees the same service. Slots hold their service until a later
// registration of the same type replaces it, or until the engine the services run on shuts down
// (they drive its modules, so they cannot outlive it).

#include <memory>
#include <vector>

namespace Core {

class ServiceContext {
public:
    // The locator, created on first use.
    static ServiceContext& Instance();

    template <class T>
    struct Implementation {
        static inline std::shared_ptr<T> Service;
    };

    // Stores `serivce` in the slot of T; an earlier service of T is replaced (and released when
    // nothing else holds it).
    template <class T>
    void RegisterSingle(std::shared_ptr<T> serivce) {
        static const bool tracked = (clearers().push_back([] { Implementation<T>::Service.reset(); }), true);
        (void)tracked;
        Implementation<T>::Service = std::move(serivce);
    }

    // The service in the slot of T, or null.
    template <class T>
    T* Single() const {
        return Implementation<T>::Service.get();
    }

    // Empties every slot that has held a service (the engine's shutdown).
    static void Clear();
    // True while Clear runs: a service released then calls nobody back, the game is going.
    static bool Clearing() { return clearing_; }

private:
    ServiceContext() = default;
    static std::vector<void (*)()>& clearers();
    static std::unique_ptr<ServiceContext> _instance;
    static inline bool clearing_ = false;
};

} // namespace Core
