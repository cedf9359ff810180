/*
 * Rings a bell through libcanberra, resolved at run time, and switches to a fallback for good at
 * the first failure; TBell sees just two callables, nothing of the library.
 */
#include "toolkit/Bell.h"

#include <QLibrary>

#include <canberra.h>

#include <utility>

TBell::TBell(std::function<bool()> play, std::function<void()> fallback)
    : FPlay(std::move(play)), FFallback(std::move(fallback))
{}

void TBell::Ring()
{
    if (!FGivenUp && FPlay())
        return;
    // Set before the fallback runs, so it holds even if that throws.
    FGivenUp = true;
    FFallback();
}

namespace {

using TContextCreate = int (*)(ca_context **);
using TContextPlay = int (*)(ca_context *, uint32_t, ...);

struct TCanberra
{
    ca_context *Context = nullptr;
    // Set after the context is created, so a non-null Play vouches for Context too.
    TContextPlay Play = nullptr;
};

// The library stays loaded for the rest of the run once it was found.
TCanberra LoadCanberra()
{
    TCanberra canberra;
    QLibrary library(QStringLiteral("canberra"), 0);
    if (!library.load())
        return canberra;
    const auto create = reinterpret_cast<TContextCreate>(library.resolve("ca_context_create"));
    const auto play = reinterpret_cast<TContextPlay>(library.resolve("ca_context_play"));
    if (create && play && create(&canberra.Context) == CA_SUCCESS && canberra.Context)
        canberra.Play = play;
    return canberra;
}

} // namespace

bool PlayThemeBell()
{
    // A failed load is kept as well: later calls return false without searching again.
    static const TCanberra canberra = LoadCanberra();
    // The closing nullptr ends the variadic property list.
    return canberra.Play &&
           canberra.Play(canberra.Context, 0, CA_PROP_EVENT_ID, "bell", CA_PROP_EVENT_DESCRIPTION,
                         "Wrong key", nullptr) == CA_SUCCESS;
}
