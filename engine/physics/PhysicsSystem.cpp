#include "engine/physics/PhysicsSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Prefetch.h"
#include "engine/core/StateHasher.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

namespace qv {
namespace {

// Box2D asserts on shapes without area; a zero scale (a grow-in tween) must still give a valid fixture.
constexpr float MIN_EXTENT = 0.0005f;
// An "endless" ray is cast this far.
constexpr float MAX_RAY_DISTANCE = 100000.f;

Collider2D* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }

b2BodyType ToB2(RigidbodyType2D t) {
    switch (t) {
        case RigidbodyType2D::Kinematic:
            return b2_kinematicBody;
        case RigidbodyType2D::Static:
            return b2_staticBody;
        case RigidbodyType2D::Dynamic:
            break;
    }
    return b2_dynamicBody;
}

bool Live(const Collider2D* c) {
    return c && !c->IsDestroying() && c->Enabled() && c->GetGameObject()->ActiveInHierarchy();
}

// Parent chain signature: changes when the object or an ancestor is reparented.
uintptr_t ChainOf(const Transform* t) {
    uintptr_t sig = 0;
    for (const Transform* p = t->Parent(); p; p = p->Parent())
        sig = sig * 1000003u + reinterpret_cast<uintptr_t>(p);
    return sig;
}

}  // namespace

// ---------------------------------------------------------------- Box2D callbacks: record only

struct PhysicsSystem::Listener : b2ContactListener {
    PhysicsSystem* sys = nullptr;

    void BeginContact(b2Contact* contact) override {
        Collider2D* a = ColliderOf(contact->GetFixtureA());
        Collider2D* b = ColliderOf(contact->GetFixtureB());
        if (!a || !b) return;
        bool swapped = a->_serial > b->_serial;
        if (swapped) std::swap(a, b);
        Event e;
        e.begin = true;
        e.key = Key(a->_serial, b->_serial);
        e.a = a;
        e.b = b;
        e.contact = contact;
        if (!contact->GetFixtureA()->IsSensor() && !contact->GetFixtureB()->IsSensor())
            sys->ComputeContactInfo(contact, swapped, e.info);
        sys->_events.push_back(e);
    }
    void EndContact(b2Contact* contact) override {
        Collider2D* a = ColliderOf(contact->GetFixtureA());
        Collider2D* b = ColliderOf(contact->GetFixtureB());
        if (!a || !b) return;
        Event e;
        e.key = a->_serial < b->_serial ? Key(a->_serial, b->_serial) : Key(b->_serial, a->_serial);
        sys->_events.push_back(e);
    }
};

// Layers can number 32 but Box2D's category bits are 16 wide, so the collision matrix is applied here.
struct PhysicsSystem::Filter : b2ContactFilter {
    PhysicsSystem* sys = nullptr;
    bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
        const Collider2D* a = ColliderOf(fa);
        const Collider2D* b = ColliderOf(fb);
        return a && b && sys->LayersCollide(a->_layer, b->_layer);
    }
};

// Walked by the broad-phase itself rather than through b2World::RayCast, which tests each shape before its
// callback may ignore it: a beam passing up through the stream of bullets would pay a polygon test (and the
// bullet's body and shape lines) for each one. An ignored fixture never moves the clip, so the answer is the
// same.
struct PhysicsSystem::RayCallback {
    const b2BroadPhase* broadPhase = nullptr;
    uint32_t mask = 0;
    Collider2D* best = nullptr;
    b2Vec2 point{0, 0}, normal{0, 0};
    float fraction = 1;
    /// Called for each proxy the ray's box reaches; returns the new clip, or -1 to go on unclipped.
    float RayCastCallback(const b2RayCastInput& input, int32 proxyId) {
        auto* proxy = static_cast<b2FixtureProxy*>(broadPhase->GetUserData(proxyId));
        b2Fixture* f = proxy->fixture;
        Collider2D* c = ColliderOf(f);
        if (!c || f->IsSensor() || !((mask >> c->_layer) & 1u)) return -1;  // not ours: no shape test
        b2RayCastOutput out;
        if (!f->RayCast(&out, input, proxy->childIndex)) return input.maxFraction;
        const float fr = out.fraction;
        if (best && fr == fraction && c->_serial > best->_serial) return fraction;  // tie: lower serial wins
        best = c;
        point = (1.0f - fr) * input.p1 + fr * input.p2;
        normal = out.normal;
        fraction = fr;
        return fr;
    }
};

// ---------------------------------------------------------------- life

PhysicsSystem::PhysicsSystem()
    : _world(std::make_unique<b2World>(b2Vec2(0, -9.81f))),
      _listener(std::make_unique<Listener>()),
      _filter(std::make_unique<Filter>()) {
    _listener->sys = this;
    _filter->sys = this;
    _world->SetContactListener(_listener.get());
    _world->SetContactFilter(_filter.get());
    _collides.fill(0xFFFFFFFFu);
    _layerNames[0] = "Default";
    _layerNames[Physics2D::IGNORE_RAYCAST_LAYER] = "Ignore Raycast";
    _layerNames[5] = "UI";
}

PhysicsSystem::~PhysicsSystem() {
    // Components that outlive the system (not normally: the engine removes objects first) forget it.
    for (Rigidbody2D* rb : _bodies) {
        if (!rb) continue;
        rb->_system = nullptr;
        rb->_body = nullptr;
        rb->_colliders.clear();
    }
    for (Collider2D* c : _colliders) {
        if (!c) continue;
        c->_system = nullptr;
        c->_fixture = nullptr;
        c->_staticBody = nullptr;
        c->_attached = nullptr;
    }
    _world.reset();
}

PhysicsSystem& PhysicsSystem::Get() {
    Engine& e = Engine::Current();
    if (auto* s = e.GetSystem<PhysicsSystem>()) return *s;
    return *e.AddSystem(std::make_unique<PhysicsSystem>());
}

PhysicsSystem* PhysicsSystem::Find() {
    Engine* e = Engine::CurrentOrNull();
    return e ? e->GetSystem<PhysicsSystem>() : nullptr;
}

