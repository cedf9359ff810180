#include "toolkit/System.h"

#include "toolkit/Bell.h"
#include "toolkit/Seam.h"

#include <QApplication>

#include <chrono>
#include <random>

namespace {

// Randomize seeds it again before every pick, so it has to be cheap to seed: a Mersenne twister
// fills 624 words of state at each seeding.
std::minstd_rand &Generator()
{
    static std::minstd_rand generator;
    return generator;
}

} // namespace

void Beep()
{
    if (Seam().Beep)
        return Seam().Beep();
    static TBell bell(PlayThemeBell, [] { QApplication::beep(); });
    bell.Ring();
}

void Randomize()
{
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    Generator().seed(static_cast<std::uint32_t>(ticks));
}

int Random(int n)
{
    if (n <= 0)
        return 0;
    if (Seam().Random)
        return int(Seam().Random(std::uint32_t(n)));
    return std::uniform_int_distribution<int>(0, n - 1)(Generator());
}
