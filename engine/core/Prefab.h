#pragma once
// Templates: named builder functions registered under resource paths ("Prefabs/Components/Ball").
#include <functional>
#include <memory>
#include <string>

namespace qv {

class GameObject;
class Transform;

/// A template. Its identity is its address (the object pool is keyed by it).
struct Prefab {
    std::string path;
    /// Name given to each copy's root object.
    std::string name;
    /// Fills a fresh root object with components and children. Keeps no state between calls.
    std::function<void(GameObject&)> build;
};

/// Builds a fresh copy of a template under parent (local placement as the builder set it).
/// Awake runs for the whole copy after it is built. Returns null for a null template.
GameObject* Instantiate(const Prefab* prefab, Transform* parent = nullptr);

}  // namespace qv
