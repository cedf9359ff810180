/*
 * Builds and runs a modal dialog in which keys and sounds are chosen for drilling. The constructor
 * works out from the syllables' codes which keys can be chosen, then fills the grid, the groups
 * and the buttons from the request. Chosen keys live in the toggles' checks, chosen parts in
 * FParts, and chosen keys that cannot be offered in FUnused. A click changes one of these, and
 * ShowChosen then brings the group buttons and the label into line. On acceptance Chosen merges
 * the three into one focus; on cancelling the caller gets nothing.
 */
#include "focus/FocusDialog.h"

#include "session/Trainer.h"

#include "focus/FocusWindow.h"
#include "toolkit/Controls.h"
#include "toolkit/Dialogs.h"
#include "toolkit/StringList.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

// Does not own the dialog. A QPointer turns null when its object is destroyed, so it cannot dangle
// even if an exception leaves ChooseFocus early.
QPointer<TFocusDialog> Running;

QString Utf8(const char *text)
{
    return QString::fromUtf8(text);
}

// The width of the frame round the key that has the focus.
constexpr int kFocusFrame = 3;

// A key's toggle, with a frame plain to see while it has the focus: the style's own dotted one is
// hard to find among 27 keys.
class TKeyToggle : public QToolButton
{
protected:
    void paintEvent(QPaintEvent *event) override
    {
        // The style paints first, or it would cover the frame.
        QToolButton::paintEvent(event);
        if (!hasFocus())
            return;
        QPainter painter(this);
        painter.setPen(QPen(palette().color(QPalette::Highlight), kFocusFrame));
        painter.setBrush(Qt::NoBrush);
        // Qt centres the pen on the outline, so the inset is half of kFocusFrame: a 3 pixel line
        // moved in by 1.5 stays whole inside the button.
        painter.drawRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5));
    }
};

} // namespace

