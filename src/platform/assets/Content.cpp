/*
 * Fills and queries the registry behind R(), the same one the catalog operations read; Content has
 * no fields of its own. The registrations of single assets build an AssetEntry and pass it to
 * Register, and templates also store a builder under their own name. Content folders add file
 * paths instead, and faults and latencies are kept by address. The counters read back what the
 * registry has recorded. Configure empties the registry first, so it has to come before other
 * registrations.
 */
#include "platform/assets/Content.h"

#include <algorithm>

#include "platform/assets/ContentFolder.h"
#include "platform/assets/Registry.h"
#include "platform/log/Log.h"

namespace plat::assets {

using detail::R;

Content& Content::Instance() {
    static Content content;
    return content;
}

void Content::RegisterTemplate(Template t) {
    // Copied out first, because t itself is moved in the next call.
    auto address = t.name;
    RegisterTemplate(std::move(address), std::move(t));
}

void Content::RegisterTemplate(std::string address, Template t) {
    // The entry holds the builder's name, not the template, so the address and the builder name
    // may differ. It has to be built before the next line moves t.
    AssetEntry spec{.kind = AssetKind::Template, .builder = t.name};
    RegisterBuilder(std::move(t));
    Register(std::move(address), std::move(spec));
}

void Content::RegisterBuilder(Template t) {
    auto name = t.name;
    R().builders.insert_or_assign(std::move(name), std::move(t));
}

void Content::RegisterAtlas(std::string address, std::vector<std::string> spriteNames, int width, int height) {
    AssetEntry spec{.kind = AssetKind::Atlas};
    for (auto& n : spriteNames) spec.sprites.push_back({std::move(n), width, height});
    Register(std::move(address), std::move(spec));
}

void Content::AddAtlasSprites(const std::string& address, std::vector<std::string> spriteNames, int width, int height) {
    auto found = R().memory.find(address);
    // An entry of another kind under this address is replaced by a new atlas, not merged. Only
    // entries made through Register are looked at, not files from content folders.
    if (found == R().memory.end() || found->second.kind != AssetKind::Atlas) {
        RegisterAtlas(address, std::move(spriteNames), width, height);
        return;
    }
    auto& sprites = found->second.sprites;
    for (auto& n : spriteNames) {
        // The search also sees sprites added earlier in this loop, so repeats in the list are
        // dropped. Adding b, c, c to an atlas of a and b gives a, b, c.
        const bool known = std::any_of(sprites.begin(), sprites.end(), [&](const auto& s) { return s.name == n; });
        if (!known) sprites.push_back({std::move(n), width, height});
    }
}

void Content::RegisterSprite(std::string address, int width, int height) {
    Register(std::move(address), {.kind = AssetKind::Sprite, .width = width, .height = height});
}

void Content::RegisterTexture(std::string address, int width, int height) {
    Register(std::move(address), {.kind = AssetKind::Texture, .width = width, .height = height});
}

void Content::RegisterClip(std::string address, float length) {
    Register(std::move(address), {.kind = AssetKind::Clip, .length = length});
}

void Content::RegisterAnimationClip(std::string address, float length, WrapMode wrap,
                                    std::vector<AnimationEvent> events) {
    Register(std::move(address),
             {.kind = AssetKind::Animation, .length = length, .wrap = wrap, .events = std::move(events)});
}

void Content::RegisterText(std::string address, std::string text) {
    Register(std::move(address), {.kind = AssetKind::Text, .payload = std::move(text)});
}

void Content::RegisterBytes(std::string address, std::string bytes) {
    // Bytes share the Text kind; the binary flag is what tells the two apart.
    Register(std::move(address), {.kind = AssetKind::Text, .payload = std::move(bytes), .binary = true});
}

void Content::Register(std::string address, AssetEntry spec) {
    R().memory.insert_or_assign(std::move(address), std::move(spec));
}

void Content::AddContentDir(const std::filesystem::path& dir) {
    try {
        // The folder is read completely before the first insert, so one that makes Read throw adds
        // nothing.
        auto folder = ContentFolder::Read(dir);
        for (const auto& group : folder.groups)
            for (const auto& file : group.files) {
                // The group decides the namespace: resources are kept by path, apart from
                // addressed files. In both maps a folder added later replaces equal keys.
                if (group.resources)
                    R().resources.insert_or_assign(file.address, detail::ResourceEntry{.file = file.path});
                else
                    R().files.insert_or_assign(file.address, file.path);
            }
    } catch (const std::exception& e) {
        log::Warning("assets: content folder " + dir.string() + " skipped: " + e.what());
    }
}

// Trailing slashes go because paths are joined with a slash of their own; host/content// becomes
// host/content. This also happens before the comparison, so the two forms count as the same URL.
void Content::SetRemoteUrl(std::string baseUrl) {
    while (!baseUrl.empty() && baseUrl.back() == '/') baseUrl.pop_back();
    auto& remote = R().remote;
    // Setting the same URL again keeps the remote state gathered so far. A different one clears
    // it, so nothing from the old server is carried over.
    if (remote.baseUrl == baseUrl) return;
    remote = {};
    remote.baseUrl = std::move(baseUrl);
}

const std::string& Content::RemoteUrl() const {
    return R().remote.baseUrl;
}

void Content::RegisterResource(std::string path, Template t) {
    RegisterResourceObject(std::move(path), AssetKind::Template, std::make_shared<Template>(std::move(t)));
}

void Content::RegisterResourceSpec(std::string path, AssetEntry spec) {
    R().resources.insert_or_assign(std::move(path), detail::ResourceEntry{.spec = std::move(spec)});
}

// The entry holds a finished object and neither file nor spec. Since the pointer is untyped, kind
// is the only record of its type and must match it; the shared pointer still destroys the object
// as its original type.
void Content::RegisterResourceObject(std::string path, AssetKind kind, std::shared_ptr<void> asset) {
    detail::ResourceEntry entry;
    entry.fixed = true;
    entry.made[kind] = std::move(asset);
    R().resources.insert_or_assign(std::move(path), std::move(entry));
}

void Content::InjectFailure(std::string address, int times) {
    // A second call for the same address replaces the remaining count rather than adding to it.
    R().failures.insert_or_assign(std::move(address), times);
}

void Content::SetLatency(std::string address, int frames) {
    // The second value is the delay in milliseconds, with -1 for none. Frame counts below 1 are
    // raised to 1.
    R().latencies.insert_or_assign(std::move(address), detail::Latency{std::max(1, frames), -1});
}

void Content::SetLatency(std::string address, std::chrono::milliseconds ms) {
    // Both overloads write to the same map, so the later call wins and the two kinds of delay do
    // not add up.
    R().latencies.insert_or_assign(std::move(address), detail::Latency{1, static_cast<int>(ms.count())});
}

void Content::SetDefaultLatency(int frames) {
    R().defaultLatency = {std::max(1, frames), -1};
}

int Content::LoadCount(std::string_view address) const {
    auto it = R().loadCounts.find(address);
    // An address that was never requested gives 0, and asking does not create an entry for it.
    return it == R().loadCounts.end() ? 0 : it->second;
}

int Content::LoadCount() const {
    return R().totalLoads;
}

int Content::LiveHandles() const {
    return detail::LiveHandleCount();
}

int Content::LiveInstances() const {
    return static_cast<int>(R().instances.size());
}

bool Content::IsLoaded(std::string_view address) const {
    // The keys of live are pairs that begin with the address, so a search by address alone has to
    // scan them.
    return std::any_of(R().live.begin(), R().live.end(), [&](const auto& e) { return e.first.first == address; });
}

const std::vector<LoadRecord>& Content::Requests() const {
    return R().requests;
}

void Content::Configure(const std::filesystem::path& contentDir, std::string remoteUrl) {
    // The reset must come first, since it would otherwise wipe the folder and URL set below.
    Reset();
    if (!contentDir.empty()) AddContentDir(contentDir);
    SetRemoteUrl(std::move(remoteUrl));
}

void Content::Reset() {
    detail::ResetRegistry();
}

}  // namespace plat::assets
