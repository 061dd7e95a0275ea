#include "data/master/MasterDecoder.h"

#include <fmt/format.h>
#include <simdjson.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <utility>

#include "data/master/MasterError.h"
#include "platform/time/Time.h"
#include "platform/time/Timers.h"

namespace od = simdjson::ondemand;

namespace {

// Main thread only, like every table load. One parser serves a burst of loads, so its buffers are
// allocated once; they go once no table has loaded for a while (or at engine stop).
constexpr int64_t kParserIdleFrames = 30;

struct ParserHold {
    std::unique_ptr<od::parser> parser;
    int64_t lastUse = 0;
    bool releaseQueued = false;
};

ParserHold& Hold() {
    static ParserHold hold;
    return hold;
}

void QueueRelease(int64_t frame);

void ReleaseIfIdle(void*) {
    auto& hold = Hold();
    hold.releaseQueued = false;
    if (plat::Time::FrameCount() - hold.lastUse >= kParserIdleFrames) {
        hold.parser.reset();
    } else {
        QueueRelease(hold.lastUse + kParserIdleFrames);
    }
}

void ReleaseNow(void*) {
    Hold().releaseQueued = false;
    Hold().parser.reset();
}

void QueueRelease(int64_t frame) {
    Hold().releaseQueued = true;
    plat::Timers::AtFrame(frame, plat::TimerTarget{nullptr, &ReleaseIfIdle, &ReleaseNow});
}

od::parser& Parser() {
    auto& hold = Hold();
    if (!hold.parser) hold.parser = std::make_unique<od::parser>();
    hold.lastUse = plat::Time::FrameCount();
    if (!hold.releaseQueued) QueueRelease(hold.lastUse + kParserIdleFrames);
    return *hold.parser;
}

class AssetDecoder {
  public:
    AssetDecoder(std::string_view table, std::span<const FieldSlot> fields) : table_(table), fields_(fields) {
        for (size_t i = 0; i < fields_.size(); ++i) {
            if (fields_[i].Kind == FieldKind::DateTime) continue;
            required_ |= uint64_t{1} << i;
        }
    }

    void DecodeList(od::value value, const RowList& list) {
        od::array rows;
        if (value.get_array().get(rows)) Fail(list, "expected an array of rows");
        // Growing the list row by row costs less than a counting pass over the rows first, and a list
        // takes memory only for rows that have decoded (every one holds its required fields), so a
        // long list of small rows cannot ask for more than its bytes carry.
        size_t index = 0;
        for (auto element : rows) {
            od::object object;
            if (element.get_object().get(object)) Fail(list, "expected an object", fmt::format(" row {}", index));
            DecodeRow(object, list.Add(list.Rows), list, index);
            ++index;
        }
    }

    // `place` is empty for the whole list, or " row N" / " row N field \"F\"". A document cut short fails
    // wherever the reader stops; it is named as truncated rather than by that symptom.
    [[noreturn]] void Fail(const RowList& list, std::string_view detail, std::string_view place = {}) const {
        const bool named = list.Name != "list";
        if (IsTruncated(json_)) {
            place = {};
            detail = "truncated: the document ends before its rows are closed";
        }
        throw MasterDataError(fmt::format("Master table \"{}\"{}{}{}: {}", table_, named ? " " : "",
                                          named ? list.Name : std::string_view{}, place, detail));
    }

    void SetDocument(std::string_view json) { json_ = json; }

  private:
    // A text that ends inside a string, or with arrays or objects still open. Only read on a failure.
    static bool IsTruncated(std::string_view json) {
        size_t depth = 0;
        bool inString = false;
        for (size_t i = 0; i < json.size(); ++i) {
            const char c = json[i];
            if (inString) {
                if (c == '\\') {
                    ++i;
                } else if (c == '"') {
                    inString = false;
                }
            } else if (c == '"') {
                inString = true;
            } else if (c == '[' || c == '{') {
                ++depth;
            } else if ((c == ']' || c == '}') && depth > 0) {
                --depth;
            }
        }
        return inString || depth > 0;
    }

    // The raw key (escapes not undone) equals a field name; names hold no quote, so a shorter key
    // stops at its closing quote.
    static bool RawKeyIs(const char* raw, std::string_view name) {
        for (size_t i = 0; i < name.size(); ++i) {
            if (raw[i] != name[i]) return false;
        }
        return raw[name.size()] == '"';
    }

    // The field the key names, or fields_.size(). Keys mostly come in declaration order, so the
    // raw key is first compared with the next field's name; only a miss unescapes it.
    size_t Match(od::field& field, size_t next, const RowList& list, size_t index) const {
        if (next < fields_.size() && RawKeyIs(field.key().raw(), fields_[next].Name)) return next;
        std::string_view key;
        if (field.unescaped_key().get(key)) Fail(list, "malformed JSON", fmt::format(" row {}", index));
        for (size_t i = 0; i < fields_.size(); ++i) {
            if (fields_[i].Name == key) return i;
        }
        return fields_.size();
    }

