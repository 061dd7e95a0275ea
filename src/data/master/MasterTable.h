#pragma once

#include <fmt/format.h>

#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "data/master/MasterAsset.h"
#include "data/master/MasterDecoder.h"
#include "data/master/MasterError.h"
#include "data/master/MasterRef.h"
#include "data/master/MasterSchema.h"
#include "platform/async/Task.h"
#include "platform/log/Log.h"

// What every master table shares: the loaded instance, the load from the asset's text and the
// scan conventions. A table class derives from MasterTable<itself>, declares its ClassName, its row
// struct Data (fields through VD_FIELDS) and `std::vector<Data> list`, and may add BuildIndex().
template <class Derived>
class MasterTable {
  public:
    MasterTable() = default;
    // Indices point into `list`, so a table never moves.
    MasterTable(const MasterTable&) = delete;
    MasterTable& operator=(const MasterTable&) = delete;

    // The class name without "Client" ("UnitData" for ClientUnitData), for every table.
    static constexpr std::string_view AssetName() { return Derived::ClassName.substr(6); }

    // The loaded table, absent before its first load.
    static MasterRef<Derived> Instance() { return {current_.get(), Derived::ClassName, "Instance"}; }

    // Loads the table's asset, stores and indexes the table and releases the asset. A missing asset
    // fails with the asset loader's error (its log line is the only one); an asset that does not
    // decode or index logs why and fails with MasterDataError. Either way Instance keeps its
    // earlier table.
    static plat::Task<> Initialize() {
        std::shared_ptr<plat::TextAsset> asset = co_await LoadMasterAsset(std::string(AssetName()));
        try {
            LoadText(asset->Text());
        } catch (const MasterDataError& e) {
            ReleaseMasterAsset(asset);
            plat::log::Error(e.what());
            throw;
        }
        ReleaseMasterAsset(asset);
    }

    // Decodes the asset's text, builds the indices and only then replaces Instance, so a failed
    // load (MasterDataError) leaves the earlier table in place.
    static void LoadText(std::string_view json) {
        std::shared_ptr<Derived> table;
        try {
            table = std::make_shared<Derived>();
            table->Decode(json);
            table->BuildIndex();
            // A growth that fails leaves the current table where it is.
            if (current_) retired_.push_back(std::move(current_));
        } catch (const std::bad_alloc&) {
            throw MasterDataError(
                fmt::format("Master table \"{}\": out of memory while loading its rows", AssetName()));
        } catch (const std::length_error&) {
            throw MasterDataError(fmt::format("Master table \"{}\": too many rows to hold", AssetName()));
        }
        current_ = std::move(table);
    }

    // A replaced table is kept, unreachable through Instance, so that rows handed out before a
    // reload stay valid. Only code that knows no such row is held (tools, benchmarks) drops them.
    static void ReleaseRetired() { retired_.clear(); }
    // Back to the state before the first load (tests).
    static void Unload() {
        if (current_) retired_.push_back(std::move(current_));
    }

    void BuildIndex() {}

  protected:
    template <class Row>
    static MasterRef<Row> RowRef(const Row* row) {
        return {row, Derived::ClassName};
    }

    // Scan: the first row in asset order that matches, or null.
    template <class Pred>
    auto First(Pred pred) const {
        for (const auto& row : Self().list) {
            if (pred(row)) return RowRef(&row);
        }
        return RowRef<typename Derived::Data>(nullptr);
    }
    // Scan on one field.
    template <class Member, class Value>
    auto FirstBy(Member member, const Value& value) const {
        return First([&](const auto& row) { return row.*member == value; });
    }
    // Sequence rule: the first matching row in asset order; none throws MasterLookupError.
    template <class Pred>
    const auto& FirstOrThrow(Pred pred, std::string_view what) const {
        if (auto row = First(pred)) return *row.Get();
        throw MasterLookupError(std::string(Derived::ClassName) + ": no row for " + std::string(what));
    }
    // Sequence rule: the last matching row in asset order; none throws MasterLookupError.
    template <class Pred>
    const auto& Last(Pred pred, std::string_view what) const {
        const typename Derived::Data* last = nullptr;
        for (const auto& row : Self().list) {
            if (pred(row)) last = &row;
        }
        if (!last) throw MasterLookupError(std::string(Derived::ClassName) + ": no row for " + std::string(what));
        return *last;
    }

  private:
    const Derived& Self() const { return static_cast<const Derived&>(*this); }

    void Decode(std::string_view json) {
        auto& self = static_cast<Derived&>(*this);
        using Row = typename Derived::Data;
        if constexpr (requires(Derived & d) { d.FreeList; }) {
            const RowList lists[] = {RowList::Of<Row>("list", self.list), RowList::Of<Row>("FreeList", self.FreeList)};
            DecodeMasterAsset(json, AssetName(), FieldsOf<Row>(), lists);
        } else if constexpr (requires(Derived & d) { d.list; }) {
            const RowList lists[] = {RowList::Of<Row>("list", self.list)};
            DecodeMasterAsset(json, AssetName(), FieldsOf<Row>(), lists);
        }
    }

    static inline std::shared_ptr<const Derived> current_;
    static inline std::vector<std::shared_ptr<const Derived>> retired_;
};
