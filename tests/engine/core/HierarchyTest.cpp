/*
 * Small object trees are built through the fixture and checked for lookup, activity, transforms,
 * component queries, destruction, scene changes and copying. Much of it turns on lifetime: a Ref
 * notices when its target is gone, while plain pointers do not, so tests that destroy something
 * hold a Ref to it. Ordinary destruction takes effect when the loop steps, whereas loading a scene
 * or replacing a transform acts at once.
 */
#include <cmath>

#include "CoreTestSupport.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"

using namespace engine;
using coretest::CoreTest;
using coretest::Recorder;

namespace {

// Compares by component with a small tolerance, since rotation by sine and cosine leaves rounding
// errors.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// Has one plain value and one reference, the two kinds of state that copying an object must treat
// differently.
class Counter : public Component {
public:
    int value = 0;
    Ref<GameObject> buddy;
    // Called for a copy with the map from originals to copies. A buddy inside the copied tree is
    // redirected to its copy, and one outside stays as it is.
    void RemapReferences(const CloneMap& map) override { map.Remap(buddy); }
};
class SpecialCounter : public Counter {};

}  // namespace

using HierarchyTest = CoreTest;

TEST_F(HierarchyTest, ChildrenByIndexAndPathAndSiblingOrder) {
    GameObject* root = Make("Root");
    GameObject* content = Make("Content", root);
    GameObject* bg = Make("BG", content);
    GameObject* a = Make("btnPrev", bg);
    GameObject* b = Make("btnNext", bg);
    GameObject* c = Make("label", bg);

    // A transform's search starts at its children, so the path leaves out "Root"; the scene-wide
    // search further down includes it.
    EXPECT_EQ(root->transform()->Find("Content/BG/btnNext"), b->transform());
    EXPECT_EQ(root->transform()->Find("Content/BG/missing"), nullptr);
    EXPECT_EQ(root->transform()->Find("Content/Nope/btnNext"), nullptr);
    EXPECT_EQ(bg->transform()->GetChild(2), c->transform());
    EXPECT_EQ(bg->transform()->GetChild(3), nullptr);
    EXPECT_EQ(bg->transform()->GetChild(-1), nullptr);

    // The order goes from a, b, c to c, a, b, then back to a, b, c. Index 99 is clamped to 2 and
    // gives b, c, a, which leaves b at 0.
    c->transform()->SetAsFirstSibling();
    EXPECT_EQ(bg->transform()->GetChild(0), c->transform());
    EXPECT_EQ(a->transform()->GetSiblingIndex(), 1);
    c->transform()->SetAsLastSibling();
    EXPECT_EQ(c->transform()->GetSiblingIndex(), 2);
    a->transform()->SetSiblingIndex(99);  // clamped
    EXPECT_EQ(a->transform()->GetSiblingIndex(), 2);
    EXPECT_EQ(b->transform()->GetSiblingIndex(), 0);

    EXPECT_EQ(Scene::Find("Root/Content/BG/label"), c);
    // A bare name is found at any depth, not only among the roots.
    EXPECT_EQ(Scene::Find("btnNext"), b);
}

TEST_F(HierarchyTest, ActiveSelfAndInHierarchy) {
    GameObject* root = Make("Root");
    GameObject* mid = Make("Mid", root);
    GameObject* leaf = Make("Leaf", mid);
    leaf->SetActive(false);
    root->SetActive(false);
    EXPECT_FALSE(mid->activeInHierarchy());
    // Switching off an ancestor leaves the object's own flag alone, so both flags have to be
    // checked separately.
    EXPECT_TRUE(mid->activeSelf());
    root->SetActive(true);
    EXPECT_TRUE(mid->activeInHierarchy());
    // The leaf was switched off itself, so switching the root back on does not bring it back.
    EXPECT_FALSE(leaf->activeInHierarchy());
    EXPECT_EQ(Scene::Find("Leaf"), nullptr);  // searches see active objects only
    leaf->SetActive(true);
    EXPECT_EQ(Scene::Find("Leaf"), leaf);
}

