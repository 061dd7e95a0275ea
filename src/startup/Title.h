#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/anim/Animation.h"
#include "platform/assets/Handle.h"
#include "platform/async/Task.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/tween/Sequence.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

// The title scene: prepares the client (player state cleared, version and id shown, cached catalogs
// emptied, the version check), waits for the tap, brings the content up to date, then signs the player
// in and opens "Home". One per scene. The sign-in half is driven by flags that a pass started every
// frame reads; the terms and name popups talk back only through IsKiyaku and IsName.
class Title : public plat::Component {
  public:
    enum class CheckVersionResponse : int { DONE = 0, DIFF_VERSION = 1, ERROR = 2 };
    struct CheckVersionResult {
        CheckVersionResponse Response = CheckVersionResponse::DONE;
    };

    static constexpr std::string_view kMaintenancePopUp = "Scene/Common/MaintenancePopUp";
    static constexpr std::string_view kPatchDownloadsPopUp = "Prefab/PatchDownloads_PopUp";
    static constexpr std::string_view kConsentConfirmation = "Scene/BreltPrefab/ConsentConfirmation";
    static constexpr std::string_view kPlayerNameChange = "PlayerNameChange";
    static constexpr std::string_view kSNSPopupLoad = "SNSPopup_Load";
    static constexpr std::string_view kContactPopUp = "Contact_PopUp";

    // The content is up to date and sign-in may start.
    bool IsReady = false;
    // Set by the terms consent popup; consumed by the next pass.
    static inline bool IsKiyaku = false;
    // Set when the player has a name; consumed by the pass that runs the tail.
    static inline bool IsName = false;
    // A scene setting: while set, a tap does nothing.
    bool IsCheckDownload = false;

    plat::Ref<plat::Image> Logo;
    plat::Ref<plat::Animation> animation;
    plat::Ref<plat::Slider> _DownloadSlider;
    plat::Ref<plat::Text> _VersionText;
    plat::Ref<plat::Text> _IdText;
    plat::Ref<plat::Text> _TapToStart;
    plat::Ref<plat::Text> _DownloadText;
    plat::Ref<plat::Text> _DownloadPerText;
    float downloadSize = 0;
    plat::Ref<plat::GameObject> Icons;
    plat::Ref<plat::GameObject> GameStartButton;
    plat::Ref<plat::Button> StartButton;
    plat::Ref<plat::GameObject> TtoS;
    plat::Sequence TtoSAnimation;

    plat::Task<CheckVersionResult> CheckVersion();
    void ShowAlertVersion();
    void ShowErrorVersion();
    void MaintenancePopup();

    void TapToStart();
    plat::Routine CO_PatchCheck();
    plat::Task<> PatchDownload();
    plat::Routine PatchDownloadWait(plat::assets::Handle<void> download);
    // The content check again, after its error popup.
    void RetryPatchCheck();

    void SNSPopupView();
    void ContactPopupView();
    void OnTokenReceived(const std::string& token);
    void OnMessageReceived();

    void ShowKiyaku();
    plat::Task<> ShowName();
    plat::Task<> GameStart();
    void KiyakuOK();

  protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    plat::Task<> StartSequence();
    plat::Task<> Pass();
    // Whether the pass goes on to the junction.
    plat::Task<bool> SignInRoad();
    plat::Task<> Junction();
    plat::Task<> Tail(bool collect);
    // The tail of KiyakuOK, whose failures end as the road's do.
    plat::Task<> GuardedTail();
    // Any silent end of the sign-in road or the tail: the version error popup, whose OK reloads the title.
    void StopRoad(std::string_view why);
    void ShowPatchError(std::string_view why);
    // The confirmation's button: the download started, then the checks released and the popup gone.
    plat::Task<> ConfirmDownload();
    // An addressed template placed under "Canvas" and handed back.
    plat::Task<> PlaceAddressed(std::string address);
    void PlaceResource(std::string_view path, std::string_view parent);

    plat::assets::Handle<std::vector<std::string>> catalogCheck_;
    plat::assets::Handle<int64_t> sizeCheck_;
    plat::Ref<plat::GameObject> patchPopup_;
    bool downloadFailed_ = false;
    std::uint64_t tokenHandler_ = 0;
    std::uint64_t messageHandler_ = 0;
};
