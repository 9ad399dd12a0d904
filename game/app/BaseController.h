#pragma once
// The common base of the game's controllers, panels, dialogs and many play objects: a cached way to the
// app controller, creation of objects from resource paths, and small UI helpers.
#include "engine/core/Engine.h"

#include <string>

namespace qv {

class GameController;
class Image;
class Text;
struct Sprite;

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

    /// Creates a UI object under parent with an image of sprite at its native size and local scale 1.
    static Image* CreateImage(const Sprite* sprite, Transform* parent);
    /// As above with the sprite at a resource path (the placeholder when there is none).
    static Image* CreateImage(const std::string& resource, Transform* parent);

    /// Counts the number shown in text to `to` over 0.5 s (linear), starting from the integer the text
    /// shows now (0 when it shows none).
    static void TweenNumber(int to, Text* text);
    /// Counts from `from` to `to` over 0.5 s.
    static void TweenNumber(int from, int to, Text* text);
    /// Counts from `from` to `to` over time seconds. The count dies with the text.
    static void TweenNumber(int from, int to, Text* text, float time);

    void Start() override;
};

}  // namespace qv
