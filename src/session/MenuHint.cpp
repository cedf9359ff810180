/*
 * Keeps one flag, FDue, that decides whether the menu hint has text: Read sets it from the
 * settings, and the first Opened clears it.
 */
#include "session/MenuHint.h"

#include "core/Names.h"

void TMenuHint::Read(const TSettings &settings)
{
    FDue = settings.Read(settings::kMenuOpened) != "1";
}

bool TMenuHint::Opened(TSettings *settings)
{
    if (!FDue)
        return false;
    // Gone for this session even when the file cannot be written.
    FDue = false;
    if (settings)
        settings->Keep(settings::kMenuOpened, "1", "");
    return true;
}

AnsiString TMenuHint::Text() const
{
    return FDue ? Ansi("按 F10 或右键打开菜单") : AnsiString();
}

AnsiString JoinStatus(const AnsiString &text, const AnsiString &part)
{
    // With a part empty there is nothing to separate, so calls can be nested without stray spaces.
    if (text.empty() || part.empty())
        return text + part;
    return text + Ansi("　") + part;
}
