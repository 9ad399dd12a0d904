#pragma once
// The current engine's skeletons: data loaded once per name from Skeletons/<name>.json under the asset root,
// and every animated skeleton component, advanced once per frame.
#include "engine/core/Engine.h"
#include "engine/skeleton/SkeletonData.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

class SkeletonAnimation;

/// An engine system, so every engine (every test) starts with an empty cache.
class SkeletonSystem : public EngineSystem {
public:
    /// The system of the given engine, created on first use.
    static SkeletonSystem& Of(Engine& engine);

    /// Cached data for name (case ignored); an empty skeleton when the file is missing or broken.
    std::shared_ptr<const SkeletonData> Get(std::string_view name, const std::string& assetRoot);
    /// Caches data under name (case ignored), replacing what was there (content built in code, tests).
    std::shared_ptr<const SkeletonData> Put(std::string_view name, std::shared_ptr<SkeletonData> data);

    /// Advances the animation of every active and enabled skeleton component by the frame's dt.
    void Update(float dt) override;

    // ---- used by SkeletonAnimation
    void Add(SkeletonAnimation* animation);
    void Remove(SkeletonAnimation* animation);

private:
    std::map<std::string, std::shared_ptr<const SkeletonData>> _byName;
    std::vector<SkeletonAnimation*> _animations;
    bool _updating = false;
};

}  // namespace qv
