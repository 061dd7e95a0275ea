/*
 * Turns the running home scene into a short text block for the console. AfterStart polls frame by
 * frame until a home manager has begun its start sequence, awaits that sequence and then hands
 * over to Describe. Describe looks the scene objects up afresh and only reads their widgets,
 * badges and sound channels.
 */
#include "shell/HomeReport.h"

#include <fmt/format.h>

#include <exception>
#include <string>

#include "foundation/SoundManager.h"
#include "platform/async/Delay.h"
#include "platform/core/GameObject.h"
#include "platform/format/Format.h"
#include "platform/log/Log.h"
#include "shell/HomeManager.h"
#include "shell/UIManager.h"

namespace {

// A dash marks an absent widget, so a widget whose text is empty still prints as an empty text.
std::string TextOf(const plat::Ref<plat::Text>& text) {
    return text ? text->GetText() : std::string("-");
}

std::string Badge(const plat::Ref<plat::Image>& badge) {
    return badge && badge->Enabled() ? "shown" : "-";
}

// The music tracks that play, by index.
std::string Music() {
    const auto sound = plat::FindObjectOfType<SoundManager>();
    if (!sound) return "-";
    std::string tracks;
    // Empty slots are skipped but still count in the index: with channels 0 and 2 playing the
    // result is "0, 2".
    for (std::size_t i = 0; i < sound->BGMsource.size(); ++i) {
        const auto& channel = sound->BGMsource[i];
        if (channel && channel->IsPlaying()) tracks += fmt::format("{}{}", tracks.empty() ? "" : ", ", i);
    }
    return tracks.empty() ? "none" : tracks;
}

}  // namespace

plat::Task<std::string> HomeReport::AfterStart(int maxFrames) {
    plat::Ref<HomeManager> home;
    // The limit counts frames, not time, and covers only the wait for the start; the sequence
    // awaited further down has no limit.
    for (int frame = 0; frame < maxFrames; ++frame) {
        home = plat::FindObjectOfType<HomeManager>();
        // Before Start has run, the stored task counts as completed, so awaiting it too early
        // would describe a header not yet filled.
        if (home && home->HasStarted()) break;
        co_await plat::NextFrame();
    }
    if (!home || !home->HasStarted()) {
        plat::log::Error("HomeReport: no home scene started");
        co_return std::string("Home       the home scene did not open\n");
    }
    // The task is held in a local, so the wait does not depend on the manager, which may go when
    // the battle scene loads.
    const auto sequence = home->StartSequenceTask();
    try {
        co_await sequence;
    } catch (const std::exception& e) {
        // A failed start is logged and the scene is still described as far as it got.
        plat::log::Error(std::string("HomeReport: the home start failed: ") + e.what());
    }
    co_return Describe();
}

std::string HomeReport::Describe() {
    const auto home = plat::FindObjectOfType<HomeManager>();
    const auto ui = plat::FindObjectOfType<UIManager>();
    if (!home || !ui || !ui->Controller) return "Home       the home scene is gone (the prologue battle opened)\n";
    const auto& slider = home->ExpSlider;
    return fmt::format(
        "Home       page {}, music {}\n"
        "Header     {} (rank {}), {}, exp {} of {} to {}\n"
        "Coins      {}\n"
        "Stones     {}\n"
        "Badges     inn {}, passive {}, event {}\n",
        ui->Controller->ActiveNodeName(), Music(), TextOf(home->Name), TextOf(home->Rank), TextOf(home->RankExp),
        plat::format::G(slider ? slider->Value() : 0.0f), plat::format::G(slider ? slider->MinValue() : 0.0f),
        plat::format::G(slider ? slider->MaxValue() : 0.0f), TextOf(home->Coin), TextOf(home->Stone),
        Badge(home->BadgeHouse), Badge(home->BadgePassive), Badge(home->BadgeEvent));
}
