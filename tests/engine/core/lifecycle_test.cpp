/*
 * Drives the engine one frame at a time and checks the order in which component hooks run, when a
 * destroy takes effect, how handles go stale, and how the transform tree and the systems follow
 * such changes. Probe components append "tag:hook" lines to the vector behind g_log, which the
 * Lifecycle fixture points at its own log, and the tests compare that log with an expected list,
 * clearing it between steps. An Engine has to be constructed before the objects, since
 * GameObject::Create is given none. Destroy only files a request; the tests run a Frame before
 * they expect the object to be gone.
 */
#include "engine/core/Engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qv {
namespace {

// Null outside a Lifecycle test, so the components check it before they write.
std::vector<std::string>* g_log = nullptr;

// Records each hook it receives under its tag, so one log shows the order both between hooks and
// between objects.
struct Probe : Behaviour {
    std::string tag;
    explicit Probe(std::string t = "p") : tag(std::move(t)) {}
    void Log(const char* what) {
        if (g_log) g_log->push_back(tag + ":" + what);
    }
    void Awake() override { Log("Awake"); }
    void OnEnable() override { Log("OnEnable"); }
    void Start() override { Log("Start"); }
    void FixedUpdate() override { Log("FixedUpdate"); }
    void Update() override { Log("Update"); }
    void LateUpdate() override { Log("LateUpdate"); }
    void OnDisable() override { Log("OnDisable"); }
    void OnDestroy() override { Log("OnDestroy"); }
};

class Lifecycle : public ::testing::Test {
protected:
    // The Engine is a local of the test body and is gone before TearDown, so hooks that run while
    // it is torn down still find a live vector.
    void SetUp() override { g_log = &log; }
    void TearDown() override { g_log = nullptr; }
    std::vector<std::string> log;
};

TEST_F(Lifecycle, AwakeEnableStartUpdateInOrder) {
    Engine e;
    auto* go = GameObject::Create("a");
    go->AddComponent<Probe>();
    // Awake and OnEnable run inside AddComponent when the object is active; Start waits for the
    // next frame.
    EXPECT_EQ(log, (std::vector<std::string>{"p:Awake", "p:OnEnable"}));
    log.clear();
    e.Frame(0.02f);  // exactly one fixed step
    EXPECT_EQ(log, (std::vector<std::string>{"p:Start", "p:FixedUpdate", "p:Update", "p:LateUpdate"}));
}

TEST_F(Lifecycle, TemplateAwakesAfterItIsWholeAndInactiveWaits) {
    Engine e;
    // The builder adds "off" in the order that matters: it is made inactive first and gets its
    // Probe afterwards, so the Probe has no active moment in which to wake.
    const Prefab* pf = e.RegisterPrefab("Prefabs/Test", "Test", [](GameObject& root) {
        root.AddComponent<Probe>("root");
        auto* child = GameObject::Create("child", root.GetTransform());
        child->AddComponent<Probe>("child");
        auto* off = GameObject::Create("off", root.GetTransform());
        off->SetActive(false);
        off->AddComponent<Probe>("off");
        if (g_log) g_log->push_back("built");
    });
    GameObject* go = Instantiate(e.LoadPrefab("prefabs/TEST"), nullptr);  // look-up ignores case
    ASSERT_EQ(e.LoadPrefab("prefabs/TEST"), pf);
    // "built" comes first because no hook may run while the builder is still adding parts. Then
    // the hooks go down the tree, with Awake and OnEnable done for the root before the child's
    // begin. "off" has no lines, and two look-ups of the prefab still give a single "built".
    EXPECT_EQ(log, (std::vector<std::string>{"built", "root:Awake", "root:OnEnable", "child:Awake",
                                             "child:OnEnable"}));
    log.clear();
    // The first activation supplies the Awake that was held back, followed by OnEnable. Find has
    // to reach inactive children for this to work.
    go->GetTransform()->Find("off")->GetGameObject()->SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"off:Awake", "off:OnEnable"}));
}

