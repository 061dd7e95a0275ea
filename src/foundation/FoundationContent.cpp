/*
 * Fills the content registry in two passes: first the templates, then a placeholder clip for each
 * listed table slot whose path has none. Paths come from the sound manager, so both sides agree on
 * them.
 */
#include "foundation/FoundationContent.h"

#include <initializer_list>

#include "foundation/Loading.h"
#include "foundation/SoundManager.h"
#include "foundation/TapEffectManager.h"
#include "platform/assets/Content.h"
#include "platform/assets/Resources.h"
#include "platform/audio/AudioClip.h"

namespace {

// One length serves all indices of a row. The index list is only a view of its array, which lives
// as long as the constant table; a row returned from a function would dangle.
struct SampleClips {
    SoundManager::Table table;
    float length;
    std::initializer_list<int> indices;
};

// The fixed entries of the tables; the run-time slots (music 3, effects 0 to 5 and 41, every voice,
// system voice 42) are filled by their callers.
const SampleClips kSampleClips[] = {
    {SoundManager::Table::BGM, 60.0f, {0, 1, 5}},
    {SoundManager::Table::SE, 0.5f, {6,  7,  8,  9,  10, 11, 12, 13, 14, 16, 17, 18, 23, 26, 27, 28, 29, 30, 31,
                                     32, 33, 34, 35, 36, 37, 38, 39, 40, 49, 50, 59, 69, 70, 81, 93, 94, 97, 98}},
    {SoundManager::Table::SystemVoice, 1.0f, {0,  1,  2,  3,  4,  5,  6,  7,  8,  9, 13,
                                              14, 22, 25, 26, 30, 43, 44, 45, 46, 47}},
    {SoundManager::Table::GachaBGM, 5.0f, {0, 1, 3, 4, 6}},
};

}  // namespace

void FoundationContent::Register() {
    auto& content = plat::assets::Content::Instance();
    content.RegisterTemplate(SoundManager::Prefab());
    content.RegisterTemplate(TapEffectManager::Prefab());
    for (int personType : {1, 2, 3}) content.RegisterTemplate(TapEffectManager::EffectPrefab(personType));
    content.RegisterTemplate(Loading::Prefab());

    for (const auto& sample : kSampleClips)
        for (int index : sample.indices) {
            std::string path = SoundManager::ClipPath(sample.table, index);
            // Checked for each path, so a clip already present is kept and only the gaps are
            // filled.
            if (plat::assets::Resources::Load<plat::AudioClip>(path)) continue;
            // The clip is named by what follows the last slash, or by the whole path when there is
            // none, since npos + 1 wraps to 0.
            content.RegisterResource(path, plat::AudioClip::Make(path.substr(path.rfind('/') + 1), sample.length));
        }
}
