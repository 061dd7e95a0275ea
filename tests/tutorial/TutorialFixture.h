/*
 * Shared ground for the tutorial tests: it adds the gacha and tutorial templates to the home scene
 * and offers helpers to place a page, tap it and read what the server was sent. Tests change the
 * flags in UserManager, let the scene run, then compare the requests that FlagWrites and Calls
 * turn into short strings. A fixture derived from this one must call this SetUp before it adds its
 * own replies.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/player/UnitData.h"
#include "data/player/UserManager.h"
#include "gacha/GachaContent.h"
#include "net/GachaRecords.h"
#include "net/HomeRecords.h"
#include "net/IProtocol.h"
#include "net/PartyUnitRecords.h"
#include "platform/assets/Resources.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/input/TapGesture.h"
#include "platform/ui/Text.h"
#include "tests/support/TestLog.h"
#include "tests/support/home/HomeFixture.h"
#include "tutorial/TutorialContent.h"

// The home scene with the real party formation, the gacha's templates and the real tutorials. The flag
// writes are answered 0 unless a test says otherwise.
class TutorialScene : public HomeFixture {
  protected:
    void SetUp() override {
        HomeFixture::SetUp();
        GachaContent::Register();
        TutorialContent::Register();
        // A default that a test can replace by giving its own reply for the same request.
        server.On<PlayerPropertyUpReq>().Reply(0, PlayerPropertyUpRes{});
    }

    // Erases the flags on the client only and sends nothing. To influence what the home start
    // shows, call it before the home is opened.
    static void Unset(std::initializer_list<const char*> flags) {
        for (const char* flag : flags) UserManager::PlayerProperty.erase(flag);
    }
    static plat::Ref<plat::GameObject> Object(const std::string& path) { return plat::GameObject::Find(path); }
    // A missing text reads as empty, so a comparison fails with a message instead of following a
    // null reference.
    static std::string Text(const plat::Ref<plat::Text>& text) { return text ? std::string(text->GetText()) : ""; }
    // A template's copy placed under "VelmoraPage", as the triggers place them.
    template <class T>
    plat::Ref<T> Place(const std::string& path) {
        const auto prefab = plat::assets::Resources::Load<plat::Template>(path);
        EXPECT_TRUE(prefab) << path;
        // An unknown path has been recorded as a failure by now; the caller gets a null reference.
        if (!prefab) return {};
        auto parent = plat::GameObject::Find("VelmoraPage");
        // Without a "VelmoraPage" in the scene the copy is placed with no parent.
        return plat::Instantiate(*prefab, parent ? parent->GetTransform() : plat::Ref<plat::Transform>())
            ->template GetComponent<T>();
    }
    // The ASSERTs end this helper, not the test that called it.
    void TapOn(const plat::Ref<plat::TapGesture>& gesture) {
        ASSERT_TRUE(gesture);
        ASSERT_TRUE(Tap(gesture->GetGameObject())) << gesture->GetGameObject()->Name() << " took no tap";
    }
    // The flag writes the server received, as "name value".
    std::vector<std::string> FlagWrites() const {
        // These are the requests, whatever was answered, so a refused write is listed too.
        std::vector<std::string> out;
        for (const auto& r : server.RequestsOf<PlayerPropertyUpReq>())
            out.push_back(r->Property + " " + std::to_string(r->Value));
        return out;
    }
    // The tutorial's requests received so far, in order: "flag <name>", "play", "commit", "party", "awaken".
    std::vector<std::string> Calls() const {
        std::vector<std::string> out;
        for (const auto& r : server.Requests()) {
            if (!r.Envelope) continue;
            const auto& req = r.Envelope->Req;
            // The cast gives null for a request of another type, so a request adds at most one
            // entry and those of other kinds leave no trace.
            if (auto flag = ProtocolCast<PlayerPropertyUpReq>(req)) out.push_back("flag " + flag->Property);
            if (ProtocolCast<TutorialGachaPlayReq>(req)) out.push_back("play");
            if (ProtocolCast<TutorialGachaCommitReq>(req)) out.push_back("commit");
            if (ProtocolCast<PartyUpReq>(req)) out.push_back("party");
            if (ProtocolCast<UnitAwakeningReq>(req)) out.push_back("awaken");
        }
        return out;
    }
    // Callers choose the serial and the unit id; the remaining fields are fixed.
    static std::shared_ptr<UnitData> Unit(std::int64_t sn, int id) {
        return std::make_shared<UnitData>(UnitData{sn, id, 1, 0, 0, 0, 0});
    }

    plat::testing::TestLog log;
};
