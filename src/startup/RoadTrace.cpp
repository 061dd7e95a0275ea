/*
 * Prints a running account of what the player sees and which server calls are answered, to the
 * console and, when a path is given, to a JSON lines file. Two event handlers report scene loads
 * and answered calls, while a poll at the end of each frame compares popups, story page and title
 * texts with what was remembered from earlier frames. Both routes end in Line, which writes the
 * console text and the JSON object. Begin opens the file and creates the component; without it,
 * Line and Summary still work but reach the console only.
 */
#include "startup/RoadTrace.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string_view>

#include "data/player/UserManager.h"
#include "foundation/WebPagePopup.h"
#include "net/BattleResult.h"
#include "net/ProtocolID.h"
#include "net/QuestRecords.h"
#include "net/Service.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"
#include "platform/novel/NovelEngine.h"
#include "platform/storage/FileHandle.h"
#include "startup/NoticeFirstObject.h"
#include "startup/NoticeFirstViewPopup.h"
#include "startup/PlayerNameChangePopup.h"
#include "startup/Title.h"
#include "startup/WebViewManager.h"
#include "tutorial/PictureTutorial.h"

namespace {

// Name suffix that marks an object as made from a template; PlacedUnder follows only children that
// carry it.
constexpr std::string_view kClone = "(Clone)";

// Null when no path was given or the file could not be opened; Line and Summary then stop after
// the console output. It is shared because both are static.
std::unique_ptr<std::ofstream> jsonFile;

// A result outside the three named cases comes out as its number in text, so an unexpected code
// still shows in the trace.
std::string OutcomeName(BattleResult result) {
    switch (result) {
        case BattleResult::Clear:
            return "clear";
        case BattleResult::GameOver:
            return "game over";
        case BattleResult::Retire:
            return "retire";
    }
    return std::to_string(static_cast<int>(result));
}

}  // namespace

void RoadTrace::Begin(const std::filesystem::path& jsonLines) {
    // Closes the file of an earlier Begin, so a call with an empty path leaves the trace on the
    // console only.
    jsonFile.reset();
    if (!jsonLines.empty()) {
        // Comes before the stream is opened, because opening for append would itself create a
        // missing file, with the process's default permissions.
        plat::storage::FileHandle::CreateOwnerOnly(jsonLines);
        jsonFile = std::make_unique<std::ofstream>(jsonLines, std::ios::app);
        // A file that cannot be opened is logged and dropped; the trace goes on without it.
        if (!*jsonFile) {
            plat::log::Error("RoadTrace: cannot write " + jsonLines.string());
            jsonFile.reset();
        }
    }
    auto object = plat::GameObject::Create("RoadTrace");
    plat::KeepAcrossSceneLoads(object);
    object->AddComponent<RoadTrace>();
}

void RoadTrace::Awake() {
    // The handlers hold this reference and test it first, so an event that arrives after the
    // component is gone does nothing.
    const plat::Ref<RoadTrace> self(this);
    sceneLoaded_ = plat::SceneManager::SceneLoaded().Add([self](plat::Scene scene, plat::LoadSceneMode) {
        if (!self) return;
        Line("scene", "scene " + scene.Name(), {{"name", scene.Name()}});
        // The sortie the quest-start popup stored for the battle.
        if (scene.Name() == "Battle")
            Line("sortie",
                 fmt::format("sortie stage {} ({} units, {} enemies)", UserManager::SallyStageID,
                             UserManager::MissionUnitData.size(), UserManager::MissionEnemyData.size()),
                 {{"stage", static_cast<long long>(UserManager::SallyStageID)},
                  {"units", static_cast<long long>(UserManager::MissionUnitData.size())},
                  {"enemies", static_cast<long long>(UserManager::MissionEnemyData.size())}});
    });
    // Both handler ids are kept so that OnDestroy can remove exactly these two handlers.
    answered_ = Service::Answered().Add([self](const Service::CallOutcome& outcome) {
        if (!self || outcome.Call == ProtocolID::Alive) return;
        const std::string name(NameOf(outcome.Call));
        // Every quest end reports how its battle ended.
        if (const auto* end = dynamic_cast<const SortieEndFields*>(outcome.Request.get())) {
            // Read from the request, not the answer, so the battle line is written even when the
            // call failed. It comes just before that call's own line.
            const auto result = OutcomeName(end->BattleResult);
            Line("battle", fmt::format("battle {} (stage {})", result, end->StageID),
                 {{"outcome", result}, {"stage", static_cast<long long>(end->StageID)}});
        }
        // Tests whether there is a result at all, not its value: a code of 0 is printed as 0, and
        // only a call without a code is printed as failed.
        if (outcome.Result) {
            Line("call", fmt::format("call {} {}", name, *outcome.Result),
                 {{"name", name}, {"result", static_cast<long long>(*outcome.Result)}});
        } else {
            Line("call", fmt::format("call {} failed", name), {{"name", name}, {"result", std::string("failed")}});
        }
    });
}

