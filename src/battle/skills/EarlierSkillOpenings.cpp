/*
 * Plays the timed opening of a unit skill and starts its closing motion, moving the skill canvas,
 * camera, footer and both fighters' figures with tweens. RunOpening hands a use to one of five
 * coroutines, which switch on the cut-in if there is one, wait it out, start a tween sequence and
 * then hold for as long as that sequence lasts. A false from a hold or from DropItem ends the
 * opening on the spot and is passed up as its result. The scene lookups may come back empty, and
 * the motion then runs without that target. DropItem must run before the sequences that move
 * dropItem_.
 */
#include <fmt/format.h>

#include "battle/BattleManager.h"
#include "battle/EnemySide.h"
#include "battle/Seam.h"
#include "battle/UnitManager.h"
#include "battle/enemy/BossController.h"
#include "battle/enemy/TrainerController.h"
#include "battle/skills/EarlierUnitSkill.h"
#include "battle/skills/UnitSkill_1.h"
#include "foundation/AssetLoader.h"
#include "foundation/SoundManager.h"
#include "platform/async/Delay.h"
#include "platform/core/Template.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/log/Log.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Camera.h"

namespace {

using plat::Ref;
using plat::Transform;
using plat::Vector3;

// Gives an empty Ref when no object has that name, which Together::Add then skips.
Ref<Transform> Found(std::string_view name) {
    auto object = plat::GameObject::Find(name);
    return object ? object->GetTransform() : Ref<Transform>();
}

Ref<Transform> Camera() {
    auto camera = plat::Camera::Main();
    return camera ? camera->GetTransform() : Ref<Transform>();
}

Ref<Transform> ActiveUnitFigure() {
    auto units = UnitManager::Instance();
    return units && units->ActiveUnit ? units->ActiveUnit->_ActiveUnitTransform : Ref<Transform>();
}

// The enemy seams carry no figure, so the real controllers give theirs, any other the scene's object named
// after its prefab; a missing one is
// logged and left still.
Ref<Transform> ActiveEnemyFigure() {
    // Stays empty unless a controller without a usable figure supplies its data, and an empty name
    // skips the scene search below.
    std::string prefab;
    if (SkillSteps::IsBossBattle()) {
        auto* bosses = Seam<IBossManager>::Peek();
        auto boss = bosses ? bosses->ActiveBoss : Ref<IBossController>();
        // A real controller whose transform is not set falls through to the lookup by name, so a
        // prefab "Foo" is searched for as "Foo_T(Clone)".
        if (auto* real = dynamic_cast<BossController*>(boss.Get()); real && real->_ActiveBossTransform)
            return real->_ActiveBossTransform;
        if (boss && boss->BossData) prefab = boss->BossData->Prefab;
    } else {
        auto* trainers = Seam<ITrainerManager>::Peek();
        auto trainer = trainers ? trainers->ActiveTrainer : Ref<ITrainerController>();
        if (auto* real = dynamic_cast<TrainerController*>(trainer.Get()); real && real->_ActiveTrainerTransform)
            return real->_ActiveTrainerTransform;
        if (trainer && trainer->TrainerData) prefab = trainer->TrainerData->Prefab;
    }
    if (!prefab.empty())
        if (auto figure = Found(prefab + "_T(Clone)")) return figure;
    plat::log::Warning("The active enemy's figure is not in the scene; the skill leaves it still");
    return {};
}

// Adds tweens side by side: the first appended, the rest joined to it.
class Together {
  public:
    explicit Together(plat::Sequence& sequence) : sequence_(sequence) {}
    void Add(const Ref<Transform>& target, const std::function<plat::Tween(Ref<Transform>)>& make) {
        // A missing target does not use up the first place: if the footer is absent, the canvas is
        // appended in its stead and still opens a new step instead of joining the previous one.
        if (!target) return;
        auto tween = make(target);
        if (first_)
            sequence_.Append(tween);
        else
            sequence_.Join(tween);
        first_ = false;
    }
    // Keeps the sequence's timing when nothing could move.
    void Close(float seconds) {
        if (first_) sequence_.AppendInterval(seconds);
    }

