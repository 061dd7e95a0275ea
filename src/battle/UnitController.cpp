/*
 * Brings units onto the field and turns taps into switch requests and skills. A request sets
 * IsChangeWait and queues a Change action with BattleManager; the flag then blocks further
 * requests until a countdown clears it. Both entrances hide the model, let the ball fly in and
 * open, grow the model into place, send the ball back and finally set IsAppear. The entrances hold
 * a reference to the unit and test it after each wait, because the unit may be gone by then.
 */
#include "battle/UnitController.h"

#include <fmt/format.h>

#include <algorithm>

#include "battle/BattleManager.h"
#include "battle/BattleUnitUI.h"
#include "battle/DispManager.h"
#include "battle/UnitBall.h"
#include "battle/UnitManager.h"
#include "battle/UnitSound.h"
#include "data/master/ClientUnitData.h"
#include "foundation/AssetLoader.h"
#include "foundation/SoundManager.h"
#include "platform/async/Delay.h"
#include "platform/base/Error.h"
#include "platform/log/Log.h"
#include "platform/tween/Tweens.h"

namespace {

constexpr std::string_view kIconName = "HenseiUnit(Clone)";
constexpr std::string_view kSkillButtonName = "HenseiUnitSkillInfo(Clone)";
const plat::Vector3 kModelStart{2.25f, 4.8f, 0.0f};
const plat::Vector3 kModelStand{1.15f, 0.5f, 0.0f};

// Empty when there is no battle; the entrances then run without the ball.
plat::Ref<UnitBall> Ball() {
    auto battle = BattleManager::Instance();
    return battle ? battle->unitBall : plat::Ref<UnitBall>();
}

void SendOut(const std::string& name) {
    if (auto disp = DispManager::Instance()) disp->strings.Add("いけっ！ " + name + "！");
}

void ClearSpeech() {
    if (auto disp = DispManager::Instance()) disp->Clear();
}

void PlaySE(int index) {
    if (auto sound = SoundManager::Instance()) sound->PlaySE(index);
}

plat::Ref<BattleUnitUI> Panel() {
    auto units = UnitManager::Instance();
    return units ? units->battleUnitUI : plat::Ref<BattleUnitUI>();
}

void StopEffect(const plat::Ref<plat::ParticleSystem>& effect) {
    if (effect) effect->Stop(true, plat::ParticleSystemStopBehavior::StopEmittingAndClear);
}

// Touch input counts only in these three states; in any other, taps and flicks are dropped.
bool IsRunning() {
    auto battle = BattleManager::Instance();
    if (!battle) return false;
    const BattleState state = battle->CurrentState();
    return state == BattleState::Play || state == BattleState::UnitAttack || state == BattleState::EnemyAttack;
}

}  // namespace

plat::Task<> UnitController::Appear() {
    plat::Ref<UnitController> self(this);
    if (Sound) Sound->VoiceAppear();
    SendOut(UnitData->Name);
    co_await plat::Delay(100);
    if (!self) co_return;
    if (auto panel = Panel(); panel && panel->AttackSpeedSlider) panel->AttackSpeedSlider->SetMaxValue(Speed);
    // At scale zero the model stays unseen until the ball has opened.
    if (_ActiveUnitTransform) {
        _ActiveUnitTransform->SetLocalScale({0.0f, 0.0f, 0.0f});
        _ActiveUnitTransform->SetLocalPosition(kModelStart);
    }
    if (LifeHeartImage)
        if (auto parent = LifeHeartImage->GetTransform()->Parent()) parent->GetGameObject()->SetActive(false);
    if (LifeFrameImage) LifeFrameImage->SetColor(plat::Color::Gray());
    if (auto ball = Ball()) co_await ball->Play();
    if (!self) co_return;
    if (_ActiveUnitTransform) {
        // Join runs the scaling alongside the move, so the whole entrance takes 0.5 s, not 1 s.
        auto entrance = plat::Tweens::NewSequence();
        entrance.Append(plat::Tweens::LocalMove(_ActiveUnitTransform, kModelStand, 0.5f));
        entrance.Join(plat::Tweens::Scale(_ActiveUnitTransform, 1.0f, 0.5f));
        co_await entrance;
        if (!self) co_return;
    }
    // Back completes as soon as the return has started, so the idle animation begins while the
    // ball is still flying.
    if (auto ball = Ball()) co_await ball->Back();
    if (!self) co_return;
    if (UnitAnim) UnitAnim->Play("Wait");
    ClearSpeech();
    IsAppear = true;
    if (auto panel = Panel()) panel->ResetObj();
}

