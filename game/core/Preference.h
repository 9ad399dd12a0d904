#pragma once
// The one saved record of the process and the store it lives in.
#include "engine/platform/PreferenceStore.h"
#include "game/core/DataGame.h"

#include <memory>
#include <string>
#include <vector>

namespace qv {

/// Owns the in-memory DataGame and loads/saves it as XML under the key DATA of a PreferenceStore.
/// Main thread only.
class Preference {
public:
    /// Key of the record in the store.
    inline static const std::string DATA = "Quorvane";
    /// Prefix of the keys under which stored texts that did not read whole are kept: DATA + ".unreadable."
    /// followed by 1, 2, … (an earlier copy is never overwritten).
    inline static const std::string UNREADABLE_PREFIX = DATA + ".unreadable.";

    /// What the last LoadData found.
    enum class LoadOutcome {
        /// No stored record: the defaults were saved.
        Created,
        /// Every stored field read.
        Loaded,
        /// A record, but some fields did not parse and kept their defaults (see Rejected), or lay outside
        /// the game's ranges and were brought into them (see Clamped).
        LoadedWithRejects,
        /// The stored text is not a record; the record in memory was left as it was.
        Unreadable,
        /// A record is stored but cannot be read right now (busy system, permission, I/O error): the
        /// record in memory was left as it was, and the store never saves over the stored one unseen.
        Unavailable,
    };
    struct LoadReport {
        LoadOutcome Outcome = LoadOutcome::Created;
        /// Fields that kept their default because their text did not parse.
        std::vector<std::string> Rejected;
        /// Fields brought into the range the game computes with.
        std::vector<std::string> Clamped;
        /// Key under which the stored text was kept aside (empty when it was not).
        std::string AsideKey;
        /// Why the text is not a record (Unreadable only).
        std::string Error;
    };

    /// The record in memory; every subsystem reads and writes it in place.
    qv::DataGame DataGame;

    /// A record with defaults bound to `store` (shared with whoever else holds it). Does not load.
    explicit Preference(std::shared_ptr<PreferenceStore> store);

    /// The process's record. The first call after Install/Reset creates it and calls LoadData. Without an
    /// installed store it uses a fresh in-memory store (headless runs and tests that do not care).
    static Preference& Instance();
    /// Uses `store` from now on: drops the current record (the next Instance() loads from `store`).
    static void Install(std::shared_ptr<PreferenceStore> store);
    /// Drops the record and the store (between tests).
    static void Reset();

    /// Installs a store for the lifetime of the scope and resets when it ends; owned by the app context.
    class Scope {
    public:
        explicit Scope(std::shared_ptr<PreferenceStore> store) { Install(std::move(store)); }
        ~Scope() { Reset(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
    };

    /// Replaces the record with the stored one, or saves the current one when nothing is stored. A stored
    /// record the store cannot read now, and a stored text that is not a record, leave the record as it is; a
    /// text that did not read whole is kept aside under UNREADABLE_PREFIX + n, and the record is not saved
    /// over it until that copy is kept. A cannon list shorter than DataGame::CANNON_COUNT is grown.
    void LoadData();
    /// Writes the whole record under DATA; false when the store could not write it, or when an unreadable
    /// stored text could not be kept aside yet (the record in memory is unchanged and the next save tries
    /// again).
    bool SaveData();

    /// What the last LoadData found.
    const LoadReport& LastLoad() const { return _lastLoad; }
    /// The store this record is bound to.
    PreferenceStore& Store() const { return *_store; }

private:
    std::string KeepAside(const std::string& text);

    std::shared_ptr<PreferenceStore> _store;
    LoadReport _lastLoad;
    std::string _pendingAside;  // unreadable text whose aside copy could not be written yet
};

}  // namespace qv