TEST_F(Lifecycle, DisableAndDestroyAreDeferredAndOrdered) {
    Engine e;
    auto* parent = GameObject::Create("parent");
    parent->AddComponent<Probe>("parent");
    auto* child = GameObject::Create("child", parent->GetTransform());
    child->AddComponent<Probe>("child");
    // Gets Start out of the way, so that the later comparisons hold only what switching and
    // destroying cause.
    e.Frame(0.01f);
    log.clear();

    parent->SetActive(false);
    // OnDisable runs inside SetActive, parent first. The child loses its place among the active
    // objects but keeps its own flag, which is why ActiveSelf stays true below.
    EXPECT_EQ(log, (std::vector<std::string>{"parent:OnDisable", "child:OnDisable"}));
    EXPECT_FALSE(child->ActiveInHierarchy());
    EXPECT_TRUE(child->ActiveSelf());
    log.clear();
    e.Frame(0.01f);
    EXPECT_TRUE(log.empty()) << "inactive behaviours must not update";

    parent->SetActive(true);
    log.clear();
    Ref<GameObject> ref(child);
    Destroy(parent);
    EXPECT_TRUE(ref.Get()) << "destruction waits for the end of the frame";
    // Between the request and the end of the frame the two questions differ: Get still returns the
    // object, while Live already says it is going.
    EXPECT_FALSE(ref.Live());
    e.Frame(0.01f);
    EXPECT_FALSE(ref.Get());
    // Destroyed during the frame: no Update after the request, then disable and destroy.
    EXPECT_EQ(log, (std::vector<std::string>{"parent:OnDisable", "child:OnDisable", "parent:OnDestroy",
                                             "child:OnDestroy"}));
    // Only the parent was passed to Destroy; the child went with it.
    EXPECT_EQ(e.ObjectCount(), 0u);
}

TEST_F(Lifecycle, StaleHandlesReadNullAndIdsAreNotReused) {
    Engine e;
    auto* a = GameObject::Create("a");
    auto* comp = a->AddComponent<Probe>();
    Ref<GameObject> ra(a);
    Ref<Probe> rc(comp);
    uint64_t id = a->InstanceId();
    // Destroying a component leaves its object alone: rc empties after the frame while ra stays
    // valid.
    Destroy(comp);
    e.Frame(0.01f);
    EXPECT_FALSE(rc);
    EXPECT_TRUE(ra);
    EXPECT_EQ(a->GetComponent<Probe>(), nullptr);
    Destroy(a);
    e.Frame(0.01f);
    EXPECT_FALSE(ra);
    auto* b = GameObject::Create("b");
    // The id was saved while the object existed. Even if b were given the same memory as a, its
    // new id keeps ra from matching it.
    EXPECT_NE(b->InstanceId(), id);
    EXPECT_FALSE(ra) << "a new object must not revive an old handle";
}

TEST_F(Lifecycle, DestroyInsideUpdateOfAnotherObjectIsSafe) {
    Engine e;
    // Asks for the destruction from inside its own Update. The handle test matters in the second
    // frame, when the victim no longer exists and Destroy must not be called again.
    struct Killer : Behaviour {
        Ref<GameObject> victim;
        void Update() override {
            if (victim) Destroy(victim.Get());
        }
    };
    auto* victim = GameObject::Create("victim");
    victim->AddComponent<Probe>("victim");
    auto* killer = GameObject::Create("killer")->AddComponent<Killer>();
    killer->victim = victim;
    e.Frame(0.01f);
    e.Frame(0.01f);
    EXPECT_FALSE(killer->victim);
    // The killer alone remains.
    EXPECT_EQ(e.ObjectCount(), 1u);
}

TEST_F(Lifecycle, BehavioursThatMovedUpTheListAreStillTakenOffItWhenTheyGo) {
    Engine e;
    std::vector<GameObject*> objects;
    std::vector<Probe*> probes;
    for (const char* tag : {"a", "b", "c", "d", "e"}) {
        objects.push_back(GameObject::Create(tag));
        probes.push_back(objects.back()->AddComponent<Probe>(tag));
    }
    // The list starts as a b c d e. Once a has gone, d sits at place 2 instead of 3, and once d's
    // Probe has gone, e sits at place 2 instead of 4. A place remembered from when the component
    // was added would take off the wrong one or miss.
    e.Frame(0.01f);
    // Each destroy is compacted away before the next: the later ones sit in new places by then.
    Destroy(objects[0]);
    e.Frame(0.01f);
    Destroy(probes[3]);  // the component alone
    e.Frame(0.01f);
    Destroy(objects[4]);
    e.Frame(0.01f);
    // b and c are left. The object d still exists, but without a behaviour.
    EXPECT_EQ(e.BehaviourCount(), 2u);
    log.clear();
    e.Frame(0.01f);
    // This is the fifth frame of 0.01 s. The fixed steps at 0.02 and 0.04 s are already spent and
    // the 0.01 s left is less than a step, so no FixedUpdate lines appear.
    EXPECT_EQ(log, (std::vector<std::string>{"b:Update", "c:Update", "b:LateUpdate", "c:LateUpdate"}));
}

