// The title's content check: the catalog check, the size of the label "default", the confirmation and
// the download with its progress.
#include <fmt/format.h>

#include "platform/assets/AssetSystem.h"
#include "platform/assets/Resources.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"
#include "platform/format/Format.h"
#include "platform/log/Log.h"
#include "startup/PatchErrorPopup.h"
#include "startup/Title.h"

namespace {

using plat::assets::AssetSystem;
using plat::assets::Status;

constexpr float kPollSeconds = 0.01f;
constexpr float kProgressSeconds = 0.1f;
// The size query and the download share this label, so the size shown belongs to the content that
// is fetched.
const std::string kLabel = "default";
const std::string kDownloading = "データダウンロード中";

// The confirmation's layout: the third child holds the size text second, the fourth is the button.
constexpr int kSizeBox = 2;
// Child indexes count from 0, so 1 is the second child.
constexpr int kSizeText = 1;
constexpr int kConfirmButton = 3;

// An exception_ptr can be read only by throwing it again. The null test has to come first, since
// rethrowing an empty one is undefined.
std::string Reason(std::exception_ptr failure) {
    if (!failure) return "no reason given";
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown failure";
    }
}

}  // namespace

void Title::TapToStart() {
    if (IsCheckDownload) return;
    _TapToStart->GetGameObject()->SetActive(true);
    // Hiding the button keeps a second tap from starting another content check beside this one.
    GameStartButton->SetActive(false);
    Icons->SetActive(false);
    TtoS->SetActive(false);
    TtoSAnimation.Kill();
    StartRoutine(CO_PatchCheck());
}

void Title::RetryPatchCheck() {
    // ShowPatchError returns at once while this flag is set, so without the reset a second failure
    // would leave the player with no popup.
    downloadFailed_ = false;
    StartRoutine(CO_PatchCheck());
}

// Ends in one of three ways: ShowPatchError on a failure, IsReady when there is nothing to
// download, or the confirmation popup, whose button carries on in ConfirmDownload. The two handles
// live in members so that those later steps can release them.
plat::Routine Title::CO_PatchCheck() {
    co_await plat::WaitNextFrame();
    _TapToStart->SetText("データ確認中...");
    catalogCheck_ = AssetSystem::CheckForCatalogUpdates();
    while (!catalogCheck_.IsDone()) co_await plat::WaitForSeconds(kPollSeconds);
    // A failed check would otherwise read as "nothing to update" and let a stale client in.
    if (catalogCheck_.GetStatus() != Status::Succeeded) {
        ShowPatchError("the catalog check failed: " + Reason(catalogCheck_.OperationException()));
        co_return;
    }
    plat::log::Info(fmt::format("need update catalog:{}", catalogCheck_.Result().size()));

    sizeCheck_ = AssetSystem::GetDownloadSize({kLabel});
    while (!sizeCheck_.IsDone()) co_await plat::WaitForSeconds(kPollSeconds);
    if (sizeCheck_.GetStatus() != Status::Succeeded) {
        ShowPatchError("the download size is unknown: " + Reason(sizeCheck_.OperationException()));
        co_return;
    }
    const int64_t bytes = sizeCheck_.Result();
    if (bytes <= 0) {
        AssetSystem::Release(sizeCheck_);
        AssetSystem::Release(catalogCheck_);
        // Emptied after the release, so a later ShowPatchError finds no state in them and does not
        // release them twice.
        sizeCheck_ = {};
        catalogCheck_ = {};
        _TapToStart->SetText("");
        // The next Pass reads this flag and starts the sign-in.
        IsReady = true;
        co_return;
    }

    const auto prefab = plat::assets::Resources::Load<plat::Template>(kPatchDownloadsPopUp);
    if (!prefab) {
        ShowPatchError(fmt::format("{} is not registered", kPatchDownloadsPopUp));
        co_return;
    }
    auto canvas = plat::GameObject::Find("Canvas");
    patchPopup_ = plat::Instantiate(*prefab, canvas ? canvas->GetTransform() : plat::Ref<plat::Transform>());
    // Bytes to megabytes in steps of 1024: 1572864 bytes are 1536 KB, which is 1.5 MB.
    downloadSize = static_cast<float>(bytes) / 1024.0f / 1024.0f;
    auto popup = patchPopup_->GetTransform();
    popup->GetChild(kSizeBox)->GetChild(kSizeText)->GetGameObject()->GetComponent<plat::Text>()->SetText(
        "(ダウンロードサイズ：" + plat::format::Number(downloadSize, 2) + "MB)");
    const plat::Ref<Title> self(this);
    popup->GetChild(kConfirmButton)->GetGameObject()->GetComponent<plat::Button>()->Clicked().AddListener([self] {
        if (self) self->ConfirmDownload().Forget();
    });
}