size_t PhysicsSystem::BodyCount() const { return static_cast<size_t>(_world->GetBodyCount()); }

// ---------------------------------------------------------------- registration

void PhysicsSystem::Register(Rigidbody2D* rb) {
    if (rb->_system) return;
    rb->_system = this;
    rb->_serial = _nextSerial++;
    _bodies.push_back(rb);
    ++_rigidbodyCount;
    Enlist(rb);
}

void PhysicsSystem::Unregister(Rigidbody2D* rb) {
    if (rb->_system != this) return;
    for (Collider2D* c : rb->_colliders) {  // their fixtures go with the body
        c->_fixture = nullptr;
        c->_attached = nullptr;
        c->_parked = false;
        c->_attachDirty = true;
    }
    rb->_colliders.clear();
    rb->_colliderLayersKnown = false;
    if (rb->_body) DestroyBodySafely(rb->_body);
    rb->_body = nullptr;
    auto it = std::find(_bodies.begin(), _bodies.end(), rb);
    if (it != _bodies.end()) *it = nullptr;
    if (rb->_listed) *std::find(_listedBodies.begin(), _listedBodies.end(), rb) = nullptr;
    rb->_listed = false;
    InvalidateQueryLists();
    _mayDrop = true;
    _holes = true;
    --_rigidbodyCount;
    rb->_system = nullptr;
}

void PhysicsSystem::Register(Collider2D* c) {
    if (c->_system) return;
    c->_system = this;
    c->_serial = _nextSerial++;
    _colliders.push_back(c);
    ++_colliderCount;
    Enlist(c);
}

void PhysicsSystem::Unregister(Collider2D* c) {
    if (c->_system != this) return;
    DestroyFixture(c);
    auto it = std::find(_colliders.begin(), _colliders.end(), c);
    if (it != _colliders.end()) *it = nullptr;
    if (c->_listed) *std::find(_listedColliders.begin(), _listedColliders.end(), c) = nullptr;
    c->_listed = false;
    InvalidateQueryLists();
    _mayDrop = true;
    _holes = true;
    --_colliderCount;
    c->_system = nullptr;
}

void PhysicsSystem::OnObjectRemoved(GameObject* go) {
    // Components normally leave in OnDestroy; this catches any that did not. Most objects that go (blood
    // drops, effects) never had a rigidbody or a collider, which their role bits tell without a cast.
    if (!(go->Roles() & Component::ROLE_PHYSICS)) return;
    for (auto& comp : go->Components()) {
        if (!(comp->Roles() & Component::ROLE_PHYSICS)) continue;
        if (auto* rb = detail::CastComponent<Rigidbody2D>(comp.get()))
            Unregister(rb);
        else if (auto* c = detail::CastComponent<Collider2D>(comp.get()))
            Unregister(c);
    }
}

void PhysicsSystem::Enlist(Rigidbody2D* rb) {
    _mayDrop = true;  // it may be inactive: the next sync looks for settled entries
    if (rb->_listed) return;
    rb->_listed = true;
    InvalidateQueryLists();
    if (!_listedBodies.empty() && (!_listedBodies.back() || _listedBodies.back()->_serial > rb->_serial))
        _listedBodiesUnsorted = true;
    _listedBodies.push_back(rb);
}

void PhysicsSystem::Enlist(Collider2D* c) {
    _mayDrop = true;
    if (c->_listed) return;
    c->_listed = true;
    InvalidateQueryLists();
    if (!_listedColliders.empty() &&
        (!_listedColliders.back() || _listedColliders.back()->_serial > c->_serial))
        _listedCollidersUnsorted = true;
    _listedColliders.push_back(c);
}

namespace {
// A pass over the listed bodies or colliders visits each one and its transform, scattered over the heap:
// ask for those a few places ahead (the transforms of the nearer ones, whose components have arrived).
template <class T>
void PrefetchListed(const std::vector<T*>& list, size_t i) {
    // From the component's own transform pointer (its last words) to the end of the fields a pass reads.
    if (i + 4 < list.size()) PrefetchBytes<sizeof(Component) - 16, sizeof(Component) + 96>(list[i + 4]);
    if (i + 2 < list.size())
        if (const T* x = list[i + 2]) PrefetchBytes<sizeof(Component), sizeof(Transform)>(x->GetTransform());
}

// The lists are sorted but for the few entries appended since the last sync: an insertion sort is linear.
template <class T>
void InsertionSortBySerial(std::vector<T*>& v) {
    auto serial = [](const T* x) { return x ? x->Serial() : 0u; };  // holes first; DropSettled removes them
    for (size_t i = 1; i < v.size(); ++i) {
        T* x = v[i];
        uint32_t key = serial(x);
        size_t j = i;
        for (; j > 0 && serial(v[j - 1]) > key; --j) v[j] = v[j - 1];
        v[j] = x;
    }
}
}  // namespace

void PhysicsSystem::SortListed() {
    if (_listedBodiesUnsorted) InsertionSortBySerial(_listedBodies);
    if (_listedCollidersUnsorted) InsertionSortBySerial(_listedColliders);
    _listedBodiesUnsorted = _listedCollidersUnsorted = false;
}

void PhysicsSystem::DropSettled() {
    if (!_mayDrop) return;
    bool waiting = false;  // an inactive entry kept for a change still to apply: look again next time
    // An inactive body stays while its type, mass or pending forces and moves have yet to reach its Box2D
    // body; one without a Box2D body keeps them on the component until it is enabled (and listed) again.
    auto settledBody = [&waiting](Rigidbody2D* rb) {
        if (!rb) return true;
        bool settled = !rb->_active && (!rb->_body || (rb->_dirty == 0 && rb->_pendingForce == Vec2{} &&
                                                       rb->_pendingImpulse == Vec2{} &&
                                                       !rb->_hasMovePosition && !rb->_hasMoveRotation));
        if (settled) rb->_listed = false;
        waiting |= !settled && !rb->_active;
        return settled;
    };
    auto settledCollider = [&waiting](Collider2D* c) {
        if (!c) return true;
        bool parked = c->_parked;
        bool settled = !c->_active && (parked || (!c->_fixture && !c->_staticBody));
        if (settled) c->_listed = false;
        waiting |= !settled && !c->_active;
        return settled;
    };
    const size_t before = _listedBodies.size() + _listedColliders.size();
    _listedBodies.erase(std::remove_if(_listedBodies.begin(), _listedBodies.end(), settledBody),
                        _listedBodies.end());
    _listedColliders.erase(std::remove_if(_listedColliders.begin(), _listedColliders.end(), settledCollider),
                           _listedColliders.end());
    if (_listedBodies.size() + _listedColliders.size() != before) InvalidateQueryLists();
    _mayDrop = waiting;
}