// Row -1 in FPlaces marks a slot without a toggle; Neighbour relies on it to pass over null
// entries of FToggles. The request is read only while constructing: the handlers copy the keys and
// parts they need. request.Tables must not be null.
TFocusDialog::TFocusDialog(const TFocusRequest &request, QWidget *parent)
    : QDialog(parent), FToggles(kKeyCount, nullptr), FPlaces(kKeyCount, {-1, 0})
{
    setWindowTitle(Utf8("专项练习"));
    const TSchemeTables &tables = *request.Tables;
    std::vector<AnsiString> codes;
    for (const auto &[syllable, code] : request.Syllables)
        codes.push_back(code);
    // Use is judged by the codes of the syllables, not by the labels: a key that carries parts but
    // occurs in no code is shown disabled.
    const std::vector<int> used = KeysOfCodes(codes);
    auto isUsed = [&used](int slot) {
        return std::find(used.begin(), used.end(), slot) != used.end();
    };

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(
        new QLabel(Utf8("只练用到所选键（第一个或第二个键）或含所选声母、韵母的音节：")));
    // Keys as on the picture: each spans two columns, the rows shifted by half a key each.
    auto *keys = new QGridLayout;
    keys->setSpacing(3);
    static const char *const kRows[] = {"QWERTYUIOP", "ASDFGHJKL;", "ZXCVBNM"};
    for (int r = 0; r < 3; ++r)
        for (int n = 0; kRows[r][n]; ++n) {
            const int slot = KeySlotOf(kRows[r][n]);
            if (slot == kSemicolonSlot && !isUsed(slot))
                continue;
            auto *toggle = new TKeyToggle;
            QString text = QString(QLatin1Char(KeyLetter(slot)));
            QStringList parts;
            for (int i = 0; i < tables.PartKeys.Count(); ++i)
                if (KeySlotOf(tables.PartKeys[i]) == slot)
                    parts << ToUnicode(tables.Parts[i]);
            text += '\n' + parts.join(' ');
            toggle->setText(text);
            toggle->setCheckable(true);
            toggle->setChecked(request.Focus.Has(slot));
            toggle->setEnabled(isUsed(slot));
            // Focus by mouse only, so that Tab does not stop at each key; MakeTabStop opens one of
            // them to Tab.
            toggle->setFocusPolicy(Qt::ClickFocus);
            toggle->setMinimumSize(58, 44);
            toggle->setToolTip(Utf8("空格：选中或取消这个键"));
            toggle->installEventFilter(this);
            connect(toggle, &QToolButton::toggled, this, [this] {
                // Null until the groups below are built; ShowChosen writes to this label.
                if (FPartsLabel)
                    ShowChosen();
            });
            // Columns count half keys: Q starts at 0, A at 1 and Z at 2, and S (r = 1, n = 1) at
            // 3, covering columns 3 and 4. FPlaces keeps the same numbers for the arrows.
            keys->addWidget(toggle, r, 2 * n + r, 1, 2);
            FToggles[size_t(slot)] = toggle;
            FPlaces[size_t(slot)] = {r, 2 * n + r};
        }
    // A chosen key that is unused here has a disabled toggle or none, so its choice is remembered
    // apart and handed back by Chosen.
    for (int slot = 0; slot < kKeyCount; ++slot)
        FUnused.Set(slot, request.Focus.Has(slot) && !isUsed(slot));
    // The keys start with the focus, at the first one as the keyboard has them.
    for (char c : std::string("QWERTYUIOPASDFGHJKL;ZXCVBNM"))
        if (QToolButton *toggle = FToggles[size_t(KeySlotOf(c))]; toggle && toggle->isEnabled()) {
            // Set directly rather than left to eventFilter, since the focus event comes only once
            // the window is active.
            MakeTabStop(toggle);
            toggle->setFocus();
            break;
        }
    layout->addLayout(keys);

    // Quick groups.
    auto *groups = new QHBoxLayout;
    groups->addWidget(new QLabel(Utf8("一组：")));
    // Takes over the parts alone; the keys of the request's focus are already in the toggles and
    // FUnused.
    FParts = TFocus();
    for (const AnsiString &part : request.Focus.Parts())
        FParts.SetPart(part, true);
    FRetroflex = PartsButton(Utf8("zh ch sh(&Z)"), {"zh", "ch", "sh"});
    groups->addWidget(FRetroflex);
    bool noInitial = false;
    for (const auto &[syllable, code] : request.Syllables) {
        AnsiString initial, final;
        SplitSyllable(syllable, initial, final);
        // One syllable with an empty initial is enough to make the group below worth offering.
        noInitial |= initial.empty();
    }
    FNoInitial = PartsButton(Utf8("零声母音节(&O)"), {NoInitialName()});
    FNoInitial->setEnabled(noInitial);
    groups->addWidget(FNoInitial);
    if (isUsed(kSemicolonSlot)) {
        FSemicolon = GroupButton(Utf8("; 键(&K)"), {kSemicolonSlot});
        groups->addWidget(FSemicolon);
    }
    groups->addStretch();
    layout->addLayout(groups);

    auto *finals = new QHBoxLayout;
    auto *finalsLabel = new QLabel(Utf8("一个键的韵母(&Y)："));
    finals->addWidget(finalsLabel);
    FFinals = new QComboBox;
    finalsLabel->setBuddy(FFinals);
    // One entry for each used key that carries parts, leaving out zh, ch and sh, which have their
    // own button. A key with "ch" and "i" is thus listed for "i" alone. The visible text is for
    // reading; the item's data holds the part names that the button beside the list toggles.
    for (int slot = 0; slot < kKeyCount; ++slot) {
        QStringList parts;
        for (int i = 0; i < tables.PartKeys.Count(); ++i)
            if (KeySlotOf(tables.PartKeys[i]) == slot && tables.Parts[i] != "zh" &&
                tables.Parts[i] != "ch" && tables.Parts[i] != "sh")
                parts << ToUnicode(tables.Parts[i]);
        if (!parts.isEmpty() && isUsed(slot))
            FFinals->addItem(parts.join(Utf8("、")) + Utf8("（") + QLatin1Char(KeyLetter(slot)) +
                                 Utf8("）"),
                             parts);
    }
    finals->addWidget(FFinals);
    FFinalsButton = new QPushButton(Utf8("选中这些韵母(&F)"));
    // A push button in a dialog is auto-default unless told otherwise, and Enter would press it
    // while it has the focus. Turned off here and on the other buttons, so that Enter stays with
    // FOk.
    FFinalsButton->setAutoDefault(false);
    FFinalsButton->setEnabled(FFinals->count() > 0);
    connect(FFinalsButton, &QPushButton::clicked, this, [this] {
        std::vector<AnsiString> parts;
        for (const QString &part : FFinals->currentData().toStringList())
            parts.push_back(FromUnicode(part));
        ToggleParts(parts);
    });
    finals->addWidget(FFinalsButton);
    finals->addStretch();
    layout->addLayout(finals);
    FPartsLabel = new QLabel;
    layout->addWidget(FPartsLabel);
    // Must follow the label and the group buttons, as it sets them from the focus the dialog was
    // opened with.
    ShowChosen();

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    FOk = new QPushButton(Utf8("确定"));
    FOk->setDefault(true);
    connect(FOk, &QPushButton::clicked, this, &QDialog::accept);
    FClear = new QPushButton(Utf8("清除(&C)"));
    FClear->setAutoDefault(false);
    FClear->setToolTip(Utf8("不再专项练习：所有音节都练"));
    connect(FClear, &QPushButton::clicked, this, [this] {
        for (QToolButton *toggle : FToggles)
            if (toggle)
                toggle->setChecked(false);
        // Both must be emptied before accepting, or Chosen would bring back what no toggle shows.
        // Accepting makes the result an empty focus, which differs from the nothing of a cancelled
        // dialog.
        FUnused = TFocus();
        FParts = TFocus();
        accept();
    });
    FCancel = new QPushButton(Utf8("取消"));
    FCancel->setAutoDefault(false);
    connect(FCancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(FOk);
    buttons->addWidget(FClear);
    buttons->addWidget(FCancel);
    layout->addLayout(buttons);
}

QPushButton *TFocusDialog::GroupButton(const QString &caption, const std::vector<int> &keys)
{
    auto *button = new QPushButton(caption);
    button->setAutoDefault(false);
    button->setCheckable(true);
    button->setEnabled(!keys.empty());
    // The check follows the keys, not the click.
    connect(button, &QPushButton::clicked, this, [this, keys] {
        ToggleGroup(keys);
        // Needed even though each changed toggle calls it too: when no toggle changes, the click
        // has still flipped this button's check, and this puts it right.
        ShowChosen();
    });
    FKeyGroups.emplace_back(button, keys);
    return button;
}

QPushButton *TFocusDialog::PartsButton(const QString &caption,
                                       const std::vector<AnsiString> &parts)
{
    auto *button = new QPushButton(caption);
    button->setAutoDefault(false);
    button->setCheckable(true);
    // Listens to clicked, not toggled: ShowChosen calls setChecked, which emits only toggled, so
    // updating a check does not toggle the parts again.
    connect(button, &QPushButton::clicked, this, [this, parts] { ToggleParts(parts); });
    FPartGroups.emplace_back(button, parts);
    return button;
}

// A partly chosen group is completed first: with only zh chosen, a click on zh ch sh chooses all
// three, and the next click clears them.
void TFocusDialog::ToggleParts(const std::vector<AnsiString> &parts)
{
    const bool all = std::all_of(parts.begin(), parts.end(),
                                 [this](const AnsiString &part) { return FParts.HasPart(part); });
    for (const AnsiString &part : parts)
        FParts.SetPart(part, !all);
    ShowChosen();
}

void TFocusDialog::ShowChosen()
{
    // Derived afresh from the toggles and FParts each time, so a group also shows as chosen when
    // its members were chosen one by one.
    for (const auto &[button, keys] : FKeyGroups)
        button->setChecked(!keys.empty() && std::all_of(keys.begin(), keys.end(), [this](int slot) {
            return FToggles[size_t(slot)] && FToggles[size_t(slot)]->isChecked();
        }));
    for (const auto &[button, parts] : FPartGroups)
        button->setChecked(std::all_of(parts.begin(), parts.end(), [this](const AnsiString &part) {
            return FParts.HasPart(part);
        }));
    FPartsLabel->setText(Utf8("所选声韵：") + (FParts.Parts().empty()
                                                    ? Utf8("无")
                                                    : ToUnicode(FParts.PartNames())));
}

// StrongFocus accepts Tab and click, ClickFocus the click alone; the other keys thus stay
// reachable by mouse.
void TFocusDialog::MakeTabStop(QToolButton *toggle)
{
    for (QToolButton *other : FToggles)
        if (other)
            other->setFocusPolicy(other == toggle ? Qt::StrongFocus : Qt::ClickFocus);
}

void TFocusDialog::ToggleGroup(const std::vector<int> &keys)
{
    const bool all = std::all_of(keys.begin(), keys.end(), [this](int slot) {
        // A slot without a toggle counts as checked here, so it cannot keep the group from being
        // cleared.
        return !FToggles[size_t(slot)] || FToggles[size_t(slot)]->isChecked();
    });
    // Disabled toggles keep their check; their choice is carried by FUnused.
    for (int slot : keys)
        if (FToggles[size_t(slot)] && FToggles[size_t(slot)]->isEnabled())
            FToggles[size_t(slot)]->setChecked(!all);
}

// Looks only at enabled keys in the row the arrow points to, which is the same row for left and
// right, so disabled keys are jumped over.
int TFocusDialog::Neighbour(int slot, int key) const
{
    const auto [row, column] = FPlaces[size_t(slot)];
    const int rowStep = key == Qt::Key_Up ? -1 : key == Qt::Key_Down ? 1 : 0;
    const int columnStep = key == Qt::Key_Left ? -1 : key == Qt::Key_Right ? 1 : 0;
    int best = -1, bestDistance = 0;
    for (int other = 0; other < kKeyCount; ++other) {
        const auto [r, c] = FPlaces[size_t(other)];
        // The row test must come before the toggle is used: a negative row means the pointer is
        // null.
        if (other == slot || r < 0 || !FToggles[size_t(other)]->isEnabled() || r != row + rowStep)
            continue;
        // Along the row, only ahead; across rows, the nearest column, the right one on a tie.
        if (columnStep != 0 && (c - column) * columnStep <= 0)
            continue;
        // Doubling leaves room for the tie-break of one. Up from S at column 3, W at 2 scores 2
        // and E at 4 scores 2 - 1 = 1, so E wins.
        const int distance = 2 * std::abs(c - column) - (c > column);
        if (best < 0 || distance < bestDistance)
            best = other, bestDistance = distance;
    }
    return best;
}

bool TFocusDialog::eventFilter(QObject *watched, QEvent *event)
{
    const auto found = std::find(FToggles.begin(), FToggles.end(), watched);
    // Runs however the focus arrived, by mouse, arrow or code, so Tab comes back to the key last
    // used.
    if (event->type() == QEvent::FocusIn && found != FToggles.end())
        MakeTabStop(*found);
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (found != FToggles.end() && (key == Qt::Key_Left || key == Qt::Key_Right ||
                                        key == Qt::Key_Up || key == Qt::Key_Down)) {
            const int next = Neighbour(int(found - FToggles.begin()), key);
            if (next >= 0)
                FToggles[size_t(next)]->setFocus(key == Qt::Key_Left || key == Qt::Key_Up
                                                     ? Qt::BacktabFocusReason
                                                     : Qt::TabFocusReason);
            // Swallowed at an edge too, where Neighbour gives -1; otherwise the button's own arrow
            // handling could move the focus elsewhere.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Starts from the keys that cannot be shown and adds the parts, then lets each enabled toggle
// decide its own slot. Disabled ones are skipped, since writing their state is not needed to keep
// what FUnused holds.
TFocus TFocusDialog::Chosen() const
{
    TFocus focus = FUnused;
    for (const AnsiString &part : FParts.Parts())
        focus.SetPart(part, true);
    for (int slot = 0; slot < kKeyCount; ++slot)
        if (FToggles[size_t(slot)] && FToggles[size_t(slot)]->isEnabled())
            focus.Set(slot, FToggles[size_t(slot)]->isChecked());
    return focus;
}

TFocusDialog *FocusDialog()
{
    return Running;
}

// Blocks until the dialog closes. The choice is read while the dialog still exists, as it lives on
// this stack frame.
std::optional<TFocus> ChooseFocus(const TFocusRequest &request)
{
    TFocusDialog dialog(request, request.Owner ? request.Owner->Handle() : nullptr);
    Running = &dialog;
    const int result = ExecDialog(dialog);
    Running = nullptr;
    if (result != QDialog::Accepted)
        return std::nullopt;
    return dialog.Chosen();
}

std::optional<TFocus> ChooseFocus(TForm &owner, TTrainer &trainer)
{
    TFocusRequest request;
    request.Owner = &owner;
    const TScheme &scheme = trainer.Scheme();
    // A local of its own because the request keeps only a pointer to it; it must outlive the call
    // at the end.
    const TSchemeTables tables = scheme.Tables();
    request.Tables = &tables;
    // Answerable holds line numbers of the syllable list, so each one is looked up there and
    // paired with its code.
    for (int line : scheme.Answerable)
        request.Syllables.emplace_back(trainer.Syllables()[line],
                                       scheme.Code(trainer.Syllables()[line]));
    request.Focus = trainer.Asker().Focus();
    return ChooseFocus(request);
}
