#pragma once

#include <fmt/format.h>

#include <exception>
#include <string>
#include <string_view>

#include "foundation/AssetLoader.h"
#include "foundation/ScopeGuard.h"
#include "net/ServiceReplies.h"
#include "platform/async/Task.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"
#include "platform/ui/Text.h"

// Steps that the passive screen and its popups share.
class PassiveSteps {
  public:
    PassiveSteps() = delete;

    // Raises the home blocking panel; the guard lowers it on every way out.
    static ScopeGuard RaisePanel();
    static void SetPanel(bool raised);
    // "VelmoraPage", or empty (logged).
    static plat::Ref<plat::Transform> VelmoraPage();

    // A copy of the addressed template under "VelmoraPage" and its component T; the template is handed
    // back at once. Empty (logged) when the template does not load or carries no T.
    template <class T>
    static plat::Task<plat::Ref<T>> Place(std::string address) {
        auto loader = AssetLoader::Instance();
        if (!loader) co_return plat::Ref<T>();
        plat::Ref<plat::GameObject> instance;
        try {
            auto load = loader->template Load<plat::Template>(address);
            const auto prefab = co_await load;
            instance = plat::Instantiate(*prefab, VelmoraPage());
            loader->Release(prefab);
        } catch (const std::exception& e) {
            plat::log::Error(fmt::format("\"{}\" could not be placed{}", address, Why(e)));
            co_return plat::Ref<T>();
        }
        auto component = instance->GetComponent<T>();
        if (!component) plat::log::Error(fmt::format("\"{}\" carries no popup of its own", address));
        co_return component;
    }

    // The answer of a passive call is applied only when it succeeded and carries its record; otherwise the
    // result is logged and the caller applies nothing.
    template <class Res>
    static bool Succeeded(const Service::RecordAndCode<Res>& answer) {
        if (answer.second == 0 && answer.first) return true;
        plat::log::Error(fmt::format("サーバーエラー : {0}", answer.second));
        return false;
    }

    // Below the rank cap with the coins for the next rank (a missing rank row is logged under who).
    static bool NextRankAffordable(std::string_view who);

    static void Write(const plat::Ref<plat::Text>& text, const std::string& value) {
        if (text) text->SetText(value);
    }
    static void Write(const plat::Ref<plat::Text>& text, int value) { Write(text, std::to_string(value)); }
    static void Red(const plat::Ref<plat::Text>& text);
    static void Show(const plat::Ref<plat::GameObject>& object, bool shown) {
        if (object) object->SetActive(shown);
    }

    static std::string Why(const std::exception& e) {
        const std::string what = e.what();
        return what.empty() ? what : ": " + what;
    }
};