void PhysicsSystem::MarkAttachDirty(GameObject* root) {
    std::vector<Collider2D*> found;
    root->GetComponentsInChildren<Collider2D>(found, true);
    for (Collider2D* c : found) c->_attachDirty = true;
}

// A body or fixture cannot go while Box2D iterates or while callbacks hold pairs: park it, unhooked.
void PhysicsSystem::DestroyBodySafely(b2Body* body) {
    if (!_dispatching && !_world->IsLocked()) {
        _world->DestroyBody(body);
        return;
    }
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) f->GetUserData().pointer = 0;
    _graveyard.push_back(body);
}

void PhysicsSystem::DestroyFixture(Collider2D* c) {
    if (c->_fixture) {
        b2Body* body = c->_fixture->GetBody();
        if (!_dispatching && !_world->IsLocked()) {
            body->DestroyFixture(c->_fixture);
        } else {
            c->_fixture->GetUserData().pointer = 0;
            _fixtureGraveyard.push_back(c->_fixture);
        }
        c->_fixture = nullptr;
    }
    if (c->_attached) {
        if (c->_parked) c->_attached->_parked = nullptr;
        c->_parked = false;
        auto& list = c->_attached->_colliders;
        list.erase(std::remove(list.begin(), list.end(), c), list.end());
        ColliderLayersChanged(c->_attached);
        c->_attached->_dirty |= Rigidbody2D::DIRTY_MASS;
        Enlist(c->_attached);
        c->_attached = nullptr;
    }
    if (c->_staticBody) {
        DestroyBodySafely(c->_staticBody);
        c->_staticBody = nullptr;
    }
    c->_attachDirty = true;
}

void PhysicsSystem::FlushGraveyard() {
    // Fixtures first: their bodies may be parked too and still own them.
    for (b2Fixture* f : _fixtureGraveyard) f->GetBody()->DestroyFixture(f);
    _fixtureGraveyard.clear();
    for (b2Body* b : _graveyard) _world->DestroyBody(b);
    _graveyard.clear();
}

void PhysicsSystem::Compact() {
    if (!_holes) return;
    _holes = false;
    _bodies.erase(std::remove(_bodies.begin(), _bodies.end(), nullptr), _bodies.end());
    _colliders.erase(std::remove(_colliders.begin(), _colliders.end(), nullptr), _colliders.end());
}

// ---------------------------------------------------------------- sync: components → Box2D

namespace {
constexpr uint32_t ALL_LAYERS = ~0u;

uint32_t LayerBit(int layer) { return 1u << (layer & 31); }
}  // namespace

void PhysicsSystem::Sync() { SyncLayers(ALL_LAYERS); }

uint32_t PhysicsSystem::ColliderLayers(const Collider2D* c) {
    return LayerBit(c->_layer) | LayerBit(c->_objectLayer);
}

uint32_t PhysicsSystem::ColliderLayers(Rigidbody2D* rb) {
    if (!rb->_colliderLayersKnown) {
        uint32_t bits = 0;
        for (const Collider2D* c : rb->_colliders) bits |= ColliderLayers(c);
        rb->_colliderLayers = bits;
        rb->_colliderLayersKnown = true;
    }
    return rb->_colliderLayers;
}

bool PhysicsSystem::QueryWants(Rigidbody2D* rb, uint32_t mask) {
    return !rb->_body || (ColliderLayers(rb) & mask);
}

bool PhysicsSystem::QueryWants(const Collider2D* c, uint32_t mask) { return (ColliderLayers(c) & mask) != 0; }

void PhysicsSystem::ColliderLayersChanged(Rigidbody2D* rb) {
    rb->_colliderLayersKnown = false;
    InvalidateQueryLists();
}

namespace {
// Visits list[from..] by index, so entries appended by a visit are visited too, as in any pass.
template <class T, class Visit>
void VisitListed(const std::vector<T*>& list, size_t from, Visit&& visit) {
    for (size_t i = from; i < list.size(); ++i) {
        PrefetchListed(list, i);
        if (T* x = list[i]) visit(x);
    }
}

// Visits the kept pick, then whatever the visits append to the whole list; or the whole list.
template <class T, class Visit>
void VisitPick(bool useKept, const std::vector<T*>& kept, const std::vector<T*>& list, Visit&& visit) {
    if (!useKept) return VisitListed(list, 0, visit);
    const size_t listed = list.size();
    VisitListed(kept, 0, visit);
    VisitListed(list, listed, visit);
}
}  // namespace

