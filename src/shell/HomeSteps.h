#pragma once

#include <exception>
#include <string>
#include <string_view>
#include <utility>

#include "platform/async/Task.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/log/Log.h"
#include "shell/Neighbour.h"

// Steps that the page changes and the home start share.
class HomeSteps {
  public:
    HomeSteps() = delete;

    // Home music: track 0 on, 1 to 3 off. Menu music: track 1 on, 0, 2 and 3 off. A track already
    // holding its clip keeps playing.
    static void HomeMusic();
    static void MenuMusic();
    static void PageSound();
    static void StopMusic(int track);
    static void PlayMusic(int track);

    // The daily-quest refresh: both daily lists replaced by the server's answer. An answer that did not
    // come leaves both lists as they were: false.
    static plat::Task<bool> DailyQuestRefresh();

    // The resource template at path, instantiated under "VelmoraPage"; absent (logged) when the path holds
    // none.
    static plat::Ref<plat::GameObject> PlaceUnderVelmoraPage(std::string_view path);

    // ": <what>" of a failure, or nothing when it carries no text (a failed load has logged its address).
    static std::string Why(const std::exception& e) {
        const std::string what = e.what();
        return what.empty() ? what : ": " + what;
    }

    // Runs a registered neighbour's step: a missing neighbour is logged under its name and the step
    // skipped; a failing step is logged and the caller goes on.
    template <class I, class Call>
    static plat::Task<> Ask(Call call) {
        I* neighbour = Neighbour<I>::Find();
        if (!neighbour) co_return;
        try {
            auto step = call(*neighbour);
            co_await step;
        } catch (const std::exception& e) {
            plat::log::Error(std::string(I::kName) + " failed" + Why(e));
        }
    }

    // The tutorial of a resource template under "VelmoraPage", started through its component.
    template <class I, class Phase>
    static void StartTutorial(std::string_view path, Phase phase) {
        auto instance = PlaceUnderVelmoraPage(path);
        if (!instance) return;
        if (auto tutorial = Neighbour<I>::On(instance)) phase(*tutorial.Get());
    }
};
