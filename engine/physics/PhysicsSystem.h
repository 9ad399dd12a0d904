#pragma once
// The engine's 2D physics: owns the Box2D world, keeps bodies and transforms in step, and reports
// contacts to behaviours from one place after each step.
#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Physics2D.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

class b2World;
class b2Body;
class b2Contact;
class b2Fixture;

namespace qv {

class Collider2D;
class Rigidbody2D;

/// One per engine, created on first use by Get(). Each fixed step (after every FixedUpdate):
/// apply pending changes and push transforms moved by code → one Box2D step → write poses back →
/// dispatch trigger enter, trigger stay, trigger exit, collision enter → apply what the callbacks asked for.
class PhysicsSystem : public EngineSystem {
public:
    static constexpr int VELOCITY_ITERATIONS = 8;
    static constexpr int POSITION_ITERATIONS = 3;

    PhysicsSystem();
    ~PhysicsSystem() override;

    /// The current engine's physics, created and registered on first use.
    static PhysicsSystem& Get();
    /// The current engine's physics if it exists; never creates one.
    static PhysicsSystem* Find();

    void FixedStep(float dt) override;
    void HashState(StateHasher& h) const override;
    void OnObjectRemoved(GameObject* go) override;

    /// Applies pending changes and pushes moved transforms now (not during a dispatch).
    void Sync();
    /// Sync for a query: only the colliders on these layers (and the bodies that carry them).
    void SyncLayers(uint32_t layerMask);
    RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask);

    Vec2 Gravity() const;
    void SetGravity(Vec2 gravity);
    int NameToLayer(std::string_view name) const;
    std::string LayerToName(int layer) const;
    void SetLayerName(int layer, std::string name);
    void IgnoreLayerCollision(int a, int b, bool ignore);
    bool GetIgnoreLayerCollision(int a, int b) const;
    /// True when colliders on these layers may touch.
    bool LayersCollide(int a, int b) const { return (_collides[a & 31] >> (b & 31)) & 1u; }

    /// Box2D bodies in the world (rigidbodies and static colliders); soak tests watch it for leaks.
    size_t BodyCount() const;
    /// Contact pairs the dispatcher is tracking (touching now, or reported this step).
    size_t ContactPairCount() const { return _pairs.size(); }
    /// Registered components, for leak checks.
    size_t RigidbodyCount() const { return _rigidbodyCount; }
    size_t ColliderCount() const { return _colliderCount; }
    /// True while contact callbacks run.
    bool Dispatching() const { return _dispatching; }
    /// The Box2D world, for engine tools and benchmarks; do not create or destroy bodies through it.
    b2World& World() { return *_world; }

    // ---- used by Rigidbody2D and Collider2D
    void Register(Rigidbody2D* rb);
    void Unregister(Rigidbody2D* rb);
    void Register(Collider2D* c);
    void Unregister(Collider2D* c);
    /// A rigidbody appeared or went away: colliders below it re-attach at the next sync.
    void MarkAttachDirty(GameObject* root);
    /// Has the next sync (and the step's preparation and write-back) visit this component. Active components
    /// stay listed; an inactive one is listed until the change it waits for has been applied.
    void Enlist(Rigidbody2D* rb);
    void Enlist(Collider2D* c);
    /// A component joined or left the visit lists, or may be found on other layers: a query's kept lists
    /// (see SyncLayers) are rebuilt at its next pass.
    void InvalidateQueryLists() { ++_queryListsVersion; }

private:
    /// Bits of the layers a query may find the collider (or the body's colliders) on: the one its fixture
    /// is filtered with and its object's current one.
    static uint32_t ColliderLayers(const Collider2D* c);
    static uint32_t ColliderLayers(Rigidbody2D* rb);
    /// True when a query on these layers must bring the body (one without a Box2D body yet, or one carrying
    /// a collider on them) or the collider up to date.
    static bool QueryWants(Rigidbody2D* rb, uint32_t mask);
    static bool QueryWants(const Collider2D* c, uint32_t mask);
    struct Listener;
    struct Filter;
    struct RayCallback;