plat::Task<> Title::ConfirmDownload() {
    // Hidden before anything else, so the button cannot be tapped again and start a second
    // download.
    patchPopup_->SetActive(false);
    auto download = PatchDownload();
    // This wait covers only the start of the download, since PatchDownload has no wait of its own.
    // The check handles and the popup can therefore go while the data is still coming in.
    co_await download;
    if (IsDestroyed()) co_return;
    AssetSystem::Release(sizeCheck_);
    AssetSystem::Release(catalogCheck_);
    sizeCheck_ = {};
    catalogCheck_ = {};
    plat::Destroy(patchPopup_);
}

// Splits the work in two: the completion callback decides the outcome, setting IsReady or showing
// the error, while PatchDownloadWait only draws the progress.
plat::Task<> Title::PatchDownload() {
    _TapToStart->SetText(kDownloading + "...");
    auto download = AssetSystem::DownloadDependencies(kLabel, true);
    const plat::Ref<Title> self(this);
    download.Completed().Add([self](const plat::assets::Handle<void>& done) {
        if (!self) return;
        if (done.GetStatus() == Status::Succeeded) {
            self->_DownloadSlider->GetGameObject()->SetActive(false);
            self->_DownloadPerText->GetGameObject()->SetActive(false);
            self->_DownloadText->GetGameObject()->SetActive(false);
            self->IsReady = true;
        } else {
            self->ShowPatchError("the download failed: " + Reason(done.OperationException()));
        }
    });
    StartRoutine(PatchDownloadWait(download));
    co_return;
}

plat::Routine Title::PatchDownloadWait(plat::assets::Handle<void> download) {
    _DownloadSlider->GetGameObject()->SetActive(true);
    _DownloadPerText->GetGameObject()->SetActive(true);
    _DownloadText->GetGameObject()->SetActive(true);
    int tick = 0;
    while (true) {
        if (download.IsDone()) {
            // A failed download shows its error popup instead of a finished bar.
            if (download.GetStatus() != Status::Succeeded) co_return;
            // Set by hand because the last poll may have seen less than 100 percent.
            _DownloadSlider->SetValue(100);
            _DownloadText->SetText("100%");
            _TapToStart->SetText("");
            co_return;
        }
        // The fraction becomes a percentage to suit the slider's maximum of 100: 0.4 gives 40.
        const float percent = download.PercentComplete() * 100;
        _DownloadSlider->SetValue(percent);
        _DownloadText->SetText(plat::format::Number(percent, 2) + "%");
        co_await plat::WaitForSeconds(kProgressSeconds);
        // The dots change every five waits of 0.1 seconds. The tick is 4 after the fifth wait, 9
        // after the tenth and 14 after the fifteenth, so a full round takes about 1.5 seconds.
        if (tick == 4) {
            _TapToStart->SetText(kDownloading + ".");
        } else if (tick == 9) {
            _TapToStart->SetText(kDownloading + "..");
        } else if (tick == 14) {
            _TapToStart->SetText(kDownloading + "...");
            // The increment below turns -1 into 0; starting again from 0 here would make the next
            // round one wait shorter.
            tick = -1;
        }
        ++tick;
    }
}

// Only the first failure of a check gets through. The flag stays set until RetryPatchCheck, so one
// check cannot stack two popups.
void Title::ShowPatchError(std::string_view why) {
    if (downloadFailed_ || IsDestroyed()) return;
    downloadFailed_ = true;
    plat::log::Error(fmt::format("Title: {}", why));
    // A failure can come before the size query exists, or after ConfirmDownload has emptied both
    // handles, so each is tested before its release.
    if (catalogCheck_.State()) AssetSystem::Release(catalogCheck_);
    if (sizeCheck_.State()) AssetSystem::Release(sizeCheck_);
    catalogCheck_ = {};
    sizeCheck_ = {};
    if (patchPopup_) plat::Destroy(patchPopup_);
    _TapToStart->SetText("");
    PlaceResource(PatchErrorPopup::kResourcePath, "Canvas");
}