void PhysicsSystem::SyncLayers(uint32_t mask) {
    if (_syncing || _dispatching || _world->IsLocked()) return;
    _syncing = true;
    FlushGraveyard();
    Compact();
    // A query on some layers needs only their colliders (and the bodies carrying them) in place; the rest
    // waits for the next full sync, which the step makes.
    const bool all = mask == ALL_LAYERS;
    auto syncBody = [&](Rigidbody2D* rb) {
        if (!all && !QueryWants(rb, mask)) return;
        rb->_syncPass = _syncPass;
        SyncBody(rb);
    };
    auto syncCollider = [&](Collider2D* c) {
        if (all || QueryWants(c, mask)) SyncCollider(c);
    };
    ++_syncPass;
    // A beam traces its layers several times a frame, and only a few of the listed components are on them:
    // while nothing has joined, left or changed layers since the last query on these layers, its visit lists
    // hold exactly the components this pass would pick, in the same order. Whatever a visit appends is
    // visited after them, where an index walk over the whole list would reach it.
    const uint64_t version = _queryListsVersion;
    const bool reuse = !all && _query.mask == mask && _query.version == version;
    // Only listed components can have anything to apply; visited in serial order, as a pass over all would.
    SortListed();
    VisitPick(reuse, _query.bodies, _listedBodies, syncBody);
    // Colliders listed while the bodies were visited are sorted in among the rest, so the kept list no longer
    // holds the pick.
    const bool reuseColliders = reuse && _queryListsVersion == version;
    SortListed();
    const uint64_t beforeColliders = _queryListsVersion;
    VisitPick(reuseColliders, _query.colliders, _listedColliders, syncCollider);
    if (!all && _queryListsVersion != beforeColliders) {
        // A collider on these layers joined a body the bodies' pass left alone (one switched back on, say,
        // whose collider had left it): that body is brought up to date too, and what it lists in turn.
        const size_t listed = _listedColliders.size();
        for (size_t i = 0; i < _listedBodies.size(); ++i)
            if (Rigidbody2D* rb = _listedBodies[i]; rb && rb->_syncPass != _syncPass) syncBody(rb);
        VisitListed(_listedColliders, listed, syncCollider);
    }
    // Bodies listed by the colliders' pass (mass to apply) are finished too; the order does not matter here.
    // A partial pass finishes only the bodies it visited: all on its kept list if it reused one and nothing
    // was listed since.
    const bool reuseFinish = reuse && _queryListsVersion == version;
    for (Rigidbody2D* rb : reuseFinish ? _query.bodies : _listedBodies)
        if (rb && (all || rb->_syncPass == _syncPass)) FinishBody(rb);
    if (!all) {
        if (!reuseFinish) KeepQueryLists(mask);
        _syncing = false;
        return;
    }
    DropSettled();
    if (_needFindContacts) {
        // Pairs found now get their begin in the coming step instead of one step later.
        const_cast<b2ContactManager&>(_world->GetContactManager()).FindNewContacts();
        _needFindContacts = false;
    }
    _syncing = false;
}

void PhysicsSystem::KeepQueryLists(uint32_t mask) {
    SortListed();
    _query.mask = mask;
    _query.version = _queryListsVersion;
    _query.bodies.clear();
    _query.colliders.clear();
    for (Rigidbody2D* rb : _listedBodies)
        if (rb && QueryWants(rb, mask)) _query.bodies.push_back(rb);
    for (Collider2D* c : _listedColliders)
        if (c && QueryWants(c, mask)) _query.colliders.push_back(c);
}

void PhysicsSystem::CreateBody(Rigidbody2D* rb) {
    Transform* t = rb->GetTransform();
    Vec2 p = t->Position().XY();
    float a = t->Rotation() * kDeg2Rad;
    b2BodyDef def;
    def.type = ToB2(rb->_type);
    def.position.Set(p.x, p.y);
    def.angle = a;
    def.linearVelocity.Set(rb->_velocity.x, rb->_velocity.y);
    def.angularVelocity = rb->_angularVelocity;
    def.linearDamping = rb->_drag;
    def.angularDamping = rb->_angularDrag;
    def.gravityScale = rb->_gravityScale;
    def.fixedRotation = rb->_freezeRotation;
    def.enabled = rb->_active && rb->_simulated;
    rb->_body = _world->CreateBody(&def);
    rb->_syncedVersion = t->Version();
    rb->_lastPosition = p;
    rb->_lastAngle = a;
    rb->_dirty = Rigidbody2D::DIRTY_MASS;
    MarkAttachDirty(rb->GetGameObject());
    _needFindContacts = true;
}

void PhysicsSystem::SyncBody(Rigidbody2D* rb) {
    if (!rb->_body) {
        if (rb->_active) CreateBody(rb);
        return;
    }
    b2Body* body = rb->_body;
    if (rb->_dirty & Rigidbody2D::DIRTY_TYPE) {
        if (body->GetType() != ToB2(rb->_type)) {
            body->SetType(ToB2(rb->_type));  // ends its contacts now; FindNewContacts re-creates them
            _needFindContacts = true;
        }
        rb->_dirty |= Rigidbody2D::DIRTY_MASS;
    }
    if (rb->_dirty & Rigidbody2D::DIRTY_FIXED_ROTATION) {
        body->SetFixedRotation(rb->_freezeRotation);
        rb->_dirty |= Rigidbody2D::DIRTY_MASS;
    }
    bool enabled = rb->_active && rb->_simulated;
    if (body->IsEnabled() != enabled) {
        if (enabled && rb->_parked) {
            // Enabled at its kept collider's turn, so the proxy is made where a rebuilt fixture's would be.
            Enlist(rb->_parked);
        } else {
            body->SetEnabled(enabled);
            _needFindContacts = true;
        }
    }
    Transform* t = rb->GetTransform();
    if (t->Version() != rb->_syncedVersion) {
        rb->_syncedVersion = t->Version();
        Vec2 p = t->Position().XY();
        float a = t->Rotation() * kDeg2Rad;
        if (p != rb->_lastPosition || a != rb->_lastAngle) {
            body->SetTransform(b2Vec2(p.x, p.y), a);
            body->SetAwake(true);
            rb->_lastPosition = p;
            rb->_lastAngle = a;
            _needFindContacts = true;
        }
    }
}

bool PhysicsSystem::CanPark(const Collider2D* c) const {
    // The one fixture of a disabled body that is not dynamic: keeping it changes nothing Box2D computes (no
    // proxy, no contact, no mass), and the pooled bullets that go and come back every step keep theirs.
    const Rigidbody2D* rb = c->_attached;
    return c->_fixture && rb && rb->_body && !rb->_body->IsEnabled() && !(rb->_active && rb->_simulated) &&
           !rb->_parked && rb->_colliders.size() == 1 && rb->_body->GetType() != b2_dynamicBody;
}