plat::Task<> UnitController::ChangeAppear() {
    plat::Ref<UnitController> self(this);
    PlaySE(8);
    if (Sound) Sound->VoiceAppear();
    SendOut(UnitData->Name);
    if (auto panel = Panel(); panel && panel->AttackSpeedSlider) {
        panel->AttackSpeedSlider->SetMaxValue(Speed);
        // The attack bar is shared, so the outgoing unit's progress is wiped for the newcomer.
        panel->AttackSpeedSlider->SetValue(0.0f);
    }
    if (_ActiveUnitTransform) {
        _ActiveUnitTransform->SetLocalScale({0.0f, 0.0f, 0.0f});
        _ActiveUnitTransform->SetLocalPosition(kModelStart);
    }
    if (auto ball = Ball()) co_await ball->Play();
    if (!self) co_return;

    // ActiveUnit still names the outgoing unit here, and that is how its model is found. The
    // switch must not be recorded there before this entrance has read it.
    auto units = UnitManager::Instance();
    auto outgoing = units ? units->ActiveUnit : plat::Ref<UnitController>();
    auto* loader = AssetLoader::Instance().Get();
    if (loader) ballEffect = co_await loader->Load<plat::Template>("CharacterChange");
    if (!self) co_return;
    // The newcomer moves and grows from 0 to 0.4 s. The outgoing model flies from 0 to 0.7 s and
    // shrinks from 0.2 to 0.6 s, so it has vanished before its path ends. The sequence lasts 0.7
    // s, or 0.4 s without an outgoing model.
    auto sequence = plat::Tweens::NewSequence();
    if (_ActiveUnitTransform) {
        sequence.Append(plat::Tweens::LocalMove(_ActiveUnitTransform, kModelStand, 0.4f));
        sequence.Join(plat::Tweens::Scale(_ActiveUnitTransform, 1.0f, 0.4f));
    }
    if (outgoing && outgoing != self && outgoing->_ActiveUnitTransform) {
        auto away = outgoing->_ActiveUnitTransform;
        auto path = plat::Tweens::LocalPath(away, {{-0.3f, 4.35f, 0.0f}, {4.0f, 6.0f, 0.0f}}, 0.7f);
        // The burst is created when the outgoing path starts, so no instance exists if nobody
        // leaves or the template didn't load.
        path.OnStart([self] {
            if (!self || !self->ballEffect) return;
            self->ballIns = plat::Instantiate(*self->ballEffect);
            self->ballIns->GetTransform()->SetPosition({2.0f, 3.0f, 0.0f});
        });
        sequence.Insert(0.0f, path);
        sequence.Insert(0.2f, plat::Tweens::Scale(away, 0.0f, 0.4f));
    }
    co_await sequence;
    if (!self) co_return;
    // The instance goes before the template it was made from is released. The template is released
    // even if no burst was created.
    if (ballIns) plat::Destroy(ballIns);
    ballIns = {};
    if (ballEffect && loader) loader->Release(ballEffect);
    ballEffect.reset();
    if (auto ball = Ball()) co_await ball->Back();
    if (!self) co_return;
    if (UnitAnim) UnitAnim->Play("Wait");
    ClearSpeech();
    IsAppear = true;
}

void UnitController::ChangeStartCountDown() {
    StartCountDown().Forget();
}

// Unlike ChangeCountDown this shows no countdown: the unit is free after one frame.
plat::Task<> UnitController::StartCountDown() {
    plat::Ref<UnitController> self(this);
    co_await plat::NextFrame();
    if (!self) co_return;
    if (UnitChangeEffect) UnitChangeEffect->Play();
    IsChangeWait = false;
}

void UnitController::NonActiveChange(bool isFlag) {
    // A dead unit's overlay is left as it is, whichever state is asked for.
    if (IsDead || !NonActiveImage) return;
    NonActiveImage->GetGameObject()->SetActive(isFlag);
}

