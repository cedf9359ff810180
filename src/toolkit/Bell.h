#pragma once

#include <functional>

// A wrong key's sound: first the sound theme's bell, and the X bell where that does not play.
// After the first failure the run keeps to the X bell, so a machine without sound is tried, and
// complains, once and not at every key.
class TBell
{
public:
    // play rings the theme's bell and says whether it could; fallback rings the X bell.
    TBell(std::function<bool()> play, std::function<void()> fallback);
    void Ring();

private:
    std::function<bool()> FPlay;
    std::function<void()> FFallback;
    bool FGivenUp = false;
};

// The sound theme's bell through libcanberra, which plays it in the background; the library is
// loaded at the first call, as only a wrong key needs it. False where it cannot play.
bool PlayThemeBell();
