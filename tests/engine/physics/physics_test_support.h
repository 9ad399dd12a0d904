#pragma once
// Shared by the physics tests: an engine stepped one fixed step per frame, object makers, and a behaviour
// that writes down every contact callback it gets.
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody2D.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace qv::test {

/// One line per callback: "<kind> <receiver> <other>", e.g. "enter ball bullet".
using CallLog = std::vector<std::string>;

/// Records contact callbacks; `onEnter`/`onCollision` let a test act inside the callback.
class Recorder : public Behaviour {
public:
    explicit Recorder(CallLog* log) : _log(log) {}
    std::function<void(Collider2D*)> onEnter;
    std::function<void(const Collision2D&)> onCollision;
    Collision2D lastCollision;

    void OnTriggerEnter2D(Collider2D* other) override {
        Write("enter", other);
        if (onEnter) onEnter(other);
    }
    void OnTriggerStay2D(Collider2D* other) override { Write("stay", other); }
    void OnTriggerExit2D(Collider2D* other) override { Write("exit", other); }
    void OnCollisionEnter2D(const Collision2D& c) override {
        lastCollision = c;
        Write("collide", c.Collider);
        if (onCollision) onCollision(c);
    }

private:
    void Write(const char* kind, Collider2D* other) {
        _log->push_back(std::string(kind) + " " + GetGameObject()->Name() + " " +
                        other->GetGameObject()->Name());
    }
    CallLog* _log;
};

/// An engine whose frames are exactly one fixed step (0.02 s) long.
class PhysicsTest : public ::testing::Test {
protected:
    static constexpr float DT = 0.02f;
    Engine engine;
    CallLog log;

    void Step(int steps = 1) {
        for (int i = 0; i < steps; ++i) engine.Frame(DT);
    }
    PhysicsSystem& Physics() { return PhysicsSystem::Get(); }

    /// A dynamic circle body without gravity.
    GameObject* Ball(const std::string& name, Vec2 at, float radius = 0.5f, bool trigger = false) {
        GameObject* go = GameObject::Create(name);
        go->GetTransform()->SetPosition(at);
        auto* rb = go->AddComponent<Rigidbody2D>();
        rb->SetGravityScale(0);
        auto* c = go->AddComponent<CircleCollider2D>();
        c->SetRadius(radius);
        c->SetIsTrigger(trigger);
        return go;
    }
    /// A static box (no rigidbody).
    GameObject* Wall(const std::string& name, Vec2 at, Vec2 size, bool trigger = false) {
        GameObject* go = GameObject::Create(name);
        go->GetTransform()->SetPosition(at);
        auto* c = go->AddComponent<BoxCollider2D>();
        c->SetSize(size);
        c->SetIsTrigger(trigger);
        return go;
    }
    Recorder* Listen(GameObject* go) { return go->AddComponent<Recorder>(&log); }
    static Rigidbody2D* Body(GameObject* go) { return go->GetComponent<Rigidbody2D>(); }
    static Collider2D* Shape(GameObject* go) { return go->GetComponent<Collider2D>(); }

    /// The log lines that start with a kind ("enter", "stay", …), in order.
    std::vector<std::string> Lines(const std::string& kind) const {
        std::vector<std::string> out;
        for (auto& l : log)
            if (l.rfind(kind + " ", 0) == 0) out.push_back(l);
        return out;
    }
    int Count(const std::string& line) const {
        int n = 0;
        for (auto& l : log) n += l == line;
        return n;
    }
};

}  // namespace qv::test