    void DecodeRow(od::object& object, void* row, const RowList& list, size_t index) {
        uint64_t seen = 0;
        size_t next = 0;
        for (auto member : object) {
            od::field field;
            if (std::move(member).get(field)) Fail(list, "malformed JSON", fmt::format(" row {}", index));
            const size_t i = Match(field, next, list, index);
            if (i == fields_.size()) continue;
            next = i + 1;
            const FieldSlot& slot = fields_[i];
            if (slot.Kind == FieldKind::DateTime) continue;
            if (seen & (uint64_t{1} << i)) FailField(list, index, slot, "repeated field");
            seen |= uint64_t{1} << i;
            FieldValue value;
            if (const char* problem = Read(field.value(), slot.Kind, value)) FailField(list, index, slot, problem);
            slot.Assign(row, value);
        }
        if (const uint64_t missing = required_ & ~seen) {
            size_t i = 0;
            while (!(missing & (uint64_t{1} << i))) ++i;
            FailField(list, index, fields_[i], "missing field");
        }
    }

    [[noreturn]] void FailField(const RowList& list, size_t index, const FieldSlot& slot,
                                std::string_view problem) const {
        Fail(list, problem, fmt::format(" row {} field \"{}\"", index, slot.Name));
    }

    // Null when the value was read, otherwise what is wrong with it.
    static const char* Read(od::value value, FieldKind kind, FieldValue& out) {
        switch (kind) {
            case FieldKind::Int: {
                int64_t v = 0;
                if (value.get_int64().get(v)) return "expected an integer";
                if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
                    return "integer out of the 32-bit range";
                }
                out.Int = static_cast<int32_t>(v);
                return nullptr;
            }
            case FieldKind::Float:
                return ReadFloat(value, out.Float);
            case FieldKind::Bool:
                if (value.get_bool().get(out.Bool)) return "expected true or false";
                return nullptr;
            case FieldKind::Text:
                if (value.get_string().get(out.Text)) return "expected a text";
                return nullptr;
            case FieldKind::DateTime:
                return nullptr;
        }
        return "unknown field kind";
    }

    // The nearest float to the decimal text, as a single-precision reader gives it. Through a
    // double that is the same except when the double lands exactly on a midpoint between two
    // floats, where the text itself decides.
    static const char* ReadFloat(od::value value, float& out) {
        double d = 0;
        if (value.get_double().get(d)) return "expected a number";
        if (std::fabs(d) <= std::numeric_limits<float>::max()) {
            out = static_cast<float>(d);
            const float other = std::nextafter(
                out, d > out ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity());
            if (static_cast<double>(out) == d || (static_cast<double>(out) + other) / 2 != d) return nullptr;
        }
        std::string_view token = value.raw_json_token();
        while (!token.empty() &&
               (token.back() == ' ' || token.back() == '\t' || token.back() == '\n' || token.back() == '\r')) {
            token.remove_suffix(1);
        }
        const auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), out);
        if (ec == std::errc::result_out_of_range) return "number out of the float range";
        if (ec != std::errc() || end != token.data() + token.size()) return "expected a number";
        return nullptr;
    }

    std::string_view table_;
    std::span<const FieldSlot> fields_;
    uint64_t required_ = 0;
    std::string_view json_;
};

}  // namespace

void DecodeMasterAsset(std::string_view json, std::string_view table, std::span<const FieldSlot> fields,
                       std::span<const RowList> lists) {
    if (fields.size() > master_detail::kMaxRowFields)
        throw MasterDataError(fmt::format("Master table \"{}\": a row of {} fields is more than the decoder tracks",
                                          table, fields.size()));
    AssetDecoder decoder(table, fields);
    decoder.SetDocument(json);
    const RowList& main = lists.front();
    const simdjson::padded_string padded(json);
    // The padded copy and the parser's buffers are taken without exceptions: a refusal shows as a null
    // copy or as MEMALLOC, after which the parser is replaced, as it may think it holds buffers it does not.
    if (padded.data() == nullptr) decoder.Fail(main, "out of memory while loading its rows");
    od::document doc;
    if (const auto error = Parser().iterate(padded).get(doc)) {
        if (error == simdjson::MEMALLOC) {
            Parser() = od::parser{};
            decoder.Fail(main, "out of memory while loading its rows");
        }
        decoder.Fail(main, "not a JSON document");
    }
    od::json_type type;
    if (doc.type().get(type)) decoder.Fail(main, "not a JSON document");

    if (type == od::json_type::array) {
        od::value value;
        if (doc.get_value().get(value)) decoder.Fail(main, "not a JSON document");
        decoder.DecodeList(value, main);
    } else if (type == od::json_type::object && lists.size() > 1) {
        od::object object;
        if (doc.get_object().get(object)) decoder.Fail(main, "not a JSON document");
        uint64_t decoded = 0;
        for (auto member : object) {
            od::field field;
            std::string_view key;
            if (std::move(member).get(field) || field.unescaped_key().get(key)) decoder.Fail(main, "malformed JSON");
            for (size_t i = 0; i < lists.size(); ++i) {
                if (lists[i].Name != key) continue;
                if (decoded & (uint64_t{1} << i)) decoder.Fail(lists[i], "repeated list");
                decoded |= uint64_t{1} << i;
                decoder.DecodeList(field.value(), lists[i]);
                break;
            }
        }
        if (!(decoded & 1)) decoder.Fail(main, "missing \"list\"");
    } else {
        decoder.Fail(main, "expected an array of rows");
    }
    // Past the rows the document must be at its end.
    if (doc.current_location().error() != simdjson::OUT_OF_BOUNDS) decoder.Fail(main, "content after the rows");
}