TEST_F(HierarchyTest, ReparentingRefusesCyclesAndKeepsWorldPosition) {
    GameObject* a = Make("A");
    GameObject* b = Make("B", a);
    a->transform()->SetLocalPosition({10, 0, 0});
    b->transform()->SetLocalPosition({5, 0, 0});
    // B is already a child of A, so this would close a cycle. The call is refused, logs one error
    // and leaves A as a root.
    a->transform()->SetParent(b->transform());
    EXPECT_EQ(a->transform()->parent(), nullptr);
    EXPECT_EQ(log.errors.size(), 1u);

    GameObject* c = Make("C");
    c->transform()->SetLocalPosition({100, 100, 0});
    // Keeping the world position: B stands at 10 + 5 = 15, so under C at (100, 100, 0) its local
    // position becomes (15 - 100, 0 - 100, 0).
    b->transform()->SetParent(c->transform(), true);
    ExpectNear(b->transform()->position(), {15, 0, 0});
    ExpectNear(b->transform()->localPosition(), {-85, -100, 0});
    // With false the local position is kept instead, and the world position moves with the new
    // parent.
    b->transform()->SetParent(a->transform(), false);
    ExpectNear(b->transform()->localPosition(), {-85, -100, 0});
}

TEST_F(HierarchyTest, PointTransformsWithRotationAndScale) {
    GameObject* parent = Make("P");
    parent->transform()->SetLocalPosition({10, 20, 0});
    parent->transform()->SetLocalEulerAngles({0, 0, 90});
    parent->transform()->SetLocalScale({2, 2, 1});
    GameObject* child = Make("C", parent);
    child->transform()->SetLocalPosition({1, 0, 0});

    // Scale comes first, then rotation, then translation: (1, 0, 0) becomes (2, 0, 0), then (0, 2,
    // 0), then (10, 22, 0).
    ExpectNear(child->transform()->position(), {10, 22, 0});
    ExpectNear(parent->transform()->InverseTransformPoint({10, 22, 0}), {1, 0, 0});
    ExpectNear(child->transform()->lossyScale(), {2, 2, 1});
    EXPECT_NEAR(child->transform()->eulerAngles().z, 90.0f, 1e-4f);

    // Takes a world position, so the local one is solved back through the parent and becomes (-10,
    // 5, 5).
    child->transform()->SetPosition({0, 0, 5});
    ExpectNear(child->transform()->position(), {0, 0, 5});
    ExpectNear(child->transform()->TransformPoint({0, 0, 0}), {0, 0, 5});
    // A vector is scaled and rotated but not moved, giving length 2; a direction is only rotated
    // and keeps length 1.
    ExpectNear(parent->transform()->TransformVector({1, 0, 0}), {0, 2, 0});
    ExpectNear(parent->transform()->TransformDirection({1, 0, 0}), {0, 1, 0});
}

TEST_F(HierarchyTest, ComponentQueries) {
    GameObject* root = Make("Root");
    GameObject* child = Make("Child", root);
    GameObject* hidden = Make("Hidden", child);
    auto* rc = root->AddComponent<Counter>();
    auto* cc = child->AddComponent<SpecialCounter>();
    auto* hc = hidden->AddComponent<Counter>();
    hidden->SetActive(false);

    EXPECT_EQ(root->GetComponent<Counter>(), rc);
    EXPECT_EQ(child->GetComponent<Counter>(), cc);  // derived types match
    EXPECT_EQ(root->GetComponent<SpecialCounter>(), nullptr);
    // An object's own component comes before those of its children, and inactive objects are
    // skipped unless true is passed.
    EXPECT_EQ(root->GetComponentsInChildren<Counter>(), (std::vector<Counter*>{rc, cc}));
    EXPECT_EQ(root->GetComponentsInChildren<Counter>(true), (std::vector<Counter*>{rc, cc, hc}));
    EXPECT_EQ(child->GetComponentInChildren<SpecialCounter>(), cc);
    // The search climbs from the hidden object to its parent, where the component sits.
    EXPECT_EQ(hc->GetComponentInParent<SpecialCounter>(), cc);
    EXPECT_EQ(cc->GetComponent<Transform>(), child->transform());

    EXPECT_EQ(FindObjectOfType<Counter>(), rc);
    EXPECT_EQ(FindObjectsOfType<Counter>().size(), 2u);
    EXPECT_EQ(FindObjectsOfType<Counter>(true).size(), 3u);
    EXPECT_EQ(FindObjectOfType<SpecialCounter>(), cc);
}