void RoadTrace::OnDestroy() {
    plat::SceneManager::SceneLoaded().Remove(sceneLoaded_);
    Service::Answered().Remove(answered_);
    if (jsonFile) jsonFile->flush();
}

void RoadTrace::LateUpdate() {
    // The canvases are looked up by name each frame, since they come and go with their scenes; one
    // that is not there is passed over by PlacedUnder's first check.
    for (const char* canvas : {"Canvas", "TitleCanvas", "VelmoraPage", "BreltBattleCanvas"})
        PlacedUnder(plat::GameObject::Find(canvas), canvas, 0);
    // Runs after the search, so a popup found in this frame is also watched in this frame.
    for (auto& placed : seen_) Watch(placed);
    // Removal is noticed by the reference turning empty. The line has to be written before the
    // erase below, because the entry holds the only copy of the name.
    for (const auto& placed : seen_)
        if (!placed.object) Line("closed", "closed " + placed.name, {{"name", placed.name}});
    std::erase_if(seen_, [](const Placed& p) { return !p.object; });
    const auto novel = plat::FindObjectOfType<plat::NovelEngine>();
    const std::string page = novel ? novel->PageText() : std::string();
    // A non-empty page implies that novel is set, so its label can be read here. A blank page
    // prints nothing but is still remembered, so the same page shown again after a blank gets a
    // new line.
    if (page != story_ && !page.empty())
        Line("story", "story " + novel->CurrentLabel() + ": " + page,
             {{"label", novel->CurrentLabel()}, {"text", page}});
    story_ = page;
    if (auto title = plat::FindObjectOfType<Title>()) {
        if (title->_TapToStart && title->_TapToStart->GetText() != status_) {
            // Stored even when empty: a text that is cleared and then set again is reported a
            // second time.
            status_ = title->_TapToStart->GetText();
            if (!status_.empty()) Line("status", "status " + status_, {{"text", status_}});
        }
        if (title->_DownloadText && title->_DownloadText->GetText() != progress_) {
            progress_ = title->_DownloadText->GetText();
            if (!progress_.empty()) Line("progress", "progress " + progress_, {{"text", progress_}});
        }
    }
}

// The canvases' popups, and the popups those open on top of themselves.
void RoadTrace::PlacedUnder(const plat::Ref<plat::GameObject>& parent, const std::string& parentName, int depth) {
    // Depth 0 is a canvas and depth 1 a popup on it, so the search covers popups and the popups
    // directly under them, and nothing deeper.
    if (!parent || depth > 1) return;
    auto transform = parent->GetTransform();
    for (int i = 0; i < transform->ChildCount(); ++i) {
        auto child = transform->GetChild(i);
        if (!child) continue;
        auto object = child->GetGameObject();
        const std::string& name = object->Name();
        // A child without the suffix is skipped together with everything below it.
        if (!name.ends_with(kClone)) continue;
        // For example, "NewsPopup(Clone)" has 16 characters and the suffix 7, so the first 9
        // remain: "NewsPopup".
        const std::string shortName = name.substr(0, name.size() - kClone.size());
        // The battle canvas also holds the battle's own widgets: only its popups count.
        if (depth == 0 && parentName == "BreltBattleCanvas" && shortName.find("Popup") == std::string::npos &&
            !shortName.starts_with("Tutorial_"))
            continue;
        // Compared by object, not by name, so two popups from one template each get their own
        // entry and their own lines.
        if (std::none_of(seen_.begin(), seen_.end(), [&](const Placed& p) { return p.object == object; })) {
            seen_.push_back({object, shortName, 0, {}});
            Line("placed", "placed " + shortName + " under " + parentName,
                 {{"name", shortName}, {"under", parentName}});
        }
        // Also done for popups already in the list, because another popup may open on top of them
        // in a later frame.
        PlacedUnder(object, shortName, depth + 1);
    }
}

