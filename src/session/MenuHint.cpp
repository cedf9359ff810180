#include "session/MenuHint.h"

#include "core/Names.h"

namespace {

const AnsiString kSection = Ansi(settings::kSection);
const AnsiString kOpenedKey = Ansi(settings::kMenuOpened);

} // namespace

void TMenuHint::Read(const TIniFile &settings)
{
    FDue = settings.ReadString(kSection, kOpenedKey, "") != "1";
}

bool TMenuHint::Opened(TIniFile *settings)
{
    if (!FDue)
        return false;
    // Gone for this session even when the file cannot be written.
    FDue = false;
    if (settings && settings->ReadString(kSection, kOpenedKey, "") != "1")
        settings->WriteString(kSection, kOpenedKey, "1");
    return true;
}

AnsiString TMenuHint::Text() const
{
    return FDue ? Ansi("按 F10 或右键打开菜单") : AnsiString();
}

AnsiString JoinStatus(const AnsiString &text, const AnsiString &part)
{
    if (text.empty() || part.empty())
        return text + part;
    return text + Ansi("　") + part;
}