TEST_F(HierarchyTest, RefGoesEmptyAtTheEndOfTheFrameOfDestroy) {
    GameObject* go = Make("Doomed");
    GameObject* child = Make("Kid", go);
    auto* comp = child->AddComponent<Counter>();
    Ref<GameObject> ref(go);
    Ref<Counter> compRef(comp);
    // The three references cover the destroyed object, a component on its child and the child's
    // transform, so the whole subtree must go.
    Ref<Transform> tRef(child->transform());

    Object::Destroy(go);
    EXPECT_TRUE(ref);  // still there until the frame ends
    EXPECT_TRUE(go->isDestroyRequested());
    // The step ends the frame, and that is when the requested destruction is carried out.
    loop.Step(0.016);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(compRef);
    EXPECT_FALSE(tRef);
    EXPECT_TRUE(ref == nullptr);
    EXPECT_EQ(compRef.get(), nullptr);
    // Reading get() on an empty reference gives null, but going through the arrow throws, so a
    // stale use is reported instead of touching freed memory.
    EXPECT_THROW((void)compRef->value, MissingReferenceError);
    EXPECT_TRUE(Scene::RootObjects().empty());
}

TEST_F(HierarchyTest, DelayedDestroyAndDestroyComponent) {
    GameObject* go = Make("Later");
    auto* comp = go->AddComponent<Counter>();
    Ref<GameObject> ref(go);
    Ref<Counter> compRef(comp);
    Object::Destroy(comp);
    Object::Destroy(go, 0.5f);
    // The component had no delay and goes in this step, which leaves only the transform; the
    // object has half its 0.5 seconds left.
    loop.Step(0.25);
    EXPECT_FALSE(compRef);
    EXPECT_TRUE(ref);
    EXPECT_EQ(go->componentCount(), 1u);
    // Quarters are exact in binary, so 0.25 + 0.25 reaches the delay of 0.5 exactly.
    loop.Step(0.25);
    EXPECT_FALSE(ref);
}

TEST_F(HierarchyTest, DestroyingATransformIsRefused) {
    GameObject* go = Make("X");
    Object::Destroy(go->transform());
    loop.Step(0.016);
    // Each object must keep a transform, so the request is refused with one logged error and the
    // object lives on.
    EXPECT_NE(go->transform(), nullptr);
    EXPECT_EQ(log.errors.size(), 1u);
}

TEST_F(HierarchyTest, SceneLoadKeepsPersistentObjects) {
    GameObject* keep = Make("Keep");
    GameObject* keepChild = Make("KeepChild", keep);
    GameObject* lose = Make("Lose");
    Object::DontDestroyOnLoad(keep);
    // The first reference is to the child, which was not marked itself: persistence reaches it
    // through its root.
    Ref<GameObject> keepRef(keepChild), loseRef(lose);
    EXPECT_TRUE(keepChild->isPersistent());

    // No step follows, so the old objects must be gone when Load returns. The callback fills the
    // new scene, and persistent roots are listed apart from its roots.
    Scene::Load("Second", [] { GameObject::Create("Fresh"); });
    EXPECT_TRUE(keepRef);
    EXPECT_FALSE(loseRef);
    EXPECT_EQ(Scene::name(), "Second");
    ASSERT_EQ(Scene::RootObjects().size(), 1u);
    EXPECT_EQ(Scene::RootObjects()[0]->name(), "Fresh");
    EXPECT_EQ(Scene::PersistentRootObjects(), std::vector<GameObject*>{keep});
}