void PhysicsSystem::SyncCollider(Collider2D* c) {
    assert(c->_parked == (c->_attached && c->_attached->_parked == c));
    if (!c->_parked) {
        ApplyCollider(c);
        return;
    }
    Rigidbody2D* parkedOn = c->_attached;
    parkedOn->_parked = nullptr;
    c->_parked = false;
    ApplyCollider(c);
    // Its body waited for this collider (see SyncBody): the proxy is made now.
    b2Body* body = parkedOn->_body;
    if (body && parkedOn->_active && parkedOn->_simulated && !body->IsEnabled() && !parkedOn->_parked) {
        body->SetEnabled(true);
        _needFindContacts = true;
    }
}

void PhysicsSystem::ApplyCollider(Collider2D* c) {
    if (!c->_active) {
        if (CanPark(c)) {
            c->_attached->_parked = c;
            c->_parked = true;
            return;
        }
        if (c->_fixture || c->_staticBody) DestroyFixture(c);
        return;
    }
    Transform* t = c->GetTransform();
    bool moved = t->Version() != c->_geometryVersion;
    if (moved) {
        uintptr_t chain = ChainOf(t);
        if (chain != c->_chain) {
            c->_chain = chain;
            c->_attachDirty = true;
        }
    }
    if (c->_attachDirty) {
        Rigidbody2D* rb = c->GetGameObject()->GetComponentInParent<Rigidbody2D>();
        if (rb && !rb->_body) return;  // its body comes with the rigidbody's first sync
        bool has = rb ? c->_fixture != nullptr : c->_staticBody != nullptr;
        if (rb != c->_attached || !has) {
            DestroyFixture(c);
            c->_attached = rb;
            if (rb) {
                rb->_colliders.push_back(c);
                ColliderLayersChanged(rb);
            } else {
                Vec2 p = t->Position().XY();
                b2BodyDef def;
                def.type = b2_staticBody;
                def.position.Set(p.x, p.y);
                def.angle = t->Rotation() * kDeg2Rad;
                c->_staticBody = _world->CreateBody(&def);
            }
            c->_fixture = nullptr;
            c->_shapeDirty = true;
        }
        c->_attachDirty = false;
    }
    b2Body* body = c->_attached ? c->_attached->_body : c->_staticBody;
    if (!c->_attached && moved) {
        Vec2 p = t->Position().XY();
        float a = t->Rotation() * kDeg2Rad;
        if (body->GetPosition().x != p.x || body->GetPosition().y != p.y || body->GetAngle() != a) {
            body->SetTransform(b2Vec2(p.x, p.y), a);
            _needFindContacts = true;
        }
    }
    int layer = c->_objectLayer;  // kept by the collider: the object itself need not be visited
    if (layer != c->_layer) {
        c->_layer = layer;
        InvalidateQueryLists();  // the collider itself may be picked by other queries now
        if (c->_attached) c->_attached->_colliderLayersKnown = false;
        if (c->_fixture) c->_fixture->Refilter();
        _needFindContacts = true;
    }
    Transform* bodyT = c->_attached ? c->_attached->GetTransform() : t;
    if (moved && !c->_shapeDirty && c->_fixture && t == bodyT && t->LossyScale() == c->_geometryScale) {
        // On the body's own object the shape depends on its scale alone: a move or a turn leaves it.
        c->_geometryVersion = t->Version();
        moved = false;
    }
    if (moved || c->_shapeDirty || !c->_fixture) {
        c->_geometryVersion = t->Version();
        // The shape in the body's frame: the chain of local placements from the collider up to the body,
        // with the body object's own scale (its position and rotation are the body's).
        Affine2 m;
        float angle = 0;
        constexpr float UNKNOWN = std::numeric_limits<float>::quiet_NaN();
        c->_geometryScale = t == bodyT ? t->LossyScale() : Vec3{UNKNOWN, UNKNOWN, UNKNOWN};
        for (Transform* x = t; x && x != bodyT; x = x->Parent()) {
            m = Affine2::TRS(x->LocalPosition().XY(), x->LocalRotation(), x->LocalScale().XY()) * m;
            angle += x->LocalRotation();
        }
        Vec3 bs = bodyT->LossyScale();
        m = Affine2{bs.x, 0, 0, bs.y, 0, 0} * m;
        Collider2D::Geometry g = c->ComputeGeometry(m, angle * kDeg2Rad, t->LossyScale());
        if (!c->_fixture || c->_shapeDirty || !(g == c->_geometry)) {
            c->_geometry = g;
            if (c->_fixture) {
                body->DestroyFixture(c->_fixture);  // ends its contacts; the new fixture finds them again
                c->_fixture = nullptr;
            }
            BuildFixture(c, body);
        }
        c->_shapeDirty = false;
    }
    if (c->_fixture->IsSensor() != c->_isTrigger) {
        // Box2D keeps the contact touching across this without a begin or end; the dispatcher sees the kind
        // change and reports exit and enter itself.
        c->_fixture->SetSensor(c->_isTrigger);
        body->SetAwake(true);
    }
    if (c->_materialDirty) {
        c->_materialDirty = false;
        c->_fixture->SetFriction(c->_material.Friction);
        c->_fixture->SetRestitution(c->_material.Bounciness);
        for (b2ContactEdge* ce = body->GetContactList(); ce; ce = ce->next) {
            b2Contact* k = ce->contact;
            if (k->GetFixtureA() != c->_fixture && k->GetFixtureB() != c->_fixture) continue;
            k->ResetFriction();
            k->ResetRestitution();
        }
    }
}

void PhysicsSystem::BuildFixture(Collider2D* c, b2Body* body) {
    const Collider2D::Geometry& g = c->_geometry;
    b2FixtureDef fd;
    fd.density = 1;  // only the ratio matters: the rigidbody's mass is applied over it
    fd.friction = c->_material.Friction;
    fd.restitution = c->_material.Bounciness;
    fd.isSensor = c->_isTrigger;
    fd.userData.pointer = reinterpret_cast<uintptr_t>(c);
    b2CircleShape circle;
    b2PolygonShape box;
    if (g.circle) {
        circle.m_p.Set(g.center.x, g.center.y);
        circle.m_radius = std::max(g.half.x, MIN_EXTENT);
        fd.shape = &circle;
    } else {
        box.SetAsBox(std::max(g.half.x, MIN_EXTENT), std::max(g.half.y, MIN_EXTENT),
                     b2Vec2(g.center.x, g.center.y), g.angle);
        fd.shape = &box;
    }
    c->_fixture = body->CreateFixture(&fd);
    c->_materialDirty = false;
    if (c->_attached) {
        c->_attached->_dirty |= Rigidbody2D::DIRTY_MASS;
        Enlist(c->_attached);
    }
    _needFindContacts = true;
}

