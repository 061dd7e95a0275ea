/*
 * Plays a story scenario in front of an area or quest and records its progress. Pass marks the
 * flag as playing, waits for the scenario to end and marks it as seen; each mark goes to the
 * server first and then to the local player state.
 */
#include "quests/QuestGate.h"

#include "data/player/UserManager.h"
#include "foundation/ScenarioManager.h"
#include "foundation/ScopeGuard.h"
#include "net/HomeService.h"
#include "net/OrFailed.h"
#include "platform/log/Log.h"
#include "shell/HomeManager.h"

namespace {

constexpr int kPlaying = 1;
constexpr int kSeen = 200;

void Panel(bool up) {
    if (auto home = HomeManager::Instance()) home->SetPanel(up);
}

plat::Task<> Mark(const std::string& name, int value) {
    auto call = Service::OrFailed(Service::PlayerPropertyUp(name, value));
    co_await call;
    UserManager::PropertyUp(name, value);
}

}  // namespace

plat::Task<> QuestGate::Pass(std::string name, bool aroundPanel) {
    // Leaves before the panel is touched when there is no scenario or it needs no replay.
    if (name.empty() || UserManager::PropertyCheck(name)) co_return;
    if (aroundPanel) Panel(true);
    // The map form lowers its panel on every way out, a missing scenario player included.
    ScopeGuard lower([aroundPanel] {
        if (aroundPanel) Panel(false);
    });
    auto playing = Mark(name, kPlaying);
    co_await playing;
    if (auto scenario = ScenarioManager::Instance()) {
        scenario->StartScenario(name);
        auto ended = scenario->CheckScenario();
        co_await ended;
    } else {
        // The flag still moves on to 200 below, so a missing player does not block the way in.
        plat::log::Error("QuestGate: no scenario player for \"" + name + "\"");
    }
    auto seen = Mark(name, kSeen);
    co_await seen;
}