  private:
    // Held by reference, so the sequence must outlive this helper.
    plat::Sequence& sequence_;
    bool first_ = true;
};

// Captures the numbers by value and takes the target only when Add calls it, after the null check.
// This one moves in local space, while WorldY moves in world space.
std::function<plat::Tween(Ref<Transform>)> MoveY(float y, float s, plat::Ease ease = plat::Ease::OutElastic) {
    return [=](Ref<Transform> t) { return plat::Tweens::LocalMoveY(t, y, s).SetEase(ease); };
}
std::function<plat::Tween(Ref<Transform>)> WorldY(float y, float s, plat::Ease ease) {
    return [=](Ref<Transform> t) { return plat::Tweens::MoveY(t, y, s).SetEase(ease); };
}
std::function<plat::Tween(Ref<Transform>)> ScaleTo(Vector3 to, float s, plat::Ease ease) {
    return [=](Ref<Transform> t) { return plat::Tweens::Scale(t, to, s).SetEase(ease); };
}

void SetText(const plat::Ref<plat::Text>& text, std::string value) {
    if (text) text->SetText(std::move(value));
}

}  // namespace

// The result is true when the chosen opening ran to its end and false when it stopped early.
plat::Task<bool> EarlierUnitSkill::RunOpening(Use use) {
    plat::Task<bool> opening;
    const Opening kind = member().opening;
    if (kind == Opening::Zoom) opening = ZoomOpening(use);
    if (kind == Opening::EffectRise) opening = EffectRiseOpening(use);
    if (kind == Opening::CameraSweep) opening = CameraSweepOpening(use);
    if (kind == Opening::Rise) opening = RiseOpening(use);
    if (kind == Opening::Panel) opening = PanelOpening(use);
    const bool went = co_await opening;
    co_return went;
}

plat::Task<bool> EarlierUnitSkill::ZoomOpening(Use use) {
    if (member().playsSe14)
        if (auto sound = SoundManager::Instance()) sound->PlaySE(14);
    if (use.cutin) use.cutin->SetActive(true);
    // Here the canvas is already active during the cut-in; the other openings activate it only
    // after that wait.
    use.go->SetActive(true);
    if (!co_await Hold(use, member().cutinMs)) co_return false;
    // The cut-in is released before the motion starts, whereas the other openings keep it until
    // their motion is over.
    ReleaseCutin(use);

    const auto footer = Found(kFooter);
    const auto canvas = use.go->GetTransform();
    const auto camera = Camera();
    const auto unitFigure = ActiveUnitFigure();
    const auto enemyFigure = ActiveEnemyFigure();
    const auto elastic = plat::Ease::OutElastic;
    auto sequence = plat::Tweens::NewSequence();
    {
        // Each block makes a new Together, so its first tween is appended and begins a new step
        // after the one before.
        Together step(sequence);
        step.Add(footer, MoveY(-545.0f, 0.2f));
        step.Add(canvas, MoveY(-565.0f, 0.2f));
        step.Add(camera, WorldY(0.8f, 0.2f, elastic));
        for (const auto& figure : {unitFigure, enemyFigure}) {
            step.Add(figure, ScaleTo({1.0f, 0.9f, 1.0f}, 0.2f, elastic));
            step.Add(figure, MoveY(0.0f, 0.2f));
        }
        step.Close(0.2f);
    }
    // A short step of the canvas alone, from -565 on to -600, before everything swings back the
    // other way.
    sequence.Append(plat::Tweens::LocalMoveY(canvas, -600.0f, 0.2f));
    {
        Together step(sequence);
        step.Add(footer, MoveY(-340.0f, 0.3f));
        step.Add(canvas, MoveY(-273.0f, 0.3f));
        // Camera and figures take 0.2 s inside a 0.3 s step, so they settle 0.1 s before the
        // footer and canvas.
        step.Add(camera, WorldY(-1.0f, 0.2f, elastic));
        for (const auto& figure : {unitFigure, enemyFigure}) {
            step.Add(figure, ScaleTo({1.0f, 0.75f, 1.0f}, 0.2f, elastic));
            step.Add(figure, MoveY(-0.25f, 0.2f));
        }
        step.Close(0.3f);
    }
    sequence.SetLink(use.go);
    // Matches the three steps: 0.2 + 0.2 + 0.3 s = 700 ms. Change a step's length and this wait
    // has to change with it.
    co_return co_await Hold(use, 700);
}

// Loads the item and places it under this skill, not under the canvas. Without a loader it still
// returns true, so the opening goes on with no new item; false means the use ended during the
// load.
plat::Task<bool> EarlierUnitSkill::DropItem(const Use& use) {
    auto* loader = AssetLoader::Instance().Get();
    if (!loader) co_return true;
    auto drop = co_await loader->Load<plat::Template>(UnitSkill_1::kDropItem);
    // The load suspends, so the use has to be checked again before anything is created for it.
    if (!Alive(use)) {
        AbandonUse(use);
        co_return false;
    }
    auto item = plat::Instantiate(*drop, GetTransform());
    item->GetTransform()->SetLocalPosition({0.0f, 175.0f, 0.0f});
    if (auto fx = item->GetComponent<plat::ParticleSystem>()) fx->Play();
    dropItem_ = item;
    co_return true;
}