void RoadTrace::Watch(Placed& placed) {
    // An entry whose object is already gone stays until LateUpdate has written its closed line.
    if (!placed.object) return;
    plat::Ref<plat::WebView> view;
    if (auto page = placed.object->GetComponent<WebPagePopup>()) view = page->webView;
    // The notice detail's web view belongs to its frame.
    if (auto detail = plat::FindObjectOfType<WebViewManager>();
        detail && detail->Frame && detail->Frame->GetGameObject() == placed.object)
        view = detail->webView;
    if (view) {
        const int status = view->LastStatus();
        // A status of 0 is not printed but is stored below. The sequence 0, 200, 200, 0, 200
        // therefore gives two lines, one for each change to 200.
        if (status != 0 && status != placed.pageStatus)
            Line("page", fmt::format("page {} shown ({})", placed.name, status),
                 {{"name", placed.name}, {"status", static_cast<long long>(status)}});
        placed.pageStatus = status;
    }
    if (auto notices = placed.object->GetComponent<NoticeFirstViewPopup>(); notices && notices->Content) {
        // Goes on from the first row not yet handled: with rows at 3 and 5 children it visits 3
        // and 4 and stops with rows at 5. Both counters also advance on continue.
        for (int i = placed.rows; i < notices->Content->ChildCount(); ++i, ++placed.rows) {
            auto row = notices->Content->GetChild(i)->GetGameObject()->GetComponent<NoticeFirstObject>();
            if (!row || !row->Title || !row->Date) continue;
            const auto icon = row->Category ? row->Category->GetSprite() : nullptr;
            // The category sprite's name, or "-" without one, appears in the console text only;
            // the JSON line carries date and title.
            Line("notice",
                 fmt::format("notice {} {} [{}]", row->Date->GetText(), row->Title->GetText(),
                             icon ? icon->Name() : "-"),
                 {{"date", row->Date->GetText()}, {"title", row->Title->GetText()}});
        }
    }
    // Written when the number differs from the one last seen, so several presses within one frame
    // give a single line with the latest number.
    if (auto pages = placed.object->GetComponent<PictureTutorial>(); pages && pages->BattleNo != placed.pages) {
        placed.pages = pages->BattleNo;
        Line("press", fmt::format("press {} of {}", placed.pages, placed.name),
             {{"name", placed.name}, {"press", static_cast<long long>(placed.pages)}});
    }
    if (auto name = placed.object->GetComponent<PlayerNameChangePopup>(); name && name->T1) {
        const std::string& text = name->T1->GetText();
        // One line for each frame in which the text changed: typing "A" and then "B" can give "A"
        // and "AB". An emptied field is remembered without a line.
        if (text != placed.typed && !text.empty()) Line("typed", "typed " + text, {{"text", text}});
        placed.typed = text;
    }
}

void RoadTrace::Summary(const std::string& text) {
    // Printed as it stands, without the "Road: " prefix or an added line end, so the text has to
    // bring its own line breaks.
    std::fputs(text.c_str(), stdout);
    std::fflush(stdout);
    if (!jsonFile) return;
    *jsonFile << nlohmann::json{{"kind", "summary"}, {"text", text}}.dump(-1, ' ', false,
                                                                          nlohmann::json::error_handler_t::replace)
              << '\n';
    jsonFile->flush();
}

void RoadTrace::Line(std::string_view kind, const std::string& text,
                     std::initializer_list<std::pair<std::string_view, Value>> fields) {
    std::fputs(("Road: " + text + "\n").c_str(), stdout);
    std::fflush(stdout);
    if (!jsonFile) return;
    // Builds an object, not an array. Line("status", "status Ready", {{"text", "Ready"}}) writes
    // {"kind":"status","text":"Ready"}. Text that is not valid UTF-8 gets replacement characters
    // when dumped, where the default handler would throw.
    nlohmann::json line = {{"kind", kind}};
    // The visit keeps each value's own type, so a long long becomes a JSON number and a string
    // stays quoted.
    for (const auto& [key, value] : fields) std::visit([&](const auto& v) { line[std::string(key)] = v; }, value);
    *jsonFile << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    // Flushed line by line, so what was traced before a crash has already left the stream's
    // buffer.
    jsonFile->flush();
}