void UnitController::RequestChange() {
    // Set before queuing, so a second tap can't queue the same switch again.
    IsChangeWait = true;
    StopEffect(UnitChangeEffect);
    if (auto battle = BattleManager::Instance()) battle->Enqueue(plat::Ref<UnitController>(this), ActionState::Change);
}

void UnitController::FireSkill() {
    // Clearing IsSkill first means one charge fires once, however often the button is tapped.
    IsSkill = false;
    IsSkillActive = true;
    StopEffect(SkillReadyEffect);
    if (UnitSkill) UnitSkill->Play().Forget();
    PlaySE(14);
}

// One handler serves icon and skill button, told apart by the name of the tapped object. The
// paralysis test looks at the active unit, not this one, so a paralysed active unit also keeps
// bench units from being called in.
void UnitController::TappedHandle(plat::Ref<plat::TapGesture> sender, const plat::GestureArgs&) {
    auto units = UnitManager::Instance();
    if (!units || units->IsChangeDisable || !units->ActiveUnit || units->ActiveUnit->IsParalysis) return;
    if (!IsRunning() || IsDead || !sender) return;
    const std::string& name = sender->GetGameObject()->Name();
    if (name == kIconName) {
        if (!IsChangeWait) RequestChange();
    } else if (name == kSkillButtonName && IsSkill) {
        FireSkill();
    }
}

// Nothing subscribes it; it checks only the battle state and the unit's death.
void UnitController::FlickedHandle(plat::Ref<plat::FlickGesture> sender, const plat::GestureArgs&) {
    if (!IsRunning() || IsDead || !sender) return;
    const float y = sender->ScreenFlickVector().y;
    // Flicks from -10 to 10, both ends included, do nothing.
    if (y > 10.0f) {
        if (!IsChangeWait) RequestChange();
    } else if (y < -10.0f && IsSkill) {
        FireSkill();
    }
}

void UnitController::Change() {
    if (IsDead) return;
    // The switch comes first: the skill is considered only once the unit is locked, and then only
    // for the active unit with a ready skill.
    if (!IsChangeWait) {
        IsChangeWait = true;
        if (auto battle = BattleManager::Instance())
            battle->Enqueue(plat::Ref<UnitController>(this), ActionState::Change);
    } else if (IsActive() && IsSkill) {
        IsSkill = false;
        IsSkillActive = true;
        if (SkillSlider) SkillSlider->SetValue(0.0f);
        if (auto panel = Panel(); panel && panel->SkillSlider) panel->SkillSlider->SetValue(0.0f);
        if (UnitSkill) UnitSkill->Play().Forget();
    }
    // A locked unit neither switches nor fires, but answers as the other two cases do.
    PlaySE(8);
    if (Sound) Sound->VoiceAppear();
}

void UnitController::SaveGuage() {
    savedTime_ = time;
    // Without a panel the bar value saved earlier is kept.
    if (auto panel = Panel(); panel && panel->AttackSpeedSlider) savedSlider_ = panel->AttackSpeedSlider->Value();
    if (UnitAnim) UnitAnim->SetSpeed(0.0f);
}

plat::Task<> UnitController::Wait() {
    co_await plat::Delay(200);
}

void UnitController::OnEnable() {
    // Only the icon's own gesture is subscribed here, though UnsubscribeTaps clears the skill
    // button's as well.
    if (auto tap = GetGameObject()->GetComponent<plat::TapGesture>())
        tap->Tapped().Add(plat::Ref<UnitController>(this), &UnitController::TappedHandle);
}

void UnitController::OnDisable() {
    UnsubscribeTaps();
}

void UnitController::UnsubscribeTaps() {
    plat::Ref<UnitController> self(this);
    // At a scene's end the object may be gone before its components hear of it.
    if (auto object = GetGameObject())
        if (auto tap = object->GetComponent<plat::TapGesture>())
            while (tap->Tapped().Remove(self, &UnitController::TappedHandle)) {
            }
    if (_skill_button)
        if (auto tap = _skill_button->GetComponent<plat::TapGesture>())
            while (tap->Tapped().Remove(self, &UnitController::TappedHandle)) {
            }
}