void PhysicsSystem::ApplyMass(Rigidbody2D* rb) {
    b2Body* body = rb->_body;
    if (body->GetType() != b2_dynamicBody) return;
    // The shapes give the centre and the spread of the mass; the rigidbody gives the amount.
    body->ResetMassData();
    b2MassData md;
    body->GetMassData(&md);
    float c2 = b2Dot(md.center, md.center);
    float inertiaAtCentre = md.I - md.mass * c2;
    float ratio = md.mass > 0 ? rb->_mass / md.mass : 0;
    md.I = inertiaAtCentre > 0 ? inertiaAtCentre * ratio + rb->_mass * c2 : 0;
    md.mass = rb->_mass;
    body->SetMassData(&md);
}

void PhysicsSystem::FinishBody(Rigidbody2D* rb) {
    if (!rb->_body) return;
    if (rb->_dirty & Rigidbody2D::DIRTY_MASS) ApplyMass(rb);
    rb->_dirty = 0;
}

void PhysicsSystem::PrepareStep(float dt) {
    SortListed();
    for (Rigidbody2D* rb : _listedBodies) {
        b2Body* body = rb ? rb->_body : nullptr;
        if (!body) continue;
        if (rb->_pendingForce != Vec2{}) {
            body->ApplyForceToCenter(b2Vec2(rb->_pendingForce.x, rb->_pendingForce.y), true);
            rb->_pendingForce = {};
        }
        if (rb->_pendingImpulse != Vec2{}) {
            body->ApplyLinearImpulseToCenter(b2Vec2(rb->_pendingImpulse.x, rb->_pendingImpulse.y), true);
            rb->_pendingImpulse = {};
        }
        if (!rb->_hasMovePosition && !rb->_hasMoveRotation) continue;
        if (body->GetType() == b2_staticBody || !body->IsEnabled() || dt <= 0) {
            rb->_hasMovePosition = rb->_hasMoveRotation = false;
            continue;
        }
        // Velocities that land the body on the target this step; the real ones come back after it.
        b2Vec2 v = body->GetLinearVelocity();
        float w = body->GetAngularVelocity();
        rb->_moveSavedVelocity = {v.x, v.y};
        rb->_moveSavedAngular = w;
        rb->_moving = true;
        bool dynamic = body->GetType() == b2_dynamicBody;
        if (rb->_hasMovePosition) {
            b2Vec2 p = body->GetPosition();
            Vec2 need = (rb->_movePosition - Vec2{p.x, p.y}) / dt;
            if (dynamic) {  // undo what gravity and damping will do to it during the step
                b2Vec2 g = _world->GetGravity();
                need = need * (1 + dt * body->GetLinearDamping()) -
                       Vec2{g.x, g.y} * (body->GetGravityScale() * dt);
            }
            body->SetLinearVelocity(b2Vec2(need.x, need.y));
        }
        if (rb->_hasMoveRotation) {
            float need = (rb->_moveRotation - body->GetAngle()) / dt;
            if (dynamic) need *= 1 + dt * body->GetAngularDamping();
            body->SetAngularVelocity(need);
        }
        body->SetAwake(true);
        rb->_hasMovePosition = rb->_hasMoveRotation = false;
    }
}

// ---------------------------------------------------------------- step

void PhysicsSystem::FixedStep(float dt) {
    Sync();
    PrepareStep(dt);
    _world->Step(dt, VELOCITY_ITERATIONS, POSITION_ITERATIONS);
    WriteBack();
    Dispatch();
    Sync();  // what the callbacks asked for
}

void PhysicsSystem::WriteBack() {
    for (Rigidbody2D* rb : _listedBodies) {
        if (!rb) continue;
        b2Body* body = rb->_body;
        if (!body || body->GetType() == b2_staticBody || !body->IsEnabled()) continue;
        if (rb->_moving) {
            rb->_moving = false;
            body->SetLinearVelocity(b2Vec2(rb->_moveSavedVelocity.x, rb->_moveSavedVelocity.y));
            body->SetAngularVelocity(rb->_moveSavedAngular);
        } else if (!body->IsAwake()) {
            continue;
        }
        b2Vec2 bp = body->GetPosition();
        Vec2 p{bp.x, bp.y};
        float a = body->GetAngle();
        if (p == rb->_lastPosition && a == rb->_lastAngle) continue;
        Transform* t = rb->GetTransform();
        // Colliders whose shapes agreed with the transform still agree after the body moves it.
        uint32_t inSync = 0;
        size_t n = std::min<size_t>(rb->_colliders.size(), 32);
        for (size_t i = 0; i < n; ++i) {
            Collider2D* c = rb->_colliders[i];
            if (c->_geometryVersion == c->GetTransform()->Version()) inSync |= 1u << i;
        }
        if (p != rb->_lastPosition) t->SetPosition({p.x, p.y, t->Position().z});
        if (a != rb->_lastAngle) t->SetRotation(a * kRad2Deg);
        rb->_lastPosition = p;
        rb->_lastAngle = a;
        rb->_syncedVersion = t->Version();
        for (size_t i = 0; i < n; ++i)
            if (inSync & (1u << i))
                rb->_colliders[i]->_geometryVersion = rb->_colliders[i]->GetTransform()->Version();
    }
}

// ---------------------------------------------------------------- contacts → callbacks

void PhysicsSystem::ComputeContactInfo(b2Contact* contact, bool swapped, ContactInfo& out) const {
    b2WorldManifold wm;
    contact->GetWorldManifold(&wm);
    int n = contact->GetManifold()->pointCount;
    out.count = n;
    float sign = swapped ? -1.f : 1.f;  // Box2D's normal points from fixture A to fixture B
    out.normal = {wm.normal.x * sign, wm.normal.y * sign};
    for (int i = 0; i < n && i < 2; ++i) {
        out.points[static_cast<size_t>(i)] = {wm.points[i].x, wm.points[i].y};
        out.separations[static_cast<size_t>(i)] = wm.separations[i];
    }
    b2Vec2 va = contact->GetFixtureA()->GetBody()->GetLinearVelocity();
    b2Vec2 vb = contact->GetFixtureB()->GetBody()->GetLinearVelocity();
    Vec2 rel{vb.x - va.x, vb.y - va.y};
    out.relVelocity = swapped ? -rel : rel;
}