plat::Task<bool> EarlierUnitSkill::EffectRiseOpening(Use use) {
    if (use.cutin) use.cutin->SetActive(true);
    if (!co_await Hold(use, member().cutinMs)) co_return false;
    if (!co_await DropItem(use)) co_return false;
    if (!co_await Hold(use, 500)) co_return false;
    use.go->SetActive(true);
    auto sequence = plat::Tweens::NewSequence();
    // The interval stands in for the item's 0.5 s flight, so the canvas starts to unfold at the
    // same moment with or without an item.
    if (dropItem_)
        sequence.Append(plat::Tweens::LocalMove(dropItem_->GetTransform(), {212.0f, 585.0f, 0.0f}, 0.5f));
    else
        sequence.AppendInterval(0.5f);
    // Canvases of this opening are registered with a Y scale of 0, so this is what makes them
    // visible; activating them alone shows nothing.
    sequence.Append(plat::Tweens::ScaleY(use.go->GetTransform(), 1.0f, 0.5f));
    sequence.SetLink(use.go);
    // 0.5 s of flight and 0.5 s of unfolding make the 1000 ms.
    if (!co_await Hold(use, 1000)) co_return false;
    ReleaseCutin(use);
    co_return true;
}

plat::Task<bool> EarlierUnitSkill::CameraSweepOpening(Use use) {
    if (use.cutin) use.cutin->SetActive(true);
    if (!co_await Hold(use, member().cutinMs)) co_return false;
    // Comes after the cut-in wait, so an opening that ends during the wait has not touched the
    // panels.
    SkillSteps::HidePanels(hiddenPanels_);
    use.go->SetActive(true);
    const auto canvas = use.go->GetTransform();
    const auto camera = Camera();
    const auto elastic = plat::Ease::OutElastic;
    auto sequence = plat::Tweens::NewSequence();
    sequence.Append(plat::Tweens::LocalMoveX(canvas, 609.61f, 0.2f).SetEase(elastic));
    if (camera) sequence.Join(plat::Tweens::Move(camera, {1.38f, 1.0f, -10.0f}, 0.2f).SetEase(elastic));
    // The target is the X the canvas has just reached, so this step works as a 0.2 s pause before
    // the canvas slides to the centre.
    sequence.Append(plat::Tweens::LocalMoveX(canvas, 609.61f, 0.2f));
    sequence.Append(plat::Tweens::LocalMoveX(canvas, 0.0f, 0.3f).SetEase(elastic));
    if (camera) sequence.Join(plat::Tweens::Move(camera, {7.5f, 1.0f, -10.0f}, 0.3f).SetEase(elastic));
    sequence.SetLink(use.go);
    if (!co_await Hold(use, 700)) co_return false;
    ReleaseCutin(use);
    co_return true;
}

plat::Task<bool> EarlierUnitSkill::RiseOpening(Use use) {
    if (use.cutin) use.cutin->SetActive(true);
    if (!co_await Hold(use, member().cutinMs)) co_return false;
    SkillSteps::HidePanels(hiddenPanels_);
    use.go->SetActive(true);
    // Kept in a local: a temporary tween across a suspension trips the compiler.
    auto rise = plat::Tweens::LocalMoveY(use.go->GetTransform(), 335.0f, 0.8f);
    rise.SetEase(plat::Ease::OutElastic).SetLink(use.go);
    if (!co_await Hold(use, 800)) co_return false;
    ReleaseCutin(use);
    co_return true;
}

