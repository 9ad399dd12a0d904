#pragma once
// Vibration feedback: the plain vibration and the heavy impact, mapped onto whatever the platform can do.
#include <map>
#include <vector>

typedef struct _SDL_GameController SDL_GameController;

namespace qv {

/// What the game asks the platform to do. Main thread only.
class Haptics {
public:
    enum class Kind { Vibrate, HeavyImpact };

    virtual ~Haptics() = default;
    /// The plain, short vibration (a ball splits).
    virtual void Vibrate() = 0;
    /// A strong, longer haptic (the cannon is hit).
    virtual void HeavyImpact() = 0;

    /// The haptics the game uses: the one installed last, or a recording one for headless runs.
    static Haptics& Current();
    /// Makes `haptics` (not owned; null for the default) current; returns the one it replaces.
    static Haptics* Install(Haptics* haptics);
};

/// Rumbles every attached game controller that can rumble; does nothing when there is none.
/// Initialises SDL's game-controller subsystem for its lifetime; controllers attached later are picked up.
class SdlHaptics : public Haptics {
public:
    /// Pulse of the plain vibration: strengths 0..65535 of the low and high motors, length in ms.
    struct Pulse {
        unsigned short low, high;
        unsigned int milliseconds;
    };
    static constexpr Pulse VIBRATE = {0x5000, 0xB000, 90};
    static constexpr Pulse HEAVY_IMPACT = {0xFFFF, 0xFFFF, 350};

    SdlHaptics();
    ~SdlHaptics() override;
    SdlHaptics(const SdlHaptics&) = delete;
    SdlHaptics& operator=(const SdlHaptics&) = delete;

    void Vibrate() override { Rumble(VIBRATE); }
    void HeavyImpact() override { Rumble(HEAVY_IMPACT); }
    /// Controllers that rumbled at the last call.
    int LastRumbled() const { return _lastRumbled; }

private:
    void Rumble(const Pulse& pulse);
    void Refresh();
    bool _tried = false;  // the controller subsystem is started at the first pulse, not at start-up
    bool _initialised = false;
    std::map<int, SDL_GameController*> _controllers;  // by joystick instance id
    int _lastRumbled = 0;
};

/// Remembers every call in order (headless runs and tests).
class RecordingHaptics : public Haptics {
public:
    void Vibrate() override { _calls.push_back(Kind::Vibrate); }
    void HeavyImpact() override { _calls.push_back(Kind::HeavyImpact); }
    const std::vector<Kind>& Calls() const { return _calls; }
    void Clear() { _calls.clear(); }

private:
    std::vector<Kind> _calls;
};

}  // namespace qv
