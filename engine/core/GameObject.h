#pragma once
// A named node of the scene: a Transform plus components, with tag, layer and active state.
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace qv {

class Scene;

namespace detail {
/// dynamic_cast<T*>(c), remembered per dynamic type: the answer for two given types never changes, and the
/// cast itself walks the class tree comparing type names, which is slow when asked for every component of
/// every pooled object many times a frame. Per thread, so no lock is needed.
template <class T>
T* CastComponent(Component* c) {
    struct Known {
        const std::type_info* type;
        bool is;
        std::ptrdiff_t offset;  // from the Component to the T inside the same object
    };
    thread_local std::vector<Known> known;
    const std::type_info* type = &typeid(*c);
    char* at = reinterpret_cast<char*>(c);
    for (const Known& k : known)
        if (k.type == type) return k.is ? reinterpret_cast<T*>(at + k.offset) : nullptr;
    T* t = dynamic_cast<T*>(c);
    known.push_back({type, t != nullptr, t ? reinterpret_cast<char*>(t) - at : 0});
    return t;
}
}  // namespace detail

/// Owned by the engine (through its scene); create with GameObject::Create or Instantiate,
/// remove with Destroy. Never delete directly.
class GameObject : public Object {
public:
    /// Creates an object in the active scene (or under parent, in the parent's scene).
    static GameObject* Create(std::string name, Transform* parent = nullptr);
    ~GameObject() override;

    Transform* GetTransform() const { return _transform; }

    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return _tag == tag; }
    /// Physics layer index 0..31.
    int Layer() const { return _layer; }
    void SetLayer(int layer);

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);

    Scene* GetScene() const { return _scene; }

    /// The Roles() of every component ever attached, or-ed: a bit that is clear means no such component.
    uint8_t Roles() const { return _roles; }

    /// Adds a component of type T built from args; Awake/OnEnable run now unless a template is being built.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        if constexpr (std::is_base_of_v<Behaviour, T>)
            static_cast<Behaviour*>(raw)->_hooks = Behaviour::HooksOf<T>();
        Attach(std::move(c));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : _components)
            if (!c->IsDestroying())
                if (auto* t = detail::CastComponent<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (auto& c : _components)
            if (!c->IsDestroying())
                if (auto* t = detail::CastComponent<T>(c.get())) out.push_back(t);
    }
    /// Depth-first, this object first; inactive objects only with includeInactive.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* ch : _transform->Children())
            if (T* t = ch->GetGameObject()->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy) return;
        GetComponents<T>(out);
        for (Transform* ch : _transform->Children())
            ch->GetGameObject()->GetComponentsInChildren<T>(out, includeInactive);
    }
    template <class T>
    T* GetComponentInParent() const {
        for (Transform* t = _transform; t; t = t->Parent())
            if (T* c = t->GetGameObject()->GetComponent<T>()) return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

private:
    friend class Engine;
    friend class Transform;
    GameObject(std::string name, Scene* scene);
    void Attach(std::unique_ptr<Component> c);
    void UpdateActiveInHierarchy(bool parentActive);
    void SetSceneRecursive(Scene* scene);

    Transform* _transform = nullptr;
    std::vector<std::unique_ptr<Component>> _components;
    std::string _tag = "Untagged";
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    Scene* _scene = nullptr;
    size_t _slot = 0;  // index in the engine's object list
    uint8_t _roles = 0;
};

template <class T>
T* Component::GetComponent() const {
    return _gameObject ? _gameObject->GetComponent<T>() : nullptr;
}

/// Asks for an object or component to be removed at the end of the frame.
void Destroy(Object* object);
inline void Destroy(GameObject* object) { Destroy(static_cast<Object*>(object)); }
/// Keeps a root object (and its children) alive across scene loads.
void DontDestroyOnLoad(GameObject* object);

}  // namespace qv