TEST_F(Lifecycle, BehavioursSwitchedDuringAPhaseRunAsInListOrder) {
    // Whatever is switched on or off during a phase runs in it exactly when its place in the list is still
    // ahead; a type that only inherits a hook from a class between it and Behaviour still gets it.
    Engine e;
    // Lets the test change other behaviours from within the Update phase, at this component's
    // place in the list.
    struct Switch : Behaviour {
        std::function<void()> onUpdate;
        void Update() override {
            if (g_log) g_log->push_back("switch:Update");
            if (onUpdate) onUpdate();
        }
    };
    struct LateOnly : Behaviour {
        void LateUpdate() override {
            if (g_log) g_log->push_back("late:LateUpdate");
        }
    };
    // Overrides nothing itself; its hooks come from Probe, so a check of the type's own members
    // alone would miss them.
    struct Inherits : Probe {
        Inherits() : Probe("inherits") {}
    };
    auto* first = GameObject::Create("first")->AddComponent<Switch>();
    std::vector<Probe*> p;
    for (const char* tag : {"a", "b", "c", "d"})
        p.push_back(GameObject::Create(tag)->AddComponent<Probe>(tag));
    // Added after a to d, so its Update comes when their turns in the phase are over.
    auto* last = GameObject::Create("last")->AddComponent<Switch>();
    GameObject::Create("late")->AddComponent<LateOnly>();
    GameObject::Create("inherits")->AddComponent<Inherits>();
    e.Frame(0.01f);  // everything started
    p[1]->SetEnabled(false);
    p[3]->GetGameObject()->SetActive(false);
    e.Frame(0.01f);  // b and d were off for a whole frame
    first->onUpdate = [&] {
        p[2]->SetEnabled(false);                  // ahead: skipped
        p[3]->GetGameObject()->SetActive(true);   // ahead: runs
        p[0]->GetGameObject()->SetActive(false);  // ahead, off and on again before its turn: runs
        p[0]->GetGameObject()->SetActive(true);
    };
    last->onUpdate = [&] { p[1]->SetEnabled(true); };  // behind: its turn has passed
    log.clear();
    e.Frame(0.01f);
    // Keeps the Update and LateUpdate lines and drops the enable and disable lines the switching
    // adds. ":Update" with its colon does not match "FixedUpdate", so fixed steps are left out
    // too.
    const std::vector<std::string> updates = [&] {
        std::vector<std::string> out;
        for (const std::string& line : log)
            if (line.find(":Update") != std::string::npos || line.find("LateUpdate") != std::string::npos)
                out.push_back(line);
        return out;
    }();
    // b is missing from the updates but present in the late updates: it was enabled after its
    // Update turn, and LateUpdate is a new pass over the list. c was disabled before its turn and
    // appears in neither. a was switched off and on, yet runs once.
    EXPECT_EQ(updates, (std::vector<std::string>{"switch:Update", "a:Update", "d:Update", "switch:Update",
                                                 "inherits:Update", "a:LateUpdate", "b:LateUpdate",
                                                 "d:LateUpdate", "late:LateUpdate", "inherits:LateUpdate"}));
    // Without this, the next frame would disable c again before its turn.
    first->onUpdate = nullptr;
    last->onUpdate = nullptr;
    p[2]->SetEnabled(true);
    log.clear();
    e.Frame(0.01f);
    EXPECT_EQ(std::count(log.begin(), log.end(), "c:Update"), 1) << "back on the list once enabled again";
    EXPECT_EQ(std::count(log.begin(), log.end(), "b:Update"), 1);
}