    /// Contact data captured when Box2D reports the begin, oriented from the lower serial to the higher.
    struct ContactInfo {
        std::array<Vec2, 2> points{};
        std::array<float, 2> separations{};
        int count = 0;
        Vec2 normal;       // from the lower-serial collider towards the higher one
        Vec2 relVelocity;  // higher-serial body's velocity minus the lower-serial one's
    };
    struct Event {
        bool begin = false;
        uint64_t key = 0;
        Collider2D* a = nullptr;  // lower serial (begin events only)
        Collider2D* b = nullptr;
        b2Contact* contact = nullptr;
        ContactInfo info;
    };
    struct Pair {
        Ref<Collider2D> a, b;               // a has the lower serial
        uint32_t genA = 0, genB = 0;        // generations the pair was reported under
        b2Contact* contact = nullptr;       // valid while active
        bool trigger = false;               // kind the pair was reported as
        bool reported = false;              // enter has been dispatched and no exit yet
        bool active = false;                // Box2D says touching
        bool sawBegin = false;              // a begin arrived since the last dispatch
        bool remove = false;                // erased once this dispatch is over
        bool toldA = false, toldB = false;  // that side got the enter (so it gets the stays and the exit)
        ContactInfo info;
    };
    enum class Call { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter };
    struct Delivery {
        Call call;
        uint64_t key;
        ContactInfo info;
    };

    static uint64_t Key(uint32_t a, uint32_t b) { return (uint64_t(a) << 32) | b; }
    void SyncBody(Rigidbody2D* rb);
    void SyncCollider(Collider2D* c);
    void ApplyCollider(Collider2D* c);
    /// True when an inactive collider may keep its fixture on its disabled body (see the definition).
    bool CanPark(const Collider2D* c) const;
    void FinishBody(Rigidbody2D* rb);
    void PrepareStep(float dt);
    void CreateBody(Rigidbody2D* rb);
    void DestroyFixture(Collider2D* c);
    void BuildFixture(Collider2D* c, b2Body* body);
    void ApplyMass(Rigidbody2D* rb);
    void WriteBack();
    void Dispatch();
    void Deliver(const Delivery& d);
    /// Calls one side's behaviours, re-checking both sides before each call.
    void DeliverSide(Call call, Collider2D* self, Collider2D* other, const ContactInfo& info, bool flip);
    /// Behaviour* of a component, or null; remembers the answer per dynamic type (dynamic_cast is slow here).
    Behaviour* AsBehaviour(Component* c);
    void ComputeContactInfo(b2Contact* contact, bool swapped, ContactInfo& out) const;
    void DestroyBodySafely(b2Body* body);
    void FlushGraveyard();
    void Compact();
    /// Puts the visit lists in serial order (Box2D's pairs and proxies then come out as from a full pass).
    void SortListed();
    /// Drops listed components that are inactive and have nothing left to apply.
    void DropSettled();
    /// The body's colliders changed, or one of them its layers: their layer bits are gathered again.
    void ColliderLayersChanged(Rigidbody2D* rb);
    /// Keeps the listed components a query on these layers visits, for the next query on the same layers.
    void KeepQueryLists(uint32_t mask);

    std::unique_ptr<b2World> _world;
    std::unique_ptr<Listener> _listener;
    std::unique_ptr<Filter> _filter;
    std::vector<Rigidbody2D*> _bodies;    // registration (serial) order; null holes until compacted
    std::vector<Collider2D*> _colliders;  // likewise
    // What a sync visits: every active component, and inactive ones with a change still to apply. Serial
    // order once sorted; null holes where a component went away (removed by DropSettled).
    std::vector<Rigidbody2D*> _listedBodies;
    std::vector<Collider2D*> _listedColliders;
    bool _listedBodiesUnsorted = false, _listedCollidersUnsorted = false;
    // The listed components the last query picked (in serial order), valid while the version holds.
    struct QueryLists {
        uint32_t mask = 0;
        uint64_t version = ~uint64_t{0};
        std::vector<Rigidbody2D*> bodies;
        std::vector<Collider2D*> colliders;
    };
    QueryLists _query;
    uint64_t _queryListsVersion = 0;
    bool _mayDrop = false;  // some listed component may be inactive or gone
    size_t _rigidbodyCount = 0, _colliderCount = 0;
    bool _holes = false;
    uint32_t _nextSerial = 1;
    uint32_t _syncPass = 0;  // stamps the bodies a sync visited
    bool _needFindContacts = false;
    bool _syncing = false;
    bool _dispatching = false;

    std::vector<Event> _events;
    std::map<uint64_t, Pair> _pairs;
    std::vector<Delivery> _deliveries, _enters, _stays, _exits, _collisions;
    std::vector<uint64_t> _finished;         // pairs to erase after the dispatch
    std::vector<Ref<Behaviour>> _receivers;  // scratch for one side of one delivery
    std::vector<std::pair<const std::type_info*, bool>> _behaviourTypes;
    std::vector<b2Body*> _graveyard;
    std::vector<b2Fixture*> _fixtureGraveyard;

    std::array<uint32_t, 32> _collides{};
    std::array<std::string, 32> _layerNames{};
};

}  // namespace qv
