#pragma once
// A short self-closing message: opens like any dialog, stays fully open for half a second, then closes.
#include "game/dialogs/Popup.h"

#include <string>

namespace qv {

class Text;

class Toast : public Popup {
public:
    /// Seconds the toast stays fully open before it closes itself.
    static constexpr float TIME_STAY = 0.5f;

    /// The message label. Set by the template.
    Ref<qv::Text> Text;

    using Popup::Show;
    /// Opens the toast and shows `text`.
    virtual void Show(const std::string& text);
    /// Starts the stay timer; every completed opening starts its own.
    void OnShowComplete() override;

protected:
    bool RequestsBanner() const override { return false; }
};

}  // namespace qv
