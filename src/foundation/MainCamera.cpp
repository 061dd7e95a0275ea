/*
 * Letterboxes the camera by setting its viewport as fractions of the screen. Start caches the
 * camera and sets the first viewport; Update then repeats the work in each frame where the
 * camera's aspect differs from aspectRate. UpdateScreenRate needs the cached camera, so it must
 * not run before Start.
 */
#include "foundation/MainCamera.h"

#include "platform/base/Rect.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Screen.h"

void MainCamera::Start() {
    aspectRate = aspect.x / aspect.y;
    _camera = GetComponent<plat::Camera>();
    UpdateScreenRate();
}

void MainCamera::Update() {
    if (!_camera || IsChangeAspect()) return;
    UpdateScreenRate();
    _camera->ResetAspect();
}

void MainCamera::UpdateScreenRate() {
    const float target = aspect.y / aspect.x;
    // Both sides are cast first because integer division would turn 1920 / 1080 into 1.
    const float screen = static_cast<float>(plat::Screen::Height()) / static_cast<float>(plat::Screen::Width());
    if (target > screen) {
        // Screen too wide, bars at the sides: for 9:18 on 1080x1920, 1.778 / 2 gives a width of
        // 0.889 and a left edge at 0.056.
        const float width = screen / target;
        _camera->SetRect({(1 - width) / 2, 0, width, 1});
    } else {
        // Screen too tall, or an exact fit: on 1080x2400, 2 / 2.222 gives a height of 0.9 starting
        // at 0.05, and an exact fit gives 1 and 0.
        const float height = target / screen;
        _camera->SetRect({0, (1 - height) / 2, 1, height});
    }
}

bool MainCamera::IsChangeAspect() const {
    return _camera->Aspect() == aspectRate;
}

void MainCamera::CreateBackgroundCamera() {
    if (_backgroundCamera) return;
    auto object = plat::GameObject::Create("Background Color Camera");
    auto camera = object->AddComponent<plat::Camera>();
    camera->SetDepth(-99);
    camera->SetFieldOfView(1);
    camera->SetNearClipPlane(1);
    camera->SetFarClipPlane(1.1f);
    camera->SetCullingMask(0);
    camera->SetDepthTextureMode(plat::DepthTextureMode::None);
    camera->SetBackgroundColor(backgroundColor);
    camera->SetRenderingPath(plat::RenderingPath::VertexLit);
    camera->SetClearFlags(plat::CameraClearFlags::SolidColor);
    camera->SetUseOcclusionCulling(false);
    _backgroundCamera = camera;
    object->SetHideFlags(plat::HideFlags::NotEditable);
}

plat::Ref<plat::Camera> MainCamera::CreateTagged() {
    auto object = plat::GameObject::Create("Main Camera");
    object->SetTag("MainCamera");
    return object->AddComponent<plat::Camera>();
}
