#include "game/core/Preference.h"

#include "engine/core/Log.h"
#include "engine/platform/MemoryPreferenceStore.h"
#include "game/core/RecordXml.h"

#include <chrono>

namespace qv {
namespace {

// The process's record and its store; Install/Reset replace them so that nothing leaks between tests.
std::shared_ptr<PreferenceStore>& InstalledStore() {
    static std::shared_ptr<PreferenceStore> store;
    return store;
}
std::unique_ptr<Preference>& InstalledPreference() {
    static std::unique_ptr<Preference> instance;
    return instance;
}

// Stops a store that claims every key from keeping the loop going.
constexpr int MAX_ASIDE_COPIES = 1000;

}  // namespace

Preference::Preference(std::shared_ptr<PreferenceStore> store) : _store(std::move(store)) {
    if (!_store) _store = std::make_shared<MemoryPreferenceStore>();
}

Preference& Preference::Instance() {
    std::unique_ptr<Preference>& instance = InstalledPreference();
    if (!instance) {
        std::shared_ptr<PreferenceStore>& store = InstalledStore();
        if (!store) {
            Log::Info("Preference: no store installed, the record is kept in memory only");
            store = std::make_shared<MemoryPreferenceStore>();
        }
        instance = std::make_unique<Preference>(store);
        instance->LoadData();
    }
    return *instance;
}

void Preference::Install(std::shared_ptr<PreferenceStore> store) {
    InstalledPreference().reset();
    InstalledStore() = std::move(store);
}

void Preference::Reset() {
    InstalledPreference().reset();
    InstalledStore().reset();
}

void Preference::LoadData() {
    _lastLoad = LoadReport{};
    if (_store->Unavailable(DATA)) {
        _lastLoad.Outcome = LoadOutcome::Unavailable;
        Log::Info(
            "Preference: the stored record cannot be read now; this session runs on the record in memory");
        return;
    }
    if (!_store->HasKey(DATA)) {
        _lastLoad.Outcome = LoadOutcome::Created;
        SaveData();
        return;
    }
    const std::string text = _store->GetString(DATA);
    RecordReadResult read = RecordXml::Read(text);
    if (!read.IsRecord) {
        _lastLoad.Outcome = LoadOutcome::Unreadable;
        _lastLoad.Error = read.Error;
        _lastLoad.AsideKey = KeepAside(text);
        Log::Info(
            "Preference: stored record is unreadable (" + read.Error + "); kept the record in memory" +
            (_lastLoad.AsideKey.empty() ? std::string() : ", stored text kept as " + _lastLoad.AsideKey));
        return;
    }
    DataGame = std::move(read.Data);
    DataGame.GrowCannonStatuses();
    if (read.Rejected.empty() && read.Clamped.empty()) {
        _lastLoad.Outcome = LoadOutcome::Loaded;
        return;
    }
    _lastLoad.Outcome = LoadOutcome::LoadedWithRejects;
    _lastLoad.Rejected = std::move(read.Rejected);
    _lastLoad.Clamped = std::move(read.Clamped);
    _lastLoad.AsideKey = KeepAside(text);
    std::string fields;
    for (const auto* list : {&_lastLoad.Rejected, &_lastLoad.Clamped})
        for (const std::string& f : *list) fields += (fields.empty() ? "" : ", ") + f;
    Log::Info("Preference: fields kept their defaults or were brought into range: " + fields +
              "; stored text kept as " + _lastLoad.AsideKey);
}

bool Preference::SaveData() {
    // An unreadable text is kept aside before the record replaces it under DATA, or the record waits.
    if (!_pendingAside.empty() && KeepAside(std::string(_pendingAside)).empty()) {
        Log::Info(
            "Preference: the unreadable stored text could not be kept aside; the record stays in memory");
        return false;
    }
    const bool ok = _store->SetString(DATA, RecordXml::Write(DataGame));
    if (!ok) Log::Info("Preference: the record could not be written; it stays in memory");
    return ok;
}

// Stores `text` under the first free UNREADABLE_PREFIX + n (or finds it already there) and returns that key;
// when those are all taken, under a number made from the clock. Empty when there is nothing to keep or the
// store refused it: the text is then kept for the next save to try again.
std::string Preference::KeepAside(const std::string& text) {
    _pendingAside.clear();
    if (text.empty()) return {};
    auto tryKey = [&](long long n, bool& refused) {
        std::string key = UNREADABLE_PREFIX + std::to_string(n);
        if (_store->HasKey(key) || _store->Unavailable(key)) return _store->GetString(key) == text ? key : "";
        if (!_store->SetString(key, text)) refused = true;
        return refused ? std::string() : key;
    };
    bool refused = false;
    for (int n = 1; n <= MAX_ASIDE_COPIES && !refused; ++n)
        if (std::string key = tryKey(n, refused); !key.empty()) return key;
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const long long stamp = std::chrono::duration_cast<std::chrono::nanoseconds>(now).count();
    for (int n = 0; n < 16 && !refused; ++n)
        if (std::string key = tryKey(stamp + n, refused); !key.empty()) return key;
    _pendingAside = text;
    return {};
}

}  // namespace qv
