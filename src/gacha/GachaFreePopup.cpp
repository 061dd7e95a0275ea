/*
 * Shows how many free draws remain and binds the play button to the shared draw, paid as Free. A
 * click starts a detached task; when the draw reports that it has ended, the popup destroys
 * itself.
 */
#include "gacha/GachaFreePopup.h"

#include <fmt/format.h>

#include <string>

#include "platform/core/GameObject.h"

namespace {

void Set(const plat::Ref<plat::Text>& text, const std::string& value) {
    if (text) text->SetText(value);
}

}  // namespace

plat::Task<> GachaFreePopup::Init(const ClientGachaSettingData::Data& d, int playCount, int remainCount) {
    Set(FreeCount, fmt::format("残り{0}回ガチャが利用出来ます。", remainCount));
    if (PlayButton) {
        const plat::Ref<GachaFreePopup> self(this);
        PlayButton->Clicked().AddListener([self, d, playCount] {
            if (!self) return;
            // State goes in as parameters, which live in the coroutine frame; captures would die
            // with the closure while the draw is still awaited.
            auto run = [](plat::Ref<GachaFreePopup> popup, ClientGachaSettingData::Data row,
                          int count) -> plat::Task<> {
                auto draw = GachaDraw::Run(GachaPayment::Free, std::move(row), count);
                if (co_await draw && popup) popup->Close();
            };
            run(self, d, playCount).Forget();
        });
    }
    co_return;
}

void GachaFreePopup::Close() {
    plat::Destroy(GetGameObject());
}
