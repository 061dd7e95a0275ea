/*
 * Fills one ranking card with place, name, score and the pictures of up to three units, and builds
 * the card's template. Init writes the texts at once, then loads the pictures slot by slot. The
 * ranking type decides which text field holds the score. An unknown stage ends the filling,
 * whereas an unknown unit costs just its own slot.
 */
#include "home/RankingIconData.h"

#include <fmt/format.h>

#include <exception>
#include <string>

#include "data/master/ClientMainQuestData.h"
#include "data/master/ClientUnitData.h"
#include "data/master/ConstData.h"
#include "foundation/AtlasManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/log/Log.h"

namespace {

// A failed load is logged and leaves the image as it was, so the caller goes on with the next
// picture.
plat::Task<> SetSprite(plat::Ref<plat::Image> image, std::string_view atlas, std::string_view sprite) {
    try {
        auto get = AtlasManager::Get(std::string(atlas), std::string(sprite));
        auto loaded = co_await get;
        if (image) image->SetSprite(std::move(loaded));
    } catch (const std::exception& e) {
        plat::log::Error(fmt::format("RankingIconData: no sprite {} in {} ({})", sprite, atlas, e.what()));
    }
}

}  // namespace

plat::Task<> RankingIconData::Init(int type, RankingData rank) {
    const plat::Ref<RankingIconData> self(this);
    // Places 1 to 3 get no text here; place 4 writes "4".
    if (rank.Rank > 3 && Rank) Rank->SetText(std::to_string(rank.Rank));
    if (Name) Name->SetText(rank.Name.value_or(std::string()));
    // Type 1 puts the stage in Progress and the points in Count: area 3, number 5 reads "達成ステージ
    // 3-5". The other types put the points in Progress and empty Count.
    if (type == 1) {
        // A stage the table does not know ends this card's filling; its place and name stay.
        try {
            const auto& stage = ClientMainQuestData::Instance()->Find(rank.Stage);
            if (Progress) Progress->SetText(fmt::format("達成ステージ {0}-{1}", stage.AreaID, stage.No));
        } catch (const std::exception& e) {
            plat::log::Error(fmt::format("RankingIconData: no stage {} ({})", rank.Stage, e.what()));
            co_return;
        }
        if (Count) Count->SetText(fmt::format("{0}P", rank.Point));
    } else {
        if (Progress) Progress->SetText(fmt::format("{0}P", rank.Point));
        if (Count) Count->SetText("");
    }
    // One row per unit, in the order frame, icon, attribute frame, attribute icon, which the four
    // loads below index as 0 to 3. The references are copied, so the loop does not read the card's
    // fields after an await.
    const std::array<std::array<plat::Ref<plat::Image>, 4>, 3> slots = {{
        {Unit1Frame, Unit1Icon, Unit1AttributeFrame, Unit1AttributeIcon},
        {Unit2Frame, Unit2Icon, Unit2AttributeFrame, Unit2AttributeIcon},
        {Unit3Frame, Unit3Icon, Unit3AttributeFrame, Unit3AttributeIcon},
    }};
    for (int slot = 1; slot <= 3; ++slot) {
        // Slots count from 1 here and the array from 0, so slot 3 uses row 2. An empty slot keeps
        // the template's images.
        const auto id = rank.ShownUnit(slot);
        if (!id) continue;
        const auto table = ClientUnitData::Instance();
        const auto unit = table ? table->Find(*id) : MasterRef<ClientUnitData::Data>();
        if (!unit) {
            plat::log::Error(fmt::format("RankingIconData: no unit row {}", *id));
            continue;
        }
        const auto& images = slots[static_cast<std::size_t>(slot - 1)];
        co_await SetSprite(images[0], ConstData::CommonIconAtlas, ConstData::UnitRarerityFrame(unit->Rarerity));
        co_await SetSprite(images[1], ConstData::UnitIconAtlas, unit->Thumbnail);
        co_await SetSprite(images[2], ConstData::CommonIconAtlas, ConstData::AttributeRarerityFrame(unit->Rarerity));
        co_await SetSprite(images[3], ConstData::CommonIconAtlas, ConstData::AttributeRarerityIcon(unit->Element));
        // A card destroyed during the loads, for example by a change of ranking, does not go on to
        // the next unit.
        if (!self) co_return;
    }
}

// The caller supplies the name, so one layout serves differently named card templates.
plat::Template RankingIconData::Prefab(std::string name) {
    return {std::move(name), [](plat::Ref<plat::GameObject> root) {
                auto card = root->AddComponent<RankingIconData>();
                const auto parent = root->GetTransform();
                auto text = [&](const char* n) {
                    return plat::GameObject::Create(n, parent)->AddComponent<plat::Text>();
                };
                auto image = [&](std::string n) {
                    return plat::GameObject::Create(std::move(n), parent)->AddComponent<plat::Image>();
                };
                card->Rank = text("Rank");
                card->Name = text("Name");
                card->Progress = text("Progress");
                card->Count = text("Count");
                // Four fields per unit, in the same order as parts below, since position alone
                // links a field to its name. Index 6 gives unit 6 / 4 + 1 = 2 and part 6 % 4 = 2,
                // so Unit2AttributeFrame.
                std::array<plat::Ref<plat::Image>*, 12> images = {
                    &card->Unit1Frame, &card->Unit1Icon, &card->Unit1AttributeFrame, &card->Unit1AttributeIcon,
                    &card->Unit2Frame, &card->Unit2Icon, &card->Unit2AttributeFrame, &card->Unit2AttributeIcon,
                    &card->Unit3Frame, &card->Unit3Icon, &card->Unit3AttributeFrame, &card->Unit3AttributeIcon};
                const char* parts[] = {"Frame", "Icon", "AttributeFrame", "AttributeIcon"};
                for (std::size_t i = 0; i < images.size(); ++i)
                    *images[i] = image(fmt::format("Unit{}{}", i / 4 + 1, parts[i % 4]));
            }};
}
