#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>

namespace plat::storage {

// The 256-bit key that seals protected values. Wiped from memory when destroyed.
class SaveKey {
  public:
    static constexpr size_t kSize = 32;
    explicit SaveKey(std::span<const uint8_t, kSize> bytes);
    SaveKey(const SaveKey& other);
    SaveKey& operator=(const SaveKey& other);
    ~SaveKey();
    std::span<const uint8_t, kSize> Bytes() const { return bytes_; }

  private:
    std::array<uint8_t, kSize> bytes_;
};

// Where a save store gets its key. The source is asked once, on the first protected value.
class KeyProvider {
  public:
    using Source = std::function<SaveKey()>;
    explicit KeyProvider(Source source);

    // The device's key file: read if present, otherwise made from fresh random bytes and written with
    // mode 0600. A key file that holds no key (of another size, unreadable, not a regular file, a symbolic
    // link) is set aside as <file>.broken and a new key made, as for a missing one.
    static KeyProvider FromFile(std::filesystem::path file);
    static KeyProvider FromBytes(std::span<const uint8_t, SaveKey::kSize> bytes);

    const SaveKey& Key();
    // True once Key() has made a new key because the key file did not exist or was set aside: what was
    // sealed before cannot open.
    bool WasMissing() const { return missing_ && *missing_; }

  private:
    Source source_;
    std::optional<SaveKey> key_;
    std::shared_ptr<bool> missing_;
};

}  // namespace plat::storage