TEST_F(Lifecycle, FindAndGetComponentInChildren) {
    Engine e;
    auto* root = GameObject::Create("root");
    auto* hidden = GameObject::Create("hidden", root->GetTransform());
    hidden->SetActive(false);
    hidden->AddComponent<Probe>("hidden");
    // Both searches skip inactive objects unless true is passed.
    EXPECT_EQ(root->GetComponentInChildren<Probe>(), nullptr);
    EXPECT_NE(root->GetComponentInChildren<Probe>(true), nullptr);
    EXPECT_EQ(e.FindObjectOfType<Probe>(), nullptr);
    EXPECT_NE(e.FindObjectOfType<Probe>(true), nullptr);
}

// A component whose Behaviour part does not start at its address, for the remembered casts.
struct Counted {
    virtual ~Counted() = default;
    int count = 7;
};
// Counted comes first and has data and a virtual table of its own, so the Probe part lies further
// into the object. A remembered cast has to keep that shift and not just the answer yes.
struct Offset : Counted, Probe {
    Offset() : Probe("offset") {}
};

TEST_F(Lifecycle, GetComponentFindsTheFirstOfAKindAskedAgainAndAgain) {
    Engine e;
    auto* a = GameObject::Create("a");
    auto* b = GameObject::Create("b");
    auto* offset = a->AddComponent<Offset>();
    auto* plain = b->AddComponent<Probe>("plain");
    for (int round = 0; round < 3; ++round) {  // the first round asks the casts, the others remember them
        EXPECT_EQ(a->GetComponent<Probe>(), static_cast<Probe*>(offset)) << round;
        EXPECT_EQ(a->GetComponent<Behaviour>(), static_cast<Behaviour*>(offset)) << round;
        EXPECT_EQ(a->GetComponent<Offset>(), offset) << round;
        EXPECT_EQ(b->GetComponent<Probe>(), plain) << round;
        // A failed cast is asked again as well: Offset is found on a and must stay absent on b,
        // although both objects hold a Probe.
        EXPECT_EQ(b->GetComponent<Offset>(), nullptr) << round;
        std::vector<Probe*> probes;
        // GetComponents adds to the vector without clearing it, so the two calls collect one list.
        a->GetComponents(probes);
        b->GetComponents(probes);
        EXPECT_EQ(probes, (std::vector<Probe*>{offset, plain})) << round;
    }
    // Reading the tag through the pointer shows that it really points at the Probe part.
    EXPECT_EQ(a->GetComponent<Probe>()->tag, "offset");
}

TEST(Transform, WorldPlacementThroughTheTreeAndReparenting) {
    Engine e;
    auto* parent = GameObject::Create("parent");
    parent->GetTransform()->SetLocalPosition({2, 1, 0});
    parent->GetTransform()->SetLocalRotation(90);
    parent->GetTransform()->SetLocalScale({2, 2, 1});
    auto* child = GameObject::Create("child", parent->GetTransform());
    child->GetTransform()->SetLocalPosition({1, 0, 0});
    // Scale, then rotate, then move: (1, 0) doubled is (2, 0), turned by 90 degrees is (0, 2), and
    // with the parent's (2, 1) added is (2, 3).
    Vec3 p = child->GetTransform()->Position();
    EXPECT_NEAR(p.x, 2, 1e-5);
    EXPECT_NEAR(p.y, 3, 1e-5);
    EXPECT_NEAR(child->GetTransform()->Rotation(), 90, 1e-5);

    // With no parent, the local values have to become the old world values: position (2, 3) and
    // scale 2.
    child->GetTransform()->SetParent(nullptr, true);  // keeps the world placement
    EXPECT_NEAR(child->GetTransform()->LocalPosition().x, 2, 1e-5);
    EXPECT_NEAR(child->GetTransform()->LocalPosition().y, 3, 1e-5);
    EXPECT_NEAR(child->GetTransform()->LocalScale().x, 2, 1e-5);

    child->GetTransform()->SetParent(parent->GetTransform(), false);  // keeps the local values
    EXPECT_NEAR(child->GetTransform()->LocalPosition().x, 2, 1e-5);
    // A world position is converted back through the parent: (0, 0) less (2, 1), turned by -90
    // degrees and halved, is a local (-0.5, 1).
    child->GetTransform()->SetPosition({0, 0, 0});
    EXPECT_NEAR(child->GetTransform()->Position().x, 0, 1e-5);
    EXPECT_NEAR(child->GetTransform()->Position().y, 0, 1e-5);

    auto* second = GameObject::Create("second", parent->GetTransform());
    EXPECT_EQ(second->GetTransform()->SiblingIndex(), 1);
    second->GetTransform()->SetAsFirstSibling();
    EXPECT_EQ(parent->GetTransform()->Child(0), second->GetTransform());
}

