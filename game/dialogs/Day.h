#pragma once
// One cell of the daily-reward dialog: its background, the collected mark, today's highlight and the two
// pictures of a cannon day (cannon or coins). The dialog sets them; the cell has no behaviour.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace qv {

class GameObject;
class Image;

class Day : public Component {
public:
    /// Day of the cycle, 0 to 6.
    int Id = 0;
    Ref<Image> Background;
    /// The collected mark.
    Ref<GameObject> GoDone;
    /// Today's highlight.
    Ref<GameObject> Flash;
    /// The cannon picture of a cannon day.
    Ref<GameObject> GoCannon;
    /// The coin picture.
    Ref<GameObject> GoCoin;
};

}  // namespace qv
