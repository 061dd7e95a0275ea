/*
 * Plays the scripted dialogue of boss battles from two tables of lines, one advanced by taps and
 * one by the clock. Showing a line first clears the stage through Open, then places its window and
 * text, then sets up what moves on: a tap handler or a delay. A line names its follow-up by table
 * index, and the end of a chain resets the stage; after a tapped chain the battle starts as well.
 */
#include "battle/enemy/BattleScenario.h"

#include "battle/BattleManager.h"
#include "battle/Seam.h"
#include "platform/async/Delay.h"

namespace {

constexpr plat::Vector3 kRest{50.2132f, -22.35007f, -5.664203f};
constexpr float kWindowZ = -5.664203f;

struct TappedLine {
    bool enemy;  // the boss's window, else the party's
    bool host;
    // Used for the boss's window alone; party lines leave the party window at kRest, where Reset
    // put it.
    float x, y;
    const char* text;
    int next;  // -1: the battle starts
};

// next is an index into this table: the chain from 0 runs 0, 1, 2 and then ends. Inserting a row
// shifts the later ones, which breaks these links and the numbers passed in BattleScenario.h.
constexpr TappedLine kTapped[] = {
    {true, true, 38.1f, 207.0f, "てめえら、俺様との戦いは", 1},
    {true, true, 38.1f, 207.0f, "負けたら大地獄！\nあいこでも地獄や", 2},
    {false, true, 0, 0, "なら、全部勝てばいいだけの話よ！", -1},
    {true, true, 38.4f, 495.0f, "ゥチの愛で回復させてあげる", 4},
    {false, true, 0, 0, "それは嘘よ！\nストレスでHPが削られてくわ", -1},
    {true, true, 71.4f, 225.3f, "あー、このネタを\nみんなと共有したい", 6},
    {false, true, 0, 0, "ネタバレを止めたら狂暴になるわ", -1},
    {true, true, 42.5f, 622.31f, "己こそが正義！\nどんなことをしても勝つ！", 8},
    {false, true, 0, 0, "気をつけなさい！\nどんな妨害が来るかわからないわ", -1},
    {true, false, 71.4f, 225.3f, "この荒らし王に\n今までの道理は通じないと思え", 10},
    {false, true, 0, 0, "何をしてくるか検討もつかないわ", 11},
    {false, true, 0, 0, "荒らし王の動きをよく見るのよ！", -1},
};

struct TimedLine {
    float x, y;
    const char* text;
    int ms;
    int next;  // -1: none
};

constexpr TimedLine kTimed[] = {
    {38.1f, 207.0f, "アガルゥゥゥ！", 1500, -1},
    {38.4f, 426.6f, "もっとウチを感じて", 1500, -1},
    {23.3f, 216.88f, "ったく、何やってんだ。\n俺が戦うから、\n援護で痺れさせとけ", 2000, 3},
    {84.4f, 75.3f, "わかったよ\n兄ちゃん！", 1500, -1},
    {61.4f, 345.7f, "オレが出る。\n二人は妨害を続けろ", 2000, 5},
    {71.4f, 225.3f, "すまねえ、兄貴", 1500, -1},
    {71.4f, 225.3f, "もっと、この楽しさを遠くまで", 1500, -1},
    {71.4f, 225.3f, "まだ、届けたいネタがある！", 1500, -1},
    {71.4f, 225.3f, "侮りすぎていたようだな", 2000, 9},
    {71.4f, 225.3f, "ならば、より強い力を出すまで", 1500, -1},
    {71.4f, 225.3f, "そこまで私を否定するなら仕方ない", 1500, -1},
    {71.4f, 225.3f, "全ての力を解放して荒らし尽くす\nお前たちともども燃やし尽くそう", 1500, -1},
};

void SetActive(const plat::Ref<plat::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

void MoveTo(const plat::Ref<plat::GameObject>& go, plat::Vector3 at) {
    if (go) go->GetTransform()->SetLocalPosition(at);
}

void Say(const plat::Ref<plat::Text>& text, const char* line) {
    if (text) text->SetText(line);
}

}  // namespace

void BattleScenario::Awake() {
    Seam<IBattleScenario>::Register(*this, plat::Ref<plat::Object>(this));
    Seam<IBossTalks>::Register(*this, plat::Ref<plat::Object>(this));
}

void BattleScenario::OnDestroy() {
    Seam<IBattleScenario>::Remove(*this);
    Seam<IBossTalks>::Remove(*this);
    // The gesture may outlive this component, so a handler still waiting for its tap is taken off
    // too.
    if (tapGesture && handler) tapGesture->Tapped().Remove(handler);
    handler = 0;
}

void BattleScenario::Reset() {
    SetActive(Overlay, false);
    SetActive(Olbrin, false);
    MoveTo(EnemyWindow, kRest);
    MoveTo(UnitWindow, kRest);
    SetActive(UnitWindow, false);
    SetActive(EnemyWindow, false);
    Say(EnemyText, "");
    Say(UnitText, "");
}

void BattleScenario::Open() {
    Reset();
    // Alpha 0 keeps the overlay unseen while it is active to carry the tap gesture.
    if (OverlayImage) OverlayImage->SetColor(plat::Color{0.0f, 0.0f, 0.0f, 0.0f});
    SetActive(Overlay, true);
}

void BattleScenario::ShowTapped(int index) {
    const TappedLine& line = kTapped[index];
    Open();
    if (line.enemy) {
        MoveTo(EnemyWindow, {line.x, line.y, kWindowZ});
        Say(EnemyText, line.text);
    } else {
        Say(UnitText, line.text);
    }
    SetActive(Olbrin, line.host);
    SetActive(line.enemy ? EnemyWindow : UnitWindow, true);
    if (!tapGesture) return;
    // An intro shown again before its tap would otherwise leave two handlers, and one tap would
    // set off both.
    if (handler) tapGesture->Tapped().Remove(handler);
    plat::Ref<BattleScenario> self(this);
    const int next = line.next;
    handler = tapGesture->Tapped().Add([self, next](plat::Ref<plat::TapGesture>, const plat::GestureArgs&) {
        if (!self) return;
        // One tap, one line: the handler goes before it acts.
        self->tapGesture->Tapped().Remove(self->handler);
        // Must come before ShowTapped, which stores the next line's id here; clearing later would
        // lose that id.
        self->handler = 0;
        if (next >= 0) {
            self->ShowTapped(next);
            return;
        }
        self->Reset();
        if (auto battle = BattleManager::Instance()) battle->BStart();
    });
}

// The follow-up is awaited inside the first line's task, so index 2 completes after 2000 + 1500 =
// 3500 ms. The last line of a chain resets the stage; an earlier one is cleared by its follow-up's
// Open.
plat::Task<> BattleScenario::ShowTimed(int index) {
    const TimedLine& line = kTimed[index];
    plat::Ref<BattleScenario> self(this);
    Open();
    MoveTo(EnemyWindow, {line.x, line.y, kWindowZ});
    Say(EnemyText, line.text);
    SetActive(EnemyWindow, true);
    co_await plat::Delay(line.ms);
    if (!self) co_return;
    if (line.next >= 0) {
        co_await ShowTimed(line.next);
        co_return;
    }
    Reset();
}