TEST(Transform, ChildrenKeepTheirOrderWhenOneMovesOrLeaves) {
    Engine e;
    auto* parent = GameObject::Create("parent");
    Transform* p = parent->GetTransform();
    std::vector<Transform*> kids;
    for (const char* name : {"a", "b", "c", "d", "e"})
        kids.push_back(GameObject::Create(name, p)->GetTransform());
    auto names = [&] {
        std::string out;
        for (Transform* c : p->Children()) out += c->GetGameObject()->Name();
        return out;
    };
    // child indexes kids, which stays in creation order (1 is "b" throughout); index is the place
    // asked for among the siblings.
    struct Case {
        int child, index;
        const char* after;
    };
    // Each case starts from the order the one before left.
    const Case cases[] = {{1, 3, "acdbe"}, {3, 0, "dacbe"}, {0, 99, "dcbea"}, {2, -5, "cdbea"},
                          {4, 4, "cdbae"}, {0, 2, "cdabe"}, {4, 2, "cdeab"},  {4, 2, "cdeab"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.after);
        // The child is taken out before the index is applied: "b" to 3 in "abcde" leaves "acde"
        // and gives "acdbe". Indexes outside the range are clamped, 99 to the end and -5 to the
        // front, and the repeated last case must change nothing.
        kids[static_cast<size_t>(c.child)]->SetSiblingIndex(c.index);
        EXPECT_EQ(names(), c.after);
    }
    EXPECT_EQ(kids[3]->SiblingIndex(), 1);

    auto* other = GameObject::Create("other");
    kids[4]->SetParent(other->GetTransform());  // "e", from the middle
    EXPECT_EQ(names(), "cdab");
    EXPECT_EQ(other->GetTransform()->ChildCount(), 1);
    // Coming back puts "e" last, not in its former place.
    kids[4]->SetParent(p);
    EXPECT_EQ(names(), "cdabe");
    EXPECT_EQ(other->GetTransform()->ChildCount(), 0);
    Destroy(kids[3]->GetGameObject());  // "d" goes; its siblings close up in order
    e.Frame(0.01f);
    EXPECT_EQ(names(), "cabe");
}

TEST(Systems, RemovedObjectsReachTheSystemsThatListenParentsFirst) {
    // Declared before the Engine so that it outlives it, in case systems are still told of
    // removals during teardown.
    std::vector<std::string> heard;
    struct Listener : EngineSystem {
        std::vector<std::string>* heard = nullptr;
        std::string tag;
        // Reads the name, so the object must still be whole when the system is told.
        void OnObjectRemoved(GameObject* go) override { heard->push_back(tag + ":" + go->Name()); }
    };
    Engine e;
    auto make = [&](const char* tag) {
        auto s = std::make_unique<Listener>();
        s->heard = &heard;
        s->tag = tag;
        return s;
    };
    e.AddSystem(make("first"));
    // Added as a plain system: its own type's hook is out of sight, and it is still called.
    e.AddSystem(std::unique_ptr<EngineSystem>(make("hidden")));
    auto* a = GameObject::Create("a");
    auto* b = GameObject::Create("b", a->GetTransform());
    GameObject::Create("c", b->GetTransform());
    GameObject::Create("d", a->GetTransform());
    Destroy(a);
    e.Frame(0.01f);
    // The tree is walked level by level: a, then its children b and d, then c, although c was
    // created before d. Both systems hear of one object, in the order they were added, before the
    // next object is reported.
    EXPECT_EQ(heard, (std::vector<std::string>{"first:a", "hidden:a", "first:b", "hidden:b", "first:d",
                                               "hidden:d", "first:c", "hidden:c"}));
}

}  // namespace
}  // namespace qv
