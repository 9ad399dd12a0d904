#pragma once
// One page of the cannon shop: the cannon's picture, its name and price, and — while it is the focused
// page — its preview firing: volleys of preview bullets up the dialog at the cannon's fire law, and its
// add-on preview (a rocket launcher's) shown.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <string>

namespace qv {

struct Prefab;
class SkeletonGraphic;
class Sprite;

class CanonItem : public Behaviour {
public:
    /// The cannon id: index into the record's CannonStatuses and the play controller's cannon templates.
    int CanonId = 0;
    /// The cannon's picture; scaled by the shop with the page's distance from the centre, black while
    /// level-locked. Set by the template.
    Ref<qv::SkeletonGraphic> SkeletonView;
    /// Animation while not focused; "" (no such animation) shows the rest pose.
    std::string IdleName;
    /// Animation while focused.
    std::string FireName = "fire_01";
    /// Where preview bullets appear (inside the picture). Set by the template.
    Ref<GameObject> BulletEmitter;
    /// Template of a preview bullet: a UI image with a BulletUI. Not owned.
    const Prefab* BulletTemplate = nullptr;
    /// The add-on's preview (a RocketPluginUI for a rocket launcher), or null. Shown only while focused.
    Ref<GameObject> GoPlugin;
    /// The name shown under the pages.
    std::string CanonName;
    /// Coin price; 0 means free.
    int PriceCoin = 0;
    /// Sprite of this cannon's preview bullets. Not owned.
    const Sprite* SpriteBullet = nullptr;

    /// Seconds a volley's bullets take to fan out.
    static constexpr float FAN_TIME = 0.13f;
    /// Gap between neighbouring bullets of a volley, in bullet widths.
    static constexpr float FAN_GAP = 1.25f;

    /// Focuses (fires, shows the add-on, plays FireName) or unfocuses the entry. A level-locked cannon
    /// never takes the focus: it turns black and shows its lock label instead.
    void SetFocus(bool isFocus);
    /// True while the entry is focused and firing.
    bool IsFocus() const { return _isFocus; }
    /// Whether this cannon still waits for a level to be cleared (cannon 8 until level 20, 9 until 50,
    /// unless already open).
    bool IsLevelLocked() const;
    /// The level a locked cannon needs, 0 for a cannon without a level lock.
    static int UnlockLevel(int canonId);

    /// One preview volley of num bullets at a point in canvas (world) space, fanned out around it.
    void SpawnBullet(Vec3 position, int num);

    /// Preview firing while focused: a volley each 1 / min(fire speed, max speed) of fixed-step time.
    void Update() override;

    /// Accumulated fixed-step time toward the next volley (seconds); for tests.
    float TimeSpawn() const { return _timeSpawn; }
    float OddSpeed() const { return _oddSpeed; }

private:
    float _fireSpeed = 30;
    float _maxSpeed = 10;
    float _timeSpawn = 0;
    float _oddSpeed = 0;
    bool _isFocus = false;
};

}  // namespace qv