plat::Task<bool> EarlierUnitSkill::PanelOpening(Use use) {
    if (use.cutin) use.cutin->SetActive(true);
    if (!co_await Hold(use, member().cutinMs)) co_return false;
    if (!co_await DropItem(use)) co_return false;
    if (!co_await Hold(use, 500)) co_return false;
    SkillSteps::HidePanels(hiddenPanels_);
    use.go->SetActive(true);
    // Child 1 of a panel canvas is its lane, stored inactive and at scale 0.
    auto lane = use.go->GetTransform()->ChildCount() > 1 ? use.go->GetTransform()->GetChild(1) : Ref<Transform>();
    auto sequence = plat::Tweens::NewSequence();
    if (dropItem_)
        sequence.Append(plat::Tweens::LocalMove(dropItem_->GetTransform(), {212.0f, 585.0f, 0.0f}, 0.5f));
    else
        sequence.AppendInterval(0.5f);
    sequence.Append(plat::Tweens::ScaleY(use.go->GetTransform(), 1.0f, 0.5f));
    // The callbacks are run by the sequence, not by this coroutine, so they carry their own copy
    // of the use and check both it and the skill before touching anything.
    plat::Ref<EarlierUnitSkill> self(this);
    const Use copy = use;
    // Fires 1.0 s in, once the canvas is unfolded. PanelLane is not awaited, so its 700 ms delay
    // overlaps the lane's 0.8 s growth and its points appear at about 1.7 s, shortly before the
    // lane is full size.
    sequence.AppendCallback([self, copy] {
        if (self && self->Alive(copy)) self->PanelLane(copy).Forget();
    });
    if (lane)
        sequence.Append(plat::Tweens::Scale(lane, 1.0f, 0.8f).SetEase(plat::Ease::InOutElastic));
    else
        sequence.AppendInterval(0.8f);
    sequence.AppendCallback([self, copy] {
        if (!self || !self->Alive(copy) || !self->manager) return;
        const auto& ability = self->manager->abilityData;
        // Without ability data the category is 0, which matches neither case and leaves the text
        // as it was.
        const int category = ability ? ability->Category : 0;
        if (category == 10) SetText(self->manager->KoukaText, "回復 : <color=red>0</color>%");
        if (category == 1) SetText(self->manager->KoukaText, "攻撃力 : <color=red>0</color>%");
    });
    sequence.SetLink(use.go);
    // Covers 0.5 + 0.5 + 0.8 s of the sequence.
    if (!co_await Hold(use, 1800)) co_return false;
    // The cut-in is hidden first and released 200 ms later.
    if (use.cutin) use.cutin->SetActive(false);
    if (!co_await Hold(use, 200)) co_return false;
    ReleaseCutin(use);
    if (skillAlphaMask) skillAlphaMask->SetEnabled(true);
    co_return true;
}

plat::Task<> EarlierUnitSkill::PanelLane(Use use) {
    auto lane =
        use.go && use.go->GetTransform()->ChildCount() > 1 ? use.go->GetTransform()->GetChild(1) : Ref<Transform>();
    if (!lane) co_return;
    lane->GetGameObject()->SetActive(true);
    co_await plat::Delay(700);
    // The use or the lane may have gone during the delay, and both children must exist before they
    // are indexed.
    if (!Alive(use) || !lane || lane->ChildCount() < 2) co_return;
    lane->GetChild(0)->GetGameObject()->SetActive(true);
    lane->GetChild(1)->GetGameObject()->SetActive(true);
}

// Only starts the tweens and returns at once, so the canvas has to stay alive until they finish.
// use.go must be set.
void EarlierUnitSkill::Closing(const Use& use) {
    const auto canvas = use.go->GetTransform();
    if (member().ending == Ending::PanelClose) {
        // The reverse of the panel opening: the canvas folds back to a Y scale of 0 while its lane
        // slides left, and the footer, camera and figures are left alone.
        plat::Tweens::ScaleY(canvas, 0.0f, 0.5f).SetLink(use.go);
        if (canvas->ChildCount() > 1)
            plat::Tweens::LocalMoveX(canvas->GetChild(1), -755.0f, 0.5f)
                .SetEase(plat::Ease::OutElastic)
                .SetLink(use.go);
        return;
    }
    const auto inOut = plat::Ease::InOutElastic;
    const auto out = plat::Ease::OutElastic;
    auto sequence = plat::Tweens::NewSequence();
    // A single Together for the whole sequence, so everything below moves at once within 0.3 s.
    Together step(sequence);
    step.Add(Found(kFooter), MoveY(-600.0f, 0.3f, inOut));
    step.Add(canvas, MoveY(-675.0f, 0.3f, inOut));
    step.Add(Camera(), WorldY(1.0f, 0.3f, inOut));
    auto units = UnitManager::Instance();
    // Scales the unit's own transform back to 1 in addition to its figure, which the loop below
    // handles.
    if (units && units->ActiveUnit)
        step.Add(units->ActiveUnit->GetTransform(), ScaleTo({1.0f, 1.0f, 1.0f}, 0.3f, inOut));
    for (const auto& figure : {ActiveUnitFigure(), ActiveEnemyFigure()}) {
        step.Add(figure, ScaleTo({1.0f, 1.0f, 1.0f}, 0.3f, out));
        step.Add(figure, MoveY(0.5f, 0.3f, out));
    }
    step.Close(0.3f);
}