void PhysicsSystem::Dispatch() {
    // Fold Box2D's begins and ends (from the step, and from changes made since the last dispatch) into
    // pairs. An end followed by a begin of the same pair (a type switch, a rebuilt fixture) nets out.
    for (const Event& e : _events) {
        if (e.begin) {
            auto [it, inserted] = _pairs.try_emplace(e.key);
            Pair& p = it->second;
            if (inserted) {
                p.a = e.a;
                p.b = e.b;
            }
            p.active = true;
            p.sawBegin = true;
            p.contact = e.contact;
            p.info = e.info;
        } else {
            auto it = _pairs.find(e.key);
            if (it == _pairs.end()) continue;
            it->second.active = false;
            it->second.contact = nullptr;
        }
    }
    _events.clear();

    // One pass in key order decides each pair's calls, so every kind of call comes out in a stable order.
    // Exits of contacts that start afresh (trigger flag flipped, collider disabled and back) go first.
    _deliveries.clear();
    for (auto it = _pairs.begin(); it != _pairs.end();) {
        Pair& p = it->second;
        uint64_t key = it->first;
        Collider2D* a = p.a.Get();
        Collider2D* b = p.b.Get();
        if (!a || !b) {  // a collider was deleted: nothing more to say about this pair
            it = _pairs.erase(it);
            continue;
        }
        bool nowTrigger = p.trigger;
        if (p.active && p.contact)
            nowTrigger = p.contact->GetFixtureA()->IsSensor() || p.contact->GetFixtureB()->IsSensor();
        bool fresh = a->_generation != p.genA || b->_generation != p.genB;
        auto enter = [&](bool trigger) {
            p.trigger = trigger;
            p.reported = true;
            p.genA = a->_generation;
            p.genB = b->_generation;
            if (trigger) {
                _enters.push_back({Call::TriggerEnter, key, {}});
                return;
            }
            ContactInfo info = p.info;
            if (!p.sawBegin && p.contact)
                ComputeContactInfo(p.contact, ColliderOf(p.contact->GetFixtureA()) != a, info);
            _collisions.push_back({Call::CollisionEnter, key, info});
        };
        if (p.reported) {
            if (!p.active) {
                if (p.trigger) _exits.push_back({Call::TriggerExit, key, {}});
                p.remove = true;
            } else if (nowTrigger != p.trigger || fresh) {
                if (p.trigger) _deliveries.push_back({Call::TriggerExit, key, {}});
                enter(nowTrigger);
            } else if (p.trigger) {
                _stays.push_back({Call::TriggerStay, key, {}});
            }
        } else if (p.active) {
            enter(nowTrigger);
        } else {
            if (p.sawBegin) {  // touched and parted within one step
                enter(nowTrigger);
                if (p.trigger) _exits.push_back({Call::TriggerExit, key, {}});
            }
            p.remove = true;
        }
        p.sawBegin = false;
        if (p.remove) _finished.push_back(key);
        ++it;
    }
    for (auto* list : {&_enters, &_stays, &_exits, &_collisions}) {
        _deliveries.insert(_deliveries.end(), list->begin(), list->end());
        list->clear();
    }
    if (!_deliveries.empty()) {
        // Pairs stay in the map (neither added nor erased) until every call is made.
        _dispatching = true;
        for (const Delivery& d : _deliveries) Deliver(d);
        _dispatching = false;
        _deliveries.clear();
    }
    for (uint64_t key : _finished) {
        auto it = _pairs.find(key);
        if (it != _pairs.end() && it->second.remove) _pairs.erase(it);
    }
    _finished.clear();
    FlushGraveyard();
}

void PhysicsSystem::Deliver(const Delivery& d) {
    auto it = _pairs.find(d.key);
    if (it == _pairs.end()) return;
    Pair& p = it->second;
    Collider2D* a = p.a.Get();
    Collider2D* b = p.b.Get();
    if (!a || !b) return;
    switch (d.call) {
        case Call::TriggerExit:
            // Reaches a side that got the enter and is still live, also when the other side has just been
            // disabled or deactivated.
            if (p.toldA && Live(a)) DeliverSide(d.call, a, b, d.info, false);
            p.toldA = false;
            a = p.a.Get();
            b = p.b.Get();
            if (a && b && p.toldB && Live(b)) DeliverSide(d.call, b, a, d.info, true);
            p.toldB = false;
            return;
        case Call::TriggerStay:
            if (!Live(a) || !Live(b)) return;
            if (p.toldA) DeliverSide(d.call, a, b, d.info, false);
            a = p.a.Get();
            b = p.b.Get();
            if (a && b && p.toldB && Live(a) && Live(b)) DeliverSide(d.call, b, a, d.info, true);
            return;
        case Call::TriggerEnter:
        case Call::CollisionEnter:
            if (!Live(a) || !Live(b)) return;
            p.toldA = true;
            DeliverSide(d.call, a, b, d.info, false);
            a = p.a.Get();
            b = p.b.Get();
            if (!a || !b || !Live(a) || !Live(b)) return;
            p.toldB = true;
            DeliverSide(d.call, b, a, d.info, true);
            return;
    }
}

Behaviour* PhysicsSystem::AsBehaviour(Component* c) {
    const std::type_info* type = &typeid(*c);
    for (auto& [t, yes] : _behaviourTypes)
        if (t == type) return yes ? static_cast<Behaviour*>(c) : nullptr;
    auto* bh = dynamic_cast<Behaviour*>(c);
    _behaviourTypes.emplace_back(type, bh != nullptr);
    return bh;
}

