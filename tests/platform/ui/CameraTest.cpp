/*
 * Checks how the main camera is chosen and that screen and world points convert into each other,
 * for an orthographic and a perspective view. The z of a screen point is its distance along the
 * view, not a world coordinate.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Screen.h"
#include "tests/support/EngineFixture.h"

using namespace plat;

namespace {

class Cameras : public plat::testing::EngineFixture {};

void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
    EXPECT_NEAR(a.z, b.z, 1e-3f);
}

TEST_F(Cameras, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    auto untagged = GameObject::Create("Background Color Camera")->AddComponent<Camera>();
    EXPECT_FALSE(Camera::Main());
    // Tagged but disabled, so Main must pass it over, even at the end when the other tagged
    // camera's object is inactive.
    auto off = GameObject::Create("Old");
    off->SetTag("MainCamera");
    off->AddComponent<Camera>()->SetEnabled(false);
    auto main = GameObject::Create("Main Camera");
    main->SetTag("MainCamera");
    auto cam = main->AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), cam);
    main->SetActive(false);
    EXPECT_FALSE(Camera::Main());
    (void)untagged;
}

TEST_F(Cameras, ScreenAndWorldPointsMapBothWays) {
    EXPECT_EQ(Screen::Width(), 1080);
    EXPECT_EQ(Screen::Height(), 1920);
    auto go = GameObject::Create("Main Camera");
    go->GetTransform()->SetPosition({0, 0, -10});
    auto cam = go->AddComponent<Camera>();
    EXPECT_FLOAT_EQ(cam->Aspect(), 1080.0f / 1920.0f);

    // A touch pushed 10 units along the view lands on the plane z = 0.
    ExpectNear(cam->ScreenToWorldPoint({540, 960, 10}), {0, 0, 0});
    // The half height is 5 units, so the half width is 5 * 1080 / 1920 = 2.8125.
    ExpectNear(cam->ScreenToWorldPoint({0, 0, 10}), {-2.8125f, -5, 0});
    ExpectNear(cam->WorldToScreenPoint({1, 2, 0}), {540 + 1 / 2.8125f * 540, 960 + 2 / 5.0f * 960, 10});

    cam->SetRect({0.0556f, 0, 0.8889f, 1});
    Screen::SetResolution(1080, 2400);
    // 0.8889 of 1080 is about 960.01, which comes out as 960 whole pixels.
    EXPECT_EQ(cam->PixelWidth(), 960);
    EXPECT_EQ(cam->PixelHeight(), 2400);

    cam->SetOrthographic(false);
    cam->SetFieldOfView(90);
    go->GetTransform()->SetEulerAngles({0, 90, 0});  // looking along +x
    // Seen from the camera at (0, 0, -10) the offset is (3, 0.5, -0.25), so the depth along +x is
    // 3 and the point lies in view.
    Vector3 world{3, 0.5f, -10.25f};
    ExpectNear(cam->ScreenToWorldPoint(cam->WorldToScreenPoint(world)), world);
}

}  // namespace
