#pragma once
// The saved state of one cannon of the shop.

namespace qv {

/// One entry of DataGame::CannonStatuses; its position in the list is the cannon id.
struct CannonStatus {
    /// The cannon is unlocked for good.
    bool IsOpen = false;
    /// Trial runs left while the cannon is not open.
    int NumTry = 0;
    /// Cannon id; equals the entry's index in the list.
    int Id = 0;

    bool operator==(const CannonStatus&) const = default;
};

}  // namespace qv
