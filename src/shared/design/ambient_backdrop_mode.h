#pragma once

#include "core/providers/observable.h"

#include <QString>
#include <array>
#include <optional>

namespace orvane {

// Where the animated ocean is drawn behind the interface: nowhere, behind the
// home shell only, or behind the home shell and every pushed page.
class AmbientBackdropMode {
public:
    enum Value : int { off, home, all };
    static constexpr int count = 3;

    constexpr AmbientBackdropMode(Value v = off) : m_value(v) {}

    Value value() const { return m_value; }
    QString id() const;    // the stored id: "off", "home", "all"
    QString label() const; // "关闭", "主页面", "全部页面"

    // The mode whose id equals the text exactly; anything else gives off.
    static AmbientBackdropMode fromId(const std::optional<QString> &id);
    static const std::array<AmbientBackdropMode, count> &values();

    friend bool operator==(AmbientBackdropMode a, AmbientBackdropMode b) { return a.m_value == b.m_value; }

private:
    Value m_value;
};

// The one process-wide holder of the current mode that every backdrop and the
// home shell's ocean layer listen to. Created on first use from the stored
// preference `ambientBackdrop`; afterwards only the ambient-backdrop
// controller changes it.
Observable<AmbientBackdropMode> &ambientBackdropMode();

} // namespace orvane