void PhysicsSystem::DeliverSide(Call call, Collider2D* self, Collider2D* other, const ContactInfo& info,
                                bool flip) {
    // Receivers: every behaviour on the collider's object, then on its rigidbody's object if that differs.
    auto& receivers = _receivers;
    receivers.clear();
    GameObject* go = self->GetGameObject();
    for (auto& comp : go->Components())
        if (Behaviour* bh = AsBehaviour(comp.get())) receivers.emplace_back(bh);
    Rigidbody2D* rb = self->_attached;
    if (rb && rb->GetGameObject() != go)
        for (auto& comp : rb->GetGameObject()->Components())
            if (Behaviour* bh = AsBehaviour(comp.get())) receivers.emplace_back(bh);

    Ref<Collider2D> selfRef(self), otherRef(other);
    Collision2D col;
    if (call == Call::CollisionEnter) {
        col.Collider = other;
        col.OtherCollider = self;
        col.Rigidbody = other->_attached;
        col.OtherRigidbody = self->_attached;
        col.ContactCount = info.count;
        // info is oriented from the pair's lower serial towards the higher one.
        Vec2 n = flip ? info.normal : -info.normal;
        for (int i = 0; i < info.count && i < 2; ++i) {
            auto k = static_cast<size_t>(i);
            col.Contacts[k] = {info.points[k], n, info.separations[k]};
        }
        col.RelativeVelocity = flip ? -info.relVelocity : info.relVelocity;
    }
    for (size_t i = 0; i < receivers.size(); ++i) {
        Behaviour* bh = receivers[i].Get();
        if (!bh || bh->IsDestroying() || !bh->GetGameObject()->ActiveInHierarchy()) continue;
        // Re-checked before every call: an earlier receiver may have destroyed or deactivated either side.
        Collider2D* s = selfRef.Get();
        Collider2D* o = otherRef.Get();
        if (!Live(s) || !o) break;
        if (call != Call::TriggerExit && !Live(o)) break;
        switch (call) {
            case Call::TriggerEnter:
                bh->OnTriggerEnter2D(o);
                break;
            case Call::TriggerStay:
                bh->OnTriggerStay2D(o);
                break;
            case Call::TriggerExit:
                bh->OnTriggerExit2D(o);
                break;
            case Call::CollisionEnter:
                bh->OnCollisionEnter2D(col);
                break;
        }
    }
    receivers.clear();
}

// ---------------------------------------------------------------- queries and settings

RaycastHit2D PhysicsSystem::Raycast(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask) {
    // Only what the ray may hit is brought up to date: a beam traced every frame must not push every bullet
    // moved since the last step into the broad-phase between steps.
    SyncLayers(layerMask);
    RaycastHit2D hit;
    float len = direction.Length();
    if (!(len > 0) || !(distance > 0)) return hit;
    float dist = std::min(distance, MAX_RAY_DISTANCE);
    Vec2 d = direction / len;
    Vec2 end = origin + d * dist;
    RayCallback cb;
    cb.mask = layerMask;
    cb.broadPhase = &_world->GetContactManager().m_broadPhase;
    b2RayCastInput input;
    input.p1.Set(origin.x, origin.y);
    input.p2.Set(end.x, end.y);
    input.maxFraction = 1;
    cb.broadPhase->RayCast(&cb, input);
    if (!cb.best) return hit;
    hit.Collider = cb.best;
    hit.Rigidbody = cb.best->_attached;
    hit.Point = {cb.point.x, cb.point.y};
    hit.Normal = {cb.normal.x, cb.normal.y};
    hit.Fraction = cb.fraction;
    hit.Distance = cb.fraction * dist;
    return hit;
}

Vec2 PhysicsSystem::Gravity() const {
    b2Vec2 g = _world->GetGravity();
    return {g.x, g.y};
}

void PhysicsSystem::SetGravity(Vec2 g) {
    _world->SetGravity(b2Vec2(g.x, g.y));
    for (Rigidbody2D* rb : _bodies)
        if (rb && rb->_body) rb->_body->SetAwake(true);
}

int PhysicsSystem::NameToLayer(std::string_view name) const {
    if (name.empty()) return -1;
    for (int i = 0; i < 32; ++i)
        if (_layerNames[static_cast<size_t>(i)] == name) return i;
    return -1;
}

std::string PhysicsSystem::LayerToName(int layer) const {
    if (layer < 0 || layer > 31) return {};
    return _layerNames[static_cast<size_t>(layer)];
}

void PhysicsSystem::SetLayerName(int layer, std::string name) {
    if (layer < 0 || layer > 31) return;
    _layerNames[static_cast<size_t>(layer)] = std::move(name);
}

void PhysicsSystem::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) return;
    uint32_t bitA = 1u << a, bitB = 1u << b;
    auto ua = static_cast<size_t>(a), ub = static_cast<size_t>(b);
    if (ignore) {
        _collides[ua] &= ~bitB;
        _collides[ub] &= ~bitA;
    } else {
        _collides[ua] |= bitB;
        _collides[ub] |= bitA;
    }
    // Contacts between them end (or may start) at the next step.
    for (Collider2D* c : _colliders)
        if (c && c->_fixture && (c->_layer == a || c->_layer == b)) c->_fixture->Refilter();
    _needFindContacts = true;
}

bool PhysicsSystem::GetIgnoreLayerCollision(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return !LayersCollide(a, b);
}

void PhysicsSystem::HashState(StateHasher& h) const {
    h.Add(static_cast<uint64_t>(_rigidbodyCount));
    for (const Rigidbody2D* rb : _bodies) {
        if (!rb || !rb->_body) continue;
        const b2Body* body = rb->_body;
        h.Add(rb->_serial);
        h.Add(static_cast<int32_t>(body->GetType()));
        h.Add(body->IsEnabled());
        h.Add(body->IsAwake());
        h.Add(body->GetPosition().x);
        h.Add(body->GetPosition().y);
        h.Add(body->GetAngle());
        h.Add(body->GetLinearVelocity().x);
        h.Add(body->GetLinearVelocity().y);
        h.Add(body->GetAngularVelocity());
    }
    h.Add(static_cast<uint64_t>(_pairs.size()));
}

}  // namespace qv
