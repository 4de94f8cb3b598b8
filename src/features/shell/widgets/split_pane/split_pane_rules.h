#pragma once

namespace orvane::splitpane {

// The limits the shell passes to every split tab.
struct Limits {
    double minMaster = 320;
    double maxMaster = 520;
    double minDetail = 420;
};

// The widest the master may be: the detail keeps its minimum while the
// window allows, and the master never drops below its own.
double masterUpper(double available, const Limits &limits = {});
// The master width shown for a requested width.
double clampMaster(double requested, double available, const Limits &limits = {});
// The width after a divider drag by dx from the width shown.
double dragMaster(double shown, double dx, double available, const Limits &limits = {});

} // namespace orvane::splitpane