TEST_F(HierarchyTest, InstantiateCopiesTreeAndRemapsInnerReferences) {
    GameObject* src = Make("Item");
    GameObject* icon = Make("Icon", src);
    GameObject* outside = Make("Outside");
    src->transform()->SetLocalPosition({1, 2, 3});
    icon->SetActive(false);
    auto* counter = src->AddComponent<Counter>();
    counter->value = 7;
    counter->buddy = icon;
    auto* outer = icon->AddComponent<Counter>();
    // One reference points inside the tree being copied and this one outside it, so both branches
    // of the remapping are exercised.
    outer->buddy = outside;

    GameObject* holder = Make("Holder");
    GameObject* copy = Object::Instantiate(src, holder->transform());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->transform()->parent(), holder->transform());
    EXPECT_EQ(copy->name(), "Item");
    // The local position is carried over as it is, relative to the new parent.
    ExpectNear(copy->transform()->localPosition(), {1, 2, 3});
    auto* cc = copy->GetComponent<Counter>();
    ASSERT_NE(cc, nullptr);
    EXPECT_NE(cc, counter);
    EXPECT_EQ(cc->value, 7);
    // The icon is inactive, yet a transform's Find still returns it, unlike the scene-wide search.
    GameObject* copiedIcon = copy->transform()->Find("Icon")->gameObject();
    EXPECT_EQ(cc->buddy.get(), copiedIcon);  // points into the copy
    EXPECT_FALSE(copiedIcon->activeSelf());
    EXPECT_EQ(copiedIcon->GetComponent<Counter>()->buddy.get(), outside);  // outside stays
}

namespace {
// A transform with extra layout state, like the UI's rect transform.
class BoxTransform : public Transform {
public:
    float width = 0.0f;
    // Counts calls of the hook below, to tell real parent changes from the replacement of a
    // transform.
    int parentChanges = 0;

protected:
    void OnParentChanged() override { ++parentChanges; }
};
}  // namespace

TEST_F(HierarchyTest, AddingATransformSubclassReplacesTheTransform) {
    GameObject* parent = Make("Parent");
    GameObject* go = Make("Box", parent);
    GameObject* kid = Make("Kid", go);
    go->transform()->SetLocalPosition({3, 4, 0});
    // Replacing the transform frees the old one at once, so this reference empties without a step,
    // and transform pointers kept from before must be fetched again.
    Ref<Transform> oldTransform(go->transform());

    auto* box = go->AddComponent<BoxTransform>();
    box->width = 50.0f;
    EXPECT_EQ(go->transform(), box);
    EXPECT_FALSE(oldTransform);
    // Still one component: the new transform takes the place of the old one and inherits its
    // position, its slot under the parent and its children.
    EXPECT_EQ(go->componentCount(), 1u);
    EXPECT_EQ(box->localPosition(), Vector3(3, 4, 0));
    EXPECT_EQ(box->parent(), parent->transform());
    EXPECT_EQ(parent->transform()->GetChild(0), box);
    EXPECT_EQ(kid->transform()->parent(), box);
    EXPECT_EQ(go->GetComponent<BoxTransform>(), box);

    box->SetParent(nullptr);
    // Exactly one call, so taking over the parent during the replacement did not trigger the hook
    // on the new transform.
    EXPECT_EQ(box->parentChanges, 1);

    GameObject* copy = Object::Instantiate(go);
    // The copy must have the same transform subclass, not a plain transform, or its width would be
    // lost.
    auto* copiedBox = dynamic_cast<BoxTransform*>(copy->transform());
    ASSERT_NE(copiedBox, nullptr);
    EXPECT_FLOAT_EQ(copiedBox->width, 50.0f);
    EXPECT_EQ(copiedBox->childCount(), 1);
}
