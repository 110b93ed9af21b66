/*
 * Checks that cameras turn pixels into world rays and that physics queries find the box such a ray
 * meets. The fixture puts cameras on small render textures, so pixel coordinates run over the
 * texture's size, and places boxes by their centres. The first tests compare matrices and rays
 * with world points worked out by hand, the next ones feed hand-written rays to Physics::Raycast,
 * and the last one joins both halves. An unturned camera looks along +z in the world, while in
 * view space forward is -z.
 */
#include <cmath>
#include <limits>
#include <memory>

#include <gtest/gtest.h>

#include "UiTestUtil.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Physics.h"
#include "engine/ui/RenderTexture.h"

namespace engine::test {
namespace {

void ExpectNear(Vector3 actual, Vector3 expected, float eps = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

class CameraRaycastTest : public UiTest {
protected:
    // A camera at `position` onto a 200 x 100 target (aspect 2).
    Camera* MakeCamera(Vector3 position, Vector3 euler = {}) {
        GameObject* go = GameObject::Create("Camera");
        go->transform()->SetPosition(position);
        go->transform()->SetLocalEulerAngles(euler);
        auto* cam = go->AddComponent<Camera>();
        cam->SetTargetTexture(std::make_shared<RenderTexture>(200, 100));
        return cam;
    }
    // `size` holds full edge lengths around the object's position: a depth of 0.2 at z = 10 puts
    // the front face at z = 9.9.
    static BoxCollider* MakeBox(const char* name, Vector3 position, Vector3 size, int layer = Layers::kDefault) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(position);
        go->SetLayer(layer);
        auto* box = go->AddComponent<BoxCollider>();
        box->size = size;
        return box;
    }
};

TEST_F(CameraRaycastTest, OrthographicCameraMatricesAndRays) {
    Camera* cam = MakeCamera({1, 2, -10});
    cam->SetOrthographicSize(5);  // 10 high, 20 wide on the 2:1 target
    ExpectNear(cam->worldToCameraMatrix().MultiplyPoint3x4({1, 2, 0}), {0, 0, -10});  // 10 in front: -z
    const Matrix4x4 vp = cam->nonJitteredProjectionMatrix() * cam->worldToCameraMatrix();
    // The view reaches 10 units sideways and 5 up from (1, 2), so (11, 7) is its top right corner
    // and maps to (1, 1). The z is compared with itself, which leaves only x and y under test.
    ExpectNear(vp.MultiplyPoint({11, 7, 0}), {1, 1, vp.MultiplyPoint({11, 7, 0}).z});
    ExpectNear(vp.MultiplyPoint({-9, -3, 0}), {-1, -1, vp.MultiplyPoint({-9, -3, 0}).z});
    // The near plane lies 0.3 in front of the camera at z = -10, and clip depth starts at -1
    // there.
    EXPECT_NEAR(vp.MultiplyPoint({1, 2, -9.7f}).z, -1.0f, 1e-4f);  // the near plane

    // Rays start on the near plane and run forward, through the pixel's world point.
    const Ray corner = cam->ScreenPointToRay({200, 100, 0});
    ExpectNear(corner.origin, {11, 7, -9.7f});
    ExpectNear(corner.direction, {0, 0, 1});
    // A quarter of the way across and up: x = 1 - 10 + 20 / 4 = -4 and y = 2 - 5 + 10 / 4 = -0.5.
    ExpectNear(cam->ScreenPointToRay({50, 25, 0}).origin, {-4, -0.5f, -9.7f});
}

TEST_F(CameraRaycastTest, TurnedAndPerspectiveCamerasAimTheirRays) {
    Camera* turned = MakeCamera({0, 0, 0}, {0, 90, 0});  // looks along +x
    ExpectNear(turned->worldToCameraMatrix().MultiplyPoint3x4({5, 0, 0}), {0, 0, -5});
    ExpectNear(turned->ScreenPointToRay({100, 50, 0}).direction, {1, 0, 0});

    Camera* persp = MakeCamera({0, 0, 0});
    // Cameras start out orthographic, which the first test relies on, so perspective has to be
    // asked for.
    persp->SetOrthographic(false);
    persp->SetFieldOfView(90);
    persp->SetTargetTexture(std::make_shared<RenderTexture>(100, 100));
    // With a 90 degree field of view on a square target, the view is as far to each side as it is
    // deep. The corner pixel therefore looks along (1, 1, 1), normalised to 1 / sqrt(3) per axis.
    const float d = 1.0f / std::sqrt(3.0f);
    ExpectNear(persp->ScreenPointToRay({100, 100, 0}).direction, {d, d, d});
    ExpectNear(persp->ScreenPointToRay({50, 50, 0}).origin, {0, 0, 0.3f});
    // The projection alone takes view space points, so one unit ahead is z = -1.
    ExpectNear(persp->projectionMatrix().MultiplyPoint({1, 1, -1}), {1, 1, persp->projectionMatrix().MultiplyPoint({1, 1, -1}).z});
}

TEST_F(CameraRaycastTest, RaycastFindsTheNearestBoxOnTheMaskedLayers) {
    // The far box is made first, so returning the first collider created would fail the test.
    BoxCollider* far = MakeBox("Far", {0, 0, 20}, {4, 4, 1});
    BoxCollider* near = MakeBox("Near", {0, 0, 10}, {2, 2, 0.2f});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray{{0.5f, 0.5f, 0}, {0, 0, 1}}, hit));
    EXPECT_EQ(hit.collider, near);
    ExpectNear(hit.point, {0.5f, 0.5f, 9.9f});
    ExpectNear(hit.normal, {0, 0, -1});
    EXPECT_NEAR(hit.distance, 9.9f, 1e-4f);

