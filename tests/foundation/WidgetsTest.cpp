/*
 * Checks two camera fitters, the header clock and the long-press trigger in a scene where the test
 * sets the resolution, the wall clock and the time scale. A test sets what it needs, adds the
 * component, lets it react and then reads the result. The table-driven tests build a fresh object
 * for each case and destroy it at the end, so one case's component does not act in the next.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/Clock.h"
#include "foundation/MainCamera.h"
#include "foundation/ObservableLongPointerDownTrigger.h"
#include "foundation/StableRatioCamera.h"
#include "platform/base/Rect.h"
#include "platform/core/GameObject.h"
#include "platform/device/DateTime.h"
#include "platform/time/Time.h"
#include "platform/ui/Camera.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextMesh.h"
#include "tests/support/EngineFixture.h"

using namespace plat;

namespace {

class Widgets : public plat::testing::EngineFixture {};

struct AspectCase {
    std::string what;
    bool stable;  // StableAspect, else MainCamera
    int width;
    int height;
    Rect viewport;
    float orthographicSize;  // StableAspect only
};

TEST_F(Widgets, TheCamerasFitTheTallDesignOntoEveryScreenShape) {
    // The design is 1 wide to 2 high, an aspect of 0.5. At 1080x1920 the aspect is 0.5625, so the
    // viewport narrows to 0.5 / 0.5625 = 0.8889 and starts at half the rest, 0.0556. At 1080x2400
    // it is 0.45: MainCamera cuts the height to 0.45 / 0.5 = 0.9, while StableAspect keeps the
    // full viewport and enlarges the view to 7.2 * 0.5 / 0.45 = 8.0.
    const AspectCase cases[] = {
        {"MainCamera, wider than the design", false, 1080, 1920, {0.0556f, 0, 0.8889f, 1}, 0},
        {"MainCamera, taller than the design", false, 1080, 2400, {0, 0.05f, 1, 0.9f}, 0},
        {"MainCamera, the design's shape", false, 1080, 2160, {0, 0, 1, 1}, 0},
        {"StableAspect, wider than the design", true, 1080, 1920, {0.0556f, 0, 0.8889f, 1}, 7.2f},
        {"StableAspect, taller than the design", true, 1080, 2400, {0, 0, 1, 1}, 8.0f},
        {"StableAspect, the design's shape", true, 720, 1440, {0, 0, 1, 1}, 7.2f},
    };
    for (const auto& c : cases) {
        Screen::SetResolution(c.width, c.height);
        auto object = GameObject::Create("Camera");
        auto camera = object->AddComponent<Camera>();
        if (c.stable) {
            // StableAspect has fitted the camera by the time it is added, while MainCamera gets a
            // frame to do so.
            object->AddComponent<StableAspect>();
            EXPECT_NEAR(camera->OrthographicSize(), c.orthographicSize, 1e-4) << c.what;
        } else {
            object->AddComponent<MainCamera>();
            Frame();
        }
        Rect r = camera->GetRect();
        EXPECT_NEAR(r.x, c.viewport.x, 1e-4) << c.what;
        EXPECT_NEAR(r.y, c.viewport.y, 1e-4) << c.what;
        EXPECT_NEAR(r.width, c.viewport.width, 1e-4) << c.what;
        EXPECT_NEAR(r.height, c.viewport.height, 1e-4) << c.what;
        Destroy(object);
    }
}

TEST_F(Widgets, TheMainCameraFollowsAScreenThatChangesShape) {
    Screen::SetResolution(1080, 1920);
    auto object = GameObject::Create("Camera");
    auto camera = object->AddComponent<Camera>();
    auto fit = object->AddComponent<MainCamera>();
    Frame(2);
    EXPECT_FLOAT_EQ(fit->aspectRate, 0.5f);
    EXPECT_NEAR(camera->Aspect(), 0.5f, 1e-4);

    Screen::SetResolution(1080, 2400);
    EXPECT_FALSE(fit->IsChangeAspect());
    Frame();
    // The viewport is now 2160 of 2400 pixels high, and 1080 / 2160 keeps the camera's aspect at
    // 0.5.
    EXPECT_NEAR(camera->GetRect().y, 0.05f, 1e-4);
    EXPECT_NEAR(camera->GetRect().height, 0.9f, 1e-4);
    EXPECT_NEAR(camera->Aspect(), 0.5f, 1e-4);

    fit->backgroundColor = Color{0.1f, 0.2f, 0.3f, 1};
    fit->CreateBackgroundCamera();
    // A repeated call must not add a second background camera; the count at the end is this one
    // plus the fitted camera.
    fit->CreateBackgroundCamera();
    auto background = GameObject::Find("Background Color Camera");
    ASSERT_TRUE(background);
    auto backgroundCamera = background->GetComponent<Camera>();
    EXPECT_EQ(backgroundCamera->Depth(), -99);
    EXPECT_EQ(backgroundCamera->CullingMask(), 0);
    EXPECT_EQ(backgroundCamera->ClearFlags(), CameraClearFlags::SolidColor);
    EXPECT_EQ(backgroundCamera->FieldOfView(), 1);
    EXPECT_EQ(backgroundCamera->NearClipPlane(), 1);
    EXPECT_EQ(backgroundCamera->FarClipPlane(), 1.1f);
    EXPECT_EQ(backgroundCamera->BackgroundColor(), (Color{0.1f, 0.2f, 0.3f, 1}));
    EXPECT_EQ(backgroundCamera->GetDepthTextureMode(), DepthTextureMode::None);
    EXPECT_EQ(backgroundCamera->GetRenderingPath(), RenderingPath::VertexLit);
    EXPECT_FALSE(backgroundCamera->UseOcclusionCulling());
    EXPECT_EQ(background->GetHideFlags(), HideFlags::NotEditable);
    EXPECT_EQ(FindObjectsOfType<Camera>().size(), 2u) << "one background camera per process";
}

TEST_F(Widgets, TheHeaderClockShowsTheDevicesLocalHoursAndMinutes) {
    // 0:05:30 UTC is 9:05:30 in the +09:00 zone, and 30 seconds more make it 9:06. Minutes are
    // padded to two digits, hours are not.
    SetWallClock(DateTime(2025, 3, 1, 0, 5, 30, DateTimeKind::Utc));
    auto object = GameObject::Create("Clock");
    auto text = object->AddComponent<TextMesh>();
    object->AddComponent<Util::Clock>()->ClockText = text;
    Frame();
    EXPECT_EQ(text->GetText(), "9:05") << "the fixture's zone is +09:00";
    AdvanceMs(30'000);
    EXPECT_EQ(text->GetText(), "9:06");
}

struct PressCase {
    std::string what;
    float timeScale;
    int64_t holdMs;
    int events;
};

TEST_F(Widgets, ALongPressFiresOnceAfterOneSecondOfRealTime) {
    // The scaled cases tell real time from game time. At double speed, 0.9 s of holding is 1.8 s
    // of game time and must not fire; at scale 0 game time stands still, yet the hold must fire.
    const PressCase cases[] = {
        {"held 3 s", 1, 3000, 1},
        {"released at 0.9 s", 1, 900, 0},
        {"held 3 s at double speed", 2, 3000, 1},
        {"released at 0.9 s at double speed", 2, 900, 0},
        {"held 3 s while paused", 0, 3000, 1},
    };
    EventSystem::CreateDefault();
    for (const auto& c : cases) {
        Time::SetTimeScale(c.timeScale);
        auto target = GameObject::Create("UnitIcon");
        target->AddComponent<Image>();
        auto trigger = target->AddComponent<ObservableLongPointerDownTrigger>();
        std::vector<int64_t> firedAt;
        bool completed = false;
        auto subscription = trigger->OnLongPointerDownAsObservable().Subscribe(
            [&](const Unit&) { firedAt.push_back(Time::RealMicros()); }, {}, [&] { completed = true; });

        ASSERT_TRUE(PointerDown(target)) << c.what;
        const int64_t pressed = Time::RealMicros();
        AdvanceMs(c.holdMs);
        ASSERT_TRUE(PointerUp(target)) << c.what;
        // Two more seconds after the release would expose a timer that the release failed to stop,
        // or a second firing.
        AdvanceMs(2000);
        ASSERT_EQ(static_cast<int>(firedAt.size()), c.events) << c.what;
        if (c.events) {
            EXPECT_EQ(firedAt[0] - pressed, 1'000'000) << c.what;
        }

        Destroy(target);
        Frame();
        EXPECT_TRUE(completed) << c.what << ": the stream completes with its component";
    }
}

}  // namespace
