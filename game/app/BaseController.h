#pragma once
// The common base of the game's controllers, panels, dialogs and many play objects: a cached way to the
// app controller, creation of objects from resource paths, and small UI helpers.
#include "engine/core/Engine.h"

#include <string>

namespace qv {

class GameController;

class BaseController : public Behaviour {
public:
    /// The parent the object had just before its first frame (null for a root, or when a derived class
    /// replaces Start without calling this one).
    Ref<Transform> CurrentParrent;

    /// The app controller; looked up by type on the first call and again once the cached one is destroyed.
    /// Null while no app controller exists.
    static qv::GameController* GameController();

    /// Re-attaches the object to CurrentParrent (if set), keeping its world position.
    void ResetParrent();

    /// Creates one instance of the template at a resource path in the current scene; null when no
    /// template is registered there.
    static GameObject* InstantiatePrefab(const std::string& resources);
    /// As InstantiatePrefab, returning component T of the new instance (null when absent).
    template <class T>
    static T* InstantiatePrefab(const std::string& resources) {
        GameObject* go = InstantiatePrefab(resources);
        return go ? go->GetComponent<T>() : nullptr;
    }

    void Start() override;
};

}  // namespace qv
