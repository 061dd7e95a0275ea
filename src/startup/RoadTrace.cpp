#include "startup/RoadTrace.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "data/player/UserManager.h"
#include "foundation/WebPagePopup.h"
#include "net/ProtocolID.h"
#include "net/Service.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "startup/NoticeFirstObject.h"
#include "startup/NoticeFirstViewPopup.h"
#include "startup/PlayerNameChangePopup.h"
#include "startup/Title.h"
#include "startup/WebViewManager.h"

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
        if (!self) return;
        self->Line("scene " + scene.Name());
        // The sortie the quest-start popup stored for the battle.
        if (scene.Name() == "Battle")
            self->Line(fmt::format("sortie stage {} ({} units, {} enemies)", UserManager::SallyStageID,
                                   UserManager::MissionUnitData.size(), UserManager::MissionEnemyData.size()));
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
    for (const char* canvas : {"Canvas", "TitleCanvas", "VelmoraPage"})
        PlacedUnder(plat::GameObject::Find(canvas), canvas, 0);
    for (auto& placed : seen_) Watch(placed);
    for (const auto& placed : seen_)
        if (!placed.object) Line("closed " + placed.name);
    std::erase_if(seen_, [](const Placed& p) { return !p.object; });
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

// The canvases' popups, and the popups those open on top of themselves.
void RoadTrace::PlacedUnder(const plat::Ref<plat::GameObject>& parent, const std::string& parentName, int depth) {
    if (!parent || depth > 1) return;
    auto transform = parent->GetTransform();
    for (int i = 0; i < transform->ChildCount(); ++i) {
        auto child = transform->GetChild(i);
        if (!child) continue;
        auto object = child->GetGameObject();
        const std::string& name = object->Name();
        if (!name.ends_with(kClone)) continue;
        const std::string shortName = name.substr(0, name.size() - kClone.size());
        if (std::none_of(seen_.begin(), seen_.end(), [&](const Placed& p) { return p.object == object; })) {
            seen_.push_back({object, shortName, 0, {}});
            Line("placed " + shortName + " under " + parentName);
        }
        PlacedUnder(object, shortName, depth + 1);
    }
}

void RoadTrace::Watch(Placed& placed) {
    if (!placed.object) return;
    plat::Ref<plat::WebView> view;
    if (auto page = placed.object->GetComponent<WebPagePopup>()) view = page->webView;
    // The notice detail's web view belongs to its frame.
    if (auto detail = plat::FindObjectOfType<WebViewManager>();
        detail && detail->Frame && detail->Frame->GetGameObject() == placed.object)
        view = detail->webView;
    if (view) {
        const int status = view->LastStatus();
        if (status != 0 && status != placed.pageStatus) Line(fmt::format("page {} shown ({})", placed.name, status));
        placed.pageStatus = status;
    }
    if (auto notices = placed.object->GetComponent<NoticeFirstViewPopup>(); notices && notices->Content) {
        for (int i = placed.rows; i < notices->Content->ChildCount(); ++i, ++placed.rows) {
            auto row = notices->Content->GetChild(i)->GetGameObject()->GetComponent<NoticeFirstObject>();
            if (!row || !row->Title || !row->Date) continue;
            const auto icon = row->Category ? row->Category->GetSprite() : nullptr;
            Line(fmt::format("notice {} {} [{}]", row->Date->GetText(), row->Title->GetText(),
                             icon ? icon->Name() : "-"));
        }
    }
    if (auto name = placed.object->GetComponent<PlayerNameChangePopup>(); name && name->T1) {
        const std::string& text = name->T1->GetText();
        if (text != placed.typed && !text.empty()) Line("typed " + text);
        placed.typed = text;
    }
}

void RoadTrace::Line(const std::string& text) {
    std::fputs(("Road: " + text + "\n").c_str(), stdout);
    std::fflush(stdout);
}
