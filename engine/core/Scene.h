#pragma once
// Scenes: named builders; loading one replaces the current scene except objects kept across loads.
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace qv {

class GameObject;

class Scene {
public:
    explicit Scene(std::string name) : _name(std::move(name)) {}
    const std::string& Name() const { return _name; }
    bool IsPersistent() const { return _name == kPersistentName; }
    static constexpr const char* kPersistentName = "DontDestroyOnLoad";

private:
    std::string _name;
};

/// Result of a background load: done once the new scene has replaced the old one.
struct AsyncLoad {
    bool isDone = false;
    std::string sceneName;
    long requestFrame = 0;
};

using SceneBuilder = std::function<void()>;

class SceneManager {
public:
    /// Registers how a scene is built (the builder creates its root objects in the active scene).
    void Register(const std::string& name, SceneBuilder builder);
    bool Has(const std::string& name) const { return _builders.count(name) > 0; }
    /// Replaces the current scene now (used for the first scene).
    void LoadScene(const std::string& name);
    /// Starts a background load: the new scene replaces the current one at the end of the next frame,
    /// so a load is never done in the frame it was asked for. A later request replaces an earlier one.
    std::shared_ptr<AsyncLoad> LoadSceneAsync(const std::string& name);
    Scene* ActiveScene() const { return _active.get(); }
    Scene* PersistentScene() const { return _persistent.get(); }

private:
    friend class Engine;
    void ActivatePending(long frame);
    void Replace(const std::string& name);
    std::map<std::string, SceneBuilder> _builders;
    std::unique_ptr<Scene> _active = std::make_unique<Scene>("Untitled");
    std::unique_ptr<Scene> _persistent = std::make_unique<Scene>(Scene::kPersistentName);
    std::unique_ptr<Scene> _dying;  // the replaced scene, kept until its objects are gone
    std::shared_ptr<AsyncLoad> _pending;
};

}  // namespace qv
