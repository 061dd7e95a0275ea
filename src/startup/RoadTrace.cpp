#include "startup/RoadTrace.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "net/ProtocolID.h"
#include "net/Service.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "startup/Title.h"

namespace {

constexpr std::string_view kClone = "(Clone)";

}  // namespace

void RoadTrace::Begin() {
    auto object = plat::GameObject::Create("RoadTrace");
    plat::KeepAcrossSceneLoads(object);
    object->AddComponent<RoadTrace>();
}

void RoadTrace::Awake() {
    const plat::Ref<RoadTrace> self(this);
    sceneLoaded_ = plat::SceneManager::SceneLoaded().Add([self](plat::Scene scene, plat::LoadSceneMode) {
        if (self) self->Line("scene " + scene.Name());
    });
    sent_ = Service::Sent().Add([self](ProtocolID call) {
        if (self && call != ProtocolID::Alive) self->Line("call " + std::string(NameOf(call)));
    });
}

void RoadTrace::OnDestroy() {
    plat::SceneManager::SceneLoaded().Remove(sceneLoaded_);
    Service::Sent().Remove(sent_);
}

void RoadTrace::LateUpdate() {
    PlacedUnder("Canvas");
    PlacedUnder("TitleCanvas");
    if (auto title = plat::FindObjectOfType<Title>()) {
        if (title->_TapToStart && title->_TapToStart->GetText() != status_) {
            status_ = title->_TapToStart->GetText();
            if (!status_.empty()) Line("status " + status_);
        }
        if (title->_DownloadText && title->_DownloadText->GetText() != progress_) {
            progress_ = title->_DownloadText->GetText();
            if (!progress_.empty()) Line("progress " + progress_);
        }
    }
}

void RoadTrace::PlacedUnder(const char* canvas) {
    auto root = plat::GameObject::Find(canvas);
    if (!root) return;
    auto transform = root->GetTransform();
    for (int i = 0; i < transform->ChildCount(); ++i) {
        auto child = transform->GetChild(i);
        if (!child) continue;
        auto object = child->GetGameObject();
        const std::string& name = object->Name();
        if (!name.ends_with(kClone) || std::find(seen_.begin(), seen_.end(), object) != seen_.end()) continue;
        seen_.push_back(object);
        Line("placed " + name.substr(0, name.size() - kClone.size()) + " under " + canvas);
    }
    std::erase_if(seen_, [](const plat::Ref<plat::GameObject>& o) { return !o; });
}

void RoadTrace::Line(const std::string& text) {
    std::fputs(("Road: " + text + "\n").c_str(), stdout);
    std::fflush(stdout);
}
