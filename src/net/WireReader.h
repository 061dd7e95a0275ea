#pragma once

#include <concepts>
#include <cstdint>
#include <limits>
#include <span>
#include <string_view>
#include <type_traits>

#include "net/WireError.h"

// Reads MessagePack elements in place over a byte range: nothing is copied or allocated, every length is
// checked against the bytes that remain, and a malformed element throws WireError.
//
// The reader also keeps the memory budget of the values decoded from its document: records, strings and
// lists together may take at most kBudgetFactor times the document's size (and a small floor), a single
// string or byte array at most kMaxFieldSize. Decoders charge what they are about to take, so a hostile
// count or length fails the read before the memory is asked for.
class WireReader {
  public:
    static constexpr std::size_t kBudgetFactor = 16;
    static constexpr std::size_t kBudgetFloor = 64 * 1024;
    static constexpr std::size_t kMaxFieldSize = 1024 * 1024;

    struct Ext {
        std::int8_t Type = 0;
        std::span<const std::uint8_t> Body;
    };

    explicit WireReader(std::span<const std::uint8_t> bytes)
        : p_(bytes.data()), end_(bytes.data() + bytes.size()), budget_(BudgetFor(bytes.size())) {}

    std::size_t Remaining() const { return static_cast<std::size_t>(end_ - p_); }
    bool AtEnd() const { return p_ == end_; }
    // The bytes not read yet.
    std::span<const std::uint8_t> Rest() const { return {p_, Remaining()}; }
    // The first byte of the next element; throws at the end of the input.
    std::uint8_t Peek() const;

    // Consumes a nil and answers true, or leaves any other element in place.
    bool TryNil();
    std::uint32_t ReadArrayHeader();
    std::uint32_t ReadMapHeader();
    bool ReadBool();
    // Any integer form, checked against the range of T.
    template <std::integral T>
    requires(!std::same_as<T, bool>) T ReadInt();
    // A float 32 or any integer form; a float 64 is refused.
    float ReadFloat();
    std::string_view ReadStr();
    std::span<const std::uint8_t> ReadBin();
    Ext ReadExt();
    // Skips the next element with everything nested in it, without recursion.
    void Skip();

    // A short name of the element kind that a format byte starts, for messages.
    static std::string_view KindOf(std::uint8_t format);

    // Takes bytes from the document's budget; past it the read fails.
    void Charge(std::size_t bytes) {
        if (bytes > budget_) [[unlikely]] {
            OverBudget();
        }
        budget_ -= bytes;
    }
    // A count of elements read from a header, each of which takes at least elementBytes of the input.
    void CheckCount(std::uint64_t count, std::size_t elementBytes) const {
        if (count > Remaining() / elementBytes) [[unlikely]] {
            CountBeyondInput();
        }
    }
    // The length of one string or byte array that is about to be copied out.
    void CheckFieldSize(std::size_t size) const {
        if (size > kMaxFieldSize) [[unlikely]] {
            FieldTooLarge();
        }
    }

  private:
    struct Integer {
        bool Negative = false;
        std::uint64_t Magnitude = 0;  // the value itself when not negative, else the two's complement bits
    };

    Integer ReadInteger();
    // A fix form of 16 counts from fixFirst, then the 16- and 32-bit forms at form16 and form16 + 1.
    std::uint32_t ReadHeader(std::uint8_t fixFirst, std::uint8_t form16, std::string_view expected);
    std::span<const std::uint8_t> Take(std::size_t size);
    std::uint64_t BigEndian(std::size_t size);
    [[noreturn]] void Mismatch(std::string_view expected) const;
    [[noreturn]] static void OverBudget();
    [[noreturn]] static void CountBeyondInput();
    [[noreturn]] static void FieldTooLarge();
    static std::size_t BudgetFor(std::size_t documentSize);

    const std::uint8_t* p_;
    const std::uint8_t* end_;
    std::size_t budget_;
};

template <std::integral T>
requires(!std::same_as<T, bool>) T WireReader::ReadInt() {
    const Integer v = ReadInteger();
    if (v.Negative) {
        const auto value = static_cast<std::int64_t>(v.Magnitude);
        if constexpr (std::is_signed_v<T>) {
            if (value >= std::numeric_limits<T>::min()) return static_cast<T>(value);
        }
    } else if (v.Magnitude <= static_cast<std::uint64_t>(std::numeric_limits<T>::max())) {
        return static_cast<T>(v.Magnitude);
    }
    throw WireError("integer out of range of the declared type");
}
