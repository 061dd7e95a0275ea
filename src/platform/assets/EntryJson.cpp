/*
 * Converts an asset description between its JSON object and an AssetEntry. SpecFromJson lets the
 * caller's kind choose which fields to read, and SpecToJson writes the matching fields together
 * with a "kind". The two switches mirror each other, so a field added to one belongs in the other
 * as well. Small helpers check fields as they are read and report failures as ContentFormatError
 * with the asset's name in front, while writing does no checks.
 */
#include "platform/assets/EntryJson.h"

#include <cmath>
#include <string>

#include "platform/assets/ContentFormatError.h"
#include "platform/storage/Base64.h"

namespace plat::assets::detail {
namespace {

using nlohmann::json;

// Being noreturn, it lets a helper carry on after a failed check as if the value were good, with
// no dummy return.
[[noreturn]] void Fail(std::string_view where, const std::string& what) {
    throw ContentFormatError(std::string(where) + ": " + what);
}

// The field is required and zero is allowed. The finite test is needed beside the sign test
// because NaN < 0 is false.
float Length(const json& j, std::string_view where) {
    if (!j.contains("length") || !j["length"].is_number()) Fail(where, "\"length\" is not a number");
    double v = j["length"].get<double>();
    if (!std::isfinite(v) || v < 0) Fail(where, "\"length\" is out of range");
    return static_cast<float>(v);
}

// A missing key gives the fallback, but a present one must be a whole number from 0 to 1,000,000;
// 64.0 is refused because the JSON library stores it as a float.
int Size(const json& j, const char* key, int fallback, std::string_view where) {
    if (!j.contains(key)) return fallback;
    if (!j[key].is_number_integer()) Fail(where, std::string("\"") + key + "\" is not an integer");
    // Read as 64 bits before the range test, so 5,000,000,000 is refused at its real size and not
    // first cut down to an int.
    auto v = j[key].get<int64_t>();
    if (v < 0 || v > 1'000'000) Fail(where, std::string("\"") + key + "\" is out of range");
    return static_cast<int>(v);
}

// An optional key may be absent, yet if present it must be a string; null fails too. Callers
// cannot tell an absent key from an empty string.
std::string Str(const json& j, const char* key, std::string_view where, bool required = true) {
    if (!j.contains(key)) {
        if (required) Fail(where, std::string("no \"") + key + "\"");
        return {};
    }
    if (!j[key].is_string()) Fail(where, std::string("\"") + key + "\" is not a string");
    return j[key].get<std::string>();
}

std::vector<AnimationEvent> Events(const json& j, std::string_view where) {
    std::vector<AnimationEvent> out;
    if (!j.contains("events")) return out;
    if (!j["events"].is_array()) Fail(where, "\"events\" is not a list");
    for (const auto& e : j["events"]) {
        if (!e.is_object()) Fail(where, "an event is not an object");
        AnimationEvent ev;
        // Numbers in an event are lenient: a missing or wrongly typed one becomes 0. The two
        // strings go through Str and fail on a wrong type.
        ev.Time = e.contains("time") && e["time"].is_number() ? e["time"].get<float>() : 0;
        ev.FunctionName = Str(e, "function", where);
        ev.StringParameter = Str(e, "string", where, false);
        // A fraction is not rounded: 1.5 is no integer and gives 0.
        ev.IntParameter = e.contains("int") && e["int"].is_number_integer() ? e["int"].get<int>() : 0;
        ev.FloatParameter = e.contains("float") && e["float"].is_number() ? e["float"].get<float>() : 0;
        out.push_back(std::move(ev));
    }
    return out;
}

std::vector<SpriteSpec> Sprites(const json& j, std::string_view where) {
    if (!j.contains("sprites") || !j["sprites"].is_array()) Fail(where, "\"sprites\" is not a list");
    std::vector<SpriteSpec> out;
    for (const auto& s : j["sprites"]) {
        if (s.is_string()) {
            // A bare name leaves the size at the defaults of SpriteSpec.
            out.push_back({s.get<std::string>()});
        } else if (s.is_object()) {
            // Each missing side becomes 128 separately, so a name with width 64 alone gives 64 by
            // 128.
            out.push_back({Str(s, "name", where), Size(s, "width", 128, where), Size(s, "height", 128, where)});
        } else {
            Fail(where, "a sprite is neither a name nor an object");
        }
    }
    return out;
}

}  // namespace

// A "kind" inside the object is not looked at; the caller has already settled it. The binary flag
// matters for Text only, and fields that belong to other kinds are ignored.
AssetEntry SpecFromJson(AssetKind kind, bool binary, const json& j, std::string_view where) {
    if (!j.is_object()) Fail(where, "not an object");
    AssetEntry spec;
    spec.kind = kind;
    switch (kind) {
        case AssetKind::Text:
            spec.binary = binary;
            if (!binary) {
                spec.payload = Str(j, "text", where);
            } else {
                auto bytes = storage::Base64::Decode(Str(j, "base64", where));
                if (!bytes) Fail(where, "\"base64\" is not base64");
                // The payload string holds raw bytes here, zeros included, so its size must be
                // used and not a terminator.
                spec.payload.assign(bytes->begin(), bytes->end());
            }
            break;
        case AssetKind::Clip:
            spec.length = Length(j, where);
            break;
        case AssetKind::Animation: {
            spec.length = Length(j, where);
            auto wrap = Str(j, "wrap", where, false);
            // Empty covers both an absent "wrap" and an empty one, and both end up as Once below.
            if (!wrap.empty() && wrap != "once" && wrap != "loop") Fail(where, "\"wrap\" is neither once nor loop");
            spec.wrap = wrap == "loop" ? WrapMode::Loop : WrapMode::Once;
            spec.events = Events(j, where);
            break;
        }
        case AssetKind::Atlas:
            spec.sprites = Sprites(j, where);
            break;
        case AssetKind::Sprite:
        // Both kinds share the two size fields; a side that is not given is 0, unlike the 128 of
        // atlas sprites.
        case AssetKind::Texture:
            spec.width = Size(j, "width", 0, where);
            spec.height = Size(j, "height", 0, where);
            break;
        case AssetKind::Template:
            spec.builder = Str(j, "builder", where);
            break;
    }
    return spec;
}

json SpecToJson(const AssetEntry& spec) {
    json j;
    // Binary text is written as "bytes" because the flag has no field of its own. A reader must
    // map that word back to Text with binary set before calling SpecFromJson.
    j["kind"] = spec.kind == AssetKind::Text && spec.binary ? "bytes" : std::string(KindName(spec.kind));
    switch (spec.kind) {
        case AssetKind::Text:
            if (spec.binary) {
                j["base64"] = storage::Base64::Encode(
                    {reinterpret_cast<const uint8_t*>(spec.payload.data()), spec.payload.size()});
            } else {
                j["text"] = spec.payload;
            }
            break;
        case AssetKind::Clip:
            j["length"] = spec.length;
            break;
        case AssetKind::Animation: {
            j["length"] = spec.length;
            j["wrap"] = spec.wrap == WrapMode::Loop ? "loop" : "once";
            // Starts as an explicit array: a default json value is null, and with no events Events
            // would refuse that null on reading back.
            json events = json::array();
            for (const auto& e : spec.events)
                events.push_back({{"time", e.Time},
                                  {"function", e.FunctionName},
                                  {"string", e.StringParameter},
                                  {"int", e.IntParameter},
                                  {"float", e.FloatParameter}});
            j["events"] = events;
            break;
        }
        case AssetKind::Atlas: {
            // Sprites are written in the object form with both sides, even those that were read
            // from a bare name. The explicit array keeps an empty atlas readable, as with events.
            json sprites = json::array();
            for (const auto& s : spec.sprites)
                sprites.push_back({{"name", s.name}, {"width", s.width}, {"height", s.height}});
            j["sprites"] = sprites;
            break;
        }
        case AssetKind::Sprite:
        case AssetKind::Texture:
            j["width"] = spec.width;
            j["height"] = spec.height;
            break;
        case AssetKind::Template:
            j["builder"] = spec.builder;
            break;
    }
    return j;
}

}  // namespace plat::assets::detail
