/*
 * Builds scene objects and passes each change of their state on to the current engine, which keeps
 * the object lists, hooks and routines. Objects own their components, while creation, routines and
 * destruction are forwarded to the engine. Activation combines an object's own flag with its
 * parent's result and travels down the tree, telling the engine only where the combined state
 * flips. An Engine must therefore exist before most of these calls.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Engine.h"

namespace qv {

GameObject* GameObject::Create(std::string name, Transform* parent) {
    return Engine::Current().NewGameObject(std::move(name), parent);
}

GameObject::GameObject(std::string name, Scene* scene) : _scene(scene) {
    _name = std::move(name);
    _kind = Kind::GameObject;
    auto t = std::unique_ptr<Transform>(new Transform());
    t->_gameObject = this;
    // The transform is its own transform; it is set up here because it bypasses Attach and
    // RegisterComponent.
    t->Component::_transform = t.get();
    t->_kind = Kind::Transform;
    _transform = t.get();
    // Room for the transform and the few components most objects have (a blood drop has two), so adding
    // them does not grow the list twice.
    _components.reserve(4);
    _components.push_back(std::move(t));
}

GameObject::~GameObject() = default;

void GameObject::SetLayer(int layer) {
    // Out-of-range layers fall back to 0 rather than the nearest bound: 40 becomes 0, not 31.
    layer = (layer < 0 || layer > 31) ? 0 : layer;
    if (layer == _layer) return;
    _layer = layer;
    for (auto& c : _components) c->OnLayerChanged();
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    c->_gameObject = this;
    c->_transform = _transform;
    Component* raw = c.get();
    _roles |= raw->Roles();
    if ((raw->Roles() & Component::ROLE_RECT) && !_transform->_rectComponent)
        _transform->_rectComponent = raw;
    _transform->NoteSubtreeChange();  // a new component may be a rectangle the next layout must place
    _components.push_back(std::move(c));
    // Registration comes last so that hooks it runs can already find the component through
    // GetComponent.
    Engine::Current().RegisterComponent(raw);
}

void GameObject::SetActive(bool active) {
    if (active == _activeSelf) return;
    _activeSelf = active;
    Transform* p = _transform->Parent();
    // Under an inactive parent only the object's own flag changes, and the update stops at once.
    UpdateActiveInHierarchy(p ? p->GetGameObject()->ActiveInHierarchy() : true);
}

void GameObject::UpdateActiveInHierarchy(bool parentActive) {
    bool now = parentActive && _activeSelf;
    if (now == _activeInHierarchy) return;
    _activeInHierarchy = now;
    Engine::Current().OnActiveChanged(this, now);
    // Hooks may reparent children; walk a snapshot.
    std::vector<Transform*> children = _transform->Children();
    // Reads the field again, not now, because a hook may have switched this object meanwhile.
    for (Transform* c : children) c->GetGameObject()->UpdateActiveInHierarchy(_activeInHierarchy);
}

void GameObject::SetSceneRecursive(Scene* scene) {
    _scene = scene;
    for (Transform* c : _transform->Children()) c->GetGameObject()->SetSceneRecursive(scene);
}

void Component::SetEnabled(bool enabled) {
    if (enabled == _enabled) return;
    _enabled = enabled;
    Engine::Current().OnComponentEnabledChanged(this);
}

bool Component::IsActiveAndEnabled() const {
    return _enabled && _gameObject && _gameObject->ActiveInHierarchy() && !IsDestroying();
}

uint64_t Behaviour::StartRoutine(Routine routine) {
    return Engine::Current().StartRoutine(this, std::move(routine));
}
void Behaviour::StopRoutine(uint64_t id) { Engine::Current().StopRoutine(this, id); }
void Behaviour::StopAllRoutines() { Engine::Current().StopAllRoutines(this); }

void Destroy(Object* object) {
    if (object) Engine::Current().QueueDestroy(object);
}

void DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    // Passing a child keeps its whole tree, since the root is what moves.
    Transform* root = object->GetTransform()->Root();
    Engine::Current().MoveToScene(root->GetGameObject(), Engine::Current().Scenes().PersistentScene());
}

}  // namespace qv