    // Past the near box's edge only the far one is in the way.
    ASSERT_TRUE(Physics::Raycast(Ray{{1.5f, 0, 0}, {0, 0, 2}}, hit));
    // x = 1.5 misses the near box, which ends at 1, but meets the far one, which ends at 2. The
    // direction has length 2, yet the hit still lies on the front face at 20 - 0.5 = 19.5.
    EXPECT_EQ(hit.collider, far);
    ExpectNear(hit.point, {1.5f, 0, 19.5f});
    // Too short, pointing away, starting inside, zero direction: no hit.
    EXPECT_FALSE(Physics::Raycast(Ray{{1.5f, 0, 0}, {0, 0, 1}}, hit, 19.0f));
    EXPECT_FALSE(Physics::Raycast(Ray{{0, 0, 0}, {0, 0, -1}}, hit));
    EXPECT_FALSE(Physics::Raycast(Ray{{1.5f, 0, 20}, {0, 0, 1}}, hit));
    EXPECT_FALSE(Physics::Raycast(Ray{{0, 0, 0}, {0, 0, 0}}, hit));

    // The ignore-ray-cast layer is left out by the default mask only.
    near->gameObject()->SetLayer(Layers::kIgnoreRaycast);
    ASSERT_TRUE(Physics::Raycast(Ray{{0, 0, 0}, {0, 0, 1}}, hit));
    EXPECT_EQ(hit.collider, far);
    ASSERT_TRUE(Physics::Raycast(Ray{{0, 0, 0}, {0, 0, 1}}, hit, 100, Layers::kEverything));
    EXPECT_EQ(hit.collider, near);
    EXPECT_FALSE(Physics::Raycast(Ray{{0, 0, 0}, {0, 0, 1}}, hit, 100, Layers::Mask(7)));

    // Disabled colliders are not there.
    far->gameObject()->SetActive(false);
    // The near box is still on the ignored layer, so with the far one inactive the default mask
    // finds nothing.
    EXPECT_FALSE(Physics::Raycast(Ray{{0, 0, 0}, {0, 0, 1}}, hit));
}

TEST_F(CameraRaycastTest, TriggersFollowTheQueryOrTheSetting) {
    BoxCollider* box = MakeBox("Trigger", {0, 0, 5}, {1, 1, 1});
    box->isTrigger = true;
    const Ray ray{{0, 0, 0}, {0, 0, 1}};
    RaycastHit hit;
    using Q = Physics::QueryTriggerInteraction;
    EXPECT_TRUE(Physics::Raycast(ray, hit));  // hits triggers by default
    Physics::SetQueriesHitTriggers(false);
    EXPECT_FALSE(Physics::Raycast(ray, hit));
    EXPECT_TRUE(Physics::Raycast(ray, hit, 100, Layers::kDefaultRaycastLayers, Q::Collide));
    Physics::SetQueriesHitTriggers(true);
    // The setting is on again here, so it is the query's own Ignore that must rule out the hit.
    EXPECT_FALSE(Physics::Raycast(ray, hit, 100, Layers::kDefaultRaycastLayers, Q::Ignore));
}

TEST_F(CameraRaycastTest, BoxesAreTurnedAndScaledWithTheirObject) {
    BoxCollider* box = MakeBox("Turned", {0, 0, 10}, {2, 2, 2});
    RaycastHit hit;
    // x = 1.2 lies outside the unturned half width of 1 but inside the turned corner's reach.
    const Ray offAxis{{1.2f, 0, 0}, {0, 0, 1}};
    EXPECT_FALSE(Physics::Raycast(offAxis, hit));
    box->transform()->SetLocalEulerAngles({0, 0, 45});  // its corner now reaches x = 1.41
    EXPECT_TRUE(Physics::Raycast(offAxis, hit));
    box->transform()->SetLocalEulerAngles({});
    box->transform()->SetLocalScale({3, 1, 1});
    box->center = {0, 0, 1};  // local units: the front face moves to z = 10
    // Scaling by 3 widens the half width to 3, so x = 2.5 hits. The front face is at 10 + 1 - 1 =
    // 10.
    ASSERT_TRUE(Physics::Raycast(Ray{{2.5f, 0, 0}, {0, 0, 1}}, hit));
    ExpectNear(hit.point, {2.5f, 0, 10});
}

TEST_F(CameraRaycastTest, CameraRayHitsTheBoxUnderAScreenPoint) {
    Camera* cam = MakeCamera({0, 0, -10});
    cam->SetOrthographicSize(5);
    MakeBox("Card", {4, -2, 0}, {2, 2, 0.2f});
    RaycastHit hit;
    // (4, -2) lies 7/10 across and 3/10 up the 20 x 10 view.
    ASSERT_TRUE(Physics::Raycast(cam->ScreenPointToRay({140, 30, 0}), hit));
    ExpectNear(hit.point, {4, -2, -0.1f});
    // The middle pixel looks at (0, 0), while the card covers x from 3 to 5 and y from -3 to -1.
    EXPECT_FALSE(Physics::Raycast(cam->ScreenPointToRay({100, 50, 0}), hit));
}

}  // namespace
}  // namespace engine::test
