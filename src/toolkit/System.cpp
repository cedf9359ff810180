#include "toolkit/System.h"

#include "toolkit/Seam.h"

#include <QApplication>

#include <canberra.h>

#include <chrono>
#include <random>

namespace {

std::mt19937 &Generator()
{
    static std::mt19937 generator;
    return generator;
}

// The sound theme's bell through libcanberra, which plays it in the background; the X bell, which
// many desktops keep silent, only where that is not to be had.
bool PlayBell()
{
    static ca_context *context = [] {
        ca_context *created = nullptr;
        return ca_context_create(&created) == CA_SUCCESS ? created : nullptr;
    }();
    return context &&
           ca_context_play(context, 0, CA_PROP_EVENT_ID, "bell", CA_PROP_EVENT_DESCRIPTION,
                           "Wrong key", nullptr) == CA_SUCCESS;
}

} // namespace

void Beep()
{
    if (Seam().Beep)
        return Seam().Beep();
    if (!PlayBell())
        QApplication::beep();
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
